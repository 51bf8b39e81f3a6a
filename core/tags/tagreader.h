#pragma once

#include "core/listing/listedfolders.h"
#include "core/platform/filesystem.h"
#include "core/tags/tagfields.h"
#include "core/text/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace TagLib {
class IOStream;
}
class UserDialogs;
struct Id3v1Tag;

// One field's text as the tag holds it, kept until the folder's code page is known.
struct TagText {
    enum class Kind : quint8 {
        Unicode,     // the tag said which Unicode encoding; bytes hold it as UTF-8
        EightBit,    // 8-bit bytes of an unknown code page (ID3v1, ID3v2 Latin-1 frames, APE)
        CutEightBit, // the same, filling a fixed length (an ID3v1 field of all 30 bytes)
    };
    QByteArray bytes;
    Kind kind = Kind::Unicode;

    bool operator==(const TagText &) const = default;
};

// One file's tag fields before decoding. Each field comes from the first tag that has it:
// ID3v2, then APE, then ID3v1.
struct RawTagFields : PerTagField<TagText> {
    TagFields::Status status = TagFields::Status::Untagged;

    bool operator==(const RawTagFields &) const = default;
};

// How an ID3v2 tag is read: its common text frames straight from the tag's bytes where that
// reader is sure to read them as TagLib does (core/tags/id3v2textframes.h), TagLib reading
// the rest; or through TagLib alone, the reading the first is held against.
enum class Id3v2Reader { Direct, TagLib };

// Reads the tags of one file from a stream, read-only: the one entry point per file,
// whatever the stream is (a file, or bytes in memory as the fuzz target gives). The first
// 4 KB and the last 160 bytes are read at once, a small file whole. An ID3v2 tag is read
// only at the start (TagLib 1.13 would look for one byte by byte through the whole file),
// then the APE and ID3v1 tags at their places at the end. A tag whose declared size is
// past the bounds of TagBounds (core/tags/tagbounds.h) is not read, and each tag read past
// the first bytes draws its declared size from the shared read budget while it is held, so
// a lying size costs nothing and many threads together hold a bounded amount. Never
// CannotOpen.
RawTagFields readRawTagFields(TagLib::IOStream &stream, Id3v2Reader reader = Id3v2Reader::Direct);

// An ID3v1 record's fields, as readRawTagFields() takes them from a file that holds no
// other tag: each text field trimmed of codes 32 and below, and marked cut where it filled
// its 30 bytes; the track, the year and the genre's name as Unicode text. Untagged when
// the record is.
RawTagFields id3v1Fields(const Id3v1Tag &tag);

// One field's text decoded: Unicode as it is; 8-bit text as UTF-8 where valid, else in
// the code page (Auto reads as Windows-1251). Not trimmed.
QString decodeTagText(const TagText &text, CodePage page);

// Feeds the 8-bit text of one file's fields to a code page detector.
void addEightBitText(CodePageDetector &detector, const RawTagFields &fields);

// The fields decoded: Unicode as it is; 8-bit text as UTF-8 where valid, else in the code
// page (Auto reads as Windows-1251). Blanks and control characters at either end go.
TagFields decodeTagFields(const RawTagFields &fields, CodePage page);

// Reads the files of one directory by their raw names, each by the reader of the format its
// extension names (core/tags/formattags.h), opened read-only and
// non-blocking relative to the directory, so a pipe put in a file's place cannot hang the
// command. The directory is opened once and each file relative to it, which spares the
// kernel a walk of the whole path for every file; where the directory cannot be opened so,
// each file is reached by its full path. A name that cannot be opened, or is a directory,
// is CannotOpen. Safe to use from several threads at once.
class TagFileReader {
public:
    TagFileReader(const QByteArray &directory, const platform::FileSystem &fileSystem);
    // A reader for the files of other folders, each reached through its folder's handle.
    explicit TagFileReader(const platform::FileSystem &fileSystem);

    // Every tag of the file: readTagFieldsOfName() over the open file. A pipe or a device in
    // the file's place is CannotOpen too.
    RawTagFields read(const QByteArray &rawName) const;

    // The artist and the title of the file's ID3v1 record alone, as id3v1Fields() gives
    // them, read by one open, one positioning 128 bytes before the end, one 128-byte read
    // and one close: nothing else of the file is read, so no other tag is looked for. A
    // file shorter than 128 bytes, or a read that returns fewer, is untagged.
    RawTagFields readId3v1ArtistAndTitle(const QByteArray &rawName) const;

    // The same two for a file of another folder: entry within folder, or the file's whole
    // path where folder is not open (FolderHandles::Use gives both).
    RawTagFields readIn(const platform::DirectoryHandle &folder, const QByteArray &entry) const;
    RawTagFields readId3v1ArtistAndTitleIn(const platform::DirectoryHandle &folder,
                                           const QByteArray &entry) const;

private:
    const platform::FileSystem &m_fileSystem;
    QByteArray m_directory;
    platform::DirectoryHandle m_handle;
};

// The tag fields of the listed files of one directory, in list order: read in parallel,
// the code page detected once from all their 8-bit text when the page is Auto, then
// decoded. Progress goes to the dialogs from the calling thread (see progressTo()); the
// memory of the reading threads is given back before it returns.
QList<TagFields> readTagFields(const QByteArray &directory, const QList<QByteArray> &rawNames,
                               CodePage page, UserDialogs &dialogs,
                               const platform::FileSystem &fileSystem);
// The same for the files of a listing, each read relative to its own folder's descriptor
// (FolderHandles): one folder or a folder with its subfolders alike.
QList<TagFields> readTagFields(const ListedFolders &folders, const QList<ListedFile> &files,
                               CodePage page, UserDialogs &dialogs,
                               const platform::FileSystem &fileSystem);
