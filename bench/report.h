#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <vector>

// What one size's run gave: every step's time of every timed pass, the peak memory of the
// program's passes and that of the whole process that ran them, the floor's passes included.
struct SizeResult {
    int files = 0;
    QMap<QString, std::vector<double>> ms;
    double peakRssMb = 0;
    double processPeakRssMb = 0;
    // Resident before the first timed pass: the windows, the benchmark's own data.
    double readyRssMb = 0;
    bool coldSkipped = false; // the page cache could not be dropped: no cold rows
    // Resident after each full pass, and what the names editor's undo history held of it.
    std::vector<double> passRssMb;
    std::vector<double> passHistoryMb;
};

// The table: each step's median, its ratio to the step it is held against, its growth
// from 10,000 to 100,000 files against that step's growth, and whether the targets hold.
class Report {
public:
    explicit Report(QList<SizeResult> sizes);

    // A Markdown table, readable as it stands on a terminal too.
    QString table() const;
    QString csv() const;
    // One line per missed target; empty when every target is met.
    QStringList misses() const { return m_misses; }

private:
    QList<QStringList> m_rows;
    QStringList m_misses;
    QList<SizeResult> m_sizes;
};
