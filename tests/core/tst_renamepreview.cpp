#include "core/base/messages.h"
#include "core/rename/batchrename.h"
#include "core/rename/renamepreview.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QStringList numbered(const QString &pattern, int count)
{
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result.append(pattern.arg(i, 2, 10, QLatin1Char('0')));
    return result;
}
} // namespace

class TestRenamePreview : public QObject {
    Q_OBJECT

private slots:
    void preview_data();
    void preview();
    void confirmationShowsThePreviewAndCancelChangesNothing();
};

void TestRenamePreview::preview_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<FileKinds>("kinds");

    const QStringList ab{u"a.mp3"_s, u"b.mp3"_s};
    QTest::newRow("every file renamed")
        << ab << QStringList{u"x.mp3"_s, u"y.mp3"_s}
        << u"Папка: /music\nНовое имя получат файлов: 2 из 2\n\na.mp3 → x.mp3\nb.mp3 → y.mp3"_s
        << FileKinds::Mp3Only;
    QTest::newRow("unchanged pairs are not counted, names are trimmed as the batch does")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u" a.mp3\t"_s, u"  song.mp3 "_s, u"c.mp3"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 3\n\nb.mp3 → song.mp3"_s
        << FileKinds::Mp3Only;
    QTest::newRow("names shown as they will be written, without control and direction marks")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"song\u202e3pm.exe"_s,
                       u"\x1b"
                       u"b.mp3\x07"_s,
                       u"\u200fc.mp3 \u2069"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 3\n\na.mp3 → song3pm.exe\n\n"
           "Новых имён без окончания «.mp3»: 1. Такие файлы после переименования не будут "
           "видны в списке."_s
        << FileKinds::Mp3Only;
    QTest::newRow("five pairs, then the rest summed up")
        << numbered(u"%1.mp3"_s, 12) << numbered(u"Track %1.mp3"_s, 12)
        << u"Папка: /music\nНовое имя получат файлов: 12 из 12\n\n"
           "01.mp3 → Track 01.mp3\n02.mp3 → Track 02.mp3\n03.mp3 → Track 03.mp3\n"
           "04.mp3 → Track 04.mp3\n05.mp3 → Track 05.mp3\nи ещё 7"_s
        << FileKinds::Mp3Only;
    QTest::newRow("names without .mp3 are counted, any letter case passes")
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}
        << QStringList{u"x"_s, u"y.MP3"_s, u"z.mp3.txt"_s}
        << u"Папка: /music\nНовое имя получат файлов: 3 из 3\n\n"
           "a.mp3 → x\nb.mp3 → y.MP3\nc.mp3 → z.mp3.txt\n\n"
           "Новых имён без окончания «.mp3»: 2. Такие файлы после переименования не будут "
           "видны в списке."_s
        << FileKinds::Mp3Only;
    QTest::newRow("nothing to rename")
        << ab << ab
        << u"Папка: /music\nВсе имена совпадают с нынешними: ни один файл не получит нового "
           "имени."_s
        << FileKinds::Mp3Only;
    QTest::newRow("a name left empty")
        << ab << QStringList{u"x.mp3"_s, u" \t"_s}
        << u"Папка: /music\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x.mp3\n\n"
           "Пустых имён: 1. С ними переименование не начнётся."_s
        << FileKinds::Mp3Only;
    QTest::newRow("counts differ") << ab << QStringList{u"x.mp3"_s}
                                   << u"Папка: /music\nИмён: 1, файлов: 2."_s << FileKinds::Mp3Only;
    // With every sound file listed, each name is held to the extension of its own file.
    QTest::newRow("every sound file: names without their file's extension are counted")
        << QStringList{u"a.FLAC"_s, u"b.ogg"_s, u"c.m4a"_s, u"d.mp3"_s}
        << QStringList{u"x.flac"_s, u"y.mp3"_s, u"z.M4A"_s, u"w"_s}
        << u"Папка: /music\nНовое имя получат файлов: 4 из 4\n\n"
           "a.FLAC → x.flac\nb.ogg → y.mp3\nc.m4a → z.M4A\nd.mp3 → w\n\n"
           "Новых имён без расширения своего файла: 2. Такие файлы после переименования "
           "могут пропасть из списка."_s
        << FileKinds::Audio;
}

void TestRenamePreview::preview()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QFETCH(FileKinds, kinds);
    QCOMPARE(renamePreview(u"/music"_s, files, names, kinds), expected);
}

void TestRenamePreview::confirmationShowsThePreviewAndCancelChangesNothing()
{
    TempDirectory dir;
    dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"  x \nb.mp3\n"_s);
    ScriptedDialogs dialogs;
    dialogs.confirmAnswer = false;

    renameBatch(lists, dialogs, testServices());

    QCOMPARE(dialogs.shown,
             (QList<ScriptedDialogs::Shown>{
                 {ScriptedDialogs::Kind::Confirm, Messages::confirmRename(),
                  u"Папка: "_s + dir.path() +
                      u"\nНовое имя получат файлов: 1 из 2\n\na.mp3 → x\n\n"
                      "Новых имён без окончания «.mp3»: 1. Такие файлы после переименования "
                      "не будут видны в списке."_s}}));
    QCOMPARE(lists.namesText(), u"  x \nb.mp3\n"_s);
    QCOMPARE(lists.namesChangedCount, 1);
    QCOMPARE(dir.entries(), (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
}

QTEST_GUILESS_MAIN(TestRenamePreview)
#include "tst_renamepreview.moc"
