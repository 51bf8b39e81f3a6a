#include "core/tags/tagbounds.h"

#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace TagBounds;

namespace {

constexpr std::int64_t megabyte = 1 << 20;

QByteArray id3v2Header(std::int64_t size, char version = 3, char flags = 0)
{
    QByteArray header("ID3", 3);
    header += version;
    header += '\0';
    header += flags;
    for (int shift = 21; shift >= 0; shift -= 7)
        header += char((size >> shift) & 0x7f);
    return header;
}

QByteArray apeFooter(quint32 tagSize)
{
    QByteArray footer("APETAGEX", 8);
    footer += QByteArray("\xd0\x07\0\0", 4); // version 2000
    for (int i = 0; i < 4; ++i)
        footer += char((tagSize >> (8 * i)) & 0xff);
    footer += QByteArray(16, '\0');
    return footer;
}

// Takes a reservation on a thread of its own and tells when it has it.
class Taker {
public:
    Taker(TagMemoryBudget &budget, std::int64_t bytes)
        : m_thread([this, &budget, bytes] {
              TagMemoryBudget::Reservation reservation = budget.reserve(bytes);
              m_got = bool(reservation);
              m_hold.wait(false);
          })
    {}
    ~Taker()
    {
        release();
        m_thread.join();
    }
    bool got() const { return m_got; }
    void release()
    {
        m_hold = true;
        m_hold.notify_all();
    }

private:
    std::atomic<bool> m_got = false;
    std::atomic<bool> m_hold = false;
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<std::int64_t>)

class TestTagBounds : public QObject {
    Q_OBJECT

private slots:
    void declaredSizes_data();
    void declaredSizes();
    void budgetLetsTagsWaitTheirTurn();
};

void TestTagBounds::declaredSizes_data()
{
    QTest::addColumn<bool>("ape");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("room"); // the rest of the file, or what stands before the footer
    QTest::addColumn<std::optional<std::int64_t>>("expected");

    const std::optional<std::int64_t> none;
    QTest::newRow("ID3v2 within the file")
        << false << id3v2Header(1000) << qint64(5000) << std::optional<std::int64_t>(1010);
    QTest::newRow("ID3v2 filling the file exactly")
        << false << id3v2Header(1000) << qint64(1010) << std::optional<std::int64_t>(1010);
    QTest::newRow("ID3v2 one byte past the file")
        << false << id3v2Header(1000) << qint64(1009) << none;
    QTest::newRow("ID3v2 footer counted")
        << false << id3v2Header(1000, 4, 0x10) << qint64(1019) << none;
    QTest::newRow("ID3v2 of 64 MB exactly")
        << false << id3v2Header(maxId3v2TagSize - 10) << (qint64(1) << 30)
        << std::optional<std::int64_t>(maxId3v2TagSize);
    QTest::newRow("ID3v2 one byte over 64 MB")
        << false << id3v2Header(maxId3v2TagSize - 9) << (qint64(1) << 30) << none;
    QTest::newRow("ID3v2 size byte of 0x80 or more")
        << false << QByteArray("ID3\x03\0\0\0\0\x80\0", 10) << qint64(5000) << none;
    QTest::newRow("not an ID3v2 header")
        << false << QByteArray("ID4\x03\0\0\0\0\0\0", 10) << qint64(5000) << none;
    QTest::newRow("ID3v2 header cut short")
        << false << QByteArray("ID3\x03", 4) << qint64(5000) << none;

    QTest::newRow("APE within the file")
        << true << apeFooter(1032) << qint64(1000) << std::optional<std::int64_t>(1000);
    QTest::newRow("APE one byte before the file starts")
        << true << apeFooter(1032) << qint64(999) << none;
    QTest::newRow("APE smaller than its footer") << true << apeFooter(31) << qint64(1000) << none;
    QTest::newRow("APE of 16 MB exactly")
        << true << apeFooter(quint32(maxApeTagSize)) << (qint64(1) << 30)
        << std::optional<std::int64_t>(maxApeTagSize - 32);
    QTest::newRow("APE one byte over 16 MB")
        << true << apeFooter(quint32(maxApeTagSize + 1)) << (qint64(1) << 30) << none;
    QTest::newRow("APE declaring 4 GB")
        << true << apeFooter(0xffffffff) << (qint64(1) << 40) << none;
    QTest::newRow("not an APE footer") << true << QByteArray(32, 'A') << qint64(1000) << none;
}

void TestTagBounds::declaredSizes()
{
    QFETCH(bool, ape);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, room);
    QFETCH(std::optional<std::int64_t>, expected);
    QCOMPARE(ape ? apeItemsSize(bytes, room) : id3v2TagSize(bytes, room), expected);
}

// Whatever the threads ask, they hold no more than the budget at once; a tag larger than
// the whole budget is refused rather than waited for, and a big tag that waits is not
// overtaken by smaller ones that would keep it waiting for ever.
void TestTagBounds::budgetLetsTagsWaitTheirTurn()
{
    TagMemoryBudget budget(100 * megabyte);
    QVERIFY(!budget.reserve(100 * megabyte + 1));
    QVERIFY(!budget.reserve(-1));

    Taker first(budget, 60 * megabyte);
    QTRY_VERIFY(first.got());
    Taker big(budget, 70 * megabyte);
    QTRY_COMPARE(budget.waiting(), 1);
    // The small one would fit beside the first, but comes after the big one.
    Taker small(budget, 10 * megabyte);
    QTRY_COMPARE(budget.waiting(), 2);
    QVERIFY(!big.got());
    QVERIFY(!small.got());

    first.release();
    QTRY_VERIFY(big.got());
    QTRY_VERIFY(small.got());
    // 80 MB held: 20 more fit, 21 do not until one gives back.
    QVERIFY(budget.reserve(20 * megabyte));
    Taker more(budget, 21 * megabyte);
    QTRY_COMPARE(budget.waiting(), 1);
    QVERIFY(!more.got());
    small.release();
    QTRY_VERIFY(more.got());
}

QTEST_GUILESS_MAIN(TestTagBounds)
#include "tst_tagbounds.moc"
