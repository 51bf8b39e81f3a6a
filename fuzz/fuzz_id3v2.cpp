// Reads the same bytes twice, the ID3v2 tag's text frames once straight from the tag's
// bytes and once through TagLib alone, and requires the same fields from both: every tag
// the direct reader reads itself must give what TagLib gives. The bytes go in as they
// are, as a whole file, and once more as the frames of a tag of their first byte's
// version and flags (2.3 or 2.4; unsynchronised, with an extended header, with a footer),
// so that most inputs reach the frames.
#include "core/tags/tagreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <taglib/tbytevectorstream.h>

namespace {

RawTagFields read(const QByteArray &bytes, Id3v2Reader reader)
{
    TagLib::ByteVectorStream stream(TagLib::ByteVector(bytes.constData(), unsigned(bytes.size())));
    return readRawTagFields(stream, reader);
}

void requireTheSame(const QByteArray &bytes)
{
    const RawTagFields direct = read(bytes, Id3v2Reader::Direct);
    const RawTagFields taglib = read(bytes, Id3v2Reader::TagLib);
    if (direct == taglib)
        return;
    std::fprintf(stderr, "status %d / %d\n", int(direct.status), int(taglib.status));
    for (const TagFieldInfo &info : tagFieldTable)
        std::fprintf(stderr, "%s: [%s] %d / [%s] %d\n", info.name,
                     direct[info.field].bytes.toHex(' ').constData(), int(direct[info.field].kind),
                     taglib[info.field].bytes.toHex(' ').constData(), int(taglib[info.field].kind));
    std::abort();
}

QByteArray asTag(const uint8_t *data, size_t size)
{
    const uchar choice = size > 0 ? data[0] : 0;
    const QByteArray frames(reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0),
                            qsizetype(size > 0 ? size - 1 : 0));
    const char version = (choice & 1) != 0 ? 4 : 3;
    const char flags = char(choice & 0xd0); // unsynchronisation, extended header, footer
    const qsizetype body = frames.size();
    QByteArray tag("ID3");
    tag += version;
    tag += '\0';
    tag += flags;
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((body >> shift) & 0x7f);
    tag += frames;
    if ((flags & 0x10) != 0)
        tag += "3DI" + tag.mid(3, 7);
    return tag + QByteArray(64, '\x33');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    requireTheSame(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    requireTheSame(asTag(data, size));
    return 0;
}
