/*
 * Fills folders with MP3 files that can be worked out again from a number. tagFor is the one
 * source of the tag texts: mp3SetFileBytes encodes them into the record at the file's end, and
 * mp3SetTagLine joins the same texts into the expected line. Both set writers shuffle their
 * numbers with a seed that depends on the count, then create the files through writeFile, relative
 * to one open directory descriptor.
 */
#include "bench/mp3set.h"

#include "bench/scratchdirectory.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>
#include <fcntl.h>
#include <numeric>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList latinArtists{QStringLiteral("The Beatles"), QStringLiteral("Nina Simone"),
                               QStringLiteral("Radiohead"), QStringLiteral("Miles Davis")};
const QStringList cyrillicArtists{QStringLiteral("Кино"), QStringLiteral("Ария"),
                                  QStringLiteral("Сплин"), QStringLiteral("Ёлка")};

struct Tag {
    QByteArray title;
    QByteArray artist;
};

// A tag field: the text, cut to 30 bytes, padded with zero bytes or, now and then, blanks.
void putField(char *field, const QByteArray &text, bool blankPadded)
{
    std::fill(field, field + 30, blankPadded ? ' ' : '\0');
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 30), field);
}

// The kind of each file cycles, so every size holds the same mix.
Tag tagFor(int index, QString &artist, QString &title)
{
    static QStringEncoder cp1251("windows-1251");
    // Moves on once per round of five kinds, so kind and artist repeat together every 20 indices.
    // Index 7 is kind 2 with pick 1: "Ария" and "Трек 7", both in UTF-8.
    const int pick = (index / 5) % 4;
    switch (index % 5) {
    case 0:
        artist = latinArtists.at(pick);
        title = QStringLiteral("Song %1").arg(index);
        return {title.toLatin1(), artist.toLatin1()};
    case 1:
        artist = cyrillicArtists.at(pick);
        title = QStringLiteral("Песня %1").arg(index);
        return {cp1251.encode(title), cp1251.encode(artist)};
    case 2:
        artist = cyrillicArtists.at(pick);
        title = QStringLiteral("Трек %1").arg(index);
        return {title.toUtf8(), artist.toUtf8()};
    default:
        artist = QStringLiteral("DJ ") + cyrillicArtists.at(pick);
        // The longest text here: 29 bytes in UTF-8 with a ten-digit index. Beyond 30, putField
        // would cut it, and mp3SetTagLine, which uses the uncut text, would no longer match the
        // file.
        title = QStringLiteral("Remix %1 — ночь").arg(index);
        return {title.toUtf8(), artist.toUtf8()};
    }
}

} // namespace

QString mp3SetFileName(int index)
{
    switch (index % 3) {
    case 0:
        return QStringLiteral("track %1.mp3").arg(index, 6, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("Трек %1.MP3").arg(index, 6, 10, QLatin1Char('0'));
    default:
        return QStringLiteral("Song_%1.Mp3").arg(index, 6, 10, QLatin1Char('0'));
    }
}

int mp3SetIndexOf(QStringView name)
{
    // "track 000123.mp3", "Трек 000123.MP3", "Song_000123.Mp3": six or more digits before
    // the extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    qsizetype start = dot;
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    // Without a dot both positions are -1, and the function ends here before sliced gets a
    // negative start.
    if (dot < 0 || dot - start < 6)
        return -1;
    bool ok = false;
    const int index = name.sliced(start, dot - start).toInt(&ok);
    // Building the name again from the number rejects near misses: "track 000001.mp3" gives 1, but
    // file 1 is "Трек 000001.MP3", so the answer is -1.
    return ok && mp3SetFileName(index) == name ? index : -1;
}

QString mp3SetTagLine(int index)
{
    // The same indices, 49, 99, 149 and so on, get no record in mp3SetFileBytes; the two tests
    // must change together.
    if (index % 50 == 49) // untagged
        return QStringLiteral("Artist - Title");
    QString artist, title;
    tagFor(index, artist, title);
    return artist + QStringLiteral(" - ") + title;
}

namespace {

void writeFile(int dirFd, const QString &name, const QByteArray &bytes)
{
    const QByteArray encoded = QFile::encodeName(name);
    // O_EXCL makes a name that already exists an error, so a set needs a folder free of its names.
    const int fd = ::openat(dirFd, encoded.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + name.toStdString());
    // A short write counts as a failure too. For empty bytes write returns 0, which equals the
    // size, so the empty files of writeNumberedSet pass.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot write " + name.toStdString());
}

} // namespace

QStringList writeNumberedSet(const QString &directory, int count)
{
    const int dirFd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0)
        throw std::runtime_error("cannot open " + directory.toStdString());
    // Digits sort before letters, Latin before Cyrillic.
    const QStringList patterns{QStringLiteral("%1.mp3"), QStringLiteral("track %1.MP3"),
                               QStringLiteral("Глава %1.mp3")};
    std::vector<int> order(size_t(count), 0);
    std::iota(order.begin(), order.end(), 1);
    QRandomGenerator random(20261220u + quint32(count));
    std::shuffle(order.begin(), order.end(), random);
    try {
        for (const int i : order) {
            if (i % 1000 == 0)
                throwIfInterrupted();
            writeFile(dirFd, patterns.at(i % 3).arg(i), {});
        }
    } catch (...) {
        ::close(dirFd);
        throw;
    }
    ::close(dirFd);

    QStringList sorted;
    sorted.reserve(count);
    for (const QString &pattern : patterns) {
        // The remainder that chose a file's pattern above finds it again here. A count of 5 gives
        // "3.mp3", "track 1.MP3", "track 4.MP3", "Глава 2.mp3", "Глава 5.mp3".
        const int kind = int(patterns.indexOf(pattern));
        for (int i = 1; i <= count; ++i) {
            if (i % 3 == kind)
                sorted.append(pattern.arg(i));
        }
    }
    return sorted;
}

QByteArray mp3SetFileBytes(int index, QRandomGenerator &random)
{
    // A few KB of audio: an MPEG-1 Layer III frame header, then noise.
    const qsizetype audioSize = 2048 + qsizetype(random.bounded(4096));
    // Rounded up to whole 32-bit words, so that the loop's last write stays inside the buffer: a
    // size of 2049 gives 2052 bytes, and truncate takes the extra three off.
    QByteArray bytes((audioSize + 3) / 4 * 4, Qt::Uninitialized);
    for (qsizetype b = 0; b < audioSize; b += 4)
        *reinterpret_cast<quint32 *>(bytes.data() + b) = random.generate();
    bytes.truncate(audioSize);
    bytes[0] = char(0xFF);
    bytes[1] = char(0xFB);
    bytes[2] = char(0x90);
    bytes[3] = char(0x64);
    if (index % 50 != 49) { // else untagged
        QString artist, title;
        const Tag tag = tagFor(index, artist, title);
        // An ID3v1 record is the last 128 bytes of a file, so it goes after the audio. The title
        // fills bytes 3 to 32, the artist 33 to 62; album, year and comment stay zero.
        char record[128] = {'T', 'A', 'G'};
        putField(record + 3, tag.title, index % 7 == 0);
        putField(record + 33, tag.artist, index % 11 == 0);
        std::fill(record + 63, record + 127, '\0');
        record[127] = char(12); // genre
        bytes.append(record, 128);
    }
    return bytes;
}

void writeMp3File(int directory, const QString &name, const QByteArray &bytes)
{
    writeFile(directory, name, bytes);
}

void writeMp3Set(const QString &directory, int count)
{
    if (!QStringEncoder("windows-1251").isValid())
        throw std::runtime_error("this Qt has no Windows-1251 codec");
    const int dirFd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0)
        throw std::runtime_error("cannot open " + directory.toStdString());

    QRandomGenerator random(20240517u + quint32(count));
    std::vector<int> order(size_t(count), 0);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);

    try {
        for (const int i : order) {
            if (i % 1000 == 0)
                throwIfInterrupted();
            // One generator serves the shuffle and then the audio, so a file's noise and size
            // depend on its place in the order, its name and tags on the index alone.
            writeFile(dirFd, mp3SetFileName(i), mp3SetFileBytes(i, random));
        }
        // mp3SetIndexOf gives -1 for each of these four extra names, so ProgramSteps fails if the
        // listing shows one.
        writeFile(dirFd, QStringLiteral("cover.jpg"), QByteArray(1024, 'j'));
        writeFile(dirFd, QStringLiteral("playlist.m3u"), QByteArray("#EXTM3U\n"));
        writeFile(dirFd, QStringLiteral(".hidden.mp3"), QByteArray(256, 'h'));
        if (::mkdirat(dirFd, "extras.mp3", 0755) != 0)
            throw std::runtime_error("cannot create a subdirectory");
    } catch (...) {
        ::close(dirFd);
        throw;
    }
    // Written out now, so that no write-back runs during the timed steps.
    ::syncfs(dirFd);
    ::close(dirFd);
}
