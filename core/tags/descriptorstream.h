#pragma once

#include <QtGlobal>

#include <taglib/tiostream.h>

// A regular file open for reading, as TagLib's readers take a stream: each read one pread()
// at the stream's own position, the length from one fstat() when the stream opens.
// TagLib's FileStream reads through a stdio FILE, whose opening and closing take a lock
// shared by every thread of the process and whose reads fill a 4 KB buffer after every
// seek; with many files read at once that lock and those system calls cost more than the
// tags themselves. Read-only: every write is ignored. Takes the descriptor over and closes
// it when it goes.
class DescriptorStream : public TagLib::IOStream {
public:
    explicit DescriptorStream(int descriptor);
    ~DescriptorStream() override;
    DescriptorStream(const DescriptorStream &) = delete;
    DescriptorStream &operator=(const DescriptorStream &) = delete;

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override;
    // Up to `length` bytes at `offset` into `buffer`, never past the end, without a block of
    // TagLib's (an allocation per read); the stream's position stays. Returns the bytes read.
    qsizetype readAt(long offset, char *buffer, qsizetype length) const;
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_descriptor >= 0; }
    void seek(long offset, Position from = Beginning) override;
    long tell() const override { return m_position; }
    long length() override { return m_length; }
    void truncate(long) override {}

private:
    int m_descriptor;
    long m_position = 0;
    long m_length = 0;
};
