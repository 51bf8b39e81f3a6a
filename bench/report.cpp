#include "bench/report.h"

#include "bench/stopwatch.h"

namespace {

// Each program step and what it is held against: its floor step for the file system
// steps, one setPlainText for the editing commands.
struct Row {
    QString label;
    QString step;
    QString reference;
    double maxRatio; // 0: shown, not judged
    bool judgeGrowth;
    // Ratios are judged where the work is large enough to show: from 10,000 files, and for
    // the progress bar only where the command runs long enough for it to appear.
    double judgedFromMs = 0;
    // A limit in milliseconds at 100,000 files, for a step the user waits on as such.
    double maxMsAt100k = 0;
    // The smallest folder whose ratio is judged, where judgedFromMs does not decide.
    int judgedFromFiles = 10000;
    // A stricter ratio from 100,000 files on, where the fixed costs weigh less; 0: none.
    double maxRatioFrom100k = 0;
};

const QList<Row> rowsToShow{
    {QStringLiteral("floor.scan"), QStringLiteral("floor.scan"), {}, 0, false},
    {QStringLiteral("floor.tags"), QStringLiteral("floor.tags"), {}, 0, false},
    {QStringLiteral("floor.rename"), QStringLiteral("floor.rename"), {}, 0, false},
    {QStringLiteral("floor.rescan"), QStringLiteral("floor.rescan"), {}, 0, false},
    {QStringLiteral("floor.job"), QStringLiteral("floor.job"), {}, 0, false},
    {QStringLiteral("floor.scan numbered"), QStringLiteral("floor.scan.numbered"), {}, 0, false},
    {QStringLiteral("setPlainText"), QStringLiteral("setPlainText"), {}, 0, false},
    {QStringLiteral("enter"), QStringLiteral("enter"), QStringLiteral("floor.scan"), 2, true},
    // Numbered names ("7.mp3", "Глава 105.mp3") in natural order; the floor sorts by bytes.
    {QStringLiteral("enter numbered"), QStringLiteral("enter.numbered"),
     QStringLiteral("floor.scan.numbered"), 2, true},
    {QStringLiteral("READMP3TAG"), QStringLiteral("READMP3TAG"), QStringLiteral("floor.tags"), 2,
     true},
    // The editing commands change lines, not a text document: a fifth of one setPlainText of
    // the same text, judged where the lists are long.
    {QStringLiteral("ADDNUMER"), QStringLiteral("ADDNUMER"), QStringLiteral("setPlainText"), 0.2,
     true, 0, 0, 100000},
    {QStringLiteral("ADDEXTENSIONS"), QStringLiteral("ADDEXTENSIONS"),
     QStringLiteral("setPlainText"), 0.2, true, 0, 0, 100000},
    // The names tools, each against one setPlainText of the text it leaves.
    {QStringLiteral("REPLACENAMES"), QStringLiteral("REPLACENAMES"),
     QStringLiteral("setPlainText.REPLACENAMES"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("CASEUPPER"), QStringLiteral("CASEUPPER"),
     QStringLiteral("setPlainText.CASEUPPER"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("CASELOWER"), QStringLiteral("CASELOWER"),
     QStringLiteral("setPlainText.CASELOWER"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("CASESENTENCE"), QStringLiteral("CASESENTENCE"),
     QStringLiteral("setPlainText.CASESENTENCE"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("CASETITLE"), QStringLiteral("CASETITLE"),
     QStringLiteral("setPlainText.CASETITLE"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("TRANSLITNAMES"), QStringLiteral("TRANSLITNAMES"),
     QStringLiteral("setPlainText.TRANSLITNAMES"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("STRIPNUMBERS"), QStringLiteral("STRIPNUMBERS"),
     QStringLiteral("setPlainText.STRIPNUMBERS"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("SWAPPARTS"), QStringLiteral("SWAPPARTS"),
     QStringLiteral("setPlainText.SWAPPARTS"), 0.2, true, 0, 0, 100000},
    {QStringLiteral("RENAME"), QStringLiteral("RENAME"), QStringLiteral("floor.rename+rescan"), 0,
     true},
    {QStringLiteral("job"), QStringLiteral("job"), QStringLiteral("floor.job"), 2, true},
    // The fair floor: the floor's tag reads on the program's own threads, as many at once as
    // the tag commands read. The whole job within 1.35× of it at 10,000 files, 1.2× from
    // 100,000 on.
    {QStringLiteral("floor.tags parallel"), QStringLiteral("floor.tags.parallel"), {}, 0, false},
    {QStringLiteral("floor.parallel"), QStringLiteral("floor.job.parallel"), {}, 0, false},
    {QStringLiteral("READMP3TAG parallel"), QStringLiteral("READMP3TAG"),
     QStringLiteral("floor.tags.parallel"), 0, false},
    {QStringLiteral("job parallel"), QStringLiteral("job"), QStringLiteral("floor.job.parallel"),
     1.35, false, 0, 0, 10000, 1.2},
    {QStringLiteral("READFILENAME"), QStringLiteral("READFILENAME"), QStringLiteral("setPlainText"),
     0.2, true, 0, 0, 100000},
    {QStringLiteral("READFROMFILE"), QStringLiteral("READFROMFILE"), QStringLiteral("setPlainText"),
     0.2, true, 0, 0, 100000},
    // F5 after another program renamed one file, and with nothing changed: the folder read
    // again as on entering it, the names paired with the new listing.
    {QStringLiteral("REFRESH"), QStringLiteral("REFRESH"), QStringLiteral("floor.scan"), 0, true},
    {QStringLiteral("REFRESH unchanged"), QStringLiteral("REFRESH.unchanged"),
     QStringLiteral("floor.scan"), 0, true},
    // The pattern command reads every tag of each file, not only the last 128 bytes: shown
    // against the floor's read, judged only cold.
    {QStringLiteral("READTAGS"), QStringLiteral("READTAGS"), QStringLiteral("floor.tags"), 0,
     false},
    // Against a raw read of what READTAGS reads of each file, on the same threads.
    {QStringLiteral("floor.tagbytes parallel"),
     QStringLiteral("floor.tagbytes.parallel"),
     {},
     0,
     false},
    {QStringLiteral("READTAGS raw"), QStringLiteral("READTAGS"),
     QStringLiteral("floor.tagbytes.parallel"), 0, false},
    // The rename's question with its preview and pre-flight, from the command's start until
    // it is shown.
    {QStringLiteral("RENAME question"), QStringLiteral("RENAME.question"), {}, 0, false, 0, 100},
    // What the progress bar costs: the same command without progress reports.
    {QStringLiteral("READMP3TAG progress"), QStringLiteral("READMP3TAG.progress"),
     QStringLiteral("READMP3TAG.quiet"), 1.05, false, 500},
    {QStringLiteral("RENAME progress"), QStringLiteral("RENAME.progress"),
     QStringLiteral("RENAME.quiet"), 1.05, false, 500},
    // What the rename journal costs: the same quiet RENAME without it.
    {QStringLiteral("RENAME journal"), QStringLiteral("RENAME.journal"),
     QStringLiteral("RENAME.nojournal"), 1.1, false, 200},
    // The first opening of a folder: the page cache dropped before the floor's whole job
    // and before the program's (and once more before READTAGS). Reading many files at once
    // is what the program can do better than the floor there, hence targets below 1, the
    // tag reads' judged where they are many; growth is not judged, as a cold disk's figures
    // vary too much from run to run for it.
    {QStringLiteral("floor.tags cold"), QStringLiteral("floor.tags.cold"), {}, 0, false},
    {QStringLiteral("floor.job cold"), QStringLiteral("floor.job.cold"), {}, 0, false},
    {QStringLiteral("enter cold"), QStringLiteral("enter.cold"), QStringLiteral("floor.scan.cold"),
     0, false},
    {QStringLiteral("READMP3TAG cold"), QStringLiteral("READMP3TAG.cold"),
     QStringLiteral("floor.tags.cold"), 0.2, false, 0, 0, 100000},
    {QStringLiteral("READTAGS cold"), QStringLiteral("READTAGS.cold"),
     QStringLiteral("floor.tags.cold"), 0.25, false, 0, 0, 100000},
    {QStringLiteral("RENAME cold"), QStringLiteral("RENAME.cold"),
     QStringLiteral("floor.rename+rescan.cold"), 0, false},
    {QStringLiteral("job cold"), QStringLiteral("job.cold"), QStringLiteral("floor.job.cold"), 0.6,
     false},
    {QStringLiteral("floor.tags parallel cold"),
     QStringLiteral("floor.tags.parallel.cold"),
     {},
     0,
     false},
    {QStringLiteral("floor.parallel cold"),
     QStringLiteral("floor.job.parallel.cold"),
     {},
     0,
     false},
    {QStringLiteral("job parallel cold"), QStringLiteral("job.cold"),
     QStringLiteral("floor.job.parallel.cold"), 0, false},
    // Cold, READTAGS within 1.2× of the raw read of the same bytes, from 100,000 files on.
    {QStringLiteral("floor.tagbytes parallel cold"),
     QStringLiteral("floor.tagbytes.parallel.cold"),
     {},
     0,
     false},
    {QStringLiteral("READTAGS raw cold"), QStringLiteral("READTAGS.cold"),
     QStringLiteral("floor.tagbytes.parallel.cold"), 1.2, false, 0, 0, 100000},
};

// Sums of steps, pass by pass, so that the whole job's median is the median of whole
// passes rather than a sum of medians.
void addSums(SizeResult &size)
{
    auto sum = [&](const QString &name, const QStringList &parts) {
        std::vector<double> total;
        for (const QString &part : parts) {
            const auto it = size.ms.constFind(part);
            if (it == size.ms.cend())
                return;
            total.resize(it->size(), 0);
            for (size_t i = 0; i < it->size() && i < total.size(); ++i)
                total[i] += (*it)[i];
        }
        size.ms[name] = total;
    };
    sum(QStringLiteral("floor.job"),
        {QStringLiteral("floor.scan"), QStringLiteral("floor.tags"), QStringLiteral("floor.rename"),
         QStringLiteral("floor.rescan")});
    sum(QStringLiteral("floor.job.parallel"),
        {QStringLiteral("floor.scan"), QStringLiteral("floor.tags.parallel"),
         QStringLiteral("floor.rename"), QStringLiteral("floor.rescan")});
    sum(QStringLiteral("floor.job.parallel.cold"),
        {QStringLiteral("floor.scan.cold"), QStringLiteral("floor.tags.parallel.cold"),
         QStringLiteral("floor.rename.cold"), QStringLiteral("floor.rescan.cold")});
    sum(QStringLiteral("floor.rename+rescan"),
        {QStringLiteral("floor.rename"), QStringLiteral("floor.rescan")});
    sum(QStringLiteral("job"),
        {QStringLiteral("enter"), QStringLiteral("READMP3TAG"), QStringLiteral("ADDNUMER"),
         QStringLiteral("ADDEXTENSIONS"), QStringLiteral("RENAME")});
    sum(QStringLiteral("floor.job.cold"),
        {QStringLiteral("floor.scan.cold"), QStringLiteral("floor.tags.cold"),
         QStringLiteral("floor.rename.cold"), QStringLiteral("floor.rescan.cold")});
    sum(QStringLiteral("floor.rename+rescan.cold"),
        {QStringLiteral("floor.rename.cold"), QStringLiteral("floor.rescan.cold")});
    sum(QStringLiteral("job.cold"),
        {QStringLiteral("enter.cold"), QStringLiteral("READMP3TAG.cold"),
         QStringLiteral("ADDNUMER.cold"), QStringLiteral("ADDEXTENSIONS.cold"),
         QStringLiteral("RENAME.cold")});
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString sizeLabel(int files)
{
    return files % 1000 == 0 ? QStringLiteral("%1k").arg(files / 1000) : QString::number(files);
}

} // namespace

Report::Report(QList<SizeResult> sizes) : m_sizes(std::move(sizes))
{
    for (SizeResult &size : m_sizes)
        addSums(size);

    auto medianOf = [](const SizeResult &size, const QString &step) {
        const auto it = size.ms.constFind(step);
        return it == size.ms.cend() || it->empty() ? -1.0 : median(*it);
    };
    const SizeResult *s10k = nullptr;
    const SizeResult *s100k = nullptr;
    for (const SizeResult &size : m_sizes) {
        if (size.files == 10000)
            s10k = &size;
        if (size.files == 100000)
            s100k = &size;
    }

    QStringList header{QStringLiteral("step"), QStringLiteral("against")};
    for (const SizeResult &size : m_sizes)
        header << sizeLabel(size.files) + QStringLiteral(" ms")
               << sizeLabel(size.files) + QStringLiteral(" ratio");
    header << QStringLiteral("growth 10k→100k") << QStringLiteral("its growth")
           << QStringLiteral("targets");
    m_rows.append(header);

    for (const Row &row : rowsToShow) {
        if (medianOf(m_sizes.constFirst(), row.step) < 0)
            continue;
        if (!row.reference.isEmpty() && medianOf(m_sizes.constFirst(), row.reference) < 0)
            continue;
        QStringList cells{row.label, row.reference};
        QStringList missed;
        for (const SizeResult &size : m_sizes) {
            const double t = medianOf(size, row.step);
            const double ref = row.reference.isEmpty() ? -1 : medianOf(size, row.reference);
            cells << (t < 0 ? QStringLiteral("–") : number(t, 1));
            if (row.maxMsAt100k > 0 && size.files == 100000 && t > row.maxMsAt100k)
                missed << QStringLiteral("%1 %2 ms > %3 ms at %4")
                              .arg(row.label, number(t, 1), number(row.maxMsAt100k, 0),
                                   sizeLabel(size.files));
            if (t < 0 || ref <= 0) {
                cells << QString();
                continue;
            }
            const double ratio = t / ref;
            cells << number(ratio, 2) + QStringLiteral("×");
            const bool judged =
                row.judgedFromMs > 0 ? t >= row.judgedFromMs : size.files >= row.judgedFromFiles;
            const double maxRatio = row.maxRatioFrom100k > 0 && size.files >= 100000
                                        ? row.maxRatioFrom100k
                                        : row.maxRatio;
            if (maxRatio > 0 && judged && ratio > maxRatio)
                missed << QStringLiteral("%1 %2× > %3× at %4")
                              .arg(row.label, number(ratio, 2), number(maxRatio, 2),
                                   sizeLabel(size.files));
        }
        if (s10k && s100k && medianOf(*s10k, row.step) > 0) {
            const double growth = medianOf(*s100k, row.step) / medianOf(*s10k, row.step);
            cells << number(growth, 1);
            if (!row.reference.isEmpty() && medianOf(*s10k, row.reference) > 0) {
                const double refGrowth =
                    medianOf(*s100k, row.reference) / medianOf(*s10k, row.reference);
                cells << number(refGrowth, 1);
                if (row.judgeGrowth && growth > 1.3 * refGrowth)
                    missed << QStringLiteral("%1 grows %2, more than 1.3 × %3")
                                  .arg(row.label, number(growth, 1), number(refGrowth, 1));
            } else {
                cells << QString();
            }
        } else {
            cells << QString() << QString();
        }
        const bool judged = row.maxRatio > 0 || row.judgeGrowth || (row.maxMsAt100k > 0 && s100k);
        cells << (!judged            ? QString()
                  : missed.isEmpty() ? QStringLiteral("met")
                                     : QStringLiteral("MISSED"));
        m_misses << missed;
        m_rows.append(cells);
    }

    QStringList memory{QStringLiteral("peak RSS MB"), QString()};
    for (const SizeResult &size : m_sizes)
        memory << number(size.peakRssMb, 0) << QString();
    memory << QString() << QString();
    // The limits of the program's peak: 250 MB at 100,000 files, 700 MB at a million.
    bool judged = false;
    bool ok = true;
    for (const SizeResult &size : m_sizes) {
        const double limit = size.files == 100000 ? 250 : size.files == 1000000 ? 700 : 0;
        if (limit == 0)
            continue;
        judged = true;
        if (size.peakRssMb >= limit) {
            ok = false;
            m_misses << QStringLiteral("peak memory %1 MB at %2, not under %3 MB")
                            .arg(number(size.peakRssMb, 0), sizeLabel(size.files),
                                 number(limit, 0));
        }
    }
    memory << (!judged ? QString() : ok ? QStringLiteral("met") : QStringLiteral("MISSED"));
    m_rows.append(memory);
    QStringList process{QStringLiteral("process peak RSS MB"), QString()};
    for (const SizeResult &size : m_sizes)
        process << number(size.processPeakRssMb, 0) << QString();
    process << QString() << QString() << QString();
    m_rows.append(process);
    QStringList ready{QStringLiteral("RSS before pass 1"), QString()};
    for (const SizeResult &size : m_sizes)
        ready << number(size.readyRssMb, 0) << QString();
    ready << QString() << QString() << QString();
    m_rows.append(ready);

    // What stays from pass to pass: the resident memory after the first and the last full
    // pass, less what the names editor's undo history holds by design; at 100,000 files the
    // last within 5 % of the first.
    const auto passRow = [&](const QString &label, auto value) {
        QStringList row{label, QString()};
        for (const SizeResult &size : m_sizes)
            row << (size.passRssMb.empty() ? QStringLiteral("–") : number(value(size), 0))
                << QString();
        return row << QString() << QString() << QString();
    };
    m_rows.append(passRow(QStringLiteral("RSS after pass 1 MB"),
                          [](const SizeResult &size) { return size.passRssMb.front(); }));
    m_rows.append(passRow(QStringLiteral("RSS after last pass MB"),
                          [](const SizeResult &size) { return size.passRssMb.back(); }));
    m_rows.append(
        passRow(QStringLiteral("undo history after last pass MB"), [](const SizeResult &size) {
            return size.passHistoryMb.empty() ? 0.0 : size.passHistoryMb.back();
        }));
    QStringList growth{QStringLiteral("RSS growth, undo history aside"), QString()};
    bool growthJudged = false;
    bool growthOk = true;
    for (const SizeResult &size : m_sizes) {
        if (size.passRssMb.size() < 2) {
            growth << QString() << QString();
            continue;
        }
        const auto held = [&](size_t pass) {
            return size.passRssMb[pass] -
                   (pass < size.passHistoryMb.size() ? size.passHistoryMb[pass] : 0.0);
        };
        const double ratio = held(size.passRssMb.size() - 1) / held(0);
        growth << QString() << number(ratio, 2) + QStringLiteral("×");
        if (size.files == 100000) {
            growthJudged = true;
            if (ratio > 1.05) {
                growthOk = false;
                m_misses << QStringLiteral("RSS after pass %1 %2× that after pass 1 at %3")
                                .arg(size.passRssMb.size())
                                .arg(number(ratio, 2), sizeLabel(size.files));
            }
        }
    }
    growth << QString() << QString()
           << (!growthJudged ? QString()
               : growthOk    ? QStringLiteral("met")
                             : QStringLiteral("MISSED"));
    m_rows.append(growth);
}

QString Report::table() const
{
    QList<qsizetype> widths(m_rows.constFirst().size(), 0);
    for (const QStringList &row : m_rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row.at(c).size());
    QString out;
    auto line = [&](const QStringList &row) {
        out += QLatin1Char('|');
        for (qsizetype c = 0; c < row.size(); ++c) {
            const bool left = c < 2;
            out +=
                QLatin1Char(' ') +
                (left ? row.at(c).leftJustified(widths[c]) : row.at(c).rightJustified(widths[c])) +
                QStringLiteral(" |");
        }
        out += QLatin1Char('\n');
    };
    line(m_rows.constFirst());
    QStringList rule;
    for (qsizetype c = 0; c < widths.size(); ++c)
        rule << (c < 2 ? QString(widths[c], QLatin1Char('-'))
                       : QString(widths[c] - 1, QLatin1Char('-')) + QLatin1Char(':'));
    line(rule);
    for (qsizetype r = 1; r < m_rows.size(); ++r)
        line(m_rows.at(r));
    return out;
}

QString Report::csv() const
{
    QString out;
    for (const QStringList &row : m_rows) {
        QStringList cells;
        for (QString cell : row) {
            cell.remove(QStringLiteral("×"));
            cells << (cell.contains(QLatin1Char(',')) ? QLatin1Char('"') + cell + QLatin1Char('"')
                                                      : cell);
        }
        out += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}
