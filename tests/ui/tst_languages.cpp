// The language the program speaks: the desktop's by the locale's rule, or the one chosen in
// the "Язык / Language" menu, remembered; every open window follows a change at once, Qt's
// own texts with them, and the command line speaks the desktop's.
#include "tests/support/modalboxes.h"
#include "tests/support/startedwindow.h"
#include "tests/support/testservices.h"
#include "translations/desktoplanguage.h"
#include "translations/programtranslations.h"
#include "ui/app/commandline.h"
#include "ui/windows/about.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/u_help.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTranslator>

using namespace Qt::StringLiterals;

// The data tables below keep Language values in their columns, and QTest stores such values
// through Qt's meta-type system; the macro has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Language)

namespace {

// Lets the windows take the language change Qt posts them.
void settle()
{
    // No event loop runs between triggering a language action and the comparisons after it, so
    // without this call the change would still wait in the queue and the old captions would be
    // compared.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// The menu bar as the user reads it: each menu's title, then its items' texts, a
// submenu's items after its title in brackets.
QStringList menuTexts(const QMenuBar *bar)
{
    QStringList texts;
    // A std::function and not a plain lambda, because the code calls itself by name to go down
    // into submenus. A menu of A, a separator and a submenu B holding C and D reads "A | - | B [C
    // | D]". The Alt marks (&) stay in the text, so the expected lists pin them too.
    std::function<QString(const QMenu *)> items = [&](const QMenu *menu) {
        QStringList shown;
        for (const QAction *item : menu->actions()) {
            if (item->isSeparator())
                shown.append(u"-"_s);
            else if (item->menu())
                shown.append(item->text() + u" ["_s + items(item->menu()) + u']');
            else
                shown.append(item->text());
        }
        return shown.join(u" | "_s);
    };
    // Each entry of the bar must carry a menu, since items() dereferences the pointer it is given.
    for (const QAction *menu : bar->actions())
        texts.append(menu->text() + u": "_s + items(menu->menu()));
    return texts;
}

} // namespace

// The first two tests call the language rule and the command line directly, with no window. The
// other three start a window; the two that run once per language store ui/language before the
// start, while the last begins with nothing stored and chooses through the menu.
class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each data row, also after a failed one. A language left in the
    // settings would decide how the next window starts and make the tests depend on their order.
    void cleanup() { ProgramSettings().remove(u"ui/language"_s); }
    void languageFollowsTheDesktop_data();
    void languageFollowsTheDesktop();
    void commandLineSpeaksTheDesktopLanguage_data();
    void commandLineSpeaksTheDesktopLanguage();
    void menusReadInEachLanguageWithTheirKeys_data();
    void menusReadInEachLanguageWithTheirKeys();
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
    void choosingALanguageChangesEveryOpenWindowAndIsRemembered();
};

// The first four columns stand in the order in which languageFollowsTheDesktop() hands them to
// desktopLanguage(): LC_ALL, LC_MESSAGES, LANG, LANGUAGE. A row with its values in another order
// would still compile, since all four are byte arrays.
void TestLanguages::languageFollowsTheDesktop_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<Language>("spoken");

    const auto ru = Language::Russian;
    const auto en = Language::English;
    // Russian, Ukrainian and Belarusian desktops get Russian, other languages such as German get
    // English. A desktop that names no language (nothing set, C, POSIX) gets Russian as well, so
    // English is not the general fallback.
    QTest::newRow("Russian") << QByteArray() << QByteArray() << "ru_RU.UTF-8"_ba << QByteArray()
                             << ru;
    QTest::newRow("Ukrainian") << QByteArray() << QByteArray() << "uk_UA.UTF-8"_ba << QByteArray()
                               << ru;
    QTest::newRow("Belarusian") << QByteArray() << QByteArray() << "be_BY.UTF-8"_ba << QByteArray()
                                << ru;
    QTest::newRow("American") << QByteArray() << QByteArray() << "en_US.UTF-8"_ba << QByteArray()
                              << en;
    QTest::newRow("German") << QByteArray() << QByteArray() << "de_DE.UTF-8"_ba << QByteArray()
                            << en;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                 << ru;
    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << "C.UTF-8"_ba << QByteArray() << ru;
    // gettext ignores LANGUAGE under the C locale.
    QTest::newRow("POSIX, LANGUAGE English") << QByteArray() << QByteArray() << "POSIX"_ba
                                             << "en"_ba << ru;
    // LC_ALL is set, so it is the locale and LANG is not looked at; and as that locale is C,
    // LANGUAGE is ignored too. Two settings that ask for English therefore lose, and the answer is
    // Russian.
    QTest::newRow("LC_ALL C over an English LANG") << "C"_ba << QByteArray() << "en_US.UTF-8"_ba
                                                   << "en_US"_ba << ru;
    // The first of LC_ALL, LC_MESSAGES and LANG that is set is the locale.
    QTest::newRow("LC_ALL over LANG")
        << "de_DE.UTF-8"_ba << QByteArray() << "ru_RU.UTF-8"_ba << QByteArray() << en;
    // LC_ALL is empty here, so the search goes on to LC_MESSAGES and stops there: ru_RU wins over
    // the en_US in LANG.
    QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << "ru_RU.UTF-8"_ba
                                           << "en_US.UTF-8"_ba << QByteArray() << ru;
    // LANGUAGE's first language the program has.
    QTest::newRow("LANGUAGE English on a Russian desktop")
        << QByteArray() << QByteArray() << "ru_RU.UTF-8"_ba
        << "en_GB:ru"_ba << en;
    // German is passed over because the program has no German texts, then ru matches. The locale
    // de_DE alone would give English, so this row shows that the whole LANGUAGE list is tried
    // before the locale is used.
    QTest::newRow("LANGUAGE German, then Russian")
        << QByteArray() << QByteArray() << "de_DE.UTF-8"_ba
        << "de:ru"_ba << ru;
    // Neither de nor fr matches, so the locale decides and ru_RU gives Russian. An unknown
    // language in LANGUAGE is thus skipped, while the same German as a locale means English.
    QTest::newRow("LANGUAGE of none the program has")
        << QByteArray() << QByteArray() << "ru_RU.UTF-8"_ba
        << "de:fr"_ba << ru;
}

void TestLanguages::languageFollowsTheDesktop()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(Language, spoken);
    // The braces fill the argument by position, so this order has to agree with the order of the
    // fields desktopLanguage() takes.
    QCOMPARE(desktopLanguage({lcAll, lcMessages, lang, language}), spoken);
}

// The help is compared by its first two lines, so options can be added to it without touching this
// table; the refusal is compared whole, with its final line break.
void TestLanguages::commandLineSpeaksTheDesktopLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("helpStart");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("Russian") << Language::Russian
                             << u"Использование: kolvane [параметры] [папка | файл]\n"
                                "Групповое переименование файлов MP3 одной папки.\n"_s
                             << u"kolvane: неизвестный параметр «bogus»\n"
                                "Подробнее: kolvane --help\n"_s;
    QTest::newRow("English") << Language::English
                             << u"Usage: kolvane [options] [folder | file]\n"
                                "Renames the MP3 files of one folder in one batch.\n"_s
                             << u"kolvane: unknown option \"bogus\"\nMore: kolvane --help\n"_s;
}

void TestLanguages::commandLineSpeaksTheDesktopLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, helpStart);
    QFETCH(QString, refusal);
    // As the program answers before its application object exists: through a translator
    // loaded for the language, none installed.
    QTranslator texts;
    // The translator is filled but not installed, so tr() on its own would not find these texts. A
    // right answer proves that parseCommandLine() reads them through the pointer it is given.
    QVERIFY(ProgramTranslations::loadProgramTexts(texts, language));
    const StartOptions help =
        parseCommandLine({"kolvane", "--help"}, TestServices::machine(), &texts);
    QVERIFY2(help.output.startsWith(helpStart), qPrintable(help.output));
    // The version line is the same in both languages. Help and version arrive in output, the
    // refusal of an unknown option in error.
    QCOMPARE(parseCommandLine({"kolvane", "--version"}, TestServices::machine(), &texts).output,
             u"Kolvane 1.0\n"_s);
    QCOMPARE(parseCommandLine({"kolvane", "--bogus"}, TestServices::machine(), &texts).error,
             refusal);
}

// One string for each menu of the bar, in the form menuTexts() builds. A new, moved or reworded
// item has to be entered in both rows, together with an Alt letter that is free on its level.
void TestLanguages::menusReadInEachLanguageWithTheirKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("menus");
    QTest::newRow("Russian")
        << u"ru"_s
        << QStringList{
               u"&Данные: Загрузить &тэги из MP3 файлов | Загрузить имена по &шаблону тэгов… | "
               "&Кодировка тэгов [Определять автоматически | Windows-1251 | KOI8-R | "
               "DOS (CP866) | Западноевропейская (Windows-1252) | Центральноевропейская "
               "(Windows-1250)] | Ти&п файлов [Только MP3 (*.mp3) | Все звуковые файлы] | "
               "Со в&ложенными папками | Загрузить &имена файлов | Загрузить из &файла | - | &Обновить | - | &Выход"_s,
               u"&Редактирование: Добавить &номера | Добавить &расширения | - | &Заменить… | "
               "Регистр &букв [&ВСЕ ПРОПИСНЫЕ | все &строчные | &Как в предложении | Каждое "
               "Слово С &Заглавной] | &Транслитерация (кириллица → латиница) | &Убрать номер в "
               "начале | Поменять &местами «А - Б»"_s,
               u"П&ереименование: &Переименовать | &Отменить переименование"_s,
               u"П&омощь: &Помощь | &Язык / Language [Как в &системе | &Русский | &English] | - "
               "| &О программе"_s};
    QTest::newRow("English")
        << u"en"_s
        << QStringList{
               u"&Data: Load &tags from MP3 files | Load names by tag &pattern… | Tag &code "
               "page [Detect automatically | Windows-1251 | KOI8-R | DOS (CP866) | Western "
               "European (Windows-1252) | Central European (Windows-1250)] | File &kinds [MP3 "
               "only (*.mp3) | All sound files] | Include &subfolders | Load file &names | Load "
               "from &file | - | "
               "&Refresh | - | E&xit"_s,
               u"&Edit: Add &numbers | Add &extensions | - | &Replace… | Letter &case [&UPPER "
               "CASE | &lower case | &Sentence case | Every Word &Capitalized] | &Transliterate "
               "(Cyrillic → Latin) | &Strip the leading number | S&wap \"A - B\""_s,
               u"&Rename: &Rename | &Undo rename"_s,
               u"&Help: &Help | Язык / &Language [As in the &system | &Русский | &English] | - | "
               "&About"_s};
}

// Each menu in the language's words; within a menu bar or a menu no letter marked for Alt is
// marked twice, and the shortcuts are the same keys in every language.
void TestLanguages::menusReadInEachLanguageWithTheirKeys()
{
    QFETCH(QString, language);
    QFETCH(QStringList, menus);
    // Stored before start(), because the window takes its language from the settings while it
    // starts.
    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    s.start();
    const auto *bar = s.main()->findChild<QMenuBar *>(u"MainMenu1"_s);
    QCOMPARE(menuTexts(bar), menus);

    // "E&xit" gives x and "&Data" gives d; lower case, since Alt does not tell D from d. A text
    // without a mark, such as "Windows-1251", gives a null QChar.
    const auto mnemonic = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at < 0 ? QChar() : text.at(at + 1).toLower();
    };
    // The list of used letters is local to each call, so one level is compared with itself alone:
    // the title "&Rename" and the item "&Rename" inside that menu do not clash. Submenus are
    // visited by recursion with a fresh list.
    std::function<void(const QList<QAction *> &)> distinct = [&](const QList<QAction *> &items) {
        QList<QChar> keys;
        for (const QAction *item : items) {
            if (item->isSeparator())
                continue;
            const QChar key = mnemonic(item->text());
            // Texts without a mark all give the same null key, so they are let through; otherwise
            // the second code page in its submenu would count as a repeat.
            QVERIFY2(key.isNull() || !keys.contains(key), qPrintable(item->text()));
            keys.append(key);
            if (item->menu())
                distinct(item->menu()->actions());
        }
    };
    distinct(bar->actions());

    // This list does not depend on the data row, which is how the test shows that the keys stay
    // the same when the language changes.
    const QList<std::pair<const char *, QKeySequence>> shortcuts{
        {"READMP3TAG", QKeySequence(u"Ctrl+T"_s)},
        {"READTAGS", QKeySequence(u"Ctrl+Shift+T"_s)},
        {"READFILENAME", QKeySequence(u"Ctrl+L"_s)},
        {"READFROMFILE", QKeySequence(u"Ctrl+O"_s)},
        {"_EXIT", QKeySequence(u"Ctrl+Q"_s)},
        {"ADDNUMER", QKeySequence(u"Ctrl+Shift+N"_s)},
        {"ADDEXTENSIONS", QKeySequence(u"Ctrl+Shift+E"_s)},
        {"REPLACENAMES", QKeySequence(u"Ctrl+H"_s)},
        {"RENAME", QKeySequence(Qt::Key_F2)},
        {"_HELP", QKeySequence(Qt::Key_F1)}};
    for (const auto &[name, keys] : shortcuts)
        QCOMPARE(s.action(name)->shortcut(), keys);
}

void TestLanguages::qtOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons");
    // The captions of QMessageBox's standard buttons come from Qt's own translation and not from
    // the program's texts, so they show whether both translations were put in place.
    QTest::newRow("Russian") << u"ru"_s << QStringList{u"Отмена"_s, u"Да"_s, u"Нет"_s};
    QTest::newRow("English") << u"en"_s << QStringList{u"Cancel"_s, u"Yes"_s, u"No"_s};
}

void TestLanguages::qtOwnTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    s.start();
    // The box is not shown; its buttons have their captions as soon as they are made. It must be
    // created after start(), when the language is in force.
    QMessageBox box(QMessageBox::Question, u"t"_s, u"?"_s,
                    QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QStringList captions;
    // The buttons are asked for by name in a fixed order, because the order in which a box lays
    // them out depends on the platform. The & is removed since a style may add an Alt mark to
    // standard buttons.
    for (const QMessageBox::StandardButton which :
         {QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
        captions.append(box.button(which)->text().remove(u'&'));
    QCOMPARE(captions, buttons);
}

void TestLanguages::choosingALanguageChangesEveryOpenWindowAndIsRemembered()
{
    // No language is stored at this point, so the window starts by the locale's rule, which under
    // this suite's C locale means Russian.
    StartedWindow s;
    // Two files against three names further down, so that the two counters differ and a swapped
    // pair would be noticed.
    s.dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    s.start();
    s.main()->show();
    s.editor()->setPlainText(u"one\ntwo\nthree"_s);
    // With all sound files chosen, the heading of the file list carries an addition in brackets. A
    // language change has to rebuild that heading for the current choice and not fall back to the
    // plain one.
    s.action("FILES_AUDIO")->trigger();
    // The program's help window, which finds no document beside this suite, and one that
    // reads the documents the build made.
    s.action("_HELP")->trigger();
    const auto *notFound = s.windows.FmHelp->findChild<QTextEdit *>(u"RichEdit1"_s);
    TFmHelp help(nullptr, QStringLiteral(KOLVANE_HELP_DIRECTORY));
    help.show();
    const auto *helpText = help.findChild<QTextEdit *>(u"RichEdit1"_s);
    // Looks the label up at each call, so the text compared is the one on the screen now and not
    // one kept from before the change.
    const auto label = [&](const char *name) {
        return s.main()->findChild<QLabel *>(QLatin1String(name))->text();
    };
    const auto about = [&](const char *name) {
        return s.windows.AboutDlg->findChild<QLabel *>(QLatin1String(name))->text();
    };
    // What every window shows, in the order: the main window's captions and counters, its
    // first menu, the help's caption and first line, the line that says no help is found,
    // the About dialog's caption and version.
    const auto shown = [&] {
        return QStringList{label("Label1"),
                           label("Label2"),
                           label("Label3") + label("LbColNames"),
                           label("Label4") + label("LbColFiles"),
                           s.main()->findChild<QMenuBar *>()->actions().first()->text(),
                           help.windowTitle(),
                           helpText->document()->firstBlock().text(),
                           notFound->document()->lastBlock().text(),
                           s.windows.AboutDlg->windowTitle(),
                           about("Version")};
    };
    QCOMPARE(shown(),
             (QStringList{u"Новые имена файлов"_s, u"Выбранные файлы (все звуковые)"_s,
                          u"Всего имен:3"_s, u"Всего файлов:2"_s, u"&Данные"_s, u"Помощь"_s,
                          u"«Kolvane» — справка"_s, u"Файл помощи не найден..."_s, u"О программе"_s,
                          u"Версия 1.0 (Beta)"_s}));

    // The English texts must appear in windows that are already open, the separate help window
    // among them; none is closed or made anew between the two comparisons.
    s.action("LANGUAGE_EN")->trigger();
    settle();
    const QStringList english{u"New file names"_s,
                              u"Selected files (all sound files)"_s,
                              u"Names:3"_s,
                              u"Files:2"_s,
                              u"&Data"_s,
                              u"Help"_s,
                              u"\"Kolvane\" — help"_s,
                              u"Help file not found..."_s,
                              u"About"_s,
                              u"Version 1.0 (Beta)"_s};
    QCOMPARE(shown(), english);
    QVERIFY(s.action("LANGUAGE_EN")->isChecked());
    QVERIFY(s.action("FILES_AUDIO")->isChecked());
    // The names are the user's text, so translating the window may not touch them, and the choice
    // of file kinds has to survive as well.
    QCOMPARE(s.main()->workLists().namesText(), u"one\ntwo\nthree"_s);

    // The next start speaks the language chosen.
    {
        // A second window in the same process, started while the first is still open. It is given
        // no language, so its English comes from the settings that the menu wrote.
        StartedWindow again;
        again.start();
        QCOMPARE(again.main()->findChild<QLabel *>(u"Label1"_s)->text(), u"New file names"_s);
        QVERIFY(again.action("LANGUAGE_EN")->isChecked());
    }
    // As in the system: this suite's locale is C, so Russian.
    s.action("LANGUAGE_SYSTEM")->trigger();
    settle();
    QCOMPARE(shown().first(), u"Новые имена файлов"_s);
    QCOMPARE(help.windowTitle(), u"Помощь"_s);
    QCOMPARE(helpText->document()->firstBlock().text(), u"«Kolvane» — справка"_s);
    // Going back to the system's language is stored as a value of its own and not by removing the
    // entry.
    QCOMPARE(ProgramSettings().value(u"ui/language"_s).toString(), u"system"_s);
    // The choice of file kinds is remembered between starts and cleanup() removes the language
    // alone, so it is put back by hand for the tests that follow.
    s.action("FILES_MP3")->trigger();
}

// These tests build widgets, so the main function has to create a QApplication.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
