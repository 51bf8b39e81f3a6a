#include "core/tags/tagbounds.h"

#include <malloc.h>
#include <utility>

namespace TagBounds {

namespace {

std::uint32_t littleEndian32(QByteArrayView bytes, qsizetype at)
{
    return std::uint32_t(uchar(bytes[at])) | std::uint32_t(uchar(bytes[at + 1])) << 8 |
           std::uint32_t(uchar(bytes[at + 2])) << 16 | std::uint32_t(uchar(bytes[at + 3])) << 24;
}

} // namespace

std::optional<std::int64_t> readableSize(std::int64_t declared, std::int64_t max, std::int64_t room)
{
    if (declared < 0 || declared > max || declared > room)
        return std::nullopt;
    return declared;
}

// The header is read by hand rather than by TagLib::ID3v2::Header, which takes a size with
// a byte of 0x80 or more as 0 (no tag) and would have the check pass for a tag it then
// refuses anyway; the sizes agree for every header TagLib reads.
std::optional<std::int64_t> id3v2TagSize(QByteArrayView header, std::int64_t rest)
{
    if (header.size() < id3v2HeaderSize || !header.startsWith("ID3"))
        return std::nullopt;
    std::int64_t size = 0;
    for (qsizetype i = 6; i < 10; ++i) {
        const uchar byte = uchar(header[i]);
        if (byte >= 0x80)
            return std::nullopt;
        size = size << 7 | byte;
    }
    // TagLib counts a footer wherever the flag is set, whatever the version.
    const bool footer = (uchar(header[5]) & 0x10) != 0;
    return readableSize(id3v2HeaderSize + size + (footer ? id3v2HeaderSize : 0), maxId3v2TagSize,
                        rest);
}

std::optional<std::int64_t> apeItemsSize(QByteArrayView footer, std::int64_t footerAt)
{
    if (footer.size() < apeFooterSize || !footer.startsWith("APETAGEX"))
        return std::nullopt;
    // The tag's size counts its items and the footer, not a header before them.
    const std::int64_t tagSize = littleEndian32(footer, 12);
    if (tagSize < apeFooterSize || tagSize > maxApeTagSize)
        return std::nullopt;
    return readableSize(tagSize - apeFooterSize, maxApeTagSize - apeFooterSize, footerAt);
}

TagMemoryBudget::TagMemoryBudget(std::int64_t bytes) : m_size(bytes), m_free(bytes) {}

TagMemoryBudget::Reservation TagMemoryBudget::reserve(std::int64_t bytes)
{
    if (bytes < 0 || bytes > m_size)
        return {};
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_changed.wait(lock, [&] { return m_serving == ticket && m_free >= bytes; });
    m_free -= bytes;
    ++m_serving;
    lock.unlock();
    // The next in line may fit in what is left.
    m_changed.notify_all();
    return Reservation(this, bytes);
}

int TagMemoryBudget::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_nextTicket - m_serving);
}

void TagMemoryBudget::giveBack(std::int64_t bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_free += bytes;
    }
    m_changed.notify_all();
}

TagMemoryBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{}

TagMemoryBudget::Reservation &TagMemoryBudget::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        if (m_budget)
            m_budget->giveBack(m_bytes);
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

TagMemoryBudget::Reservation::~Reservation()
{
    if (m_budget)
        m_budget->giveBack(m_bytes);
}

TagMemoryBudget &sharedReadBudget()
{
    // A tag's buffer must leave the process when the thread that read it frees it, or the
    // budget would bound only what is in use. glibc maps blocks of 128 KB and more on their
    // own and unmaps them when freed, but after the first such free it raises that size to
    // the freed block's (up to 32 MB): later tags of that size then come from the thread's
    // own heap and stay there, so sixteen threads would keep sixteen of them beside the
    // budget (measured: 384 MB at the peak where the budget holds 256). A fixed size of
    // 1 MB keeps every big block mapped on its own.
    static const bool mappedOnTheirOwn = ::mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1;
    static TagMemoryBudget budget(readBudgetSize);
    (void)mappedOnTheirOwn;
    return budget;
}

} // namespace TagBounds
