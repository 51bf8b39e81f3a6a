/*
 * Times a tag reader on files whose tags declare far more bytes than are stored. Sixteen sparse
 * files of 1 GB are written to a scratch directory, four of each kind, and then each pass reads
 * the fields of all sixteen with one call. A pass prints its time, how many files gave a title and
 * the process's peak memory; one that throws is printed as failed and the next goes ahead.
 */
#include "bench/lyingtagbench.h"

#include "bench/benchdialogs.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "core/base/userdialogs.h"
#include "core/platform/posixfilesystem.h"
#include "core/tags/tagreader.h"

#include <QFile>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <sys/resource.h>

namespace {

constexpr qint64 megabyte = 1 << 20;
// 1,073,741,824 bytes, below 2^32, so sizes derived from it fit the 32-bit field of an APE footer.
constexpr qint64 fileSize = 1024 * megabyte;

// An ID3v2.3 tag holding one title frame, its header declaring `declared` bytes after it.
QByteArray id3v2Declaring(qint64 declared, int i)
{
    // The leading zero byte is the frame's text encoding, ISO-8859-1, and counts towards the
    // frame's size.
    const QByteArray title = '\0' + ("Title " + QByteArray::number(i));
    const quint32 size = quint32(title.size());
    QByteArray tag = "ID3" + QByteArray("\x03\0\0", 3);
    // The tag header holds seven bits per byte, highest first: 63 MB becomes 1F 40 00 00.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((declared >> shift) & 0x7f);
    tag += "TIT2";
    // Unlike the tag header, an ID3v2.3 frame size uses all eight bits of each byte: the 8 bytes
    // of "\0Title 2" give 00 00 00 08.
    tag += char(size >> 24);
    tag += char(size >> 16);
    tag += char(size >> 8);
    tag += char(size);
    tag += QByteArray(2, '\0');
    return tag + title;
}

// An APE footer alone, declaring `tagSize` bytes of items and footer before the end.
QByteArray apeFooterDeclaring(quint32 tagSize)
{
    // The length is passed because the literal holds zero bytes. With the size and 16 zero bytes
    // the footer comes to 32 bytes.
    QByteArray footer("APETAGEX\xd0\x07\0\0", 12);
    // Lowest byte first, the reverse of ID3v2.
    for (int i = 0; i < 4; ++i)
        footer += char((tagSize >> (8 * i)) & 0xff);
    return footer + QByteArray(16, '\0');
}

QByteArray id3v1(int i)
{
    // 3 + 30 + 30 bytes are filled, and zeros complete the fixed 128.
    return ("TAG" + ("V1 Title " + QByteArray::number(i)).leftJustified(30, '\0') +
            QByteArray("V1 Artist").leftJustified(30, '\0'))
        .leftJustified(128, '\0');
}

QByteArray writeFile(const QString &directory, int i)
{
    QByteArray start;
    QByteArray end;
    switch (i % 4) {
    case 0: // an APE footer declaring the whole file
        // The declared size includes the footer, so this tag would begin 32 bytes into the file.
        end = apeFooterDeclaring(quint32(fileSize - 32));
        break;
    case 1: // an ID3v2 header declaring 256 MB, an APE footer the whole file
        // 256 MB - 1 is the largest size that four seven-bit bytes can hold.
        start = id3v2Declaring(256 * megabyte - 1, i);
        end = apeFooterDeclaring(quint32(fileSize - 32));
        break;
    case 2: // an ID3v2 tag of 60 MB (read), an APE footer declaring 512 MB, ID3v1
        start = id3v2Declaring(60 * megabyte, i);
        // ID3v1 has to be the last 128 bytes, so the APE footer goes just before it.
        end = apeFooterDeclaring(quint32(512 * megabyte)) + id3v1(i);
        break;
    default: // an ID3v2 tag of 63 MB and an APE tag of 15 MB (both read), ID3v1
        start = id3v2Declaring(63 * megabyte, i);
        end = apeFooterDeclaring(quint32(15 * megabyte)) + id3v1(i);
        break;
    }
    const QByteArray name = "lying" + QByteArray::number(i) + ".mp3";
    QFile file(directory + u'/' + QString::fromLatin1(name));
    // Resizing first leaves a hole between start and end that takes no disk space and reads as
    // zeros; writing the end then brings the file to exactly fileSize.
    if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size() ||
        !file.resize(fileSize - end.size()) || !file.seek(fileSize - end.size()) ||
        file.write(end) != end.size())
        throw std::runtime_error("cannot write " + name.toStdString());
    return name;
}

double peakMegabytes()
{
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark, so a pass's figure includes the
    // passes before it, and the one printed before the first pass is the baseline.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

} // namespace

int runLyingTagBench(const QString &parent, int runs)
{
    ScratchDirectory scratch(parent);
    QList<QByteArray> names;
    for (int i = 0; i < 16; ++i)
        names.append(writeFile(scratch.path(), i));
    const platform::PosixFileSystem fileSystem;
    BenchDialogs dialogs;
    std::printf("16 sparse files of 1 GB with lying tag sizes, 16 threads; peak before: %.0f MB\n",
                peakMegabytes());
    for (int r = 0; r < runs; ++r) {
        // Outside the try, so that an interrupt ends the run instead of being printed as a failed
        // pass.
        throwIfInterrupted();
        QList<TagFields> fields;
        try {
            const double ms = timeMs([&] {
                fields = readTagFields(QFile::encodeName(scratch.path()), names, CodePage::Auto,
                                       dialogs, fileSystem);
            });
            // Shows whether the tags within bounds were still read, which the time alone would
            // not.
            int titled = 0;
            for (const TagFields &one : fields)
                titled += one[TagField::Title].isEmpty() ? 0 : 1;
            std::printf("pass %d: %.1f ms, %d of %lld files with a title, peak %.0f MB\n", r + 1,
                        ms, titled, static_cast<long long>(names.size()), peakMegabytes());
        } catch (const std::exception &e) {
            std::printf("pass %d: failed (%s), peak %.0f MB\n", r + 1, e.what(), peakMegabytes());
        }
        // Flushed after each pass, so that finished lines survive if a later pass gets the process
        // killed.
        std::fflush(stdout);
    }
    return 0;
}
