#pragma once

#include <QElapsedTimer>
#include <QString>

// A line on standard error that counts the items of long work ("Чтение тэгов: 4000 из
// 10000"), where standard error is a terminal and the work has taken half a second: shorter
// work shows nothing, and a log file gets no carriage returns. Redrawn ten times a second
// at most; cleared when the work ends.
class ConsoleProgress {
public:
    ConsoleProgress();
    ~ConsoleProgress();
    ConsoleProgress(const ConsoleProgress &) = delete;
    ConsoleProgress &operator=(const ConsoleProgress &) = delete;

    // A new piece of work, under its name; the one before ends.
    void start(const QString &activity);
    void report(qsizetype done, qsizetype total);
    // Clears the line where it was shown.
    void finish();

    // The time after which the line shows.
    static constexpr qint64 showAfterMs = 500;

private:
    bool m_terminal;
    QString m_activity;
    QElapsedTimer m_started;
    qint64 m_lastShownMs = -1;
    bool m_shown = false;
};
