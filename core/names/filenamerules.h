#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {
class FileSystem;
}

// What a folder's file system lets stand in a file name, and how text from tags is made
// into a name that it accepts.
class FileNameRules {
public:
    enum class System {
        Unix,    // refuses '/' and NUL only
        Windows, // FAT, exFAT, NTFS, SMB shares: also < > : " | ? * and trailing dots and blanks
    };

    // The name plus ".mp3" fits this many bytes of UTF-8.
    static constexpr qsizetype maxNameBytes = 255 - 4;

    explicit FileNameRules(System system = System::Unix) : m_system(system) {}
    // The rules of the file system that holds the directory, as the file system names its
    // type; a directory that cannot be looked at gets the Unix rules.
    static FileNameRules forDirectory(const platform::FileSystem &fileSystem,
                                      const QByteArray &directory);
    // The rules for a file system type as the mount table names it: "vfat", "ntfs3", "ext4"...
    static System systemOfType(QByteArrayView fileSystemType);

    System system() const { return m_system; }

    // The text made fit to be a file name: '/' and '\' become '-', line and paragraph
    // breaks (and the characters the editor takes for them) and tabs become blanks, the
    // other control characters go; on Windows file systems < > : " | ? * become '-' and
    // trailing dots and blanks go. Then the name is cut, at a character boundary, to fit
    // maxNameBytes of UTF-8.
    QString apply(const QString &text) const;
    // The characters of apply alone, without the cut and the trailing trim: what a line the
    // names tools changed goes through, so that a tool never shortens a name or drops its
    // extension but never leaves a break or a control character in it either.
    QString clean(const QString &text) const;

    // Whether the file system takes the name as it stands: on Windows file systems no
    // control character, none of < > : " | ? * and no trailing dot or blank; elsewhere any
    // name (separators and NUL are the rename's own check).
    bool accepts(const QString &name) const;
    // The same for a name's UTF-8 bytes: every character the rules refuse is ASCII, and no
    // byte of a longer UTF-8 sequence is, so the bytes answer as the text does.
    bool accepts(QByteArrayView utf8Name) const;
    // Whether some file system of the Windows kind could refuse the name: a cheap test that
    // spares looking up the folder's file system for the common name.
    static bool mayBeRefused(const QString &name);
    static bool mayBeRefused(QByteArrayView utf8Name);

    // The longest start of the text that fits the bytes of UTF-8 and ends at a character
    // boundary: never inside a surrogate pair nor between a letter and its accents.
    static QString cutToUtf8Bytes(const QString &text, qsizetype maxBytes);

private:
    System m_system;
};
