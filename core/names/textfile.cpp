#include "core/names/textfile.h"

#include "core/base/messages.h"
#include "core/platform/filesystem.h"
#include "core/text/codepage.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace {

// The text rules, in one pass: no NUL character, no line longer than the limit. They are
// looked for in the decoded text, since a UTF-16 file is half zero bytes; a character
// beyond the 16-bit range counts once.
Outcome<void> checkNamesText(const QString &text)
{
    qsizetype line = 1;
    qsizetype length = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            ++line;
            length = 0;
        } else if (c.unicode() == 0) {
            return Failure{0, Messages::textHasNul()};
        } else if (!c.isLowSurrogate() && ++length > namesFileMaxLineLength) {
            return Failure{0, Messages::lineTooLong(line, namesFileMaxLineLength)};
        }
    }
    return {};
}

// The platform's own refusals of a file, in the user's words.
Failure worded(const Failure &failure)
{
    using Messages::SpecialFile;
    switch (platform::Refusal(failure.refusal)) {
    case platform::Refusal::None:
    case platform::Refusal::Immutable: // of a folder, never of a file read
        break;
    case platform::Refusal::Directory:
        return {failure.systemError, Messages::notARegularFile(SpecialFile::Directory)};
    case platform::Refusal::Pipe:
        return {failure.systemError, Messages::notARegularFile(SpecialFile::Pipe)};
    case platform::Refusal::Device:
        return {failure.systemError, Messages::notARegularFile(SpecialFile::Device)};
    case platform::Refusal::Socket:
        return {failure.systemError, Messages::notARegularFile(SpecialFile::Socket)};
    case platform::Refusal::TooLarge:
        return {failure.systemError, Messages::fileTooLarge(namesFileMaxBytes)};
    case platform::Refusal::FolderIsLink: // the journal store's own, never a names file's
    case platform::Refusal::FolderOfOther:
    case platform::Refusal::FolderOpenToOthers:
    case platform::Refusal::FileIsLink:
    case platform::Refusal::FileOfOther:
    case platform::Refusal::FileOpenToOthers:
        break;
    }
    return failure;
}

} // namespace

qsizetype namesLineLength(QStringView line)
{
    return line.size() -
           std::count_if(line.cbegin(), line.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

QString namesTextFromBytes(const QByteArray &bytes)
{
    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        // The decoder skips the byte-order mark itself.
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
    } else {
        text = decodeWithCodePage(bytes, CodePage::Windows1251);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Through the platform rather than QFile, which keeps only a text of the system's reason
// and not its error number.
Outcome<QString> readNamesTextFile(const platform::FileSystem &fileSystem, const QString &path)
{
    return readNamesTextFile(fileSystem, QFile::encodeName(path));
}

Outcome<QString> readNamesTextFile(const platform::FileSystem &fileSystem, const QByteArray &path)
{
    const Outcome<QByteArray> bytes = fileSystem.readFile(path, namesFileMaxBytes);
    if (!bytes)
        return worded(bytes.failure());
    return namesTextOfBytes(bytes.value());
}

Outcome<QString> namesTextOfBytes(const QByteArray &bytes)
{
    if (bytes.size() > namesFileMaxBytes)
        return Failure{EFBIG, Messages::fileTooLarge(namesFileMaxBytes)};
    QString text = namesTextFromBytes(bytes);
    if (const Outcome<void> checked = checkNamesText(text); !checked)
        return checked.failure();
    return text;
}
