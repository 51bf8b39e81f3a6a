#include "core/names/filenamerules.h"

#include "core/platform/filesystem.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace {

bool breaksLine(char16_t c)
{
    // Line feed, vertical tab, form feed, carriage return, next line; the editor's line and
    // paragraph separators and the marks it keeps for frames and objects.
    return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029 ||
           (c >= 0xfdd0 && c <= 0xfdef) || c == 0xfffc;
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

constexpr bool refusedByWindows(char16_t c)
{
    return c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

qsizetype utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

FileNameRules FileNameRules::forDirectory(const platform::FileSystem &fileSystem,
                                          const QByteArray &directory)
{
    const Outcome<QByteArray> type = fileSystem.fileSystemType(directory);
    return FileNameRules(type ? systemOfType(type.value()) : System::Unix);
}

FileNameRules::System FileNameRules::systemOfType(QByteArrayView fileSystemType)
{
    // The kernel's drivers, and FUSE's: ntfs-3g and exfat-fuse mount as "fuseblk", other
    // FUSE drivers as "fuse.<name>". SMB shares refuse the same characters as Windows.
    static const std::array<QByteArrayView, 13> windows{
        "vfat",         "msdos",      "fat",          "exfat",        "ntfs", "ntfs3", "fuseblk",
        "fuse.ntfs-3g", "fuse.exfat", "fuse.fusefat", "fuse.fatfuse", "cifs", "smb3"};
    for (QByteArrayView type : windows) {
        if (fileSystemType.compare(type, Qt::CaseInsensitive) == 0)
            return System::Windows;
    }
    return System::Unix;
}

QString FileNameRules::clean(const QString &text) const
{
    // Most names need nothing: they are handed back as they are, without a copy.
    const bool anyToClean = std::any_of(text.cbegin(), text.cend(), [this](QChar ch) {
        const char16_t c = ch.unicode();
        return c == u'/' || c == u'\\' || (m_system == System::Windows && refusedByWindows(c)) ||
               breaksLine(c) || c == u'\t' || isControl(c);
    });
    if (!anyToClean)
        return text;
    QString name;
    name.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'/' || c == u'\\' || (m_system == System::Windows && refusedByWindows(c)))
            name += u'-';
        else if (breaksLine(c) || c == u'\t')
            name += u' ';
        else if (!isControl(c))
            name += ch;
    }
    return name;
}

QString FileNameRules::apply(const QString &text) const
{
    QString name = cutToUtf8Bytes(clean(text), maxNameBytes);
    if (m_system == System::Windows) {
        qsizetype end = name.size();
        while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1) == u' '))
            --end;
        name.truncate(end);
    }
    return name;
}

bool FileNameRules::accepts(const QString &name) const
{
    if (m_system != System::Windows)
        return true;
    for (QChar ch : name) {
        if (ch.unicode() < 0x20 || refusedByWindows(ch.unicode()))
            return false;
    }
    return !(name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')));
}

bool FileNameRules::accepts(QByteArrayView utf8Name) const
{
    if (m_system != System::Windows)
        return true;
    // A table of the refused bytes: every name of a batch is looked at byte by byte.
    static constexpr std::array<bool, 256> refused = [] {
        std::array<bool, 256> table{};
        for (int byte = 0; byte < 0x80; ++byte)
            table[size_t(byte)] = byte < 0x20 || refusedByWindows(char16_t(byte));
        return table;
    }();
    for (const char byte : utf8Name) {
        if (refused[static_cast<unsigned char>(byte)])
            return false;
    }
    return !(utf8Name.endsWith('.') || utf8Name.endsWith(' '));
}

bool FileNameRules::mayBeRefused(const QString &name)
{
    return !FileNameRules(System::Windows).accepts(name);
}

bool FileNameRules::mayBeRefused(QByteArrayView utf8Name)
{
    return !FileNameRules(System::Windows).accepts(utf8Name);
}

QString FileNameRules::cutToUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    // The code points that fit; a lone surrogate counts as the three bytes of U+FFFD.
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const QChar c = text.at(end);
        const bool pair =
            c.isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype size = pair ? 4 : (c.isSurrogate() ? 3 : utf8Bytes(char32_t(c.unicode())));
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    if (end == text.size())
        return text;
    // Back to the start of the character (grapheme) that does not fit whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(end);
    if (!graphemes.isAtBoundary())
        end = std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    return text.left(end);
}
