#include "core/tags/descriptorstream.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

DescriptorStream::DescriptorStream(int descriptor) : m_descriptor(descriptor)
{
    struct stat info {};
    if (m_descriptor >= 0 && ::fstat(m_descriptor, &info) == 0)
        m_length = long(info.st_size);
}

DescriptorStream::~DescriptorStream()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

TagLib::ByteVector DescriptorStream::readBlock(unsigned long length)
{
    // Never more than the file holds, so that a size read from the file itself allocates
    // no more than the file's bytes.
    const long rest = std::max(0L, m_length - m_position);
    TagLib::ByteVector block(static_cast<unsigned int>(std::min<unsigned long>(length, rest)));
    unsigned int got = 0;
    while (got < block.size()) {
        const ssize_t n =
            ::pread(m_descriptor, block.data() + got, block.size() - got, m_position + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<unsigned int>(n);
    }
    block.resize(got);
    m_position += long(got);
    return block;
}

qsizetype DescriptorStream::readAt(long offset, char *buffer, qsizetype length) const
{
    const qsizetype wanted = std::clamp<qsizetype>(m_length - offset, 0, length);
    qsizetype got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(m_descriptor, buffer + got, size_t(wanted - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

void DescriptorStream::seek(long offset, Position from)
{
    const long base = from == Beginning ? 0 : from == Current ? m_position : m_length;
    // As a file does, a position before the start is refused and one past the end allowed.
    if (base + offset >= 0)
        m_position = base + offset;
}
