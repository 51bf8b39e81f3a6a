#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

// An end the user did not ask for leaves one line on standard error in the program's words
// (launched from a desktop, that line is all the desktop's log keeps), and a write to a
// closed pipe ends nothing.
class TestLastWords : public QObject {
    Q_OBJECT

private slots:
    void unaskedEndsLeaveALine_data();
    void unaskedEndsLeaveALine();
};

void TestLastWords::unaskedEndsLeaveALine_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("status"); // as a shell reports it: 128 + the signal for a signal
    QTest::addColumn<QString>("line");
    QTest::newRow("an exception no one catches")
        << u"uncaught"_s << 128 + SIGABRT
        << u"Kolvane: непредвиденная ошибка, программа завершается: проба"_s;
    QTest::newRow("a fatal message of Qt")
        << u"fatal"_s << 128 + SIGABRT
        << u"Kolvane: неустранимая ошибка, программа завершается: проба"_s;
    QTest::newRow("the display gone")
        << u"display"_s << 1 << u"Kolvane: потеряна связь с экраном, программа завершается."_s;
    QTest::newRow("an exit under the program")
        << u"exit"_s << 3 << u"Kolvane: программа завершается, не закончив работу."_s;
    QTest::newRow("SIGTERM") << u"term"_s << 128 + SIGTERM
                             << u"Kolvane: получен сигнал SIGTERM, программа завершается."_s;
#if !defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers the crash is theirs to report.
    QTest::newRow("a crash") << u"segv"_s << 128 + SIGSEGV
                             << u"Kolvane: аварийное завершение (сигнал SIGSEGV)."_s;
#endif
    QTest::newRow("an exception through an event handler: said, shown, and the program goes on")
        << u"event"_s << 0 << u"Kolvane: ошибка при обработке события: проба"_s;
    QTest::newRow("output to a closed pipe ends nothing") << u"pipe"_s << 0 << u"written"_s;
    QTest::newRow("a plain end says nothing") << QString() << 0 << QString();
}

void TestLastWords::unaskedEndsLeaveALine()
{
    QFETCH(QString, end);
    QFETCH(int, status);
    QFETCH(QString, line);
    QProcess shell;
    // Its standard output goes to a reader that leaves after the first byte; no core dumps.
    shell.start(u"bash"_s, {u"-c"_s,
                            u"ulimit -c 0; \"$0\" \"$1\" | head -c 1 >/dev/null; "
                            u"echo ${PIPESTATUS[0]}"_s,
                            QStringLiteral(KOLVANE_LASTWORDS_HELPER), end});
    QVERIFY(shell.waitForFinished(30000));
    const QString said = QString::fromUtf8(shell.readAllStandardError());
    QCOMPARE(shell.readAllStandardOutput().trimmed().toInt(), status);
    if (line.isEmpty()) {
        QVERIFY2(!said.contains(u"Kolvane:"_s), qPrintable(said));
        return;
    }
    QVERIFY2(said.split(u'\n').count(line) == 1, qPrintable(said));
}

QTEST_GUILESS_MAIN(TestLastWords)
#include "tst_lastwords.moc"
