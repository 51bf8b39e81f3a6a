#pragma once

#include <QByteArrayView>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

// What a tag may declare before any of it is read. A tag's header or footer says how many
// bytes follow; a reader that believed it would allocate that many, whatever the file holds
// (a sparse file of 1 GB declares 1 GB and costs as much). Every tag reader asks here first,
// and reads nothing of a tag that is refused: the file gets what its other tags give.
namespace TagBounds {

// The largest APE tag read (items and footer): covers and lyrics fit many times over.
inline constexpr std::int64_t maxApeTagSize = 16 * 1024 * 1024;
// The largest ID3v2 tag read (header, frames, padding and footer): room for big covers.
inline constexpr std::int64_t maxId3v2TagSize = 64 * 1024 * 1024;
// The tag bytes all reading threads together hold at once.
inline constexpr std::int64_t readBudgetSize = 256 * 1024 * 1024;

inline constexpr std::int64_t id3v2HeaderSize = 10;
inline constexpr std::int64_t apeFooterSize = 32;

// The declared size of a tag or a block of one, if it is one to read: not below zero, not
// more than `max` and not more than the `room` the file has for it. For every reader of a
// container's tag (a FLAC metadata block, an MP4 atom, a RIFF chunk) before it reads.
std::optional<std::int64_t> readableSize(std::int64_t declared, std::int64_t max,
                                         std::int64_t room);

// The whole size of the ID3v2 tag whose 10-byte header is given (header, frames and a
// footer where the header says there is one), found `rest` bytes before the end of the file:
// nothing when the bytes are not an ID3v2 header, when the tag declares more than maxId3v2TagSize,
// or more than the rest of the file holds.
std::optional<std::int64_t> id3v2TagSize(QByteArrayView header, std::int64_t rest);

// The size of the items of the APE tag whose 32-byte footer is given, found `footerAt`
// bytes from the start of the file: nothing when the bytes are not an APE footer, when the
// tag declares fewer bytes than its footer, more than maxApeTagSize, or more than stand
// before the footer.
std::optional<std::int64_t> apeItemsSize(QByteArrayView footer, std::int64_t footerAt);

// A count of bytes that the reading threads draw from before they read a tag and give back
// when they are done with it, so that however many threads read, the tags they hold at
// once stay within the budget. Requests are served in the order they came: a large tag
// waits for the threads before it, and none after it overtakes it. A thread holds one
// reservation at a time (two held at once by several threads could wait on each other).
class TagMemoryBudget {
public:
    explicit TagMemoryBudget(std::int64_t bytes);
    TagMemoryBudget(const TagMemoryBudget &) = delete;
    TagMemoryBudget &operator=(const TagMemoryBudget &) = delete;

    // Bytes drawn from the budget, given back when it ends; false when they were refused.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        ~Reservation();
        explicit operator bool() const { return m_budget != nullptr; }

    private:
        friend class TagMemoryBudget;
        Reservation(TagMemoryBudget *budget, std::int64_t bytes) : m_budget(budget), m_bytes(bytes)
        {}
        TagMemoryBudget *m_budget = nullptr;
        std::int64_t m_bytes = 0;
    };

    // Waits until `bytes` are free and takes them; a request larger than the whole budget
    // (or below zero) is refused at once.
    Reservation reserve(std::int64_t bytes);

    std::int64_t size() const { return m_size; }
    // The requests waiting for their bytes now.
    int waiting() const;

private:
    void giveBack(std::int64_t bytes);

    const std::int64_t m_size;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_free;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
};

// The budget every tag read of the program draws from: readBudgetSize bytes. Its first use
// has the C library map every block of 1 MB or more on its own, so that a tag's memory
// goes back to the system as soon as it is freed.
TagMemoryBudget &sharedReadBudget();

} // namespace TagBounds
