#include "bench/treebench.h"

#include "bench/mp3tree.h"
#include "bench/pagecache.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "bench/treefloor.h"
#include "core/base/freedmemory.h"
#include "core/listing/treescan.h"
#include "core/platform/posixfilesystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// The resident memory now, in KB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QString sizeName(TreeSize size)
{
    return QStringLiteral("%1 in %2").arg(size.files).arg(size.albums);
}

} // namespace

QList<TreeSize> parseTreeSizes(const QString &text)
{
    QList<TreeSize> sizes;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QStringList numbers = part.split(QLatin1Char(':'));
        TreeSize size;
        if (numbers.size() == 2)
            size = {numbers.at(0).toInt(), numbers.at(1).toInt()};
        if (size.files <= 0 || size.albums <= 0)
            throw std::runtime_error("bad collection: " + part.toStdString());
        sizes.append(size);
    }
    return sizes;
}

int runTreeChild(const QString &directory, TreeSize size, int runs, bool warmOnly)
{
    ScratchDirectory scratch(directory);
    say(QStringLiteral("%1: writing into %2 (%3)")
            .arg(sizeName(size), scratch.path(), scratch.fileSystem()));
    writeMp3Tree(scratch.path(), size.files, size.albums);
    const QByteArray path = QFile::encodeName(scratch.path());
    const TreeFloor floor(path.toStdString());
    const platform::PosixFileSystem fileSystem;
    const auto listTree = [&](int threads) {
        return scanTree(fileSystem, path, CodePage::Auto, FileKinds::Mp3Only, {threads});
    };

    // What the listing holds once it is made, per file: the memory a window keeps while
    // the collection is shown. Measured first, before any other list has come and gone.
    {
        const long before = residentKb();
        const Outcome<DirectoryListing> listed = listTree(TreeScanThreads{}.count);
        giveBackFreedMemory();
        const long after = residentKb();
        std::printf("listing_bytes_per_file %.1f\n",
                    double(after - before) * 1024 / double(listed.value().mp3Files.size()));
        std::printf("folders %lld\n", qlonglong(listed.value().folders.size()));
    }
    giveBackFreedMemory();

    // The program lists what the floor lists, in its own order.
    qsizetype floorFiles = 0;
    for (const TreeFloor::Folder &folder : floor.list())
        floorFiles += qsizetype(folder.files.size());
    {
        const Outcome<DirectoryListing> listed = listTree(TreeScanThreads{}.count);
        if (!listed || listed.value().mp3Files.size() != floorFiles ||
            listed.value().mp3Files.size() != size.files)
            throw std::runtime_error("the program did not list the tree the floor lists");
    }
    giveBackFreedMemory();

    const bool cold = !warmOnly && dropPageCache();
    if (!warmOnly && !cold)
        std::printf("cold_skipped 1\n");
    const auto timed = [&](const char *step, bool dropFirst, const std::function<double()> &run) {
        if (dropFirst && !dropPageCache())
            throw std::runtime_error("cannot drop the page cache");
        std::printf("ms %s %.4f\n", step, run());
        std::fflush(stdout);
    };
    const auto programList = [&](int threads) {
        return [&listTree, threads] {
            double ms = 0;
            {
                std::optional<Outcome<DirectoryListing>> listed;
                ms = timeMs([&] { listed.emplace(listTree(threads)); });
                if (!*listed)
                    throw std::runtime_error("the program could not list the tree");
            }
            giveBackFreedMemory();
            return ms;
        };
    };
    // Warm-up, untimed.
    floor.scan();
    programList(TreeScanThreads{}.count)();
    for (int r = 0; r < runs; ++r) {
        throwIfInterrupted();
        say(QStringLiteral("%1: pass %2 of %3").arg(sizeName(size)).arg(r + 1).arg(runs));
        // Alternated, the floor first in even passes and last in odd ones.
        const bool floorFirst = r % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == floorFirst) {
                timed("tree.floor.scan", false, [&] { return floor.scan(); });
            } else {
                timed("tree.list", false, programList(TreeScanThreads{}.count));
                timed("tree.list.1thread", false, programList(1));
            }
        }
        if (!cold)
            continue;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == floorFirst) {
                timed("tree.floor.scan.cold", true, [&] { return floor.scan(); });
            } else {
                timed("tree.list.cold", true, programList(TreeScanThreads{}.count));
                timed("tree.list.1thread.cold", true, programList(1));
            }
        }
    }
    return 0;
}

int runTreeBench(const QString &directory, const QList<TreeSize> &sizes, int runs, bool warmOnly)
{
    struct Result {
        TreeSize size;
        QMap<QString, std::vector<double>> ms;
        double bytesPerFile = 0;
        long folders = 0;
        bool coldSkipped = false;
    };
    QList<Result> results;
    for (const TreeSize size : sizes) {
        throwIfInterrupted();
        QStringList arguments{QStringLiteral("--tree-child"),
                              QStringLiteral("%1:%2").arg(size.files).arg(size.albums),
                              QStringLiteral("--runs"),
                              QString::number(runs),
                              QStringLiteral("--dir"),
                              directory};
        if (warmOnly)
            arguments << QStringLiteral("--warm-only");
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw std::runtime_error("the collection of " + sizeName(size).toStdString() +
                                     " failed");
        Result result{size, {}, 0, 0, false};
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts.at(0) == "ms")
                result.ms[QString::fromUtf8(parts.at(1))].push_back(parts.at(2).toDouble());
            else if (parts.size() == 2 && parts.at(0) == "listing_bytes_per_file")
                result.bytesPerFile = parts.at(1).toDouble();
            else if (parts.size() == 2 && parts.at(0) == "folders")
                result.folders = parts.at(1).toLong();
            else if (parts.size() == 2 && parts.at(0) == "cold_skipped")
                result.coldSkipped = true;
        }
        results.append(result);
    }

    std::printf("Kolvane collection benchmark; %d passes, median ms; the listing of the tree "
                "against the tree floor's scan (target 1.3x)\n\n",
                runs);
    std::printf("| files in albums (folders) | step | ms | against | ratio |\n"
                "| --- | --- | ---: | --- | ---: |\n");
    bool met = true;
    for (const Result &result : std::as_const(results)) {
        const QString name =
            QStringLiteral("%1 (%2)").arg(sizeName(result.size)).arg(result.folders);
        for (const QString &suffix : {QString(), QStringLiteral(".cold")}) {
            const double floorMs =
                median(result.ms.value(QStringLiteral("tree.floor.scan") + suffix));
            if (floorMs <= 0)
                continue;
            std::printf("| %s | tree.floor.scan%s | %.1f | | |\n", qPrintable(name),
                        qPrintable(suffix), floorMs);
            for (const QString &step :
                 {QStringLiteral("tree.list"), QStringLiteral("tree.list.1thread")}) {
                const double ms = median(result.ms.value(step + suffix));
                std::printf("| %s | %s%s | %.1f | tree.floor.scan%s | %.2fx |\n", qPrintable(name),
                            qPrintable(step), qPrintable(suffix), ms, qPrintable(suffix),
                            ms / floorMs);
                if (step == QStringLiteral("tree.list") && ms > 1.3 * floorMs) {
                    met = false;
                    std::printf("MISSED: %s %s%s %.2fx of the floor\n", qPrintable(name),
                                qPrintable(step), qPrintable(suffix), ms / floorMs);
                }
            }
        }
        std::printf("| %s | listing memory | %.1f bytes per file | | |\n", qPrintable(name),
                    result.bytesPerFile);
        if (result.coldSkipped)
            std::printf("Cold rows skipped: /proc/sys/vm/drop_caches cannot be written here.\n");
    }
    if (met)
        std::printf("\nEvery target met.\n");
    return 0;
}
