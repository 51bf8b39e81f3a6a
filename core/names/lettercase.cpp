#include "core/names/lettercase.h"

#include "core/names/nametools.h"

namespace {

bool beginsWord(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u'[':
    case u'/':
    case u'"':
    case u'\u00ab': // «
    case u'\u2018': // ‘
    case u'\u201c': // “
    case u'\u201e': // „
    case u'\u201d': // ” as an opening mark
        return true;
    default:
        return c.isSpace();
    }
}

// Lower case first, by the full mapping of QString::toLower, then the first letter of each
// word in Unicode's title case: one pass over the line, no string per letter.
QString titleCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isLetter()) {
            if (wordStart)
                c = QChar(char16_t(QChar::toTitleCase(c.unicode())));
            wordStart = false;
        } else {
            wordStart = beginsWord(c);
        }
    }
    return result;
}

QString sentenceCase(const QString &text)
{
    QString result = text.toLower();
    for (QChar &c : result) {
        if (c.isLetter()) {
            c = QChar(char16_t(QChar::toUpper(c.unicode())));
            break;
        }
    }
    return result;
}

} // namespace

QString withLetterCase(const QString &line, LetterCase letterCase)
{
    const qsizetype stemLength = line.size() - mp3ExtensionLength(line);
    const QString stem = line.left(stemLength);
    QString changed;
    switch (letterCase) {
    case LetterCase::Upper:
        changed = stem.toUpper();
        break;
    case LetterCase::Lower:
        changed = stem.toLower();
        break;
    case LetterCase::Sentence:
        changed = sentenceCase(stem);
        break;
    case LetterCase::Title:
        changed = titleCase(stem);
        break;
    }
    return changed.append(QStringView(line).mid(stemLength));
}
