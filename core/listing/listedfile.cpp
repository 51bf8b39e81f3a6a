#include "core/listing/listedfile.h"

#include <QAnyStringView>
#include <QStringDecoder>

#include <algorithm>

namespace {

// What stands for a character that would break the line or show nothing; 0 for one that
// shows as itself.
char16_t visibleSymbolOf(char16_t c)
{
    if (c < 0x20)
        return char16_t(0x2400 + c);
    if (c == 0x7f)
        return 0x2421;
    if (c == 0x85 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return 0x2424;
    if ((c > 0x7f && c <= 0x9f) || c == 0xfdd0 || c == 0xfdd1)
        return QChar::ReplacementCharacter;
    return 0;
}

// Whether valid UTF-8 holds a character that shows as a symbol (visibleSymbolOf), told from
// its bytes so that a listing need not decode a name to learn that it shows as it stands:
// C0 controls and DEL, the C1 controls (C2 80 to C2 9F, NEL among them), U+2028 and U+2029
// (E2 80 A8, E2 80 A9), U+FDD0 and U+FDD1 (EF B7 90, EF B7 91).
bool holdsSymbolCharacters(QByteArrayView utf8)
{
    const auto byte = [&utf8](qsizetype i) { return i < utf8.size() ? uchar(utf8[i]) : 0; };
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar c = uchar(utf8[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        if (c == 0xc2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9f)
            return true;
        if (c == 0xe2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xa8 || byte(i + 2) == 0xa9))
            return true;
        if (c == 0xef && byte(i + 1) == 0xb7 && (byte(i + 2) == 0x90 || byte(i + 2) == 0x91))
            return true;
    }
    return false;
}

} // namespace

QString shownFileName(QByteArrayView name, CodePage page)
{
    QString shown = decodeWithCodePage(name, page);
    for (QChar &c : shown) {
        if (const char16_t symbol = visibleSymbolOf(c.unicode()))
            c = QChar(symbol);
    }
    return shown;
}

QString ListedFile::shown() const
{
    // A name kept as bytes alone is valid UTF-8, so the code page never comes into it.
    return ownText.isNull() ? decodeWithCodePage(name, CodePage::Windows1251) : ownText.text();
}

QStringView ListedFile::shownIn(std::vector<QChar> &buffer) const
{
    if (!ownText.isNull())
        return ownText.text();
    // The decoder decodeWithCodePage takes a valid UTF-8 name with.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    buffer.resize(size_t(utf8.requiredSpace(name.size())));
    const QChar *end = utf8.appendToBuffer(buffer.data(), name);
    if (utf8.hasError()) {
        // An 8-bit name not yet given its text: as shown() reads it.
        const QString text = shown();
        buffer.assign(text.cbegin(), text.cend());
        end = buffer.data() + buffer.size();
    }
    return QStringView(buffer.data(), end - buffer.data());
}

bool showsAs(const ListedFile &file, QStringView text)
{
    // A name kept as bytes is valid UTF-8 that shows as it stands, but for a byte order mark
    // at its start, which the decoder drops.
    if (file.ownText.isNull() && !file.name.startsWith("\xef\xbb\xbf"))
        return QAnyStringView::equal(QUtf8StringView(file.name), text);
    return file.shown() == text;
}

ListedFile listedFileOf(QByteArrayView name)
{
    if (isEightBitText(name) || !holdsSymbolCharacters(name))
        return {name.toByteArray(), QString()};
    return {name.toByteArray(), shownFileName(name)};
}

bool isLeftAsShown(const ListedFile &file, const QString &newName)
{
    // Only the symbols tell a name that cannot be written back from one that is shown as
    // it is: an 8-bit name shown as itself, left as shown, becomes UTF-8. A symbol in the
    // shown text of a UTF-8 name that really holds it makes the bytes equal, which the
    // caller has seen; the
    // 8-bit code pages decode to none of them but U+FFFD, for a byte they do not define,
    // which no rename should write either.
    const auto isSymbol = [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x2400 && code <= 0x2421) || code == 0x2424 ||
               code == QChar::ReplacementCharacter;
    };
    // A line with no symbol is not left as shown, whatever the file: only then is its text
    // made, for the few that hold one.
    return std::any_of(newName.cbegin(), newName.cend(), isSymbol) && showsAs(file, newName);
}

void showEightBitNames(QList<ListedFile> &files, CodePage page)
{
    CodePageDetector detector;
    bool any = false;
    for (const ListedFile &file : std::as_const(files)) {
        if (file.ownText.isNull() && isEightBitText(file.name)) {
            any = true;
            if (page == CodePage::Auto)
                detector.add(file.name);
        }
    }
    if (!any)
        return;
    const CodePage resolved = resolveCodePage(page, detector);
    for (ListedFile &file : files) {
        if (file.ownText.isNull() && isEightBitText(file.name))
            file.ownText = shownFileName(file.name, resolved);
    }
}

ListedFile listedFileNamed(const QString &name)
{
    return {name.toUtf8(), name};
}

QList<QByteArray> rawNames(const QList<ListedFile> &files)
{
    QList<QByteArray> names;
    names.reserve(files.size());
    for (const ListedFile &file : files)
        names.append(file.name);
    return names;
}

QStringList shownNames(const QList<ListedFile> &files)
{
    QStringList names;
    names.reserve(files.size());
    for (const ListedFile &file : files)
        names.append(file.shown());
    return names;
}
