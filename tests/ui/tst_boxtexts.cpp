// The words of every box of a batch, its checks, its undo and the recovery after an
// interrupted one, as the user reads them through the real window, in each language the
// program speaks; and the counts that agree with their number.
#include "core/journal/renamejournal.h"
#include "core/platform/posixfilestore.h"
#include "tests/support/modalboxes.h"
#include "tests/support/programstore.h"
#include "tests/support/startedwindow.h"
#include "tests/support/tagfixtures.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"
#include "ui/app/commandline.h"
#include "ui/windows/programsettings.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <ctime>
#include <optional>

using namespace Qt::StringLiterals;
using Shown = ModalBoxes::Shown;

namespace {

// A journal of the history for a.mp3 renamed b.mp3 (which is there) in folder, begun at 12:34:56 on
// 9 May 2036 (the suite's clock is UTC; a time to come, since a batch never begins before the one
// before it): finished, or cut short before its end.
void leaveBatch(const QString &folder, bool interrupted)
{
    using namespace std::chrono;
    // The calendar parts add up to a point in UTC, and the undo box tells the same point in local
    // time. The expected "9 May 2036, 12:34:56" therefore holds only because initTestCase() makes
    // the two equal.
    const sys_seconds when = sys_days{year{2036} / May / 9} + hours{12} + minutes{34} + seconds{56};
    RenameJournal journal = RenameJournal::begin(QFile::encodeName(folder), when);
    // The identity the batch recorded of the file it renamed.
    const auto identity = TestServices::machine().statusOf(platform::DirectoryHandle(),
                                                           QFile::encodeName(folder + u"/b.mp3"_s));
    // A failed QVERIFY leaves by a plain return, so this helper has to return void. The check also
    // stands before identity.value() is used below.
    QVERIFY(identity.ok());
    // One pair, old name first. The identity is read from b.mp3 because the file already bears its
    // new name on the disk. An interrupted batch has the outcome Unknown, and the recovery box is
    // still expected to count this pair: "Files renamed: 1 of 1".
    journal.pairs = {
        {"a.mp3",
         "b.mp3",
         {},
         interrupted ? RenameJournal::PairOutcome::Unknown : RenameJournal::PairOutcome::Done,
         identity.value().identity}};
    // The finished batch is settled and needs nothing more. The interrupted one is saved without
    // being settled, and its marks file gets the batch id and a line end but no entry for the
    // pair, as if the program had stopped in the middle.
    if (!interrupted) {
        QVERIFY(journal.settle(RenameJournal::State::Finished, programStore()).ok());
        return;
    }
    QVERIFY(journal.save(programStore()).ok());
    auto marks = programStore().startAppending(RenameJournal::marksName(journal.batchId));
    // The order of the && matters: value() is reached only when startAppending() gave a file to
    // append to.
    QVERIFY(marks.ok() && marks.value()->append(journal.batchId + '\n').ok());
}

// Works on its own copy of the box, so the row's data keeps its placeholder. The placeholder is
// needed because the data function builds the rows before the window's fixture, and with it the
// folder, exists.
Shown withFolder(Shown box, const QString &folder)
{
    // The loop goes over pointers so that the replacement reaches the copy's own fields. The
    // folder can stand in different ones: the confirmation has it in the informative text, the
    // recovery question in the main text.
    for (QString *text : {&box.text, &box.informative, &box.details})
        text->replace(u"%DIR%"_s, folder);
    return box;
}

} // namespace

class TestBoxTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs this function with the slot below by the "_data" ending, so the two names have
    // to change together. init() and cleanup() run around each row, not once for the whole
    // function.
    void boxesSayTheirWords_data();
    void boxesSayTheirWords();
    void tagHintCountsAgreeWithTheirNumber_data();
    void tagHintCountsAgreeWithTheirNumber();

private:
    // Made in init() and destroyed in cleanup(), so that the boxes of one row are not counted with
    // those of the next, even when a row fails halfway.
    std::optional<ModalBoxes> boxes;
};

void TestBoxTexts::initTestCase()
{
    // The time of a batch is told in the local time; this suite's is UTC.
    qputenv("TZ", "UTC");
    // Makes the C library take up the changed variable; setting it alone need not affect a time
    // zone that was already read.
    tzset();
}

void TestBoxTexts::init()
{
    // Undo and recovery act on what the store holds, and the store outlives a row. A journal left
    // by the row before could otherwise bring up a box that this row does not expect.
    clearProgramStore();
    boxes.emplace();
}

void TestBoxTexts::cleanup()
{
    boxes.reset();
    // The language is a stored setting and would carry over to whatever runs next. Removing it
    // here rather than at the end of the test covers failed rows too, since a failed check returns
    // early.
    ProgramSettings().remove(u"ui/language"_s);
}

void TestBoxTexts::boxesSayTheirWords_data()
{
    // The column names and types are what QFETCH looks up in the test function, so a renamed
    // column has to be renamed there as well.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QList<Shown>>("expected");

    const QString title = u"Kolvane 1.0"_s;
    const auto W = QMessageBox::Warning;
    const auto C = QMessageBox::Critical;
    const auto I = QMessageBox::Information;
    const auto Q = QMessageBox::Question;

    // The boxes stand in the order they must appear: the confirmation, then the result. Both names
    // differ from the old ones, hence 2 of 2.
    QTest::newRow("ru: renamed")
        << u"ru"_s << u"renamed"_s
        << QList<Shown>{{W, title, u"Вы уверены, что хотите выполнить переименование?"_s,
                         u"Папка: %DIR%\nНовое имя получат файлов: 2 из 2\n\na.mp3 → 01 - a.mp3\n"
                         "b.mp3 → 02 - b.mp3"_s},
                        {I, title, u"Переименование успешно завершено!"_s}};
    QTest::newRow("en: renamed")
        << u"en"_s << u"renamed"_s
        << QList<Shown>{{W, title, u"Are you sure you want to rename the files?"_s,
                         u"Folder: %DIR%\nFiles to get a new name: 2 of 2\n\na.mp3 → 01 - a.mp3\n"
                         "b.mp3 → 02 - b.mp3"_s},
                        {I, title, u"Renaming finished successfully!"_s}};

    QTest::newRow("ru: an empty name")
        << u"ru"_s << u"empty"_s
        << QList<Shown>{{W, title, u"Вы уверены, что хотите выполнить переименование?"_s,
                         u"Папка: %DIR%\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x.mp3\n\n"
                         "Пустых имён: 1. С ними переименование не начнётся."_s},
                        {C, title, u"Для некоторых файлов не указано имен!"_s, u"Строка 2"_s}};
    QTest::newRow("en: an empty name")
        << u"en"_s << u"empty"_s
        << QList<Shown>{{W, title, u"Are you sure you want to rename the files?"_s,
                         u"Folder: %DIR%\nFiles to get a new name: 1 of 2\n\na.mp3 → x.mp3\n\n"
                         "Empty names: 1. With them the rename will not start."_s},
                        {C, title, u"Some files have no name given!"_s, u"Line 2"_s}};

    // The confirmation counts both pairs and says nothing of the clash; the check after it does,
    // naming both lines. No result box follows, since nothing was renamed.
    QTest::newRow("ru: a repeated name")
        << u"ru"_s << u"repeated"_s
        << QList<Shown>{{W, title, u"Вы уверены, что хотите выполнить переименование?"_s,
                         u"Папка: %DIR%\nНовое имя получат файлов: 2 из 2\n\na.mp3 → x.mp3\n"
                         "b.mp3 → x.mp3"_s},
                        {C, title, u"Имена файлов повторяются!"_s, u"Строки 1 и 2: «x.mp3»"_s}};
    QTest::newRow("en: a repeated name")
        << u"en"_s << u"repeated"_s
        << QList<Shown>{{W, title, u"Are you sure you want to rename the files?"_s,
                         u"Folder: %DIR%\nFiles to get a new name: 2 of 2\n\na.mp3 → x.mp3\n"
                         "b.mp3 → x.mp3"_s},
                        {C, title, u"File names repeat!"_s, u"Lines 1 and 2: \"x.mp3\""_s}};

    // The same reason is expected three times: under the confirmation's list, in the error box of
    // the pair, and in the details of the closing box. Kept once here, the three cannot drift
    // apart.
    const QString plainRu = u"Имя файла не может быть «.» или «..» и не может содержать знаки «/», "
                            "«\\» и нулевой символ"_s;
    // One pair the pass refuses beside one it renames: a batch whose every pair would be
    // refused offers only to close instead.
    QTest::newRow("ru: renames that fail")
        << u"ru"_s << u"failing"_s
        << QList<Shown>{{W, title, u"Вы уверены, что хотите выполнить переименование?"_s,
                         u"Папка: %DIR%\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x/a.mp3\n"
                         "b.mp3 → c.mp3\n\nНе получат новое имя: 1\na.mp3 → x/a.mp3: "_s +
                             plainRu},
                        {C,
                         title,
                         u"Не могу переименовать файл!"_s,
                         u"Файл: a.mp3\nНовое имя: x/a.mp3\nПричина: "_s + plainRu,
                         {},
                         u"&Не показывать остальные ошибки этого переименования"_s},
                        {W,
                         title,
                         u"Переименование завершено с ошибками. Переименовано файлов: 1 из 2."_s,
                         {},
                         u"a.mp3 → x/a.mp3: "_s + plainRu}};
    // The English reason quotes with plain double quotes where the Russian one has guillemets, so
    // the two are whole texts of their own and not one pattern with the words exchanged.
    const QString plainEn = u"A file name cannot be \".\" or \"..\" and cannot hold the "
                            "characters \"/\", \"\\\" or the null character"_s;
    // The slash in x/a.mp3 makes the first pair fail while b.mp3 becomes c.mp3, so both the
    // confirmation and the closing box say 1 of 2. The last field of the error box is the text of
    // its check box.
    QTest::newRow("en: renames that fail")
        << u"en"_s << u"failing"_s
        << QList<Shown>{{W, title, u"Are you sure you want to rename the files?"_s,
                         u"Folder: %DIR%\nFiles to get a new name: 1 of 2\n\na.mp3 → x/a.mp3\n"
                         "b.mp3 → c.mp3\n\nWill not get a new name: 1\na.mp3 → x/a.mp3: "_s +
                             plainEn},
                        {C,
                         title,
                         u"Cannot rename the file!"_s,
                         u"File: a.mp3\nNew name: x/a.mp3\nReason: "_s + plainEn,
                         {},
                         u"&Do not show the other errors of this rename"_s},
                        {W,
                         title,
                         u"Renaming finished with errors. Files renamed: 1 of 2."_s,
                         {},
                         u"a.mp3 → x/a.mp3: "_s + plainEn}};

    // Folder, time and count all come from the journal that leaveBatch() wrote: one pair, begun at
    // 12:34:56.
    QTest::newRow("ru: undo")
        << u"ru"_s << u"undo"_s
        << QList<Shown>{{W, title, u"Вернуть файлам прежние имена?"_s,
                         u"Папка: %DIR%\nВремя: 9 мая 2036, 12:34:56\nПереименовано файлов: 1"_s},
                        {I, title, u"Прежние имена возвращены. Файлов: 1."_s}};
    QTest::newRow("en: undo")
        << u"en"_s << u"undo"_s
        << QList<Shown>{{W, title, u"Give the files back their old names?"_s,
                         u"Folder: %DIR%\nTime: 9 May 2036, 12:34:56\nFiles renamed: 1"_s},
                        {I, title, u"The old names are back. Files: 1."_s}};

    // This box comes up at the start without the user asking for it, so it is a question and not a
    // warning, and it counts the files against the size of the batch.
    QTest::newRow("ru: recovery")
        << u"ru"_s << u"recovery"_s
        << QList<Shown>{{Q, title,
                         u"Прошлое переименование в папке «%DIR%» было прервано. Вернуть файлам "
                         "прежние имена?"_s,
                         u"Переименовано файлов: 1 из 1"_s},
                        {I, title, u"Прежние имена возвращены. Файлов: 1."_s}};
    QTest::newRow("en: recovery")
        << u"en"_s << u"recovery"_s
        << QList<Shown>{{Q, title,
                         u"The last rename in the folder \"%DIR%\" was interrupted. Give the "
                         "files back their old names?"_s,
                         u"Files renamed: 1 of 1"_s},
                        {I, title, u"The old names are back. Files: 1."_s}};
}

void TestBoxTexts::boxesSayTheirWords()
{
    QFETCH(QString, language);
    QFETCH(QString, scenario);
    QFETCH(QList<Shown>, expected);

    // Stored before the window is started, so that the window comes up in this row's language.
    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    const QString folder = s.dir.path();
    if (scenario == u"undo"_s || scenario == u"recovery"_s) {
        // The folder is laid out as the batch left it, with the new name only. The file has to be
        // there before leaveBatch() runs, which reads its identity.
        s.dir.write(u"b.mp3"_s);
        leaveBatch(folder, scenario == u"recovery"_s);
        if (scenario == u"recovery"_s)
            boxes->answerNext(QMessageBox::Yes);
        // As the program starts: the window shown, then the batches a crash cut short.
        s.windows = startWindows(
            parseCommandLine({"kolvane", QFile::encodeName(folder)}, TestServices::machine()));
        // The recovery question is asked during startWindows(), so its answer had to be waiting
        // before that call. The undo is asked for only now, through its action, and its answer is
        // queued just before.
        if (scenario == u"undo"_s) {
            boxes->answerNext(QMessageBox::Ok);
            s.action("UNDORENAME")->trigger();
        }
        // Looks at the disk and not only at the words: b.mp3 has become a.mp3 again, and nothing
        // else is left in the folder.
        QCOMPARE(s.dir.entries(), QStringList{u"a.mp3"_s});
    } else {
        s.dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
        s.start();
        const QString names = scenario == u"renamed"_s    ? u"01 - a.mp3\n02 - b.mp3"_s
                              : scenario == u"empty"_s    ? u"x.mp3\n \n"_s
                              : scenario == u"repeated"_s ? u"x.mp3\nx.mp3"_s
                                                          : u"x/a.mp3\nc.mp3"_s;
        s.main()->workLists().setNamesText(names);
        // The answer is queued first because the action opens the confirmation while trigger() is
        // still running, and this function gets no turn until then.
        boxes->answerNext(QMessageBox::Ok);
        s.action("RENAME")->trigger();
    }

    QList<Shown> want;
    // std::as_const keeps the loop from detaching the shared Qt list, which would copy it.
    for (const Shown &box : std::as_const(expected))
        want.append(withFolder(box, folder));
    // Whole lists are compared, so a box too many, one too few or two in the wrong order fails the
    // row as surely as a wrong word.
    QCOMPARE(boxes->takeShown(), want);
}

void TestBoxTexts::tagHintCountsAgreeWithTheirNumber_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("hint");

    // The Russian sentence ends with this name, so the full stop is part of it. The English one
    // goes on with "reads it" or "reads them", so the text below has none.
    const QString reads = u"«Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T)."_s;
    const QString readsEn = u"\"Load names by tag pattern…\" (Ctrl+Shift+T)"_s;
    // Russian counts: one file ("файла", "его строка"), and many ("файлов", "их строки"), by
    // the last digits; every file here has an ID3v2 tag, which one alone has as "него".
    for (const auto &[files, one] : {std::pair{1, true},
                                     {2, false},
                                     {5, false},
                                     {11, false},
                                     {21, true},
                                     {22, false},
                                     {25, false},
                                     {111, false}}) {
        // Asks for exactly one file, not for the form of the count: 21 takes the singular "файла"
        // by its last digit, yet its files are still "У всех". 11 and 111 also end in 1 but take
        // "файлов", being numbers that end in 11.
        const QString others = files == 1
                                   ? u" У него есть тэг ID3v2 или APE — его прочтёт "_s + reads
                                   : u" У всех есть тэги ID3v2 или APE — их прочтёт "_s + reads;
        QTest::addRow("ru: %d", files)
            << u"ru"_s << files
            << (one ? u"У %1 файла нет тэга ID3v1 — его строка «Artist - Title»."_s.arg(files)
                    : u"У %1 файлов нет тэга ID3v1 — их строки «Artist - Title»."_s.arg(files)) +
                   others;
        // English has one singular, so 21 goes with the many here: "21 files have no ID3v1 tag".
        QTest::addRow("en: %d", files)
            << u"en"_s << files
            << (files == 1
                    ? u"1 file has no ID3v1 tag — its line is \"Artist - Title\". It has an "
                      u"ID3v2 or APE tag — "_s +
                          readsEn + u" reads it."_s
                    : u"%1 files have no ID3v1 tag — their lines are \"Artist - Title\". All "
                      u"of them have ID3v2 or APE tags — "_s.arg(files) +
                          readsEn + u" reads them."_s);
    }
}

void TestBoxTexts::tagHintCountsAgreeWithTheirNumber()
{
    QFETCH(QString, language);
    QFETCH(int, files);
    QFETCH(QString, hint);

    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    // An ID3v2 tag followed by audio, and no ID3v1 tag at the end: each file lacks the tag the
    // action reads and has one that the other command can read, which is the situation the hint
    // describes.
    const QByteArray tagged =
        TagFixtures::id3v2(3, {{"TIT2", u"Intro"_s}}) + TagFixtures::audio(64);
    // The number is padded to three digits, 000.mp3 to 110.mp3 in the largest row, so the names
    // are distinct and as many as the row asks for.
    for (int i = 0; i < files; ++i)
        s.dir.write(u"%1.mp3"_s.arg(i, 3, 10, QLatin1Char('0')), tagged);
    s.start();
    s.action("READMP3TAG")->trigger();
    QCOMPARE(s.main()->findChild<QLabel *>(u"LbColNames"_s)->toolTip(), hint);
    // The count is told in the tool tip alone; reading the tags must not open a box.
    QCOMPARE(boxes->takeShown(), {});
}

// The suite works with real widgets, so it needs the main function that makes a full QApplication.
QTEST_MAIN(TestBoxTexts)
#include "tst_boxtexts.moc"
