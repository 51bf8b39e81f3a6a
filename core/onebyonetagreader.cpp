/*
 * Collects the tag fields of files through TagLib's MPEG reader. The list reader joins each name
 * to the directory and hands it to the single-file reader, which opens a stream, picks up
 * whichever of the three tags exist and fills each field from the first that gives a non-empty
 * text. The helpers turn a missing tag, frame or item into an empty string, and that is what lets
 * the search fall through to the next tag.
 */
#include "core/onebyonetagreader.h"

#include "core/eightbittext.h"
#include "core/pathjoin.h"
#include "core/userdialogs.h"

#include <QFile>
#include <QFileInfo>

#include <apetag.h>
#include <id3v1tag.h>
#include <id3v2framefactory.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <tfilestream.h>

namespace {

QString fromTagLib(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString());
}

// TagLib reads ID3v1 text as Latin-1, which keeps every byte: the bytes go back out of it
// unchanged and are decoded the way the program decodes 8-bit text.
QString fromId3v1(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(false);
    return decodeEightBit(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString id3v2Frame(TagLib::ID3v2::Tag *tag, const char *id)
{
    if (!tag)
        return QString();
    const TagLib::ID3v2::FrameList frames = tag->frameListMap()[id];
    // Of several frames with the same ID the first alone counts.
    return frames.isEmpty() ? QString() : fromTagLib(frames.front()->toString());
}

QString apeItem(TagLib::APE::Tag *tag, const char *key)
{
    if (!tag)
        return QString();
    const TagLib::APE::ItemListMap &items = tag->itemListMap();
    const auto item = items.find(key);
    return item == items.end() ? QString() : fromTagLib(item->second.toString());
}

// TagLib gives 0 for a track or year that is not set, so 0 becomes empty text, not "0".
QString number(unsigned int value)
{
    return value == 0 ? QString() : QString::number(value);
}

// The first text that is not empty.
QString first(std::initializer_list<QString> texts)
{
    for (const QString &text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

} // namespace

TagFields readTagFieldsOfFile(const QString &path)
{
    TagFields fields;
    // Checked before opening, since opening a named pipe for reading could block until a writer
    // came.
    if (!QFileInfo(path).isFile()) {
        fields.status = TagFields::Status::CannotOpen;
        return fields;
    }
    TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
    if (!stream.isOpen()) {
        fields.status = TagFields::Status::CannotOpen;
        return fields;
    }
    // The file borrows the stream without owning it, so the stream is declared first and outlives
    // it.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    // A file that opened but holds no tag goes back with the status TagFields starts with, not
    // CannotOpen.
    if (!file.isValid() || !(file.hasID3v2Tag() || file.hasAPETag() || file.hasID3v1Tag()))
        return fields;

    fields.status = TagFields::Status::Tagged;
    // TagLib's accessors may return an empty tag where the file has none, so the has calls decide
    // and null marks absence.
    TagLib::ID3v2::Tag *v2 = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr;
    TagLib::APE::Tag *ape = file.hasAPETag() ? file.APETag() : nullptr;
    TagLib::ID3v1::Tag *v1 = file.hasID3v1Tag() ? file.ID3v1Tag() : nullptr;
    const auto text = [&](TagLib::String (TagLib::Tag::*field)() const) {
        return first({v2 ? fromTagLib((v2->*field)()) : QString(),
                      ape ? fromTagLib((ape->*field)()) : QString(),
                      v1 ? fromId3v1((v1->*field)()) : QString()});
    };
    fields.artist = text(&TagLib::Tag::artist);
    fields.title = text(&TagLib::Tag::title);
    fields.album = text(&TagLib::Tag::album);
    fields.genre = text(&TagLib::Tag::genre);
    // Taken from the frame's text rather than Tag::track(), which gives a bare number: "3/12"
    // stays "3/12".
    fields.track = first(
        {id3v2Frame(v2, "TRCK"), apeItem(ape, "TRACK"), v1 ? number(v1->track()) : QString()});
    fields.disc = first({id3v2Frame(v2, "TPOS"), apeItem(ape, "DISC")});
    fields.year = first({id3v2Frame(v2, "TDRC"), id3v2Frame(v2, "TYER"), apeItem(ape, "YEAR"),
                         v1 ? number(v1->year()) : QString()});
    return fields;
}

QList<TagFields> readTagFieldsOneByOne(const QString &directory, const QStringList &files,
                                       UserDialogs &dialogs)
{
    QList<TagFields> fields;
    fields.reserve(files.size());
    dialogs.progress(0, files.size());
    for (const QString &file : files) {
        // A file that cannot be opened still adds an entry, so result i belongs to files[i].
        fields.append(readTagFieldsOfFile(joinPath(directory, file)));
        dialogs.progress(fields.size(), files.size());
    }
    return fields;
}
