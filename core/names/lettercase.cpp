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

QString titleCase(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (QChar c : text) {
        if (c.isLetter()) {
            // A letter may become two ("ß" gives "SS"), so through QString.
            result += wordStart ? QString(c).toUpper() : QString(c).toLower();
            wordStart = false;
        } else {
            result += c;
            wordStart = beginsWord(c);
        }
    }
    return result;
}

QString sentenceCase(const QString &text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i).isLetter()) {
            const QString capital = result.mid(i, 1).toUpper();
            result.replace(i, 1, capital);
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
