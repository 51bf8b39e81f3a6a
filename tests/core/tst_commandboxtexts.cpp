/*
 * Runs the rename, undo and names-file commands on real files in a temporary folder and compares
 * the boxes they raise with literal Russian texts. Each data row pairs a scenario with the boxes
 * it should produce, in order. The test function builds a new Stage, hands it to the scenario,
 * then reads back what the stage's scripted dialogs recorded. Within a scenario the files come
 * first, then the names, which are matched to files by position, and then any undo, which works
 * from the journal the batch left in the same stage.
 */
#include "core/base/clock.h"
#include "core/base/kolvaneerror.h"
#include "core/names/namelistcommands.h"
#include "core/rename/batchrename.h"
#include "core/undo/undorename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Kind = ScriptedDialogs::Kind;

// A box as the user reads it. In the texts "{folder}" stands for the folder of the stage.
struct Box {
    Kind kind;
    QString text;
    // Both fields are compared even when a row omits them, so leaving them out asserts that the
    // box shows nothing there.
    QString informative = {};
    QString details = {};
};

// The wall clock a batch is dated by, set by hand so that the undo's details can be read.
class WallClock final : public Clock {
public:
    // Only the wall time is fixed; the steady clock keeps running, so code that measures intervals
    // still sees time pass.
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point wallNow() const override { return at; }
    // 12:30:05 is given in UTC and reappears in the undo question as "1 марта 2025, 12:30:05" only
    // because initTestCase() makes local time UTC.
    std::chrono::system_clock::time_point at = std::chrono::system_clock::from_time_t(
        QDateTime(QDate(2025, 3, 1), QTime(12, 30, 5), Qt::UTC).toSecsSinceEpoch());
};

// A folder of music files, the work lists over it, a rename journal of its own and the
// boxes the user is shown: one for each row, so that no row depends on another.
struct Stage {
    // Must stay declared before lists: members are initialised in the order of declaration, and
    // lists takes its folder from dir.path().
    TempDirectory dir;
    TestServices services;
    WallClock clock;
    StubWorkLists lists{dir.path()};
    ScriptedDialogs dialogs;

    platform::Services platform() { return {services.fileSystem(), services.store(), clock}; }
    void files(const QStringList &names)
    {
        dir.writeAll(names);
        // The lists were built before these files were written, so without a refresh the batch
        // would not work on the new files.
        lists.refreshFiles();
    }
    void rename(const QString &names)
    {
        lists.setNamesText(names);
        renameBatch(lists, dialogs, platform());
    }
    // A batch done before the command under test: its boxes are not that command's.
    void renamedBefore(const QString &names)
    {
        // A local recorder takes the batch's boxes, so the stage's own dialogs start empty and the
        // first box a row checks is the undo question. The later undo still finds the batch,
        // because both calls use the same lists and store.
        ScriptedDialogs quiet;
        lists.setNamesText(names);
        renameBatch(lists, quiet, platform());
    }
    void undo() { undoLastRename(lists, dialogs, platform()); }
    // READFROMFILE: its refusal reaches the user in the standard error box.
    void readNames(const QString &path)
    {
        // Only KolvaneError becomes a box; any other exception leaves the scenario and is not
        // compared as text.
        try {
            readNamesFromPath(lists, path, services.fileSystem());
        } catch (const KolvaneError &error) {
            dialogs.error(error.message(), {});
        }
    }
};

using Scenario = std::function<void(Stage &)>;

} // namespace

// These stand outside the unnamed namespace because the macro specialises a Qt template and has to
// be used at global scope. addColumn() and QFETCH need them to carry the two types.
Q_DECLARE_METATYPE(Scenario)
Q_DECLARE_METATYPE(QList<Box>)

// The texts of the boxes as the user reads them, written out word for word: a text made
// wrong by the function that makes it is seen here, whoever else calls that function.
class TestCommandBoxTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxesSayWhatHappened_data();
    void boxesSayWhatHappened();
};

// The undo's details give the batch's time in local time.
void TestCommandBoxTexts::initTestCase()
{
    qputenv("TZ", "UTC");
    // Makes the C library take up the new TZ at once. Qt Test calls initTestCase() before the rows
    // run, so every undo time is formatted in UTC.
    tzset();
}

void TestCommandBoxTexts::boxesSayWhatHappened_data()
{
    // The scenarios run after this function has returned, so they capture nothing and reach
    // everything through the Stage passed to them. Each row must stream its values in the order of
    // these columns.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QList<Box>>("boxes");

    const Box question{Kind::Confirm, u"Вы уверены, что хотите выполнить переименование?"_s};
    const auto asked = [&](const QString &informative) {
        return Box{question.kind, question.text, informative};
    };
    const Box failed{Kind::Error, u"Не могу переименовать файл!"_s};
    const auto failedFor = [&](const QString &informative) {
        return Box{failed.kind, failed.text, informative};
    };

    // The batch.
    QTest::newRow("batch done")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               s.rename(u"x.mp3\ny.mp3"_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nНовое имя получат файлов: 2 из 2\n\n"
                            u"a.mp3 → x.mp3\nb.mp3 → y.mp3"_s),
                      {Kind::Information, u"Переименование успешно завершено!"_s}};
    QTest::newRow("batch with a failure among its renames")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
               // Made after the files were listed, so the folder blocks a name without being one
               // of the three files. The question foresees this and counts 2 of 3; the batch still
               // tries b.mp3, reports the error, and goes on to c.mp3.
               QVERIFY(QDir(s.dir.path()).mkdir(u"taken.mp3"_s));
               s.rename(u"x.mp3\ntaken.mp3\nz.mp3"_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nНовое имя получат файлов: 2 из 3\n\n"
                            u"a.mp3 → x.mp3\nb.mp3 → taken.mp3\nc.mp3 → z.mp3\n\n"
                            u"Не получат новое имя: 1\nb.mp3 → taken.mp3: Имя уже носит файл или "
                            u"папка, которые остаются на месте"_s),
                      failedFor(u"Файл: b.mp3\nНовое имя: taken.mp3\nПричина: Файл или папка с "
                                u"таким именем уже есть"_s),
                      {Kind::Warning,
                       u"Переименование завершено с ошибками. Переименовано файлов: 2 из 3."_s,
                       {},
                       u"b.mp3 → taken.mp3: Файл или папка с таким именем уже есть"_s}};
    QTest::newRow("batch stopped by the user")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s});
               // Stops after one rename: the question still promises 3 of 3, while the closing
               // warning counts 1 of 3.
               s.dialogs.stopAfter = 1;
               s.rename(u"x.mp3\ny.mp3\nz.mp3"_s);
           })
        << QList<Box>{
               asked(u"Папка: {folder}\nНовое имя получат файлов: 3 из 3\n\n"
                     u"a.mp3 → x.mp3\nb.mp3 → y.mp3\nc.mp3 → z.mp3"_s),
               {Kind::Warning, u"Переименование остановлено. Переименовано файлов: 1 из 3."_s}};
    QTest::newRow("batch cancelled at the question")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s});
               // Answering no ends the command without a closing box, so the question is the only
               // one expected.
               s.dialogs.confirmAnswer = false;
               s.rename(u"a.mp3"_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nВсе имена совпадают с нынешними: ни один файл "
                            u"не получит нового имени."_s)};

    // The checks before the renames.
    QTest::newRow("count mismatch")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               // One name for two files: the question is shown first, with both counts, and the
               // refusal comes only after the user agrees.
               s.rename(u"x.mp3"_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nИмён: 1, файлов: 2."_s),
                      {Kind::Error, u"Количество имен не соответствует\nколичеству файлов!"_s}};
    QTest::newRow("empty name")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               // A line of two spaces counts as an empty name. Lines are numbered from 1, so the
               // second one is reported as "Строка 2".
               s.rename(u"x.mp3\n  "_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nНовое имя получат файлов: 1 из 2\n\n"
                            u"a.mp3 → x.mp3\n\nПустых имён: 1. С ними переименование не "
                            u"начнётся."_s),
                      {Kind::Error, u"Для некоторых файлов не указано имен!"_s, u"Строка 2"_s}};
    QTest::newRow("repeated name")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               // The question does not refuse the duplicate and counts 2 of 2; the check that
               // follows names both lines.
               s.rename(u"x.mp3\nx.mp3"_s);
           })
        << QList<Box>{asked(u"Папка: {folder}\nНовое имя получат файлов: 2 из 2\n\n"
                            u"a.mp3 → x.mp3\nb.mp3 → x.mp3"_s),
                      {Kind::Error, u"Имена файлов повторяются!"_s, u"Строки 1 и 2: «x.mp3»"_s}};

    // Undo.
    const Box undoQuestion{Kind::Confirm, u"Вернуть файлам прежние имена?"_s,
                           u"Папка: {folder}\nВремя: 1 марта 2025, 12:30:05\n"
                           u"Переименовано файлов: 2"_s};
    QTest::newRow("undo done") << Scenario([](Stage &s) {
        s.files({u"a.mp3"_s, u"b.mp3"_s});
        s.renamedBefore(u"x.mp3\ny.mp3"_s);
        s.undo();
    }) << QList<Box>{undoQuestion, {Kind::Information, u"Прежние имена возвращены. Файлов: 2."_s}};
    QTest::newRow("undo with a file gone since")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               s.renamedBefore(u"x.mp3\ny.mp3"_s);
               // With y.mp3 gone, only x.mp3 can go back to a.mp3, hence 1 of 2. The details read
               // from the present name to the former one.
               QVERIFY(QFile::remove(s.dir.filePath(u"y.mp3"_s)));
               s.undo();
           })
        << QList<Box>{undoQuestion,
                      {Kind::Warning,
                       u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 1 из 2."_s,
                       u"Файлов, оставленных как есть: 1. Их список — в подробностях."_s,
                       u"y.mp3 → b.mp3: Нет такого файла или папки"_s}};
    QTest::newRow("undo whose old name is taken again")
        << Scenario([](Stage &s) {
               s.files({u"a.mp3"_s, u"b.mp3"_s});
               s.renamedBefore(u"x.mp3\ny.mp3"_s);
               // The batch had freed a.mp3, and this puts a different file there. The undo must
               // not overwrite it, so x.mp3 keeps its new name while y.mp3 becomes b.mp3 again.
               s.dir.write(u"a.mp3"_s, "another");
               s.undo();
           })
        << QList<Box>{undoQuestion,
                      {Kind::Warning,
                       u"Отмена завершена с ошибками. Прежние имена возвращены файлам: 1 из 2."_s,
                       u"Файлов, оставленных как есть: 1. Их список — в подробностях."_s,
                       u"x.mp3 → a.mp3: Файл или папка с таким именем уже есть"_s}};

    // A names file the program does not take.
    const QString cannotRead = u"Не могу прочитать файл \"{folder}/names.txt\":\n"_s;
    QTest::newRow("names file that is a folder") << Scenario([](Stage &s) {
        QVERIFY(QDir(s.dir.path()).mkdir(u"names.txt"_s));
        s.readNames(s.dir.filePath(u"names.txt"_s));
    }) << QList<Box>{{Kind::Error, cannotRead + u"Это не обычный файл, а папка."_s}};
    QTest::newRow("names file holding NUL") << Scenario([](Stage &s) {
        // The length is given because the constructor would otherwise stop at the NUL and keep
        // only "one": 3 + 1 + 3 = 7 bytes.
        s.dir.write(u"names.txt"_s, QByteArray("one\0two", 7));
        s.readNames(s.dir.filePath(u"names.txt"_s));
    }) << QList<Box>{{Kind::Error, cannotRead + u"В файле есть нулевые символы: это не текст."_s}};
    QTest::newRow("names file with a line too long") << Scenario([](Stage &s) {
        // 4097 is one character past the limit of 4096, and the short first line proves that the
        // message counts lines.
        s.dir.write(u"names.txt"_s, "one\n" + QByteArray(4097, 'x') + '\n');
        s.readNames(s.dir.filePath(u"names.txt"_s));
    }) << QList<Box>{{Kind::Error, cannotRead + u"Строка 2 длиннее 4096 символов."_s}};
    QTest::newRow("names file too large")
        << Scenario([](Stage &s) {
               QFile file(s.dir.filePath(u"names.txt"_s));
               // 33 << 20 is 34,603,008 bytes, just over the limit of 32 MB. Resizing gives the
               // file that length without building the content in memory.
               QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(33 << 20));
               file.close();
               s.readNames(s.dir.filePath(u"names.txt"_s));
           })
        << QList<Box>{{Kind::Error, cannotRead + u"Файл больше 32 МБ: список имён не бывает "
                                                 u"таким длинным."_s}};
    QTest::newRow("names file that is not there")
        << Scenario([](Stage &s) { s.readNames(s.dir.filePath(u"names.txt"_s)); })
        << QList<Box>{{Kind::Error, cannotRead + u"Нет такого файла или папки"_s}};
}

void TestCommandBoxTexts::boxesSayWhatHappened()
{
    QFETCH(Scenario, scenario);
    QFETCH(QList<Box>, boxes);
    Stage stage;
    scenario(stage);
    // A QVERIFY that fails inside a scenario returns from the lambda only, so the failure has to
    // be noticed here before boxes from a half-prepared stage are compared.
    if (QTest::currentTestFailed())
        return;
    const QString folder = QDir::toNativeSeparators(stage.dir.path());
    // Takes its text by value because replace() edits the string in place; the row's own text
    // stays untouched.
    const auto placed = [&](QString text) { return text.replace(u"{folder}"_s, folder); };
    const QList<ScriptedDialogs::Shown> &shown = stage.dialogs.shown;
    // Stops at the shorter list so that neither is read past its end. The number of boxes is
    // compared last: with two expected and one shown, the first is checked word for word before
    // the count fails, so a wrong text is reported ahead of a missing box.
    for (qsizetype i = 0; i < std::min(shown.size(), boxes.size()); ++i) {
        QCOMPARE(shown.at(i).kind, boxes.at(i).kind);
        QCOMPARE(shown.at(i).text, placed(boxes.at(i).text));
        QCOMPARE(shown.at(i).informative, placed(boxes.at(i).informative));
        QCOMPARE(shown.at(i).details, placed(boxes.at(i).details));
    }
    QCOMPARE(stage.dialogs.texts().size(), boxes.size());
}

// The application object has no GUI, which is enough because the boxes are recorded and not drawn.
QTEST_GUILESS_MAIN(TestCommandBoxTexts)
#include "tst_commandboxtexts.moc"
