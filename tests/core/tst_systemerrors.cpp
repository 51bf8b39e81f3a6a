/*
 * Checks the text that Failure::fromErrno gives for an errno value. Common codes must get a
 * Russian sentence even under the C locale, with the number kept in systemError; the codes of the
 * last test must give what strerror says. The locale is set once before the tests, since both
 * halves depend on it.
 */
#include "core/base/outcome.h"

#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>

// The reasons the program gives for what the system refused.
class TestSystemErrors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commonReasonsAreRussianOnEveryMachine_data();
    void commonReasonsAreRussianOnEveryMachine();
    void otherReasonsAreTheSystems();
};

// The C locale stands for a machine without a Russian system locale: the system's texts
// are English there.
void TestSystemErrors::initTestCase()
{
    // A null result means the locale was refused; failing here makes QTest skip the tests that
    // depend on it.
    QVERIFY(std::setlocale(LC_ALL, "C"));
}

void TestSystemErrors::commonReasonsAreRussianOnEveryMachine_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk") << ENOSPC << QStringLiteral("На диске не осталось места");
    QTest::newRow("read-only") << EROFS
                               << QStringLiteral("Файловая система доступна только для чтения");
    QTest::newRow("no such file") << ENOENT << QStringLiteral("Нет такого файла или папки");
    // An empty reason leaves the wording open: only the number and the alphabet are checked for
    // these.
    for (int error : {EEXIST, EACCES, EPERM, EDQUOT, ENOTDIR, EISDIR, ENAMETOOLONG, EIO, EXDEV,
                      EBUSY, ELOOP, EINVAL, EMLINK})
        QTest::newRow(strerrorname_np(error)) << error << QString();
}

void TestSystemErrors::commonReasonsAreRussianOnEveryMachine()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    const Failure failure = Failure::fromErrno(error);
    QCOMPARE(failure.systemError, error);
    if (!reason.isEmpty())
        QCOMPARE(failure.reason, reason);
    // Ё and ё lie outside the ranges А-Я and а-я, so they are listed apart; a Latin letter
    // anywhere fails the match.
    QVERIFY2(failure.reason.contains(QRegularExpression(QStringLiteral("^[А-Яа-яЁё -]+$"))),
             qPrintable(failure.reason));
}

void TestSystemErrors::otherReasonsAreTheSystems()
{
    for (int error : {ETXTBSY, ENOTEMPTY, EAGAIN})
        QCOMPARE(Failure::fromErrno(error).reason, QString::fromLocal8Bit(std::strerror(error)));
}

QTEST_GUILESS_MAIN(TestSystemErrors)
#include "tst_systemerrors.moc"
