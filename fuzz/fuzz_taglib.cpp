// Feeds arbitrary bytes, as a whole file, to the tag reader through TagLib, and decodes
// the fields in every code page: whatever the bytes, the reading ends, never reports a
// file that cannot be opened, and gives no field for an untagged file.
#include "core/tags/tagreader.h"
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
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(reinterpret_cast<const char *>(data), unsigned(size)));
    const RawTagFields raw = readRawTagFields(stream);
    check(raw.status != TagFields::Status::CannotOpen);
    CodePageDetector detector;
    addEightBitText(detector, raw);
    for (const CodePage page : {detector.result(), CodePage::Koi8R, CodePage::Cp866,
                                CodePage::Windows1252, CodePage::Windows1250}) {
        const TagFields fields = decodeTagFields(raw, page);
        check(fields.status == raw.status);
        if (raw.status == TagFields::Status::Untagged)
            check(fields == TagFields{});
    }
    return 0;
}
