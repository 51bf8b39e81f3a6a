/*
 * Compares the program's listing and tag reading with TagLib::FileRef, first on many small copies
 * of fixture files, then on single 100 MB files built to be slow to parse. runFormatBench() fills
 * two scratch directories, warms everything up with untimed passes, collects times per step and
 * prints medians as Markdown tables. Cold passes are added only if the page cache can be dropped.
 * The big files come last, after peak memory has been read.
 */
#include "bench/formatbench.h"

#include "bench/benchdialogs.h"
#include "bench/pagecache.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "core/base/userdialogs.h"
#include "core/listing/directoryscan.h"
#include "core/listing/filekinds.h"
#include "core/platform/posixfilesystem.h"
#include "core/tags/tagreader.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const platform::PosixFileSystem fileSystem;

// 100 times 2^20, or 104857600 bytes; the 64-bit type matches the file offsets it is compared
// with.
constexpr qint64 bigFileSize = 100LL << 20;

// Writes the head, then the repeated unit, then zeros, so that the file is exactly bigFileSize
// long whatever the lengths of the first two. The unit must not be empty, or the loop that fills
// the block would never end.
void writeBig(const QString &path, const QByteArray &head, const QByteArray &unit)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(head);
    // Whole units of the repeated structure, up to 100 MB.
    QByteArray block;
    // Collecting units into a block of at least 1 MiB keeps the number of write calls low; a unit
    // of 4 bytes would otherwise need millions of them.
    while (block.size() < (1 << 20))
        block += unit;
    qint64 written = head.size();
    // Only whole blocks are written here. After a head of 42 bytes and with blocks of 1048576
    // bytes, 99 blocks fit and the line below adds the remaining 1048534 zeros.
    while (written + block.size() <= bigFileSize)
        written += file.write(block);
    file.write(QByteArray(bigFileSize - written, '\0'));
}

// Lowest byte first: le32(24) gives 18 00 00 00 in hex.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Highest byte first: be32(16) gives 00 00 00 10 in hex.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[3 - i] = char(v >> (8 * i));
    return b;
}

// One file for writeBig(): the head is written once, the unit is repeated up to the full size, and
// the extension becomes part of the file's name.
struct Lying {
    const char *extension;
    QByteArray head;
    QByteArray unit;
};

QList<Lying> lyingFiles()
{
    // The length is passed because the bytes include zeros, at which a plain C string would end.
    const QByteArray asfGuid("\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c",
                             16);
    // A page with a single segment of 255 bytes. In Ogg that length means the packet goes on, so
    // repeating the page continues one packet without ever ending it. The two heads below fill
    // their segment to the same 255 bytes: 7 + 248 for Vorbis and 8 + 247 for Opus.
    const QByteArray oggPage = "OggS" + QByteArray(1, '\0') + QByteArray(1, '\1') +
                               QByteArray(20, '\0') + QByteArray(1, '\1') + QByteArray(1, '\xff') +
                               QByteArray(255, 'x');
    QByteArray vorbisHead = "OggS" + QByteArray(1, '\0') + QByteArray(1, '\2') +
                            QByteArray(20, '\0') + QByteArray(1, '\1') + QByteArray(1, '\xff') +
                            "\x01vorbis" + QByteArray(248, '\0');
    return {
        // Empty padding blocks after STREAMINFO, none of them the last.
        {"flac", "fLaC" + QByteArray("\x00\x00\x00\x22", 4) + QByteArray(34, '\1'),
         QByteArray("\x01\x00\x00\x00", 4)},
        // No "fLaC" anywhere: TagLib would look for it through the whole file.
        {"flac", "ID3\x04" + QByteArray(6, '\0'), QByteArray(4, '\x11')},
        {"ogg", vorbisHead, oggPage},
        {"opus",
         "OggS" + QByteArray(1, '\0') + QByteArray(1, '\2') + QByteArray(20, '\0') +
             QByteArray(1, '\1') + QByteArray(1, '\xff') + "OpusHead" + QByteArray(247, '\0'),
         oggPage},
        {"m4a", be32(16) + "ftypM4A " + QByteArray(4, '\0'), be32(8) + "free"},
        {"wma", asfGuid + le32(0xffffff00u) + le32(0) + le32(1000000000) + QByteArray("\1\2", 2),
         QByteArray(16, '\x11') + le32(24) + le32(0)},
        {"wav", "RIFF" + le32(quint32(bigFileSize - 8)) + "WAVE", "junk" + le32(0)},
        {"aiff", "FORM" + be32(quint32(bigFileSize - 8)) + "AIFF", "junk" + be32(0)},
        // An ID3v2 header that claims 256 MB.
        {"ape", "ID3\x04\x00\x00\x7f\x7f\x7f\x7f", QByteArray(4, '\x11')},
        {"wv", "wvpk", QByteArray(4, '\0')},
        {"mpc", "MPCK", QByteArray(4, '\0')},
        {"tta", "TTA1", QByteArray(4, '\0')},
        {"mp3", "ID3\x04\x00\x00\x7f\x7f\x7f\x7f", QByteArray(4, '\x11')},
    };
}

// The false argument tells TagLib not to read audio properties, so the time covers opening the
// file and reaching its tag. Files for which TagLib finds no reader or no tag are timed as well.
double fileRefMs(const QString &path)
{
    return timeMs([&] {
        TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
        if (!ref.isNull() && ref.tag())
            (void)ref.tag()->artist();
    });
}

void worstCases(const QString &parent)
{
    ScratchDirectory scratch(parent);
    std::printf("## Worst cases, 100 MB each (warm, ms)\n\n");
    std::printf("| File | Kolvane | TagLib::FileRef, no audio properties |\n|---|---:|---:|\n");
    const TagFileReader reader(QFile::encodeName(scratch.path()), fileSystem);
    // Times both readers on one file and then deletes it, so only one 100 MB file takes up disk
    // space at a time. The file has to stay until the row is printed, since fileRefMs() runs among
    // the arguments of that call.
    const auto row = [&](const QString &label, const QString &name) {
        const QString path = scratch.path() + u'/' + name;
        (void)reader.read(QFile::encodeName(name)); // warm the page cache
        const double ours = timeMs([&] { (void)reader.read(QFile::encodeName(name)); });
        std::printf("| %s | %.2f | %.2f |\n", qPrintable(label), ours, fileRefMs(path));
        std::fflush(stdout);
        QFile::remove(path);
    };
    // Files of nothing but zeros, one for each extension the program lists.
    for (const AudioExtension &entry : audioExtensions()) {
        const QString name = u"zeros."_s + entry.extension;
        writeBig(scratch.path() + u'/' + name, {}, QByteArray(4, '\0'));
        row(u"zeros ."_s + entry.extension, name);
    }
    // The counter keeps names apart where an extension occurs twice: the two FLAC entries become
    // lying1.flac and lying2.flac.
    int n = 0;
    for (const Lying &lying : lyingFiles()) {
        const QString name = QStringLiteral("lying%1.").arg(++n) + QLatin1String(lying.extension);
        writeBig(scratch.path() + u'/' + name, lying.head, lying.unit);
        row(QStringLiteral("lying header %1 .%2").arg(n).arg(QLatin1String(lying.extension)), name);
    }
    std::printf("\n");
}

// Fills the directory with count files, taking the sources in turn, and returns their names
// without the directory. With the two MP3 sources, the third file is "000002 full.mp3".
QStringList copyFixtures(const QString &fixtures, const QString &directory, int count, bool mp3Only)
{
    QStringList sources;
    for (const QString &name : QDir(fixtures).entryList(QDir::Files)) {
        if (name.startsWith(u"full."_s) || name.startsWith(u"notitle."_s))
            sources.append(name);
    }
    if (mp3Only)
        sources = {u"full.mp3"_s, u"notitle.mp3"_s};
    // Each source is read into memory once, so the loop below only has to write.
    QList<QByteArray> contents;
    for (const QString &name : sources) {
        QFile file(fixtures + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no fixture " + name.toStdString());
        contents.append(file.readAll());
    }
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const qsizetype k = i % sources.size();
        const QString name =
            QStringLiteral("%1 %2").arg(i, 6, 10, QLatin1Char('0')).arg(sources.at(k));
        QFile file(directory + u'/' + name);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + name.toStdString());
        file.write(contents.at(k));
        names.append(name);
    }
    return names;
}

} // namespace

int runFormatBench(const QString &parent, const QString &fixtures, int files, int runs)
{
    // The result tells whether the cache could be dropped here; it decides whether cold passes are
    // run and printed at all.
    const bool cold = dropPageCache();
    BenchDialogs dialogs;

    ScratchDirectory mp3s(parent);
    ScratchDirectory mixed(parent);
    std::fprintf(stderr, "writing %d MP3 and %d mixed files\n", files, files);
    copyFixtures(fixtures, mp3s.path(), files, true);
    const QStringList names = copyFixtures(fixtures, mixed.path(), files, false);
    QList<QByteArray> raw;
    for (const QString &name : names)
        raw.append(QFile::encodeName(name));

    std::vector<double> mp3Listing, mixedListing, oursWarm, refWarm, oursCold, refCold;
    // Returns a callable instead of scanning at once, so that timeMs() can run it. A failed or
    // empty scan throws, because its time would look like a very fast listing.
    const auto list = [](const QString &dir, FileKinds kinds) {
        return [dir, kinds] {
            if (scanDirectory(fileSystem, QFile::encodeName(dir), CodePage::Auto, kinds)
                    .valueOr({})
                    .mp3Files.isEmpty())
                throw std::runtime_error("nothing listed");
        };
    };
    const auto ours = [&] {
        (void)readTagFields(QFile::encodeName(mixed.path()), raw, CodePage::Auto, dialogs,
                            fileSystem);
    };
    // The comparison loop visits the same names in the same order as the step above, but asks
    // TagLib for the artist only.
    const auto fileRefs = [&] {
        const QByteArray dir = QFile::encodeName(mixed.path()) + '/';
        for (const QByteArray &name : raw) {
            TagLib::FileRef ref((dir + name).constData(), false);
            if (!ref.isNull() && ref.tag())
                (void)ref.tag()->artist();
        }
    };
    // One untimed pass of each step brings the files into the page cache, so the first timed pass
    // isn't a cold one.
    list(mp3s.path(), FileKinds::Mp3Only)();
    list(mixed.path(), FileKinds::Audio)();
    ours();
    fileRefs();
    // The listings are short and easily disturbed: many passes, the two interleaved.
    for (int r = 0; r < std::max(runs, 25); ++r) {
        mp3Listing.push_back(timeMs(list(mp3s.path(), FileKinds::Mp3Only)));
        mixedListing.push_back(timeMs(list(mixed.path(), FileKinds::Audio)));
    }
    for (int r = 0; r < runs; ++r) {
        oursWarm.push_back(timeMs(ours));
        refWarm.push_back(timeMs(fileRefs));
        if (cold) {
            // The cache is dropped again before the second reader, which would otherwise find the
            // files the first one has just loaded.
            dropPageCache();
            oursCold.push_back(timeMs(ours));
            dropPageCache();
            refCold.push_back(timeMs(fileRefs));
        }
    }
    std::printf("## %d files (median ms of %d passes)\n\n", files, runs);
    std::printf("| Step | ms | ratio |\n|---|---:|---:|\n");
    std::printf("| listing, MP3 only (%d .mp3) | %.1f | |\n", files, median(mp3Listing));
    // The ratio is mixed to MP3-only: medians of 12 ms and 10 ms print 1.20.
    std::printf("| listing, every sound file (%d mixed) | %.1f | %.2f |\n", files,
                median(mixedListing), median(mixedListing) / median(mp3Listing));
    std::printf("| TagLib::FileRef loop, warm | %.1f | |\n", median(refWarm));
    std::printf("| READTAGS fields, warm | %.1f | %.2f |\n", median(oursWarm),
                median(oursWarm) / median(refWarm));
    if (cold) {
        std::printf("| TagLib::FileRef loop, cold | %.1f | |\n", median(refCold));
        std::printf("| READTAGS fields, cold | %.1f | %.2f |\n", median(oursCold),
                    median(oursCold) / median(refCold));
    } else {
        std::printf("\nCold rows skipped: /proc/sys/vm/drop_caches cannot be written here.\n");
    }
    // Before the worst cases: TagLib's own reader allocates gigabytes on some of those.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory: %.0f MB\n\n", double(usage.ru_maxrss) / 1024);
    std::fflush(stdout);
    worstCases(parent);
    return 0;
}
