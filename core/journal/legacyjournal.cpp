/*
 * Carries a single-journal batch over into the history: the journal is read and parsed, given a
 * new id, and written out after its marks. A failure before the new journal is saved returns false
 * with the old files still in place, so the call can be repeated.
 */
#include "core/journal/legacyjournal.h"

#include "core/journal/renamejournal.h"
#include "core/platform/filestore.h"

#include <QRandomGenerator>

namespace {

const QByteArray legacyJournalName = QByteArrayLiteral("rename.journal");
const QByteArray legacyMarksName = QByteArrayLiteral("rename.marks");
constexpr qsizetype maxLegacyBytes = qsizetype(64) * 1024 * 1024;

bool isHexId(const QByteArray &id)
{
    if (id.size() != 16)
        return false;
    bool ok = false;
    id.toULongLong(&ok, 16);
    return ok;
}

} // namespace

bool adoptLegacyJournal(platform::FileStore &legacy, platform::FileStore &history)
{
    const Outcome<QByteArray> text = legacy.read(legacyJournalName, maxLegacyBytes);
    if (!text)
        return false;
    std::optional<RenameJournal> journal = RenameJournal::parse(text.value());
    if (!journal)
        return false;
    // The old id was 16 hex digits; it is kept after the time, so that a move done again
    // gives the same id. Where the time cannot be known, the batch sorts first.
    const Outcome<qint64> changed = legacy.modifiedAt(legacyJournalName);
    const QByteArray oldId = journal->batchId;
    const QByteArray tail = isHexId(oldId)
                                ? oldId
                                : QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                      .rightJustified(16, '0');
    // A change time of 1700000000000 gives 0001700000000000 before the dash; a minus sign would
    // spoil the padded digits, so a negative time counts as 0.
    journal->batchId =
        QByteArray::number(changed ? qMax<qint64>(changed.value(), 0) : 0).rightJustified(16, '0') +
        '-' + tail;

    const Outcome<QByteArray> marks = legacy.read(legacyMarksName, maxLegacyBytes);
    if (marks) {
        // Marks count only under their own batch id, so the header is rewritten; marks of another
        // batch are dropped, leaving the header alone.
        const QByteArray header = oldId + '\n';
        QByteArray moved = journal->batchId + '\n';
        if (marks.value().startsWith(header))
            moved += marks.value().mid(header.size());
        if (!history.makeFolder() ||
            !history.writeWhole(
                RenameJournal::marksName(journal->batchId),
                [&](const platform::FileStore::Write &write) { return write(moved); }))
            return false;
    }
    if (!journal->save(history))
        return false;
    // The journal goes last: without it the next call returns at once and would leave the old
    // marks behind.
    legacy.remove(legacyMarksName);
    legacy.remove(legacyJournalName);
    return true;
}
