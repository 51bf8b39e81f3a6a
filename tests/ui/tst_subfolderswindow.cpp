#include "core/platform/folderwatch.h"
#include "tests/support/modalboxes.h"
#include "tests/support/startedwindow.h"
#include "tests/support/testservices.h"
#include "tests/support/withoutoverride.h"
#include "ui/app/commandline.h"
#include "ui/app/programwindows.h"
#include "ui/widgets/filelistbox.h"
#include "ui/windows/main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The program started in a folder of albums laid out for one test.
struct StartedInTree : StartedWindow {
    explicit StartedInTree(const QStringList &files, bool started = true)
    {
        dir.writeAll(files);
        if (started)
            start();
    }
    QStringList fileItems() const
    {
        QStringList items;
        const auto *list = main()->findChild<FileListBox *>(u"FileList"_s);
        for (int i = 0; i < list->count(); ++i)
            items.append(list->model()->index(i, 0).data().toString());
        return items;
    }
    QString caption() const { return main()->findChild<QLabel *>(u"Label2"_s)->text(); }
    QString filesShown() const { return main()->findChild<QLabel *>(u"LbColFiles"_s)->text(); }
    QString names() const { return main()->workLists().namesText(); }
};

const QStringList collection{u"top.mp3"_s,
                             u"Кино/1988 - Группа крови/02.mp3"_s,
                             u"Кино/1988 - Группа крови/01.mp3"_s,
                             u"Кино/1987/01.mp3"_s,
                             u".скрытая/hidden.mp3"_s,
                             u"Кино/notes.txt"_s};
const QStringList wholeTree{u"top.mp3"_s, u"Кино/1987/01.mp3"_s,
                            u"Кино/1988 - Группа крови/01.mp3"_s,
                            u"Кино/1988 - Группа крови/02.mp3"_s};

} // namespace

// The main window with the files of the folders below the chosen one.
class TestSubfoldersWindow : public QObject {
    Q_OBJECT

private slots:
    void init() { boxes.emplace(); }
    void cleanup() { boxes.reset(); }

    void itemListsTheWholeTreeAndIsRemembered();
    void commandLineAsksForTheTreeForOneRun();
    void unreadableFoldersAreToldInOneBox();
    void treeLargerThanTheWatchIsSaidOnce();
    void listFollowsRenamesInTheFoldersBelow();
    void wholeTreeIsRenamedAndTakenBackInOneBatch();

private:
    std::optional<ModalBoxes> boxes;
};

void TestSubfoldersWindow::itemListsTheWholeTreeAndIsRemembered()
{
    {
        const StartedInTree s(collection);
        QAction *item = s.action("SUBFOLDERS");
        QCOMPARE(item->text(), u"Со в&ложенными папками"_s);
        QVERIFY(item->isCheckable());
        // Off by default: the folder alone, as ever.
        QVERIFY(!item->isChecked());
        QCOMPARE(s.fileItems(), QStringList{u"top.mp3"_s});
        QCOMPARE(s.caption(), u"Выбранные файлы"_s);

        // On, the list holds every folder below at once, each file by its path below.
        item->trigger();
        QCOMPARE(s.fileItems(), wholeTree);
        QCOMPARE(s.filesShown(), u"4"_s);
        QCOMPARE(s.caption(), u"Выбранные файлы (с вложенными папками)"_s);
        // The names are each file's own; each album's tracks are numbered from 01.
        s.action("READFILENAME")->trigger();
        QCOMPARE(s.names(), u"top.mp3\n01.mp3\n01.mp3\n02.mp3\n"_s);
        s.action("ADDNUMER")->trigger();
        QCOMPARE(s.names(), u"01 - top.mp3\n01 - 01.mp3\n01 - 01.mp3\n02 - 02.mp3\n"_s);
        // The other kinds of file too, with their own caption.
        s.action("FILES_AUDIO")->trigger();
        QCOMPARE(s.caption(), u"Звуковые файлы (с вложенными папками)"_s);
        // Whole over the list, however long.
        s.main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.main()));
        const auto placeOf = [&s](const char *name) {
            const auto *widget = s.main()->findChild<QWidget *>(QLatin1String(name));
            return QRect(widget->mapTo(s.main(), QPoint()), widget->size());
        };
        QVERIFY(placeOf("FileList").left() <= placeOf("Label2").left());
        QVERIFY(placeOf("Label2").right() <= placeOf("FileList").right());
        s.action("FILES_MP3")->trigger();
    }
    {
        // The next run starts with the choice, and turned off lists the folder alone.
        const StartedInTree again(collection);
        QVERIFY(again.action("SUBFOLDERS")->isChecked());
        QCOMPARE(again.fileItems(), wholeTree);
        again.action("SUBFOLDERS")->trigger();
        QCOMPARE(again.fileItems(), QStringList{u"top.mp3"_s});
        QCOMPARE(again.caption(), u"Выбранные файлы"_s);
    }
    const StartedInTree last(collection);
    QVERIFY(!last.action("SUBFOLDERS")->isChecked());
    QCOMPARE(boxes->takeShown(), {});
}

void TestSubfoldersWindow::commandLineAsksForTheTreeForOneRun()
{
    StartedInTree s(collection, false);
    s.windows = startWindows(parseCommandLine({"kolvane", "-r", QFile::encodeName(s.dir.path())},
                                              TestServices::machine()));
    QVERIFY(s.action("SUBFOLDERS")->isChecked());
    QCOMPARE(s.fileItems(), wholeTree);
    s.windows = {};
    // Not remembered: the next start without it lists the folder alone.
    s.windows = startWindows(
        parseCommandLine({"kolvane", QFile::encodeName(s.dir.path())}, TestServices::machine()));
    QVERIFY(!s.action("SUBFOLDERS")->isChecked());
    QCOMPARE(s.fileItems(), QStringList{u"top.mp3"_s});
}

// Folders that cannot be read are left out, and said in one box with their names in its
// details, not once more for the same folders on the next listing.
void TestSubfoldersWindow::unreadableFoldersAreToldInOneBox()
{
    StartedInTree s(
        {u"top.mp3"_s, u"Закрыто/a.mp3"_s, u"Кино/Тоже закрыто/b.mp3"_s, u"Кино/c.mp3"_s}, false);
    const QStringList closed{s.dir.filePath(u"Закрыто"_s), s.dir.filePath(u"Кино/Тоже закрыто"_s)};
    for (const QString &folder : closed)
        QVERIFY(QFile::setPermissions(folder, QFile::WriteOwner));
    {
        const WithoutOverride asAnyUser;
        s.start();
        s.main()->show();
        s.action("SUBFOLDERS")->trigger();
        QCOMPARE(s.fileItems(), (QStringList{u"top.mp3"_s, u"Кино/c.mp3"_s}));
        QCOMPARE(boxes->takeShown(),
                 (QList<ModalBoxes::Shown>{{QMessageBox::Warning, s.main()->windowTitle(),
                                            u"Не удалось прочитать папок: 2"_s, QString(),
                                            u"Закрыто\nКино/Тоже закрыто"_s}}));
        s.action("REFRESH")->trigger();
        QCOMPARE(boxes->takeShown(), {});
    }
    for (const QString &folder : closed)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// More folders below than the watch follows: said once beside the names counter, not on
// every listing of the same folder.
void TestSubfoldersWindow::treeLargerThanTheWatchIsSaidOnce()
{
    StartedInTree s({u"top.mp3"_s}, false);
    for (int i = 0; i <= platform::FolderWatch::maxFoldersBelow; ++i)
        QVERIFY(QDir(s.dir.path()).mkdir(QString::number(i)));
    s.windows = startWindows(parseCommandLine({"kolvane", "-r", QFile::encodeName(s.dir.path())},
                                              TestServices::machine()));
    const auto *counter = s.main()->findChild<QLabel *>(u"LbColNames"_s);
    QCOMPARE(counter->toolTip(),
             u"Вложенных папок больше 1000: изменения в остальных список покажет по F5."_s);
    s.action("REFRESH")->trigger();
    QCOMPARE(counter->toolTip(), u"Список файлов не изменился."_s);
    QCOMPARE(boxes->takeShown(), {});
}

// Another program renames a file in an album and the album itself: the list follows, and
// the names stay beside their files.
void TestSubfoldersWindow::listFollowsRenamesInTheFoldersBelow()
{
    StartedInTree s({u"Кино/1988/01.mp3"_s, u"Кино/1988/02.mp3"_s, u"Кино/1989/01.mp3"_s}, false);
    s.windows = startWindows(parseCommandLine({"kolvane", "-r", QFile::encodeName(s.dir.path())},
                                              TestServices::machine()));
    s.main()->workLists().setNamesText(u"Группа крови\n02.mp3\nЗвезда\n"_s);
    const QDir dir(s.dir.path());
    QVERIFY(
        QFile::rename(dir.filePath(u"Кино/1988/02.mp3"_s), dir.filePath(u"Кино/1988/03.mp3"_s)));
    QTRY_COMPARE(s.fileItems(), (QStringList{u"Кино/1988/01.mp3"_s, u"Кино/1988/03.mp3"_s,
                                             u"Кино/1989/01.mp3"_s}));
    QCOMPARE(s.names(), u"Группа крови\n03.mp3\nЗвезда\n"_s);
    QVERIFY(QDir(dir.filePath(u"Кино"_s)).rename(u"1989"_s, u"1989 - Звезда"_s));
    QTRY_COMPARE(s.fileItems(), (QStringList{u"Кино/1988/01.mp3"_s, u"Кино/1988/03.mp3"_s,
                                             u"Кино/1989 - Звезда/01.mp3"_s}));
    QCOMPARE(s.names(), u"Группа крови\n03.mp3\nЗвезда\n"_s);
    QCOMPARE(boxes->takeShown(), {});
}

// The user's run on a collection: the file names numbered per album, one rename over every
// album, one undo.
void TestSubfoldersWindow::wholeTreeIsRenamedAndTakenBackInOneBatch()
{
    StartedInTree s({u"Кино/1988/Группа крови.mp3"_s, u"Кино/1988/Закрой за мной дверь.mp3"_s,
                     u"Кино/1989/Звезда.mp3"_s},
                    false);
    s.windows = startWindows(parseCommandLine({"kolvane", "-r", QFile::encodeName(s.dir.path())},
                                              TestServices::machine()));
    s.main()->show();
    s.action("READFILENAME")->trigger();
    s.action("ADDNUMER")->trigger();
    QCOMPARE(s.names(), u"01 - Группа крови.mp3\n02 - Закрой за мной дверь.mp3\n"
                        "01 - Звезда.mp3\n"_s);
    boxes->answerNext(QMessageBox::Ok);
    s.action("RENAME")->trigger();
    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().informative,
             u"Папка: "_s + s.dir.path() +
                 u"\nНовое имя получат файлов: 3 из 3 в 2 папках\n\n"
                 "Кино/1988/Группа крови.mp3 → 01 - Группа крови.mp3\n"
                 "Кино/1988/Закрой за мной дверь.mp3 → 02 - Закрой за мной дверь.mp3\n"
                 "Кино/1989/Звезда.mp3 → 01 - Звезда.mp3"_s);
    QCOMPARE(shown.last().text, u"Переименование успешно завершено!"_s);
    const QStringList renamed{u"Кино/1988/01 - Группа крови.mp3"_s,
                              u"Кино/1988/02 - Закрой за мной дверь.mp3"_s,
                              u"Кино/1989/01 - Звезда.mp3"_s};
    QCOMPARE(s.fileItems(), renamed);
    QCOMPARE(s.names(), u"01 - Группа крови.mp3\n02 - Закрой за мной дверь.mp3\n"
                        "01 - Звезда.mp3\n"_s);

    boxes->answerNext(QMessageBox::Ok);
    s.action("UNDORENAME")->trigger();
    QCOMPARE(boxes->takeShown().last().text, u"Прежние имена возвращены. Файлов: 3."_s);
    QCOMPARE(s.fileItems(),
             (QStringList{u"Кино/1988/Группа крови.mp3"_s, u"Кино/1988/Закрой за мной дверь.mp3"_s,
                          u"Кино/1989/Звезда.mp3"_s}));
}

QTEST_MAIN(TestSubfoldersWindow)
#include "tst_subfolderswindow.moc"
