// Every pair of a rename in view before it starts: the question's button opens the list of
// every pair, the refused ones with their reasons and on their own where asked; the question
// comes again once the list is closed. The list reads the batch as it is shown, so that
// 100,000 pairs open as a few do.
#include "core/rename/renamepairlist.h"
#include "core/rename/renamepreflight.h"
#include "tests/support/modalboxes.h"
#include "tests/support/startedwindow.h"
#include "translations/programtranslations.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/renamepairsdlg.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The rows of the list as the user reads them: "line | file | new name | reason".
QStringList rowsOf(const QDialog *list)
{
    // Cells are read from the view's model, so rows scrolled out of sight are included, and a
    // second call after the check box is clicked gives the shortened list.
    const auto *view = list->findChild<QTableView *>(u"TvPairs"_s);
    const QAbstractItemModel *model = view->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The vertical header holds the pair's number in the batch, not its row in the list: with
        // only the refused shown, the third pair still starts with 3.
        QStringList cells{model->headerData(row, Qt::Vertical).toString()};
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        // A pair that is not refused has an empty last cell, so its row ends with the separator,
        // and the expected rows end with it too.
        rows.append(cells.join(u" | "_s));
    }
    return rows;
}

// Found by object name, not by text, so it works in whatever language the list is shown.
QCheckBox *refusedOnly(const QDialog *list)
{
    return list->findChild<QCheckBox *>(u"CbRefusedOnly"_s);
}

} // namespace

// The first tests go through the RENAME action with the answers queued beforehand; the last two
// build TRenamePairsDlg directly on a RenamePairList and need no main window.
class TestRenamePairs : public QObject {
    Q_OBJECT

private slots:
    void init() { boxes.emplace(); }
    void cleanup()
    {
        // Qt Test runs this after a failed test and after each data row too, so a language written
        // by listSpeaksEachLanguage does not leak into what runs next.
        boxes.reset();
        ProgramSettings().remove(u"ui/language"_s);
    }
    void questionListsEveryPairAndComesAgain_data();
    void questionListsEveryPairAndComesAgain();
    void listSpeaksEachLanguage_data();
    void listSpeaksEachLanguage();
    void hundredThousandPairsOpen();
    void listKeepsItsSize();

private:
    // Optional, so that each test gets a new object: answers queued or boxes recorded in one test
    // cannot reach the next.
    std::optional<ModalBoxes> boxes;
};

// Cancel leaves the four files as they were. With OK, a.mp3 and b.mp3 swap names, c.mp3 is refused
// and stays, and d.mp3 becomes e.mp3: three of four, and only one name in the folder differs.
void TestRenamePairs::questionListsEveryPairAndComesAgain_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("after"); // the boxes after the second question
    QTest::addColumn<QStringList>("files");
    QTest::newRow("cancel") << QMessageBox::Cancel << QStringList{}
                            << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s};
    // OK goes on to the boxes that follow it as without the list.
    QTest::newRow("OK")
        << QMessageBox::Ok
        << QStringList{u"Не могу переименовать файл!"_s,
                       u"Переименование завершено с ошибками. Переименовано файлов: 3 из 4."_s}
        << QStringList{u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"e.mp3"_s};
}

void TestRenamePairs::questionListsEveryPairAndComesAgain()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, after);
    QFETCH(QStringList, files);
    ProgramTranslations translations;
    translations.use(Language::Russian);
    StartedWindow s;
    s.dir.writeAll({u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s, u"d.mp3"_s});
    s.start();
    // One batch with a swap, a name refused for its slash and a plain rename.
    s.main()->workLists().setNamesText(u"b.mp3\na.mp3\nx/c.mp3\ne.mp3"_s);
    QStringList every;
    QStringList refused;
    // This runs inside trigger() below. The rows are kept in locals and compared afterwards,
    // because a failed check in here would leave only the lambda and not the test.
    boxes->whenDialogShown(u"TRenamePairsDlg"_s, [&](QDialog *list) {
        every = rowsOf(list);
        refusedOnly(list)->click();
        refused = rowsOf(list);
    });
    QStringList buttons;
    boxes->whenShown([&](const ModalBoxes::Shown &) {
        // Called for each box shown; the test for an empty list keeps the buttons of the first
        // question from being overwritten by later boxes.
        if (buttons.isEmpty())
            buttons = boxes->lastButtons();
    });
    // Help is the button that opens the list. Both answers are queued before the trigger, in the
    // order of the questions: the first opens the list, the second decides the rename.
    boxes->answerNext(QMessageBox::Help);
    boxes->answerNext(answer);

    s.action("RENAME")->trigger();

    const QList<ModalBoxes::Shown> shown = boxes->takeShown();
    // Guards the at(0) and at(1) below: with fewer boxes the test ends here instead of reading
    // past the end.
    QVERIFY(shown.size() >= 2);
    QCOMPARE(shown.at(0).text, u"Вы уверены, что хотите выполнить переименование?"_s);
    QCOMPARE(shown.at(1), shown.at(0));
    // The informative text keeps its five examples.
    QVERIFY(shown.at(0).informative.contains(u"\n\na.mp3 → b.mp3\nb.mp3 → a.mp3\n"
                                             "c.mp3 → x/c.mp3\nd.mp3 → e.mp3\n"_s));
    QVERIFY2(buttons.contains(u"Показать все пары…"_s), qPrintable(buttons.join(u", "_s)));
    QCOMPARE(boxes->takeDialogs(), QStringList{u"TRenamePairsDlg"_s});
    const QString plain = u"Имя файла не может быть «.» или «..» и не может содержать знаки «/», "
                          "«\\» и нулевой символ"_s;
    // The extra parentheses keep the commas within the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(every, (QStringList{u"1 | a.mp3 | b.mp3 | "_s, u"2 | b.mp3 | a.mp3 | "_s,
                                 u"3 | c.mp3 | x/c.mp3 | "_s + plain, u"4 | d.mp3 | e.mp3 | "_s}));
    QCOMPARE(refused, QStringList{u"3 | c.mp3 | x/c.mp3 | "_s + plain});
    QStringList rest;
    // Starts at 2 to skip the two questions; what remains are the boxes that came after the second
    // answer.
    for (qsizetype i = 2; i < shown.size(); ++i)
        rest.append(shown.at(i).text);
    QCOMPARE(rest, after);
    QCOMPARE(s.dir.entries(), files);
}

// The texts stand in the order in which the test gathers them: the question's button, the window
// title, the count, the check box, the three column headings and the close button.
void TestRenamePairs::listSpeaksEachLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("ru") << u"ru"_s
                        << QStringList{u"Показать все пары…"_s,
                                       u"Все пары переименования"_s,
                                       u"Пар: 2, из них не получат новое имя: 1"_s,
                                       u"&Только те, что не получат новое имя"_s,
                                       u"Файл"_s,
                                       u"Новое имя"_s,
                                       u"Почему не получит новое имя"_s,
                                       u"Закрыть"_s};
    QTest::newRow("en") << u"en"_s
                        << QStringList{u"Show all pairs…"_s,
                                       u"All pairs of the rename"_s,
                                       u"Pairs: 2, of them without the new name: 1"_s,
                                       u"&Only those that will not get the new name"_s,
                                       u"File"_s,
                                       u"New name"_s,
                                       u"Why it will not get the new name"_s,
                                       u"Close"_s};
}

void TestRenamePairs::listSpeaksEachLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    // Written before the window starts, since this test installs no translation itself and relies
    // on the setting being read.
    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    s.dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    s.start();
    s.main()->workLists().setNamesText(u"x/a.mp3\nc.mp3"_s);
    QStringList seen;
    boxes->whenShown([&](const ModalBoxes::Shown &) {
        // The filter keeps only the button with an ellipsis, so the standard buttons do not enter
        // the comparison. The second question finds the list filled and adds nothing.
        if (seen.isEmpty())
            seen.append(boxes->lastButtons().filter(u"…"_s));
    });
    boxes->whenDialogShown(u"TRenamePairsDlg"_s, [&](QDialog *list) {
        seen.append(list->windowTitle());
        seen.append(list->findChild<QLabel *>(u"LbCount"_s)->text());
        seen.append(refusedOnly(list)->text());
        const QAbstractItemModel *model = list->findChild<QTableView *>(u"TvPairs"_s)->model();
        for (int column = 0; column < model->columnCount(); ++column)
            seen.append(model->headerData(column, Qt::Horizontal).toString());
        seen.append(list->findChild<QPushButton *>(u"CloseButton"_s)->text());
    });
    boxes->answerNext(QMessageBox::Help);
    s.action("RENAME")->trigger();
    QCOMPARE(seen, texts);
}

// The list over a batch of 100,000 files, every thousandth refused, is the batch's own
// lists read as they are shown: it opens with every pair, and the refused alone on asking.
void TestRenamePairs::hundredThousandPairsOpen()
{
    constexpr int count = 100000;
    QList<ListedFile> files;
    QStringList names;
    QList<RefusedPair> refused;
    files.reserve(count);
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        files.append(listedFileNamed(u"%1.mp3"_s.arg(i, 6, 10, QLatin1Char('0'))));
        names.append(u"Track %1.mp3"_s.arg(i, 6, 10, QLatin1Char('0')));
        // Hits 999, 1999 and so on up to 99999: 100 refused pairs, the last pair of the batch
        // among them.
        if (i % 1000 == 999)
            refused.append({i, RefusedPair::Reason::Taken});
    }
    // The lists, the pairs and the dialog are declared in this order, so the dialog is destroyed
    // first, while what it reads still exists.
    const RenamePairList pairs(files, names, refused);
    TRenamePairsDlg list(pairs);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    // Fetched once and used across both clicks: the check box has to change the rows of this same
    // model.
    const QAbstractItemModel *model = list.findChild<QTableView *>(u"TvPairs"_s)->model();
    QCOMPARE(model->rowCount(), count);
    QCOMPARE(model->headerData(count - 1, Qt::Vertical).toString(), u"100000"_s);
    QCOMPARE(model->index(count - 1, 1).data().toString(), u"Track 099999.mp3"_s);
    QCOMPARE(list.findChild<QLabel *>(u"LbCount"_s)->text(),
             u"Пар: 100000, из них не получат новое имя: 100"_s);
    refusedOnly(&list)->click();
    QCOMPARE(model->rowCount(), 100);
    // The last of the 100 refused rows is index 99999 in the batch, numbered from one as 100000.
    QCOMPARE(model->headerData(99, Qt::Vertical).toString(), u"100000"_s);
    QCOMPARE(model->index(0, 2).data().toString(),
             u"Имя уже носит файл или папка, которые остаются на месте"_s);
    refusedOnly(&list)->click();
    QCOMPARE(model->rowCount(), count);
}

void TestRenamePairs::listKeepsItsSize()
{
    const QList<ListedFile> files{listedFileNamed(u"a.mp3"_s)};
    const QStringList names{u"b.mp3"_s};
    const QList<RefusedPair> refused;
    const RenamePairList pairs(files, names, refused);
    QSize larger;
    {
        // The block destroys the first dialog before the second is built, so the size can only
        // come from what was stored.
        TRenamePairsDlg list(pairs);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Grown from the actual size, so the new one cannot fall below a minimum.
        larger = list.size() + QSize(120, 80);
        list.resize(larger);
        list.reject();
    }
    TRenamePairsDlg again(pairs);
    // The second dialog is never shown: its size must be back as soon as it is constructed.
    QCOMPARE(again.size(), larger);
    // With no refused pair there is nothing to narrow the list to, so the check box is off.
    QVERIFY(!refusedOnly(&again)->isEnabled());
}

QTEST_MAIN(TestRenamePairs)
#include "tst_renamepairs.moc"
