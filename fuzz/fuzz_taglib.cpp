// Feeds arbitrary bytes, as a whole file, to the tag reader through TagLib, and decodes
// the fields in every code page: whatever the bytes, the reading ends, never reports a
// file that cannot be opened, and gives no field for an untagged file. The same bytes are
// read once more standing at both ends of a gigabyte of zeros, as the start and the end of a
// sparse file: there a tag that declares a size finds as many bytes to read as it declares,
// so a reader that believed the size would allocate it (run with -malloc_limit_mb).
#include "core/tags/tagreader.h"
#include "core/text/codepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <taglib/tbytevectorstream.h>
#include <taglib/tiostream.h>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A read-only stream of `length` bytes: the data at its start and again at its end, zeros
// between. A read allocates what it asks for up to the end, as a file stream does.
class SparseStream : public TagLib::IOStream {
public:
    SparseStream(const uint8_t *data, size_t size, long length)
        : m_data(data), m_size(long(size)), m_length(std::max(length, 2 * long(size)))
    {}
    TagLib::FileName name() const override { return "sparse"; }
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        const long count = std::min(long(length), m_length - m_position);
        if (count <= 0)
            return {};
        TagLib::ByteVector block(unsigned(count), '\0');
        copyFrom(block, 0);
        copyFrom(block, m_length - m_size);
        m_position += count;
        return block;
    }
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override
    {
        const long base = p == Beginning ? 0 : p == Current ? m_position : m_length;
        m_position = std::clamp(base + offset, 0L, m_length);
    }
    long tell() const override { return m_position; }
    long length() override { return m_length; }
    void truncate(long) override {}

private:
    // The part of the block that overlaps the copy of the data placed at `at`.
    void copyFrom(TagLib::ByteVector &block, long at) const
    {
        const long from = std::max(m_position, at);
        const long to = std::min(m_position + long(block.size()), at + m_size);
        if (from < to)
            std::memcpy(block.data() + (from - m_position), m_data + (from - at),
                        size_t(to - from));
    }

    const uint8_t *m_data;
    long m_size;
    long m_length;
    long m_position = 0;
};

void readAndDecode(TagLib::IOStream &stream)
{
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(reinterpret_cast<const char *>(data), unsigned(size)));
    readAndDecode(stream);
    SparseStream sparse(data, size, 1L << 30);
    readAndDecode(sparse);
    return 0;
}
