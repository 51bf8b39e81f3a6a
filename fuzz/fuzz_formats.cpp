// Feeds arbitrary bytes, as a whole file, to the tag reader of every sound format through
// TagLib's stream in memory and each format's own reader, and decodes the fields: whatever
// the bytes, every reading ends within its budget, never reports a file that cannot be
// opened, and gives no field for an untagged file.
#include "core/listing/filekinds.h"
#include "core/tags/formattags.h"
#include "core/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <taglib/tbytevectorstream.h>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TagLib::ByteVector bytes(reinterpret_cast<const char *>(data), unsigned(size));
    // Each format once: the same extension twice in the table reads the same way.
    bool seen[16] = {};
    for (const AudioExtension &entry : audioExtensions()) {
        const auto format = size_t(entry.format);
        if (seen[format])
            continue;
        seen[format] = true;
        TagLib::ByteVectorStream stream(bytes);
        const RawTagFields raw = readFormatTagFields(entry.format, stream);
        check(raw.status != TagFields::Status::CannotOpen);
        CodePageDetector detector;
        addEightBitText(detector, raw);
        const TagFields fields = decodeTagFields(raw, detector.result());
        check(fields.status == raw.status);
        if (raw.status == TagFields::Status::Untagged)
            check(fields == TagFields{});
    }
    return 0;
}
