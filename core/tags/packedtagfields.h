#pragma once

#include "core/tags/tagreader.h"

#include <QByteArray>

// One file's fields as read (RawTagFields), packed into one block of bytes while the fields of
// every listed file wait for the code page: its status, then each field that holds text with
// its kind and length. A RawTagFields is 232 bytes beside a heap block for each field with
// text; packed, a file costs 24 bytes in the list and one block, so a collection of a million
// files holds some 200 MB less while its tags are read.
class PackedTagFields {
public:
    PackedTagFields() = default;
    explicit PackedTagFields(const RawTagFields &fields);

    // The fields again, their bytes pointing into this block: valid while it lives unchanged.
    RawTagFields view() const;

private:
    QByteArray m_bytes; // empty for an untagged file without fields
};
