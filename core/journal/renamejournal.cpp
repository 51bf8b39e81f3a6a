#include "core/journal/renamejournal.h"

#include "core/base/messages.h"
#include "core/journal/storerefusal.h"
#include "core/platform/filestore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <string>

namespace {

const QByteArray magic = QByteArrayLiteral("kolvane-rename-journal 1");
// A batch over several folders: the folders listed, each pair with its folder's number.
const QByteArray magicOfFolders = QByteArrayLiteral("kolvane-rename-journal 2");
const QByteArray tempPrefix = QByteArrayLiteral(".kolvane-rename-");
const QByteArray tempSuffix = QByteArrayLiteral(".tmp");

QByteArray stateWord(RenameJournal::State state)
{
    switch (state) {
    case RenameJournal::State::Running:
        return QByteArrayLiteral("running");
    case RenameJournal::State::Finished:
        return QByteArrayLiteral("finished");
    case RenameJournal::State::Undoing:
        return QByteArrayLiteral("undoing");
    case RenameJournal::State::Undone:
        return QByteArrayLiteral("undone");
    }
    return {};
}

std::optional<RenameJournal::State> stateFromWord(const QByteArray &word)
{
    for (auto state : {RenameJournal::State::Running, RenameJournal::State::Finished,
                       RenameJournal::State::Undoing, RenameJournal::State::Undone}) {
        if (word == stateWord(state))
            return state;
    }
    return std::nullopt;
}

// The journal's text as it is written, into a buffer of its own: QByteArray's appends each
// go through a call that checks and grows the array, and QByteArray::number allocates, which
// for a batch of 100,000 pairs cost more than writing the text to disk.
class JournalText {
public:
    explicit JournalText(qsizetype capacity) { m_text.reserve(std::size_t(capacity)); }

    void put(char c) { m_text.push_back(c); }
    void put(QByteArrayView bytes) { m_text.append(bytes.data(), std::size_t(bytes.size())); }
    template <typename Number> void putNumber(Number number)
    {
        char digits[24];
        const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        m_text.append(digits, end);
    }

    // A name's bytes on a journal line. The fields of a pair line are parted by "/", which
    // no file name can hold, so only what would end the line early needs encoding: control
    // bytes (a line feed in a name) and "%" itself, as %XX. Names without such bytes, nearly
    // all of them, are copied as they are, which keeps the journal the size of the names.
    void putEncoded(QByteArrayView name)
    {
        const auto needsEncoding = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == '%' || byte == 0x7f;
        };
        if (std::none_of(name.cbegin(), name.cend(), needsEncoding)) {
            put(name);
            return;
        }
        static constexpr char hex[] = "0123456789ABCDEF";
        for (const char c : name) {
            if (needsEncoding(c)) {
                const auto byte = static_cast<unsigned char>(c);
                put('%');
                put(hex[byte >> 4]);
                put(hex[byte & 0xf]);
            } else {
                put(c);
            }
        }
    }

    // An identity as the journal and the marks write it: four numbers parted by ":".
    void putIdentity(const platform::FileIdentity &identity)
    {
        putNumber(identity.device);
        put(':');
        putNumber(identity.inode);
        put(':');
        putNumber(identity.size);
        put(':');
        putNumber(identity.modifiedNs);
    }

    qsizetype size() const { return qsizetype(m_text.size()); }
    QByteArrayView view() const { return QByteArrayView(m_text.data(), size()); }
    // Empties the buffer and keeps its room for the next piece.
    void clear() { m_text.clear(); }

private:
    std::string m_text;
};

QByteArray decoded(QByteArrayView field)
{
    return QByteArray::fromPercentEncoding(field.toByteArray());
}

// The value of a "key value" line, or empty when the line has another key.
std::optional<QByteArray> valueOf(const QByteArray &line, const char *key)
{
    const QByteArray prefix = QByteArray(key) + ' ';
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size());
}

const QByteArray journalSuffix = QByteArrayLiteral(".journal");
const QByteArray marksSuffix = QByteArrayLiteral(".marks");
const QByteArray unfinishedSuffix = QByteArrayLiteral(".unfinished");

// No journal holds more than its names, 100,000 pairs of long names in a few tens of MB; the
// limit keeps a stray huge file from being read into memory.
constexpr qsizetype maxJournalBytes = qsizetype(64) * 1024 * 1024;

std::optional<platform::FileIdentity> identityOfField(const QByteArray &field)
{
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 4)
        return std::nullopt;
    bool ok[4] = {};
    platform::FileIdentity identity{parts.at(0).toULongLong(&ok[0]),
                                    parts.at(1).toULongLong(&ok[1]), parts.at(2).toLongLong(&ok[2]),
                                    parts.at(3).toLongLong(&ok[3])};
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    return identity;
}

QString shownPath(const QByteArray &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

// The longest name a Linux file system takes (NAME_MAX), in bytes.
constexpr qsizetype maxNameBytes = 255;
// The random part of a temporary name: 16 hex digits, as temporaryName() writes them.
constexpr qsizetype temporaryDigits = 16;

// Whether a name read back from a journal can name a file within its folder, and only
// there: not empty, not "." or "..", no "/" and no NUL (which would cut the name short),
// at most maxNameBytes. The program never writes another; a journal holding one was
// written by someone else, or by hand.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name.size() <= maxNameBytes && name != "." && name != ".." &&
           !name.contains('/') && !name.contains('\0');
}

// Whether a folder read back from a journal is one the program writes: absolute and clean
// (no "." or ".." steps, no empty ones from doubled or trailing slashes, no NUL), so that
// the journal cannot lead the renames anywhere its text does not plainly say.
bool isCleanAbsoluteFolder(const QByteArray &folder)
{
    if (folder == "/")
        return true;
    if (!folder.startsWith('/') || folder.endsWith('/') || folder.contains('\0'))
        return false;
    const QList<QByteArray> steps = folder.mid(1).split('/');
    return std::none_of(steps.cbegin(), steps.cend(), [](const QByteArray &step) {
        return step.isEmpty() || step == "." || step == "..";
    });
}

// Whether a folder of a batch's list lies where the batch was chosen: the folder itself or
// one below it, so that a journal cannot lead the renames out of the tree the user chose.
bool liesWithin(const QByteArray &folder, const QByteArray &chosen)
{
    return folder == chosen || chosen == "/" || folder.startsWith(chosen + '/');
}

} // namespace

RenameJournal RenameJournal::begin(const QByteArray &folder,
                                   std::chrono::system_clock::time_point when)
{
    RenameJournal journal;
    // Later batches of one process sort later even within one millisecond (or when the wall
    // clock is set back).
    static std::atomic<qint64> last{0};
    qint64 ms = std::max<qint64>(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count(), 0);
    for (qint64 seen = last.load(); !last.compare_exchange_weak(seen, std::max(ms, seen + 1));)
        ;
    ms = last.load();
    journal.batchId =
        QByteArray::number(ms).rightJustified(16, '0') + '-' +
        QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    journal.folder = folder;
    return journal;
}

const QByteArray &RenameJournal::folderOf(const Pair &pair) const
{
    return pair.folder < quint32(folders.size()) ? folders.at(pair.folder) : folder;
}

quint32 RenameJournal::addFolder(const QByteArray &path)
{
    if (path == folder)
        return 0;
    if (folders.isEmpty())
        folders.append(folder);
    folders.append(path);
    return quint32(folders.size() - 1);
}

QDateTime RenameJournal::startedAt() const
{
    const qsizetype dash = batchId.indexOf('-');
    bool ok = false;
    const qint64 ms = batchId.left(dash).toLongLong(&ok);
    return dash > 0 && ok ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
}

QByteArray RenameJournal::temporaryName()
{
    return tempPrefix +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16)
               .rightJustified(temporaryDigits, '0') +
           tempSuffix;
}

bool RenameJournal::isTemporaryName(QByteArrayView name)
{
    if (name.size() != tempPrefix.size() + temporaryDigits + tempSuffix.size() ||
        !name.startsWith(tempPrefix) || !name.endsWith(tempSuffix))
        return false;
    const QByteArrayView digits = name.sliced(tempPrefix.size(), temporaryDigits);
    return std::all_of(digits.cbegin(), digits.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray RenameJournal::journalName(const QByteArray &batchId)
{
    return batchId + journalSuffix;
}

QByteArray RenameJournal::marksName(const QByteArray &batchId)
{
    return batchId + marksSuffix;
}

QByteArray RenameJournal::unfinishedName(const QByteArray &batchId)
{
    return batchId + unfinishedSuffix;
}

QByteArray RenameJournal::batchIdOf(const QByteArray &fileName)
{
    if (!fileName.endsWith(journalSuffix) || fileName.size() == journalSuffix.size() ||
        fileName.startsWith('.'))
        return {};
    return fileName.chopped(journalSuffix.size());
}

QString RenameJournal::journalPath(const platform::FileStore &store, const QByteArray &batchId)
{
    return shownPath(store.pathOf(journalName(batchId)));
}

// The journal's text goes to sink in pieces of about chunkSize bytes, so that saving a
// batch of 100,000 pairs never holds a second copy of all its names in one buffer.
bool RenameJournal::writeTo(const std::function<bool(QByteArrayView)> &sink) const
{
    static constexpr qsizetype chunkSize = 64 * 1024;
    JournalText out(chunkSize + 1024);
    // The journal of a folder alone is written as it always was.
    const bool ofFolders = !folders.isEmpty();
    out.put(ofFolders ? magicOfFolders : magic);
    out.put("\nbatch ");
    out.put(batchId);
    out.put("\nstate ");
    out.put(stateWord(state));
    out.put("\nfolder ");
    out.putEncoded(folder);
    if (ofFolders) {
        out.put("\nfolders ");
        out.putNumber(folders.size());
        for (const QByteArray &path : folders) {
            out.put("\nin ");
            out.putEncoded(path);
        }
    }
    out.put("\npairs ");
    out.putNumber(pairs.size());
    out.put('\n');
    for (const Pair &pair : pairs) {
        if (ofFolders) {
            out.putNumber(pair.folder);
            out.put('/');
        }
        out.put(char(pair.outcome));
        out.put('/');
        out.putEncoded(pair.oldName);
        out.put('/');
        out.putEncoded(pair.newName);
        out.put('/');
        out.putEncoded(pair.temporaryName);
        if (pair.identity || pair.renamedIdentity) {
            out.put('/');
            if (pair.identity)
                out.putIdentity(*pair.identity);
        }
        if (pair.renamedIdentity) {
            out.put('/');
            out.putIdentity(*pair.renamedIdentity);
        }
        out.put('\n');
        if (out.size() >= chunkSize) {
            if (!sink(out.view()))
                return false;
            out.clear();
        }
    }
    out.put("end\n");
    return sink(out.view());
}

QByteArray RenameJournal::serialize() const
{
    QByteArray whole;
    writeTo([&](QByteArrayView piece) {
        whole += piece;
        return true;
    });
    return whole;
}

std::optional<RenameJournal> RenameJournal::parse(const QByteArray &data)
{
    const QList<QByteArray> lines = data.split('\n');
    // The header, the pairs, "end" and the empty piece after the last line feed.
    if (lines.size() < 7 || (lines.at(0) != magic && lines.at(0) != magicOfFolders) ||
        lines.last() != QByteArray() || lines.at(lines.size() - 2) != "end")
        return std::nullopt;
    const bool ofFolders = lines.at(0) == magicOfFolders;
    RenameJournal journal;
    const auto batch = valueOf(lines.at(1), "batch");
    const auto state = valueOf(lines.at(2), "state");
    const auto folder = valueOf(lines.at(3), "folder");
    if (!batch || !state || !folder)
        return std::nullopt;
    const auto knownState = stateFromWord(*state);
    if (!knownState)
        return std::nullopt;
    journal.batchId = *batch;
    journal.state = *knownState;
    journal.folder = decoded(*folder);
    if (!isCleanAbsoluteFolder(journal.folder))
        return std::nullopt;
    // The folders of a batch over several, each where the batch was chosen.
    qsizetype at = 4;
    if (ofFolders) {
        const auto count = valueOf(lines.at(at++), "folders");
        bool countOk = false;
        const qsizetype folders = count ? count->toLongLong(&countOk) : -1;
        if (!countOk || folders < 1 || folders > lines.size() - at - 3)
            return std::nullopt;
        for (qsizetype f = 0; f < folders; ++f) {
            const auto path = valueOf(lines.at(at++), "in");
            if (!path)
                return std::nullopt;
            QByteArray below = decoded(*path);
            if (!isCleanAbsoluteFolder(below) || !liesWithin(below, journal.folder) ||
                journal.folders.contains(below))
                return std::nullopt;
            journal.folders.append(std::move(below));
        }
    }
    const auto count = valueOf(lines.at(at++), "pairs");
    bool countOk = false;
    const qsizetype n = count ? count->toLongLong(&countOk) : -1;
    if (!countOk || n != lines.size() - at - 2)
        return std::nullopt;
    journal.pairs.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        QList<QByteArray> fields = lines.at(at + i).split('/');
        quint32 folderIndex = 0;
        if (ofFolders) {
            bool indexOk = false;
            folderIndex = fields.isEmpty() ? 0 : fields.first().toUInt(&indexOk);
            if (!indexOk || folderIndex >= quint32(journal.folders.size()) ||
                fields.first() != QByteArray::number(folderIndex))
                return std::nullopt;
            fields.removeFirst();
        }
        if (fields.size() < 4 || fields.size() > 6 || fields.at(0).size() != 1)
            return std::nullopt;
        const char outcome = fields.at(0).at(0);
        if (outcome != '?' && outcome != 'D' && outcome != 'F')
            return std::nullopt;
        Pair pair{decoded(fields.at(1)), decoded(fields.at(2)), decoded(fields.at(3)),
                  PairOutcome(outcome)};
        pair.folder = folderIndex;
        // Each name is held to what the program writes, after its decoding: "%2F" and "%00"
        // are a "/" and a NUL.
        if (!isPlainName(pair.oldName) || !isPlainName(pair.newName) ||
            (!pair.temporaryName.isEmpty() && !isTemporaryName(pair.temporaryName)))
            return std::nullopt;
        // The identity found may be left empty only where the renamed one follows.
        if (fields.size() >= 5 && (fields.size() == 5 || !fields.at(4).isEmpty())) {
            pair.identity = identityOfField(fields.at(4));
            if (!pair.identity)
                return std::nullopt;
        }
        if (fields.size() == 6) {
            pair.renamedIdentity = identityOfField(fields.at(5));
            if (!pair.renamedIdentity)
                return std::nullopt;
        }
        journal.pairs.append(std::move(pair));
    }
    return journal;
}

namespace {
constexpr char renamedMark = 'I';
constexpr char identityEnd = ';';
} // namespace

void RenameJournal::appendMark(QByteArray &marks, PairOutcome outcome,
                               const platform::FileIdentity *renamed)
{
    if (outcome != PairOutcome::Done || !renamed) {
        marks += char(outcome);
        return;
    }
    JournalText record(48);
    record.put(renamedMark);
    record.putIdentity(*renamed);
    record.put(identityEnd);
    marks += record.view();
}

// The records are read in order up to the first that is not whole: the marks are written
// in groups without fsync, so the last group may be cut anywhere by a crash.
void RenameJournal::applyMarks(const QByteArray &marks)
{
    const QByteArray header = batchId + '\n';
    if (!marks.startsWith(header))
        return;
    qsizetype at = header.size();
    for (qsizetype i = 0; i < pairs.size() && at < marks.size(); ++i) {
        const char mark = marks.at(at);
        PairOutcome outcome = PairOutcome(mark);
        std::optional<platform::FileIdentity> renamed;
        if (mark == renamedMark) {
            const qsizetype end = marks.indexOf(identityEnd, at + 1);
            if (end < 0)
                return;
            renamed = identityOfField(marks.sliced(at + 1, end - at - 1));
            if (!renamed)
                return;
            outcome = PairOutcome::Done;
            at = end + 1;
        } else if (mark == 'D' || mark == 'F') {
            ++at;
        } else {
            return;
        }
        Pair &pair = pairs[i];
        if (pair.outcome != PairOutcome::Unknown)
            continue;
        pair.outcome = outcome;
        if (renamed)
            pair.renamedIdentity = renamed;
    }
}

qsizetype RenameJournal::countOutcome(PairOutcome outcome) const
{
    qsizetype count = 0;
    for (const Pair &pair : pairs)
        count += pair.outcome == outcome ? 1 : 0;
    return count;
}

Outcome<void> RenameJournal::save(platform::FileStore &store) const
{
    if (const Outcome<void> made = store.makeFolder(); !made) {
        if (isStoreRefusal(made.failure()))
            return wordStoreRefusal(made.failure(), store, {});
        return Failure{made.failure().systemError,
                       Messages::cannotCreateFolder(shownPath(store.pathOf({})))};
    }
    const QByteArray name = journalName(batchId);
    const Outcome<void> written = store.writeWhole(
        name, [this](const platform::FileStore::Write &write) { return writeTo(write); });
    if (!written)
        return wordStoreRefusal(written.failure(), store, name);
    return written;
}

Outcome<RenameJournal> RenameJournal::load(const platform::FileStore &store,
                                           const QByteArray &batchId)
{
    // One byte past the limit tells a journal that is too large.
    const Outcome<QByteArray> text = store.read(journalName(batchId), maxJournalBytes + 1);
    if (!text) {
        Failure failure = text.failure();
        if (isStoreRefusal(failure))
            return wordStoreRefusal(failure, store, journalName(batchId));
        if (failure.systemError != ENOENT)
            failure.reason = Messages::journalDamaged(journalPath(store, batchId)) +
                             QStringLiteral("\n") + failure.reason;
        return failure;
    }
    std::optional<RenameJournal> journal;
    if (text.value().size() <= maxJournalBytes)
        journal = parse(text.value());
    if (!journal || journal->batchId != batchId)
        return Failure{0, Messages::journalDamaged(journalPath(store, batchId))};
    // Marks that are not the user's alone would decide what the batch did: the batch is
    // refused with them. Marks that cannot be read otherwise only narrow less.
    const Outcome<QByteArray> marks = store.read(marksName(batchId), maxJournalBytes);
    if (marks)
        journal->applyMarks(marks.value());
    else if (isStoreRefusal(marks.failure()))
        return wordStoreRefusal(marks.failure(), store, marksName(batchId));
    return *std::move(journal);
}

std::optional<RenameJournal::State> RenameJournal::savedState(const platform::FileStore &store,
                                                              const QByteArray &batchId)
{
    // The state is on the third line, after the magic and the batch id.
    const Outcome<QByteArray> start = store.read(journalName(batchId), 256);
    if (!start)
        return std::nullopt;
    const QList<QByteArray> lines = start.value().split('\n');
    if (lines.size() < 3 ||
        (lines.at(0).trimmed() != magic && lines.at(0).trimmed() != magicOfFolders))
        return std::nullopt;
    const auto state = valueOf(lines.at(2).trimmed(), "state");
    return state ? stateFromWord(*state) : std::nullopt;
}

void RenameJournal::dropMarks(platform::FileStore &store) const
{
    store.remove(marksName(batchId));
}

Outcome<void> RenameJournal::settle(State newState, platform::FileStore &store)
{
    state = newState;
    Outcome<void> saved = save(store);
    if (saved) {
        store.remove(unfinishedName(batchId));
        dropMarks(store);
    } else {
        // An empty file needs no room for data: it is there even on a full disk, and the
        // marks it keeps tell the next start what was done.
        (void)store.writeWhole(unfinishedName(batchId),
                               [](const platform::FileStore::Write &) { return true; });
    }
    return saved;
}

bool RenameJournal::isUnfinished(const platform::FileStore &store) const
{
    return store.read(unfinishedName(batchId), 0).ok();
}

void RenameJournal::remove(platform::FileStore &store) const
{
    store.remove(journalName(batchId));
    store.remove(unfinishedName(batchId));
    dropMarks(store);
}
