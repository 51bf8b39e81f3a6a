/*
 * Checks the tools that edit names: letter case, transliteration, removing track numbers, swapping
 * parts and replacing text. The functions for one line are tested first with plain strings. The
 * commands then run over a whole StubWorkLists, found by name in the command table or called
 * directly, and the tests count change notices as well as comparing text. For replacing, a
 * ReplaceEngine edits one line, replaceInLines applies it to a list and replaceNames writes the
 * result to the work lists. Several tests check that a run which fails or is stopped hands back
 * the lines unaltered.
 */
#include "core/commands/commandtable.h"
#include "core/names/lettercase.h"
#include "core/names/nametools.h"
#include "core/names/replaceengine.h"
#include "core/names/transliteration.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/tempdirectory.h"
#include "tests/support/testservices.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers the type with Qt's meta-type system, so that it can be a column of test data. The
// macro specialises a Qt template, which is why it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(LetterCase)

namespace {

// The commands by the names the menu gives them, as the window runs them from the table;
// the replacement turns "_" into " ".
void runTool(const QString &command, WorkLists &lists)
{
    const NamesCommand *tool = findNamesCommand(command);
    // An unknown name gives a null pointer. QVERIFY then returns from this helper before the
    // pointer is used, and the test itself continues with its comparisons.
    QVERIFY(tool);
    CommandOptions options;
    options.replace = {u"_"_s, u" "_s};
    ScriptedDialogs dialogs;
    runNamesCommand(*tool, lists, dialogs, TestServices::machine(), options);
}

} // namespace

class TestNameTools : public QObject {
    Q_OBJECT

private slots:
    void letterCase_data();
    void letterCase();
    void transliteration_data();
    void transliteration();
    void transliterationLetterByLetter_data();
    void transliterationLetterByLetter();
    void stripNumbers_data();
    void stripNumbers();
    void swapParts_data();
    void swapParts();
    void commandsKeepTheLineRulesInOneChange_data();
    void commandsKeepTheLineRulesInOneChange();
    void replace_data();
    void replace();
    void replaceOnlyInTheSelectedLines();
    void replaceResultsAreCleanedAsTagText();
    void invalidExpressionTellsWhere();
    void runawayExpressionStopsAndChangesNothing();
    void replacementKeepsLinesWithinTheLineLimit_data();
    void replacementKeepsLinesWithinTheLineLimit();
    void lineGrownTooLongStopsTheCommand();
    void runCanBeStoppedAfterAnyLine();
    void longListsAreEditedLineByLine();
    void runawayInALongListIsReportedAtItsFirstLine_data();
    void runawayInALongListIsReportedAtItsFirstLine();
};

void TestNameTools::letterCase_data()
{
    QTest::addColumn<LetterCase>("letterCase");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    const auto up = LetterCase::Upper, low = LetterCase::Lower, sentence = LetterCase::Sentence,
               title = LetterCase::Title;
    QTest::newRow("upper Cyrillic") << up << u"Кино - группа крови"_s << u"КИНО - ГРУППА КРОВИ"_s;
    // The trailing extension is left out of the change in whatever spelling it has, so ".mp3"
    // stays small here and ".MP3" stays large in the next row.
    QTest::newRow("upper keeps .mp3") << up << u"song.mp3"_s << u"SONG.mp3"_s;
    QTest::newRow("upper keeps .MP3") << up << u"Ёлка.MP3"_s << u"ЁЛКА.MP3"_s;
    // The result can be longer than the line, so letters cannot simply be exchanged in place one
    // for one.
    QTest::newRow("upper ß becomes SS") << up << u"straße"_s << u"STRASSE"_s;
    QTest::newRow("lower mixed") << low << u"DDT - ЧТО ТАКОЕ ОСЕНЬ.Mp3"_s
                                 << u"ddt - что такое осень.Mp3"_s;
    QTest::newRow("lower other .mp3 inside")
        << low << u"A.MP3 B.MP3"_s << u"a.mp3 b.MP3"_s; // only the trailing one stays
    // The capital goes to the first letter, not the first character: digits, blanks and the dash
    // are passed over.
    QTest::newRow("sentence after a number")
        << sentence << u"01 - HELLO World.mp3"_s << u"01 - Hello world.mp3"_s;
    QTest::newRow("sentence Cyrillic") << sentence << u"ЁЖИК В ТУМАНЕ"_s << u"Ёжик в тумане"_s;
    QTest::newRow("title as the menu shows it")
        << title << u"мы (live) - 1-й раз"_s << u"Мы (Live) - 1-й Раз"_s;
    // An apostrophe or hyphen continues the word, so the letters after them stay small. Brackets,
    // quotes and a slash, in the next row, do start a new word.
    QTest::newRow("title apostrophe and hyphen")
        << title << u"DON'T STOP rock-n-roll"_s << u"Don't Stop Rock-n-roll"_s;
    QTest::newRow("title after brackets, quotes, slash")
        << title << u"[remix] «звезда» \"one\"/two"_s << u"[Remix] «Звезда» \"One\"/Two"_s;
    QTest::newRow("title keeps .mp3") << title << u"track.mp3"_s << u"Track.mp3"_s;
    // The digit already opens the word, so the "p" after it is not its first character and gets no
    // capital.
    QTest::newRow("title digits keep the word going")
        << title << u"2pac 50cent"_s << u"2pac 50cent"_s;
    QTest::newRow("empty line") << title << QString() << QString();
    QTest::newRow("only the extension") << up << u".mp3"_s << u".mp3"_s;
}

void TestNameTools::letterCase()
{
    QFETCH(LetterCase, letterCase);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(withLetterCase(line, letterCase), expected);
}

void TestNameTools::transliteration_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Russian") << u"Кино - Группа крови"_s << u"Kino - Gruppa krovi"_s;
    QTest::newRow("ё at the start") << u"Ёжик"_s << u"Yozhik"_s;
    QTest::newRow("four letters for one") << u"Щука"_s << u"Shchuka"_s;
    // The case of a Latin group depends on the word: "Ж" gives "ZH" in a word of capitals but "Zh"
    // in front of small letters.
    QTest::newRow("capitals stay capitals") << u"ЖУК и Жук"_s << u"ZHUK i Zhuk"_s;
    // "е" becomes "ye" at the start of a word and after a vowel, and plain "e" after a consonant.
    QTest::newRow("е at the start and after a vowel") << u"Ели мое"_s << u"Yeli moye"_s;
    // "ъ" has no Latin of its own but still affects the next letter: the "е" after it is written
    // "ye".
    QTest::newRow("signs are dropped") << u"Подъезд, мальчик"_s << u"Podyezd, malchik"_s;
    QTest::newRow("ы and й") << u"Крылатый"_s << u"Krylatyy"_s;
    QTest::newRow("ё after ж") << u"Жёлтый"_s << u"Zholtyy"_s;
    // The language is judged for the whole line: the "і" in the last word makes it Ukrainian, so
    // the earlier "Ельзи" starts with "E" and not "Ye".
    QTest::newRow("Ukrainian") << u"Океан Ельзи - Обійми"_s << u"Okean Elzy - Obiimy"_s;
    QTest::newRow("Ukrainian є ї and apostrophe") << u"Євген з'їв їжу"_s << u"Yevhen ziv yizhu"_s;
    // Letter by letter "зг" would give "zh", which is already the Latin for "ж"; "zgh" keeps the
    // two apart.
    QTest::newRow("Ukrainian зг is zgh") << u"Розгін"_s << u"Rozghin"_s;
    QTest::newRow("Belarusian ў") << u"Беларуская мова, ўсё"_s << u"Bielaruskaya mova, wsio"_s;
    QTest::newRow("Latin and mixed untouched") << u"Queen - Show Must Go On (Live в Москве).mp3"_s
                                               << u"Queen - Show Must Go On (Live v Moskve).mp3"_s;
    // Letters outside the three alphabets are copied as they are, even inside a word: "Ђ" stays
    // while the letters around it are converted.
    QTest::newRow("other scripts stay") << u"Ελλάδα - Ђорђе"_s << u"Ελλάδα - Ђorђe"_s;
    QTest::newRow("empty line") << QString() << QString();
}

void TestNameTools::transliteration()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(transliterated(line), expected);
}

namespace {

// One letter of an alphabet: its Latin at the start of a word and after a consonant.
struct Letter {
    const char16_t *letter;
    const char *atStart;
    const char *afterConsonant;
};

// Each letter alone, after б and as a capital alone, on a line that the marker makes one of
// its language.
void addAlphabet(const char *language, const QString &marker, const QString &markerLatin,
                 std::initializer_list<Letter> letters)
{
    for (const Letter &l : letters) {
        const QString letter = QString::fromUtf16(l.letter);
        QString capital = QString::fromLatin1(l.atStart);
        // The hard and soft signs have empty Latin, and an empty string has no first character to
        // raise.
        if (!capital.isEmpty())
            capital[0] = capital.at(0).toUpper();
        // For Russian "ж" the line is "ж бж Ж" and the expected text "zh bzh Zh": at the start of
        // a word, after a consonant, and as a lone capital, which raises only the first Latin
        // letter. addRow formats its own copy of the row name, so the temporary from qPrintable
        // lives long enough.
        QTest::addRow("%s %s", language, qPrintable(letter))
            << marker + letter + u" б"_s + letter + u' ' + letter.toUpper()
            << markerLatin + QString::fromLatin1(l.atStart) + u" b"_s +
                   QString::fromLatin1(l.afterConsonant) + u' ' + capital;
    }
}

} // namespace

// Every letter of the three alphabets after BGN/PCGN without diacritics.
void TestNameTools::transliterationLetterByLetter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // There is no marker here: a line without letters peculiar to another language is taken as
    // Russian.
    addAlphabet("Russian", QString(), QString(),
                {{u"а", "a", "a"},   {u"б", "b", "b"},   {u"в", "v", "v"},       {u"г", "g", "g"},
                 {u"д", "d", "d"},   {u"е", "ye", "e"},  {u"ё", "yo", "yo"},     {u"ж", "zh", "zh"},
                 {u"з", "z", "z"},   {u"и", "i", "i"},   {u"й", "y", "y"},       {u"к", "k", "k"},
                 {u"л", "l", "l"},   {u"м", "m", "m"},   {u"н", "n", "n"},       {u"о", "o", "o"},
                 {u"п", "p", "p"},   {u"р", "r", "r"},   {u"с", "s", "s"},       {u"т", "t", "t"},
                 {u"у", "u", "u"},   {u"ф", "f", "f"},   {u"х", "kh", "kh"},     {u"ц", "ts", "ts"},
                 {u"ч", "ch", "ch"}, {u"ш", "sh", "sh"}, {u"щ", "shch", "shch"}, {u"ъ", "", ""},
                 {u"ы", "y", "y"},   {u"ь", "", ""},     {u"э", "e", "e"},       {u"ю", "yu", "yu"},
                 {u"я", "ya", "ya"}});
    // ї makes a line Ukrainian, ў Belarusian.
    addAlphabet("Ukrainian", u"ї "_s, u"yi "_s,
                {{u"а", "a", "a"},   {u"б", "b", "b"},       {u"в", "v", "v"},   {u"г", "h", "h"},
                 {u"ґ", "g", "g"},   {u"д", "d", "d"},       {u"е", "e", "e"},   {u"є", "ye", "ie"},
                 {u"ж", "zh", "zh"}, {u"з", "z", "z"},       {u"и", "y", "y"},   {u"і", "i", "i"},
                 {u"ї", "yi", "i"},  {u"й", "y", "i"},       {u"к", "k", "k"},   {u"л", "l", "l"},
                 {u"м", "m", "m"},   {u"н", "n", "n"},       {u"о", "o", "o"},   {u"п", "p", "p"},
                 {u"р", "r", "r"},   {u"с", "s", "s"},       {u"т", "t", "t"},   {u"у", "u", "u"},
                 {u"ф", "f", "f"},   {u"х", "kh", "kh"},     {u"ц", "ts", "ts"}, {u"ч", "ch", "ch"},
                 {u"ш", "sh", "sh"}, {u"щ", "shch", "shch"}, {u"ь", "", ""},     {u"ю", "yu", "iu"},
                 {u"я", "ya", "ia"}});
    // The same letter can differ between languages, which is why each has its own table: "е" after
    // a consonant is "ie" here but "e" in the Russian and Ukrainian rows.
    addAlphabet("Belarusian", u"ў "_s, u"w "_s,
                {{u"а", "a", "a"},   {u"б", "b", "b"},   {u"в", "v", "v"},   {u"г", "h", "h"},
                 {u"д", "d", "d"},   {u"е", "ye", "ie"}, {u"ё", "yo", "io"}, {u"ж", "zh", "zh"},
                 {u"з", "z", "z"},   {u"і", "i", "i"},   {u"й", "y", "y"},   {u"к", "k", "k"},
                 {u"л", "l", "l"},   {u"м", "m", "m"},   {u"н", "n", "n"},   {u"о", "o", "o"},
                 {u"п", "p", "p"},   {u"р", "r", "r"},   {u"с", "s", "s"},   {u"т", "t", "t"},
                 {u"у", "u", "u"},   {u"ў", "w", "w"},   {u"ф", "f", "f"},   {u"х", "kh", "kh"},
                 {u"ц", "ts", "ts"}, {u"ч", "ch", "ch"}, {u"ш", "sh", "sh"}, {u"ы", "y", "y"},
                 {u"ь", "", ""},     {u"э", "e", "e"},   {u"ю", "yu", "iu"}, {u"я", "ya", "ia"}});
}

void TestNameTools::transliterationLetterByLetter()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(transliterated(line), expected);
}

void TestNameTools::stripNumbers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("number, blank, dash") << u"01 - Intro.mp3"_s << u"Intro.mp3"_s;
    QTest::newRow("number and dot") << u"01. Intro"_s << u"Intro"_s;
    QTest::newRow("number and parenthesis") << u"1) Intro"_s << u"Intro"_s;
    QTest::newRow("number and underscore") << u"01_Intro"_s << u"Intro"_s;
    QTest::newRow("number in parentheses") << u"(01) Intro"_s << u"Intro"_s;
    QTest::newRow("hyphen without blanks") << u"07-Звезда.mp3"_s << u"Звезда.mp3"_s;
    // One number is removed per run, so a second run would take away the next.
    QTest::newRow("only the first number") << u"01 - 02 - x"_s << u"02 - x"_s;
    // This is the counterpart of numbering an empty line: removing "01 - " must give the empty
    // line back.
    QTest::newRow("what ADDNUMER gives an empty line") << u"01 - "_s << QString();
    QTest::newRow("number of ADDNUMER at 100,000") << u"100000 - x"_s << u"x"_s;
    QTest::newRow("Track 01 stays") << u"Track 01 - x"_s << u"Track 01 - x"_s;
    // A number is removed only when a separator and more text or a blank follow; a name that is
    // nothing but digits would otherwise be lost.
    QTest::newRow("only digits stay") << u"1999"_s << u"1999"_s;
    // The dot belongs to the extension here; taken as a separator it would leave just "mp3".
    QTest::newRow("number with extension stays") << u"01.mp3"_s << u"01.mp3"_s;
    QTest::newRow("digits inside a word stay") << u"2Pac - Changes"_s << u"2Pac - Changes"_s;
    // A dot followed directly by another digit is part of the number and not a separator.
    QTest::newRow("a fraction stays") << u"1.5 Hours"_s << u"1.5 Hours"_s;
    QTest::newRow("a blank alone is no separator") << u"99 Luftballons"_s << u"99 Luftballons"_s;
    QTest::newRow("empty line") << QString() << QString();
}

void TestNameTools::stripNumbers()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(withoutTrackNumber(line), expected);
}

void TestNameTools::swapParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Latin with .mp3") << u"Artist - Title.mp3"_s << u"Title - Artist.mp3"_s;
    QTest::newRow("Cyrillic") << u"Кино - Звезда"_s << u"Звезда - Кино"_s;
    // The line is cut once, at the first " - ": "A" moves behind "B - C", which stays together.
    QTest::newRow("at the first separator") << u"A - B - C"_s << u"B - C - A"_s;
    // Only a hyphen with blanks around it separates the parts, so hyphenated names are left alone.
    QTest::newRow("no separator stays") << u"Artist-Title.mp3"_s << u"Artist-Title.mp3"_s;
    // The part before the separator is empty and moves to the end, just in front of the extension,
    // which keeps its place and its spelling.
    QTest::newRow("empty side") << u" - Title.MP3"_s << u"Title - .MP3"_s;
    QTest::newRow("empty line") << QString() << QString();
}

void TestNameTools::swapParts()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(withPartsSwapped(line), expected);
}

// Every command over the editor's whole text: the empty lines inside stay counted and
// untouched, a last line without a break stays without one, an empty last line stays
// uncounted, and the editor gets one change, or none when nothing changes.
void TestNameTools::commandsKeepTheLineRulesInOneChange_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper, trailing break")
        << u"CASEUPPER"_s << u"a.mp3\n\nb\n"_s << u"A.mp3\n\nB\n"_s;
    QTest::newRow("lower, no trailing break") << u"CASELOWER"_s << u"A\nB"_s << u"a\nb"_s;
    QTest::newRow("sentence, empty last line kept")
        << u"CASESENTENCE"_s << u"ONE TWO\n\n"_s << u"One two\n\n"_s;
    QTest::newRow("title") << u"CASETITLE"_s << u"a b\nc"_s << u"A B\nC"_s;
    QTest::newRow("transliteration") << u"TRANSLITNAMES"_s << u"Кино\n\nЦой"_s << u"Kino\n\nTsoy"_s;
    QTest::newRow("strip numbers") << u"STRIPNUMBERS"_s << u"01 - a\n02 - b\n"_s << u"a\nb\n"_s;
    QTest::newRow("swap parts") << u"SWAPPARTS"_s << u"A - B\nC\n"_s << u"B - A\nC\n"_s;
    QTest::newRow("replace") << u"REPLACENAMES"_s << u"a_b\n\nc_d"_s << u"a b\n\nc d"_s;
    QTest::newRow("nothing to change") << u"SWAPPARTS"_s << u"a\nb\n"_s << u"a\nb\n"_s;
    QTest::newRow("empty list") << u"CASEUPPER"_s << QString() << QString();
}

void TestNameTools::commandsKeepTheLineRulesInOneChange()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    lists.setNamesText(text);
    // setNamesText counts as a change itself, so the counter is cleared before the command runs.
    lists.namesChangedCount = 0;
    runTool(command, lists);
    QCOMPARE(lists.namesText(), expected);
    // A command whose result equals the old text must not report a change, as for swapping in
    // lines without a separator.
    QCOMPARE(lists.namesChangedCount, text == expected ? 0 : 1);
}

void TestNameTools::replace_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain, every match")
        << u"_"_s << u" "_s << false << false << u"a_b_c.mp3"_s << u"a b c.mp3"_s;
    QTest::newRow("plain ignores case, Cyrillic")
        << u"ГРУППА"_s << u"Band"_s << false << false << u"группа Группа"_s << u"Band Band"_s;
    QTest::newRow("plain case sensitive")
        << u"a"_s << u"x"_s << true << false << u"aAa"_s << u"xAx"_s;
    // Without regExp both texts are literal: "(1)." is searched as these four characters, and "\1"
    // is inserted as a backslash and a digit.
    QTest::newRow("plain takes pattern characters as text")
        << u"(1)."_s << u"\\1"_s << false << false << u"a(1).mp3"_s << u"a\\1mp3"_s;
    QTest::newRow("expression with groups") << u"^(.+) - (.+)$"_s << u"\\2 (\\1)"_s << false << true
                                            << u"Кино - Звезда"_s << u"Звезда (Кино)"_s;
    // In an expression "\0" stands for the whole match and a doubled backslash for a single one,
    // so "1" becomes "[1]\" and "22" becomes "[22]\".
    QTest::newRow("whole match and a backslash")
        << u"\\d+"_s << u"[\\0]\\\\"_s << false << true << u"a1b22"_s << u"a[1]\\b[22]\\"_s;
    QTest::newRow("word class knows Cyrillic")
        << u"\\w+"_s << u"x"_s << false << true << u"Ёж и ёлка"_s << u"x x x"_s;
    // "x*" matches the empty text before "a", before "b" and at the end. After an empty match the
    // search has to move on by one character, or it would find the same place for ever.
    QTest::newRow("empty matches advance")
        << u"x*"_s << u"-"_s << false << true << u"ab"_s << u"-a-b-"_s;
    QTest::newRow("drop the number")
        << u"^\\d+\\.\\s*"_s << QString() << false << true << u"01. Intro.mp3"_s << u"Intro.mp3"_s;
    QTest::newRow("leaves a line empty")
        << u".*"_s << QString() << false << true << u"abc"_s << QString();
    // An empty search text would match at every position, so it is treated as nothing to do.
    QTest::newRow("empty find changes nothing")
        << QString() << u"x"_s << false << false << u"abc"_s << u"abc"_s;
}

void TestNameTools::replace()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, regExp);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const ReplaceEngine engine({find, replacement, caseSensitive, regExp});
    // replace() edits the string it is given, so it works on a copy and the original stays for the
    // comparison below.
    QString replaced = line;
    const ReplaceEngine::Result result = engine.replace(replaced);
    QCOMPARE(replaced, expected);
    // Changed must mean that the text really differs; a run that leaves the line as it was has to
    // return another result.
    QCOMPARE(result == ReplaceEngine::Result::Changed, line != expected);
}

void TestNameTools::replaceOnlyInTheSelectedLines()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    lists.setNamesText(u"a_1\na_2\na_3\na_4\n"_s);
    // Line indexes count from 0, so the range starts at "a_2". The first and last line also
    // contain "_" and show that nothing outside the range is touched.
    const ReplacedLines result =
        replaceNames(lists, TestServices::machine(), {u"_"_s, u" "_s}, {1, 2});
    QCOMPARE(lists.namesText(), u"a_1\na 2\na 3\na_4\n"_s);
    QCOMPARE(result.changed, (QList<qsizetype>{1, 2}));
    // A range past the end is cut to the list.
    replaceNames(lists, TestServices::machine(), {u"_"_s, u" "_s}, {3, 10});
    QCOMPARE(lists.namesText(), u"a_1\na 2\na 3\na 4\n"_s);
}

void TestNameTools::replaceResultsAreCleanedAsTagText()
{
    // The replacement holds a line break, which would split one name into two if it reached the
    // list, along with a tab, a control character and a slash.
    const ReplaceEngine engine({u"-"_s, u"\n\t\x01/"_s, false, false});
    const ReplacedLines result =
        replaceInLines({u"a-b"_s, u"c"_s}, engine, LineRange::all(), FileNameRules());
    // The four inserted characters come out as two blanks and a "-". "c" has no match and is not
    // listed as changed.
    QCOMPARE(result.lines, (QStringList{u"a  -b"_s, u"c"_s}));
    QCOMPARE(result.changed, QList<qsizetype>{0});
    // On a FAT folder the characters Windows refuses go as well.
    const ReplaceEngine question({u"b"_s, u"?"_s, false, false});
    QCOMPARE(replaceInLines({u"ab"_s}, question, LineRange::all(),
                            FileNameRules(FileNameRules::System::Windows))
                 .lines,
             QStringList{u"a-"_s});
}

void TestNameTools::invalidExpressionTellsWhere()
{
    const ReplaceEngine engine({u"a(b"_s, u"x"_s, false, true});
    QVERIFY(engine.isInvalid());
    QVERIFY(!engine.canReplace());
    // The offset counts characters from 0; 3 is the end of "a(b", where the closing parenthesis
    // was expected.
    QCOMPARE(engine.errorOffset(), 3);
    QVERIFY(!engine.errorString().isEmpty());
    // The same text as plain text is fine.
    QVERIFY(ReplaceEngine({u"a(b"_s, u"x"_s, false, false}).canReplace());
}

void TestNameTools::runawayExpressionStopsAndChangesNothing()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    // The 60 letters can be divided between the nested repetitions in a huge number of ways, and
    // the final "b" makes each of them fail. The matcher must give up at its limit instead of
    // trying them all.
    const QString text = u"aa\n"_s + QString(60, u'a') + u"b\nc\n"_s;
    lists.setNamesText(text);
    lists.namesChangedCount = 0;
    const ReplacedLines result =
        replaceNames(lists, TestServices::machine(), {u"(a+)+$"_s, u"x"_s, false, true}, {});
    QCOMPARE(result.ranAwayAt, 1);
    QVERIFY(!result.complete());
    QCOMPARE(lists.namesText(), text);
    QCOMPARE(lists.namesChangedCount, 0);
}

void TestNameTools::replacementKeepsLinesWithinTheLineLimit_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fits");
    const QString note = u"\U0001F3B5"_s; // two UTF-16 units, one character
    // 4,000 letters taken nine times would make 36,000 characters, far above the limit of 4,096.
    QTest::newRow("every character nine times over")
        << u"."_s << u"\\0\\0\\0\\0\\0\\0\\0\\0\\0"_s << true << QString(4000, u'a') << false;
    // Each "a" becomes two, so 2,048 letters reach exactly 4,096, which is still allowed. The next
    // row starts with 2,049 and would reach 4,098.
    QTest::newRow("plain text to the limit exactly")
        << u"a"_s << u"aa"_s << false << QString(2048, u'a') << true;
    QTest::newRow("plain text one past the limit")
        << u"a"_s << u"aa"_s << false << QString(2049, u'a') << false;
    QTest::newRow("expression to the limit exactly")
        << u"a"_s << u"aa"_s << true << QString(2048, u'a') << true;
    QTest::newRow("expression one past the limit")
        << u"a"_s << u"aa"_s << true << QString(2048, u'a') + u'a' << false;
    // The match gives only 2 characters, but the 4,095 that follow bring the line to 4,097. A
    // check made only while matches are replaced would miss them.
    QTest::newRow("the text after the last match counts")
        << u"^x"_s << u"yy"_s << true << u'x' + QString(4095, u'a') << false;
    // 4,000 notes, "yy" and 94 letters are 4,096 characters, though the string holds 8,096 UTF-16
    // units. Counting with size() would refuse this line.
    QTest::newRow("a character beyond 16 bits counts once")
        << u"x"_s << u"yy"_s << false << note.repeated(4000) + u"x"_s + QString(94, u'a') << true;
    QTest::newRow("and past the limit still stops")
        << u"x"_s << u"yy"_s << false << note.repeated(4000) + u"x"_s + QString(95, u'a') << false;
    // The line has 5,001 characters before and after. The limit stops growth only, so an overlong
    // line can still be edited at the same length; the next row adds one character and is refused.
    QTest::newRow("a line longer already may keep its length")
        << u"_"_s << u" "_s << false << QString(5000, u'a') + u'_' << true;
    QTest::newRow("but not grow") << u"_"_s << u"  "_s << false << QString(5000, u'a') + u'_'
                                  << false;
}

// A line longer than a names file may hold could never be saved and read back, and a
// replacement that multiplies every character would build one of tens of thousands.
void TestNameTools::replacementKeepsLinesWithinTheLineLimit()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, regExp);
    QFETCH(QString, line);
    QFETCH(bool, fits);
    const ReplaceEngine engine({find, replacement, false, regExp});
    QString replaced = line;
    const ReplaceEngine::Result result = engine.replace(replaced);
    QCOMPARE(result, fits ? ReplaceEngine::Result::Changed : ReplaceEngine::Result::TooLong);
    // When the result is too long, the string passed in must come back as it was, without a
    // partial replacement.
    if (!fits)
        QCOMPARE(replaced, line);
}

// The first line that would grow too long is told, whether the lines go one by one or in
// blocks side by side, and no line changes.
void TestNameTools::lineGrownTooLongStopsTheCommand()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    QStringList lines(20000, u"ab"_s);
    lines[15000] = QString(4000, u'c');
    lines[17000] = QString(4000, u'c');
    const QString text = lines.join(u'\n') + u'\n';
    lists.setNamesText(text);
    lists.namesChangedCount = 0;
    const ReplaceOptions ninefold{u"."_s, u"\\0\\0\\0\\0\\0\\0\\0\\0\\0"_s, false, true};
    const ReplacedLines result =
        replaceNames(lists, TestServices::machine(), ninefold, LineRange::all());
    QCOMPARE(result.tooLongAt, 15000);
    // -1 means that no line ran away; the two kinds of failure are reported in separate fields.
    QCOMPARE(result.ranAwayAt, -1);
    QVERIFY(!result.complete());
    QCOMPARE(lists.namesText(), text);
    QCOMPARE(lists.namesChangedCount, 0);

    // Asked between lines, the run ends at that line.
    int asked = 0;
    const ReplacedLines oneByOne =
        replaceInLines(lines, ReplaceEngine(ninefold), LineRange::all(), FileNameRules(),
                       [&](const ReplacedLines &) { return ++asked > 0; });
    QCOMPARE(oneByOne.tooLongAt, 15000);
    QCOMPARE(asked, 15000);
    // 15,000 lines had already been replaced by then, yet the result carries the original lines.
    QCOMPARE(oneByOne.lines, lines);
}

void TestNameTools::runCanBeStoppedAfterAnyLine()
{
    const QStringList lines(20, u"a"_s);
    const ReplaceEngine engine({u"a"_s, u"b"_s, false, false});
    int asked = 0;
    const ReplacedLines result = replaceInLines(lines, engine, LineRange::all(), FileNameRules(),
                                                [&](const ReplacedLines &sofar) {
                                                    ++asked;
                                                    // Each line changes, so the fifth call sees five
                                                    // changes and returns false, which ends the run
                                                    // there.
                                                    return sofar.changed.size() < 5;
                                                });
    QVERIFY(result.stopped);
    QCOMPARE(asked, 5);
    // A stopped run returns the original lines, not the five already edited.
    QCOMPARE(result.lines, lines);
}

// Long lists are edited in blocks on several threads: every line still gets its own edit
// in its own place, a change in one block alone still counts, and no change is none.
void TestNameTools::longListsAreEditedLineByLine()
{
    TempDirectory dir;
    StubWorkLists lists(dir.path());
    QStringList lines;
    // Each line carries its own number, so a block put back in the wrong place would show. Every
    // third line is already in title case and has to pass through unchanged.
    for (int i = 0; i < 20000; ++i)
        lines.append(i % 3 ? u"%1 - кино - группа крови.mp3"_s.arg(i)
                           : u"%1 - Nina Simone"_s.arg(i));
    lists.setNamesText(lines.join(u'\n') + u'\n');
    lists.namesChangedCount = 0;
    changeLetterCase(lists, TestServices::machine(), LetterCase::Title);
    QStringList expected;
    // The expected list is built with the single-line function in a plain loop, independent of how
    // the command divides its work.
    for (const QString &line : lines)
        expected.append(withLetterCase(line, LetterCase::Title));
    QCOMPARE(lists.namesText(), expected.join(u'\n') + u'\n');
    QCOMPARE(lists.namesChangedCount, 1);

    // The names are in title case already, so the second run finds nothing to change and the
    // counter stays at 1.
    changeLetterCase(lists, TestServices::machine(), LetterCase::Title);
    QCOMPARE(lists.namesChangedCount, 1);

    lines = QStringList(20000, u"Intro"_s);
    // Only the very last line has a number, so a single block reports a change and the others
    // none.
    lines.last() = u"01 - Outro"_s;
    lists.setNamesText(lines.join(u'\n'));
    lists.namesChangedCount = 0;
    stripTrackNumbers(lists, TestServices::machine());
    lines.last() = u"Outro"_s;
    QCOMPARE(lists.namesText(), lines.join(u'\n'));
    QCOMPARE(lists.namesChangedCount, 1);
}

void TestNameTools::runawayInALongListIsReportedAtItsFirstLine_data()
{
    QTest::addColumn<QList<int>>("runaways");
    QTest::newRow("one, late") << QList<int>{19000};
    // The indexes are out of order and lie far apart: whichever block ends first, the answer must
    // be 4100.
    QTest::newRow("several blocks") << QList<int>{19000, 4100, 12000};
    QTest::newRow("one block") << QList<int>{3000, 2999};
}

void TestNameTools::runawayInALongListIsReportedAtItsFirstLine()
{
    QFETCH(QList<int>, runaways);
    QStringList lines(20000, u"aa"_s);
    // The same kind of line as in the short runaway test; the other lines, "aa", match at once and
    // would become "x".
    for (int at : runaways)
        lines[at] = QString(60, u'a') + u'b';
    // No callback is passed here, which leaves replaceInLines free to work on blocks side by side.
    const ReplacedLines result =
        replaceInLines(lines, ReplaceEngine({u"(a+)+$"_s, u"x"_s, false, true}), LineRange::all(),
                       FileNameRules());
    QCOMPARE(result.ranAwayAt, *std::min_element(runaways.cbegin(), runaways.cend()));
    QCOMPARE(result.lines, lines);
    // The many "aa" lines matched, but as nothing is kept from a failed run, none may be listed as
    // changed.
    QVERIFY(result.changed.isEmpty());
}

QTEST_GUILESS_MAIN(TestNameTools)
#include "tst_nametools.moc"
