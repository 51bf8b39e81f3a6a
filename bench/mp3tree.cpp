/*
 * Builds a tree of artist and album folders by dealing out the indices of the one-folder set, each
 * index to exactly one album. The albums are visited in an order shuffled from the two counts, and
 * each folder is opened relative to its parent's descriptor. The files' names and bytes come from
 * the functions of mp3set.h.
 */
#include "bench/mp3tree.h"

#include "bench/mp3set.h"
#include "bench/scratchdirectory.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <fcntl.h>
#include <numeric>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int albumsPerArtist = 100;

QString artistName(int artist)
{
    // Unpadded numbers: "Artist 9" before "Artist 10" in the list, not in the bytes.
    return artist % 2 == 0 ? QStringLiteral("Artist %1").arg(artist)
                           : QStringLiteral("Исполнитель %1").arg(artist);
}

QString albumName(int album)
{
    // Years repeat after 70 albums, yet names stay distinct within an artist's hundred: of two
    // albums 70 apart at most one is a multiple of 3. Album 0 is "1950 - Альбом", album 70 is
    // "Album 70".
    return album % 3 == 0 ? QStringLiteral("%1 - Альбом").arg(1950 + album % 70)
                          : QStringLiteral("Album %1").arg(album);
}

int openFolder(int parent, const QString &name)
{
    const QByteArray bytes = QFile::encodeName(name);
    // Up to a hundred albums share an artist's folder, so one that exists already is accepted. The
    // caller closes the descriptor returned.
    if (::mkdirat(parent, bytes.constData(), 0755) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + name.toStdString());
    const int fd = ::openat(parent, bytes.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + name.toStdString());
    return fd;
}

} // namespace

void writeMp3Tree(const QString &directory, int files, int albums)
{
    // Leaves no album without a track: 30 files in 50 albums become 30 albums. The inner max keeps
    // clamp's bounds in order when there are no files.
    albums = std::clamp(albums, 1, std::max(files, 1));
    const int root = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (root < 0)
        throw std::runtime_error("cannot open " + directory.toStdString());
    QRandomGenerator random(20261101u + quint32(files) + quint32(albums));
    std::vector<int> order(size_t(albums), 0);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    try {
        for (const int album : order) {
            throwIfInterrupted();
            const int artistFd = openFolder(root, artistName(album / albumsPerArtist));
            const int albumFd = openFolder(artistFd, albumName(album));
            ::close(artistFd);
            // Album k holds the files of the indices k, k + albums, k + 2 * albums...
            for (int i = album; i < files; i += albums)
                writeMp3File(albumFd, mp3SetFileName(i), mp3SetFileBytes(i, random));
            if (album % 10 == 0)
                writeMp3File(albumFd, QStringLiteral("cover.jpg"), QByteArray(1024, 'j'));
            ::close(albumFd);
        }
        if (::mkdirat(root, ".hidden", 0755) != 0)
            throw std::runtime_error("cannot create a hidden folder");
    } catch (...) {
        ::close(root);
        throw;
    }
    // Written out now, so that no write-back runs during the timed steps.
    ::syncfs(root);
    ::close(root);
}
