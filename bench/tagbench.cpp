/*
 * Compares ways of reading the tags of many MP3 files: a floor of bare system calls, TagLib one
 * file after another, and the program's parallel readers. For each size and Kind, runTagBench
 * writes a scratch folder, builds a map of named steps over it and runs them in passes. The times
 * gather in rows, keyed by the step's name and by a column such as "warm 10000". The table and the
 * ratios are printed from those rows once the last folder has been measured. The tag bytes are
 * built by hand, so a file's content depends on its index and kind alone.
 */
#include "bench/tagbench.h"

#include "bench/benchdialogs.h"
#include "bench/pagecache.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "core/platform/posixfilesystem.h"
#include "core/tags/parallelreader.h"
#include "core/tags/tagnames.h"
#include "core/tags/tagreader.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The tag reading goes through the file system the program uses.
const platform::PosixFileSystem fileSystem;

// Lets a command that works on WorkLists run without a window: the listing is fixed at
// construction, and the names text is merely stored.
class PlainLists : public WorkLists {
public:
    PlainLists(QByteArray directory, const QStringList &files) : m_directory(std::move(directory))
    {
        for (const QString &name : files)
            m_files.append(listedFileNamed(name));
    }
    QByteArray currentDirectoryPath() const override { return m_directory; }
    QList<ListedFile> listedFiles() const override { return m_files; }
    void refreshFiles() override {}
    // Refuses a change of folder, so the listing stays the one built in the constructor.
    bool openDirectory(const QByteArray &) override { return false; }
    QString namesText() const override { return m_names; }
    void setNamesText(const QString &text) override { m_names = text; }

private:
    QByteArray m_directory;
    QList<ListedFile> m_files;
    QString m_names;
};

// ID3v2 writes the tag's size with 7 bits to a byte and the top bit clear, so that the size cannot
// look like an MPEG sync. 300 becomes 00 00 02 2c, which is 2 * 128 + 44. Four such bytes hold
// sizes below 2^28.
QByteArray syncsafe(qsizetype n)
{
    QByteArray bytes;
    for (int shift = 21; shift >= 0; shift -= 7)
        bytes += char((n >> shift) & 0x7f);
    return bytes;
}

// A frame's size in version 2.3 is a plain big-endian number, unlike the tag's own size: 300 is 00
// 00 01 2c here. It counts the payload without the 10 bytes of frame header; the two zero bytes
// after it are the flags.
QByteArray frame(const char *id, const QByteArray &payload)
{
    const quint32 size = quint32(payload.size());
    return QByteArray(id) + char(size >> 24) + char(size >> 16) + char(size >> 8) + char(size) +
           QByteArray(2, '\0') + payload;
}

// An ID3v2.3 tag: UTF-16 artist, Latin-1 title and album, a track; optionally a picture.
QByteArray id3v2(int i, qsizetype pictureSize)
{
    // Encoding byte 1 means UTF-16 with a byte order mark, and ff fe marks little-endian, which is
    // what utf16() gives on a little-endian machine.
    QByteArray artist("\x01\xff\xfe", 3);
    // The remainder gives 97 different artists; file 97 has the artist of file 0 again.
    const QString name = QStringLiteral("Исполнитель %1").arg(i % 97);
    artist.append(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
    // A zero byte at the head of a text payload says Latin-1. Tracks run from 1 to 20: file 19
    // gets 20 and file 20 gets 1 again.
    QByteArray body = frame("TPE1", artist) +
                      frame("TIT2", '\0' + ("Title " + QByteArray::number(i))) +
                      frame("TALB", '\0' + QByteArray("Album")) +
                      frame("TRCK", '\0' + QByteArray::number(i % 20 + 1));
    // The explicit 14 keeps the zero bytes inside the literal: the encoding, the MIME type with
    // its end, picture type 3 (front cover) and an empty description.
    if (pictureSize > 0)
        body += frame("APIC",
                      QByteArray("\0image/jpeg\0\x03\0", 14) + QByteArray(pictureSize, char(0x5a)));
    // Zero bytes after the last frame are padding, which the size in the header has to include.
    body += QByteArray(256, '\0');
    return "ID3" + QByteArray("\x03\0\0", 3) + syncsafe(body.size()) + body;
}

// The fixed 128-byte record: the title starts at byte 3, the artist at byte 33, and zeros fill the
// rest.
QByteArray id3v1(int i)
{
    QByteArray record = "TAG" + ("Title " + QByteArray::number(i)).leftJustified(30, '\0') +
                        QByteArray("Artist").leftJustified(30, '\0');
    return record.leftJustified(128, '\0');
}

enum class Kind { Tagged, Picture, NoHeader };

// Names are padded to six digits, as in 000042.mp3, so their order as text is that of their
// indexes for up to 1,000,000 files. They are returned in that order.
QStringList writeFolder(const QString &directory, int count, Kind kind)
{
    // Frame-like audio bytes; without a header they hold no 0xff, so TagLib would scan.
    const QByteArray audio(4096, char(0x33));
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
        QFile file(directory + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + name.toStdString());
        if (kind != Kind::NoHeader)
            file.write(id3v2(i, kind == Kind::Picture ? 100 * 1024 : 0));
        file.write(audio);
        // The ID3v1 record has to come last, as readers look for it in the final 128 bytes of the
        // file.
        file.write(id3v1(i));
        names.append(name);
    }
    return names;
}

// The floor: open, seek to 128 bytes before the end, read 128 bytes, close, one by one.
void floorTags(const QByteArray &directory, const QList<QByteArray> &names)
{
    const int dir = ::open(directory.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    char record[128];
    for (const QByteArray &name : names) {
        // The name is resolved against the open folder, which spares a walk along the whole path
        // for each file.
        const int fd = ::openat(dir, name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        // Seeking fails on a file shorter than 128 bytes, which is then closed without a read.
        if (::lseek(fd, -128, SEEK_END) >= 0 && ::read(fd, record, sizeof record) < 0)
            std::fprintf(stderr, "read failed\n");
        ::close(fd);
    }
    ::close(dir);
}

struct Row {
    QString name;
    std::map<QString, std::vector<double>> ms; // "warm N" / "cold N"
};

} // namespace

int runTagBench(const QString &parent, const QList<int> &sizes, int runs)
{
    // The first drop is a probe: its result decides whether there are cold columns at all.
    const bool cold = dropPageCache();
    if (!cold)
        std::printf("Cold rows skipped: /proc/sys/vm/drop_caches cannot be written here.\n\n");
    QList<Row> rows;
    // Finds the row of a step or appends a new one, so the table lists the steps in the order in
    // which they were first timed.
    const auto row = [&](const QString &name) -> Row & {
        for (Row &r : rows) {
            if (r.name == name)
                return r;
        }
        rows.append({name, {}});
        return rows.last();
    };
    QStringList columns;
    BenchDialogs dialogs;
    for (const int n : sizes) {
        for (const Kind kind : {Kind::Tagged, Kind::Picture, Kind::NoHeader}) {
            ScratchDirectory scratch(parent);
            const QString suffix = kind == Kind::Picture    ? QStringLiteral(", 100 KB picture")
                                   : kind == Kind::NoHeader ? QStringLiteral(", no ID3 header")
                                                            : QString();
            std::fprintf(stderr, "%d files%s: writing\n", n, qPrintable(suffix));
            // The picture and header-less folders stay at 10,000 files at most: 100,000
            // pictures would be 10 GB of scratch files for the same per-file figure.
            const int files = kind == Kind::Tagged ? n : std::min(n, 10000);
            const QStringList names = writeFolder(scratch.path(), files, kind);
            QList<QByteArray> raw;
            for (const QString &name : names)
                raw.append(QFile::encodeName(name));
            const QByteArray dir = QFile::encodeName(scratch.path());
            // The map runs the steps in the order of their names, capitals first, not in the order
            // they are added below. The lambdas refer to raw, names and dir of this iteration, so
            // they must not outlive the loop body.
            std::map<QString, std::function<void()>> steps;
            if (kind == Kind::Tagged) {
                steps[QStringLiteral("floor tags, one by one")] = [&] { floorTags(dir, raw); };
                steps[QStringLiteral("READMP3TAG, 16 to 64 threads")] = [&] {
                    PlainLists lists(dir, names);
                    readMp3TagNames(lists, dialogs, CodePage::Auto, fileSystem);
                };
            }
            // The code page is worked out from the eight-bit text of the whole folder, so the
            // files are all read first and decoded in a second loop.
            steps[QStringLiteral("TagLib, one by one") + suffix] = [&] {
                const TagFileReader reader(dir, fileSystem);
                CodePageDetector detector;
                QList<TagFields> fields;
                QList<RawTagFields> all;
                for (const QByteArray &name : raw) {
                    all.append(reader.read(name));
                    addEightBitText(detector, all.last());
                }
                const CodePage page = detector.result();
                for (const RawTagFields &one : all)
                    fields.append(decodeTagFields(one, page));
            };
            steps[QStringLiteral("tag fields, 16 to 64 threads") + suffix] = [&] {
                (void)readTagFields(dir, raw, CodePage::Auto, dialogs, fileSystem);
            };
            if (kind == Kind::Tagged) {
                // READMP3TAG's own read alone, at a fixed count and growing as the command's.
                for (const ReaderThreads threads : {ReaderThreads(16).openingFiles(),
                                                    ReaderThreads(64).openingFiles(), ioThreads}) {
                    // Equal bounds give a label such as "16", a growing count one such as "16 to
                    // 64". The label becomes the key in steps, so two settings with the same label
                    // would leave one step.
                    const QString count =
                        threads.first == threads.most
                            ? QString::number(threads.first)
                            : QStringLiteral("%1 to %2").arg(threads.first).arg(threads.most);
                    // The thread count is captured by value, because the loop variable is gone by
                    // the time the step runs.
                    steps[QStringLiteral("READMP3TAG reads, %1 threads").arg(count)] = [&,
                                                                                        threads] {
                        const TagFileReader reader(dir, fileSystem);
                        (void)readInParallel<RawTagFields>(
                            raw.size(),
                            [&](qsizetype i) { return reader.readId3v1ArtistAndTitle(raw.at(i)); },
                            progressTo(dialogs), threads);
                    };
                }
                for (const int threads : {8, 16, 32, 64}) {
                    steps[QStringLiteral("tag fields, %1 threads").arg(threads)] = [&, threads] {
                        const TagFileReader reader(dir, fileSystem);
                        (void)readInParallel<RawTagFields>(
                            raw.size(), [&](qsizetype i) { return reader.read(raw.at(i)); },
                            progressTo(dialogs), ReaderThreads(threads).openingFiles());
                    };
                }
            }
            // Every warm pass follows an untimed pass of every step: a step's cold pass
            // leaves only what that step reads in the page cache (the tails of the files
            // for the floor and READMP3TAG), so a warm pass right after it would read the
            // rest from the disk.
            for (int r = 0; r < runs; ++r) {
                throwIfInterrupted();
                for (auto &[name, step] : steps)
                    step();
                for (auto &[name, step] : steps)
                    row(name).ms[QStringLiteral("warm %1").arg(n)].push_back(timeMs(step));
                // The cache is dropped before each step and not once per pass, since the step
                // before has just filled it from the same files.
                for (auto &[name, step] : steps) {
                    if (cold && dropPageCache())
                        row(name).ms[QStringLiteral("cold %1").arg(n)].push_back(timeMs(step));
                }
            }
        }
        columns << QStringLiteral("warm %1").arg(n);
        if (cold)
            columns << QStringLiteral("cold %1").arg(n);
    }

    std::printf("| Step (median ms of %d passes) |", runs);
    for (const QString &c : columns)
        std::printf(" %s |", qPrintable(c));
    std::printf("\n|---|");
    for (qsizetype c = 0; c < columns.size(); ++c)
        std::printf("---:|");
    std::printf("\n");
    for (const Row &r : rows) {
        std::printf("| %s |", qPrintable(r.name));
        for (const QString &c : columns) {
            const auto it = r.ms.find(c);
            // A step without a time in this column gets an empty cell; median() would print it as
            // 0.
            if (it == r.ms.end())
                std::printf(" |");
            else
                std::printf(" %.1f |", median(it->second));
        }
        std::printf("\n");
    }
    // Each ratio with its target, judged from 100,000 files on, where the reads are many
    // enough for the disk's queue to show; 0: shown, not judged.
    const auto ratio = [&](const QString &a, const QString &b, const QString &c, double warmTarget,
                           double coldTarget) {
        const auto &ra = row(a).ms, &rb = row(b).ms;
        if (!ra.count(c) || !rb.count(c))
            return;
        const double value = median(ra.at(c)) / median(rb.at(c));
        const double target = c.startsWith(QLatin1String("cold")) ? coldTarget : warmTarget;
        // The number after the blank is the size: "cold 100000" can be judged, while "warm 10000"
        // is shown without a verdict.
        const bool judged = target > 0 && c.section(QLatin1Char(' '), 1).toInt() >= 100000;
        std::printf("%s / %s, %s: %.2f", qPrintable(a), qPrintable(b), qPrintable(c), value);
        if (judged)
            std::printf(" (target %.2f: %s)", target, value <= target ? "met" : "MISSED");
        std::printf("\n");
    };
    const QString floor = QStringLiteral("floor tags, one by one");
    std::printf("\n");
    for (const QString &c : columns) {
        // A target is the largest share of the other step's time that is allowed: 0.2 asks the
        // command to take a fifth of the floor's time or less.
        ratio(QStringLiteral("READMP3TAG, 16 to 64 threads"), floor, c, 1.0, 0.2);
        // READTAGS's read: every tag of each file, against the same one-by-one floor.
        ratio(QStringLiteral("tag fields, 16 to 64 threads"), floor, c, 0, 0.25);
        ratio(QStringLiteral("tag fields, 16 to 64 threads"), QStringLiteral("TagLib, one by one"),
              c, 0.5, 0.4);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KB. It is the peak of the whole process over all sizes and steps,
    // the writing of the folders included.
    std::printf("\npeak memory: %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
