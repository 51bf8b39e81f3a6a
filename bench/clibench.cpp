// The command line's benchmark: the whole job of a user's script (tags by a pattern, a
// number, the extension, the rename) on generated folders of tagged MP3 files, through
// kolvane-cli against the plain POSIX floor, and through the peers a user of a server
// reaches for: kid3-cli (its tag-to-filename format, the timeout off) and a short
// python3-mutagen script (bench/mutagen_rename.py). Each tool runs as a process of its
// own, as from a shell; the runs alternate, each from the same folder (the names given
// back untimed in between), and the medians are compared.
//
//   kolvane_clibench [--sizes 10000,100000] [--runs 5] [--peer-runs 5] [--no-peers]
//                    [--cold] [--dir PARENT] [--csv FILE]
#include "bench/floor.h"
#include "bench/folderrestore.h"
#include "bench/mp3set.h"
#include "bench/pagecache.h"
#include "bench/scratchdirectory.h"
#include "bench/stopwatch.h"
#include "bench/toolrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <dirent.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// main() sets every field from the parsed command line, so the parser's defaults decide there; the
// values here repeat them and must be changed together with them.
struct Options {
    QList<int> sizes{10000, 100000};
    int runs = 5;
    int peerRuns = 5;
    bool peers = true;
    bool cold = false;
    QString directory;
    QString csv;
};

// The files of folder whose names begin with "<number> - ": those the job renamed.
int numberedFiles(const std::string &folder)
{
    // Names are looked at without a stat of the files. The entries "." and ".." come along too,
    // but have no leading digits and so are not counted.
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot read " + folder);
    int count = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        size_t digits = 0;
        while (name[digits] >= '0' && name[digits] <= '9')
            ++digits;
        // At least two digits must be followed directly by the separator: "07 - Song.mp3" and "100
        // - Song.mp3" count, "7 - Song.mp3" does not. rfind() with position 0 tests the beginning
        // alone, so a later " - " makes no difference.
        count += digits >= 2 && std::string(name + digits).rfind(" - ", 0) == 0 ? 1 : 0;
    }
    ::closedir(dir);
    return count;
}

std::string errorText(const std::string &log)
{
    // At most the first 2000 bytes go into the message. A log that cannot be opened gives an empty
    // text, so the tool's name and exit code are still reported.
    QFile file(QString::fromStdString(log));
    return file.open(QIODevice::ReadOnly) ? file.read(2000).toStdString() : std::string();
}

using Medians = std::map<std::string, double>;

// Builds one folder, times the floor and kolvane-cli in turn on it, then the peers if there are
// any, and reduces each series to its median. A failure leaves by exception, so no half-measured
// size reaches the results.
Medians runSize(int size, const Options &options, bool havePeers)
{
    ScratchDirectory scratch(options.directory);
    const std::string root = scratch.path().toStdString();
    const std::string folder = root + "/music";
    QDir().mkpath(QString::fromStdString(folder));
    std::fprintf(stderr, "%d files: writing...\n", size);
    writeMp3Set(QString::fromStdString(folder), size);
    // Made after the files are written and before the first run, while the folder still has the
    // names that the runs must start from.
    const FolderRestore names(folder);
    // The journals and the peers' settings go to the scratch folder, never the user's.
    const std::vector<std::string> environment{"HOME=" + root + "/home",
                                               "XDG_DATA_HOME=" + root + "/data",
                                               "XDG_CONFIG_HOME=" + root + "/config",
                                               "XDG_CACHE_HOME=" + root + "/cache",
                                               "LC_ALL=C.UTF-8",
                                               "QT_QPA_PLATFORM=offscreen"};
    const std::string log = root + "/stderr.log";

    const std::vector<std::string> kolvane{
        KOLVANE_CLI, "rename",      "--tags", "{artist} - {title}",
        "--number",  "--extension", "--yes",  folder};
    // Each -c takes one command in kid3-cli's own language. The inner quotes belong to that
    // language: they hold the format together, as it contains spaces.
    const std::vector<std::string> kid3{"kid3-cli",
                                        "-c",
                                        "timeout off",
                                        "-c",
                                        "select all",
                                        "-c",
                                        "fromtag '%{artist} - %{title}' 1",
                                        "-c",
                                        "save",
                                        folder};
    const std::vector<std::string> mutagen{"/usr/bin/python3", KOLVANE_MUTAGEN_SCRIPT, folder};

    // One series per name, made by its first push_back(), so a series that exists has at least one
    // value when the medians are taken.
    std::map<std::string, std::vector<double>> times;
    // Cold: the page cache and the caches of entries and inodes dropped before each run,
    // as at the first look at a folder on a server.
    const auto fromTheDisk = [&] {
        if (options.cold && !dropPageCache())
            throw std::runtime_error("the page cache can be dropped only by root");
    };
    // The order matters: the caches are dropped last before the start, and the check and the
    // restore come after the tool has ended, so neither is part of run.ms. The restore must stay
    // the last step, as the count needs the new names and the next run the old ones.
    const auto timed = [&](const char *name, const std::vector<std::string> &tool, bool numbers) {
        throwIfInterrupted();
        fromTheDisk();
        const ToolRun run = runTool(tool, environment, log);
        if (run.exitCode != 0)
            throw std::runtime_error(std::string(name) + " failed (" +
                                     std::to_string(run.exitCode) + "): " + errorText(log));
        // An exit code of 0 does not prove that the work was done; without this count a tool that
        // skipped files would be recorded as a fast one. The caller passes false for kid3-cli,
        // whose format puts no number in front.
        if (numbers && numberedFiles(folder) != size)
            throw std::runtime_error(std::string(name) + " did not rename every file");
        times[name].push_back(run.ms);
        names.restore();
    };
    Floor floor(folder);
    for (int run = 0; run < options.runs; ++run) {
        std::fprintf(stderr, "%d files: run %d of %d\n", size, run + 1, options.runs);
        fromTheDisk();
        // Unlike timed(), this is not followed by names.restore(), so the kolvane-cli run below
        // starts from the folder as floor.run() leaves it.
        const FloorTimes f = floor.run();
        // The sum is what a tool's whole run is compared with; the series below split the same run
        // into its parts, with the rename and the rescan taken together.
        times["floor.job"].push_back(f.scan + f.tags + f.rename + f.rescan);
        times["floor.scan"].push_back(f.scan);
        times["floor.tags"].push_back(f.tags);
        times["floor.rename+rescan"].push_back(f.rename + f.rescan);
        timed("kolvane-cli", kolvane, true);
    }
    if (havePeers) {
        for (int run = 0; run < options.peerRuns; ++run) {
            std::fprintf(stderr, "%d files: peers, run %d of %d\n", size, run + 1,
                         options.peerRuns);
            timed("kid3-cli", kid3, false);
            timed("python3-mutagen", mutagen, true);
            // A series of its own, so that the peers are compared with kolvane-cli runs from the
            // same rounds and of the same number, not with those of the loop above.
            timed("kolvane-cli.peers", kolvane, true);
        }
    }
    Medians medians;
    for (const auto &[name, values] : times)
        medians[name] = median(values);
    return medians;
}

bool onPath(const char *program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizes(QStringLiteral("sizes"), QStringLiteral("Folder sizes."),
                                   QStringLiteral("N,N"), QStringLiteral("10000,100000"));
    const QCommandLineOption runs(QStringLiteral("runs"),
                                  QStringLiteral("Runs of the floor and kolvane-cli."),
                                  QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption peerRuns(QStringLiteral("peer-runs"),
                                      QStringLiteral("Runs of each peer beside kolvane-cli."),
                                      QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption noPeers(QStringLiteral("no-peers"),
                                     QStringLiteral("Leave out kid3-cli and python3-mutagen."));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Where the folders go (not a memory file system)."),
                                 QStringLiteral("PARENT"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("The CSV file."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption cold(QStringLiteral("cold"),
                                  QStringLiteral("Drop the page cache before every run (root)."));
    parser.addOptions({sizes, runs, peerRuns, noPeers, cold, dir, csv});
    parser.process(application);
    Options options;
    // The parser supplies its own default list, so the built-in sizes would otherwise be measured
    // as well.
    options.sizes.clear();
    for (const QString &size : parser.value(sizes).split(u',', Qt::SkipEmptyParts))
        options.sizes.append(size.toInt());
    // Text that is not a number reads as 0 and is raised to 1, as is a negative count, so every
    // series has a value to take the median of.
    options.runs = std::max(1, parser.value(runs).toInt());
    options.peerRuns = std::max(1, parser.value(peerRuns).toInt());
    options.peers = !parser.isSet(noPeers);
    options.cold = parser.isSet(cold);
    options.directory = ScratchDirectory::parentFor(parser.value(dir));
    options.csv =
        ScratchDirectory::csvFileFor(parser.value(csv), QStringLiteral("kolvane-clibench.csv"));
    // Python is looked for at the fixed path that the mutagen command starts, kid3-cli on the PATH
    // as it is started by its bare name. If either is missing, both peers are left out.
    const bool havePeers =
        options.peers && onPath("kid3-cli") && QFile::exists(QStringLiteral("/usr/bin/python3"));
    if (options.peers && !havePeers)
        std::fprintf(stderr, "kid3-cli or python3 missing: the peers are left out "
                             "(apt install kid3-cli python3-mutagen)\n");

    // Set up before the first scratch folder exists; timed() then looks for an interrupt before
    // each tool run.
    ScratchDirectory::catchInterrupts();
    // Ordered by size, so the table's rows rise whatever the order given. A size named twice is
    // measured twice and the later result stays.
    std::map<int, Medians> results;
    try {
        for (const int size : options.sizes)
            results[size] = runSize(size, options, havePeers);
    } catch (const std::exception &error) {
        // The tables are printed further down, so a failure at one size also drops the results of
        // the sizes already done.
        std::fprintf(stderr, "kolvane_clibench: %s\n", error.what());
        return 1;
    }

    QString table;
    QTextStream out(&table);
    out << "| files | floor.job ms | kolvane-cli ms | ratio to the floor | kid3-cli ms | "
           "kid3-cli / kolvane-cli | python3-mutagen ms | mutagen / kolvane-cli | "
           "kolvane-cli beside the peers ms |\n";
    out << "| ----: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n";
    QString csvText = QStringLiteral("files,step,median_ms\n");
    for (const auto &[size, medians] : results) {
        const auto value = [&](const char *name) {
            const auto found = medians.find(name);
            // A negative value marks a series that was not run, such as the peers'; cell() and
            // ratio() turn it into an empty table cell.
            return found == medians.end() ? -1.0 : found->second;
        };
        const double cli = value("kolvane-cli");
        const double cliPeers = value("kolvane-cli.peers");
        const auto cell = [](double ms) {
            return ms < 0 ? QStringLiteral("") : QString::number(ms, 'f', 1);
        };
        const auto ratio = [](double a, double b) {
            // With 300 ms against 120 ms the cell reads "2.50×". The test of b covers both a
            // missing series and a division by zero.
            return a < 0 || b <= 0 ? QStringLiteral("") : QString::number(a / b, 'f', 2) + u'×';
        };
        out << "| " << size << " | " << cell(value("floor.job")) << " | " << cell(cli) << " | "
            << ratio(cli, value("floor.job")) << " | " << cell(value("kid3-cli")) << " | "
            << ratio(value("kid3-cli"), cliPeers) << " | " << cell(value("python3-mutagen"))
            << " | " << ratio(value("python3-mutagen"), cliPeers) << " | " << cell(cliPeers)
            << " |\n";
        // The CSV takes every series, including the floor's parts that the table leaves out, as in
        // "10000,floor.scan,12.5".
        for (const auto &[name, ms] : medians)
            csvText +=
                QStringLiteral("%1,%2,%3\n").arg(size).arg(QString::fromStdString(name)).arg(ms);
    }
    // The stream may still hold text in its buffer; without the flush the string printed next
    // could lack its end.
    out.flush();
    std::fputs(table.toUtf8().constData(), stdout);
    QFile file(options.csv);
    if (file.open(QIODevice::WriteOnly))
        file.write(csvText.toUtf8());
    return 0;
}
