#include "core/rename/lookahead.h"
#include "tests/support/manualclock.h"

#include <QTest>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Every third item's look fails, with the item's index for its error number.
Outcome<void> lookOfItem(qsizetype index)
{
    if (index % 3 == 0)
        return Failure{int(index), QString::number(index)};
    return {};
}

} // namespace

class TestLookAhead : public QObject {
    Q_OBJECT

private slots:
    void handsOverEveryLookInOrder_data();
    void handsOverEveryLookInOrder();
    void lookGoneStaleIsTakenAgain();
    void stopsBeforeTheLastItem();
};

void TestLookAhead::handsOverEveryLookInOrder_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<qsizetype>("lead");
    QTest::newRow("no item") << qsizetype(0) << qsizetype(4);
    QTest::newRow("one item") << qsizetype(1) << qsizetype(4);
    QTest::newRow("fewer items than the lead") << qsizetype(10) << qsizetype(64);
    QTest::newRow("many items, short lead") << qsizetype(5000) << qsizetype(2);
    QTest::newRow("many items, long lead") << qsizetype(5000) << qsizetype(64);
}

void TestLookAhead::handsOverEveryLookInOrder()
{
    QFETCH(qsizetype, count);
    QFETCH(qsizetype, lead);
    ManualClock clock;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<qsizetype> taken{0};
    std::atomic<qsizetype> looks{0};
    std::atomic<qsizetype> furthestAhead{0};
    std::atomic<bool> onCallersThread{false};
    {
        LookAhead ahead(count,
                        [&](qsizetype index) {
                            ++looks;
                            if (std::this_thread::get_id() == caller)
                                onCallersThread = true;
                            // The caller's count trails the look-ahead's own by the item being
                            // taken.
                            const qsizetype lookedAhead = index - taken.load();
                            if (lookedAhead > furthestAhead.load())
                                furthestAhead = lookedAhead;
                            return lookOfItem(index);
                        },
                        clock, {lead, 10ms});
        for (qsizetype i = 0; i < count; ++i) {
            const Outcome<void> look = ahead.take(i);
            const Outcome<void> expected = lookOfItem(i);
            QCOMPARE(look.ok(), expected.ok());
            if (!look)
                QCOMPARE(look.failure().systemError, expected.failure().systemError);
            taken = i + 1;
        }
    }
    QCOMPARE(looks.load(), count); // each once: the clock stood still, so none went stale
    QVERIFY(!onCallersThread.load());
    QVERIFY2(furthestAhead.load() <= lead, qPrintable(QString::number(furthestAhead.load())));
}

void TestLookAhead::lookGoneStaleIsTakenAgain()
{
    // A file replaced by a directory while the caller waited a second on something else:
    // the look the thread took before is not handed over.
    ManualClock clock;
    std::atomic<bool> replaced{false};
    LookAhead ahead(
        100,
        [&](qsizetype) { return replaced.load() ? Failure::fromErrno(EISDIR) : Outcome<void>(); },
        clock, {8, 10ms});
    QVERIFY(ahead.take(0));
    replaced = true;
    clock.advance(1s);
    const Outcome<void> look = ahead.take(1);
    QVERIFY(!look);
    QCOMPARE(look.failure().systemError, EISDIR);
}

void TestLookAhead::stopsBeforeTheLastItem()
{
    // A pass cut short: the look-ahead stops within its lead, and its end waits for nothing.
    ManualClock clock;
    std::atomic<qsizetype> looks{0};
    {
        LookAhead ahead(1'000'000,
                        [&](qsizetype) {
                            ++looks;
                            return Outcome<void>();
                        },
                        clock, {8, 10ms});
        for (qsizetype i = 0; i < 3; ++i)
            QVERIFY(ahead.take(i));
    }
    QVERIFY2(looks.load() <= 3 + 8, qPrintable(QString::number(looks.load())));
}

QTEST_APPLESS_MAIN(TestLookAhead)
#include "tst_lookahead.moc"
