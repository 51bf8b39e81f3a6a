// Feeds arbitrary bytes to the ID3v1 record reader, the fields the tag reader takes from it
// and the name line built from them: once as they come (mostly not 128 bytes, so
// untagged), once as the fields of a marked record.
#include "core/tags/id3v1tag.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void parseAndName(QByteArrayView bytes)
{
    const Id3v1Tag tag = parseId3v1Record(bytes);
    const bool record = bytes.size() == Id3v1Tag::recordSize && bytes.startsWith("TAG");
    check(tag.tagged == record);
    for (const QByteArray &field : {tag.title, tag.artist, tag.album})
        check(field.size() <= Id3v1Tag::fieldSize && !field.contains('\0'));
    check(tag.year.size() <= Id3v1Tag::yearSize && !tag.year.contains('\0'));
    const RawTagFields fields = id3v1Fields(tag);
    check(fields.status == (record ? TagFields::Status::Tagged : TagFields::Status::Untagged));
    CodePageDetector detector;
    addEightBitText(detector, fields);
    for (const CodePage page : {detector.result(), CodePage::Koi8R}) {
        // Whatever the fields hold, the name stays on one line.
        const QString line = tagNameLine(fields, page);
        for (QChar c : line)
            check(c != u'\n' && c != u'\r' && c != QChar::LineSeparator &&
                  c != QChar::ParagraphSeparator);
        check(decodeTagFields(fields, page).status == fields.status);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    parseAndName(bytes);
    QByteArray record = QByteArrayLiteral("TAG");
    record.append(bytes.first(qMin(bytes.size(), Id3v1Tag::recordSize - 3)));
    record.resize(Id3v1Tag::recordSize, '\0');
    parseAndName(record);
    return 0;
}
