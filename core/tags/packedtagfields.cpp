/*
 * Flattens one file's tag fields into a single byte block and rebuilds them from it. The
 * constructor writes and view() reads the same layout, so a change to one needs the matching
 * change in the other.
 */
#include "core/tags/packedtagfields.h"

#include <cstring>

namespace {

// Each field with text: its place in the fields, its kind, its length (4 bytes, in the
// machine's order: the block never leaves the process) and its bytes.
constexpr qsizetype fieldHeader = 1 + 1 + qsizetype(sizeof(quint32));

} // namespace

PackedTagFields::PackedTagFields(const RawTagFields &fields)
{
    // Starts at 1 for the status byte; a single text of three bytes adds 6 + 3, giving 10.
    qsizetype size = 1;
    for (std::size_t f = 0; f < tagFieldCount; ++f) {
        const TagText &text = fields[TagField(f)];
        if (!text.bytes.isEmpty())
            size += fieldHeader + text.bytes.size();
    }
    // Any status other than Untagged is kept even without text, as a block of one byte.
    if (size == 1 && fields.status == TagFields::Status::Untagged)
        return;
    m_bytes.reserve(size);
    m_bytes.append(char(fields.status));
    for (std::size_t f = 0; f < tagFieldCount; ++f) {
        const TagText &text = fields[TagField(f)];
        if (text.bytes.isEmpty())
            continue;
        const auto length = quint32(text.bytes.size());
        m_bytes.append(char(f)).append(char(text.kind));
        m_bytes.append(reinterpret_cast<const char *>(&length), sizeof length);
        m_bytes.append(text.bytes);
    }
}

RawTagFields PackedTagFields::view() const
{
    RawTagFields fields;
    if (m_bytes.isEmpty())
        return fields;
    const char *at = m_bytes.constData();
    const char *const end = at + m_bytes.size();
    fields.status = TagFields::Status(*at++);
    // With the status alone, no bytes remain and the loop never runs.
    while (end - at >= fieldHeader) {
        const auto field = TagField(quint8(at[0]));
        const auto kind = TagText::Kind(quint8(at[1]));
        quint32 length = 0;
        // Copied bytewise, since texts of any length before it can leave the number unaligned.
        std::memcpy(&length, at + 2, sizeof length);
        at += fieldHeader;
        fields[field] = {QByteArray::fromRawData(at, qsizetype(length)), kind};
        at += length;
    }
    return fields;
}
