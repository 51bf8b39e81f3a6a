/*
 * Feeds short RTF byte strings and a few saved documents to RtfReader and inspects the
 * QTextDocument it fills. The usual path is a table row, then read(), which yields a document or
 * null, then paragraphs(), formatOf() or blockWith() to pick out the text or format to compare.
 * Several tables share the body of showsTheText(), so they must keep its two columns, "rtf" and
 * "text". Each test reads into documents of its own, so order does not matter. The paths of the
 * saved files come from macros set by the build.
 */
#include "rtf/rtfreader.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Gives null when the reader refuses the input, with the reason in the test log. Callers check the
// pointer with QVERIFY first, which leaves the test before the document is dereferenced.
std::unique_ptr<QTextDocument> read(const QByteArray &rtf)
{
    auto document = std::make_unique<QTextDocument>();
    if (const Outcome<void> read = RtfReader::read(rtf, document.get()); !read) {
        qWarning() << "unreadable:" << read.failure().reason;
        return nullptr;
    }
    return document;
}

// The paragraphs' own text joined by line feeds; unlike toPlainText() it keeps no-break
// spaces and line separators as they are.
QString paragraphs(const QTextDocument &document)
{
    QStringList texts;
    // A QTextDocument has at least one block even when empty, so an empty document gives an empty
    // string with no line feed.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts += block.text();
    return texts.join(u'\n');
}

// The character format of the first character of the first occurrence of text.
QTextCharFormat formatOf(const QTextDocument &document, const QString &text)
{
    // find() ignores case by default and does not match across paragraphs. The text searched for
    // must therefore not occur earlier in the document in either case, or the wrong character is
    // examined.
    const QTextCursor found = document.find(text);
    // Text that is not found gives a format with no properties set; its point size then reads as
    // 0, which differs from the sizes the tests expect.
    if (found.isNull())
        return {};
    QTextCursor cursor(found);
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start of the match. At the start itself it could report the format of the preceding text.
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

// Gives an invalid block when the text does not occur, because a null cursor has no block.
QTextBlock blockWith(const QTextDocument &document, const QString &text)
{
    return document.find(text).block();
}

// A file that cannot be opened gives the same empty array as an empty file. Callers either check
// for that or fail when the reader refuses the empty input.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The depth includes the outer group: nested(3) is {\rtf1 {{deep}}}. It must be at least 1, since
// 0 would still open the outer group but close nothing.
QByteArray nested(int depth)
{
    return "{\\rtf1 " + QByteArray(depth - 1, '{') + "deep" + QByteArray(depth, '}');
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which it calls to fill
// the table for the slot they are named after.
class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void showsTheText_data();
    void showsTheText();
    void decodesEightBitText_data();
    void decodesEightBitText();
    void showsUnicodeAndSkipsItsFallback_data();
    void showsUnicodeAndSkipsItsFallback();
    void skipsWhatIsNotText_data();
    void skipsWhatIsNotText();
    void showsFootnotesAfterTheBody_data();
    void showsFootnotesAfterTheBody();
    void formatsCharacters_data();
    void formatsCharacters();
    void takesFontsFromTheFontTable_data();
    void takesFontsFromTheFontTable();
    void formatsParagraphs_data();
    void formatsParagraphs();
    void listItemTextReachesTheIndentAfterItsTab();
    void showsAHyperlinkFieldAsALink();
    void readsWhatATruncatedDocumentHolds_data();
    void readsWhatATruncatedDocumentHolds();
    void refusesWhatIsNotRtf_data();
    void refusesWhatIsNotRtf();
    void refusedDocumentLeavesTheTargetAsItWas();
    void readDocumentReplacesTheTarget();
    void boundsTheNestingDepth();
    void readsDocumentsSavedByWordProcessors_data();
    void readsDocumentsSavedByWordProcessors();
    void readsTheProgramsHelpDocument();
};

void TestRtfReader::showsTheText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain words") << QByteArray(R"({\rtf1 Hello world})") << u"Hello world"_s;
    // \line stays inside the paragraph as U+2028, while \par starts a new block. The closing \par
    // must not leave an empty block at the end.
    QTest::newRow("paragraphs, line break and tab")
        << QByteArray(R"({\rtf1 one\par two\line three\tab four\par})")
        << u"one\ntwo\u2028three\tfour"_s;
    // Three breaks give three paragraphs, not four: the second \par makes the empty one, and the
    // last only ends "b".
    QTest::newRow("empty paragraphs stay, a final break adds none")
        << QByteArray(R"({\rtf1 a\par\par b\par})") << u"a\n\nb"_s;
    // Written with escapes instead of a raw string because the carriage return and line feeds must
    // be real bytes in the input.
    QTest::newRow("line breaks of the file are no text")
        << QByteArray("{\\rtf1 one\r\ntw\no}") << u"onetwo"_s;
    QTest::newRow("backslash before a line break ends the paragraph")
        << QByteArray("{\\rtf1 a\\\nb}") << u"a\nb"_s;
    QTest::newRow("escaped braces and backslash") << QByteArray(R"({\rtf1 \{a\}\\})") << u"{a}\\"_s;
    QTest::newRow("named symbols")
        << QByteArray(R"({\rtf1\lquote\rquote\ldblquote\rdblquote\emdash\endash\bullet\~\-\_})")
        << u"\u2018\u2019\u201c\u201d\u2014\u2013\u2022\u00a0\u00ad\u2011"_s;
    // Two spaces follow \b0: the first ends the control word and the second is text, so exactly
    // one appears.
    QTest::newRow("the space after a control word is part of it")
        << QByteArray(R"({\rtf1\b bold\b0  plain})") << u"bold plain"_s;
    // The parameter may be negative, so \zzz-3 is the whole word and the "c" directly behind it is
    // text.
    QTest::newRow("unknown control words show nothing")
        << QByteArray(R"({\rtf1 a\zzz12 b\zzz-3c})") << u"abc"_s;
    // Each \cell adds a tab, even the last of its row, and \row ends the paragraph. That is why a
    // tab stands before the line feed.
    QTest::newRow("table cells and rows")
        << QByteArray(R"({\rtf1\trowd a\cell b\cell\row c\par})") << u"a\tb\t\nc"_s;
    QTest::newRow("a section break after a paragraph adds none")
        << QByteArray(R"({\rtf1 a\par\sect b\page})") << u"a\nb"_s;
    // The brace that closes the outer group ends the reading, whatever follows it.
    QTest::newRow("text after the document's end is not read")
        << QByteArray(R"({\rtf1 a}b{\b c})") << u"a"_s;
}

// Also called by the other tests that compare text only. QFETCH reads the row of the test now
// running, so the table used is the caller's. A failed check returns from this function alone, so
// callers should do nothing after the call that relies on its success.
void TestRtfReader::showsTheText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto document = read(rtf);
    QVERIFY(document);
    QCOMPARE(paragraphs(*document), text);
}

void TestRtfReader::decodesEightBitText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("hex bytes in the document's code page")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})") << u"Привет"_s;
    QTest::newRow("plain 8-bit bytes in the document's code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}") << u"При"_s;
    // The bytes 0x93 and 0x94 are curly quotes in Windows-1252 but control codes in Latin-1, so
    // this row tells the two apart.
    QTest::newRow("Windows-1252 without a code page")
        << QByteArray(R"({\rtf1\ansi caf\'e9 \'93q\'94})") << u"café “q”"_s;
    // The code page follows the current font. Under \f1 the bytes c4 e0 read as Cyrillic; back
    // under \f0, which names no charset, e9 is again the document's "é".
    QTest::newRow("a Cyrillic font reads Windows-1251")
        << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}})"
                      R"(\f0 caf\'e9 \f1\'c4\'e0\f0\'e9})")
        << u"café Даé"_s;
    QTest::newRow("a Greek font reads Windows-1253")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset161 Arial;}}\f0\'e1\'e2})") << u"αβ"_s;
    // Byte c0 is "À" under charset 0 but Cyrillic "А" under 1251, so the result shows which of the
    // two settings won.
    QTest::newRow("a font's code page outranks its charset")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0\'c0})") << u"А"_s;
    // No \f selects a font here, and \deff0 comes before the table that describes font 0. The
    // charset must be looked up once the table has been read.
    QTest::newRow("the default font's charset applies from the start")
        << QByteArray(R"({\rtf1\deff0{\fonttbl{\f0\fcharset204 Arial;}}\'c0})") << u"А"_s;
    QTest::newRow("Macintosh code page") << QByteArray(R"({\rtf1\mac \'8e})") << u"é"_s;
    // Each character takes two bytes, so bytes from successive hex escapes must be joined before
    // decoding. The last one, 7b, is the code of an opening brace, yet here it is the second half
    // of a character and must not open a group.
    QTest::newRow("Shift JIS through a Japanese font")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'93\'fa\'96\'7b})")
        << u"日本"_s;
    QTest::newRow("an unknown code page reads as Windows-1252")
        << QByteArray(R"({\rtf1\ansicpg77777 \'e9})") << u"é"_s;
}

void TestRtfReader::decodesEightBitText()
{
    showsTheText();
}

void TestRtfReader::showsUnicodeAndSkipsItsFallback_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("one fallback character by default")
        << QByteArray(R"({\rtf1 \u1055?\u1088\'f0x})") << u"Прx"_s;
    QTest::newRow("\\uc2 skips two") << QByteArray(R"({\rtf1\uc2\u1055\'cf\'f0x})") << u"Пx"_s;
    QTest::newRow("\\uc0 skips nothing") << QByteArray(R"({\rtf1\uc0\u1055 x})") << u"Пx"_s;
    QTest::newRow("\\uc lasts to the end of its group")
        << QByteArray(R"({\rtf1{\uc2\u1055 ab}\u1056 cd})") << u"ПРd"_s;
    // Three characters are due to be skipped, but the opening brace cancels that, so both "b" and
    // "c" appear.
    QTest::newRow("a group ends the fallback")
        << QByteArray(R"({\rtf1\uc3\u1055{b}c})") << u"Пbc"_s;
    // The hex escape and \emdash use up the two places, so no dash is shown. The space belongs to
    // \emdash and is not counted.
    QTest::newRow("a control word counts as one fallback character")
        << QByteArray(R"({\rtf1\uc2\u1055\'3f\emdash x})") << u"Пx"_s;
    // The parameter is a signed 16-bit number: -255 + 65536 is 65281, which is U+FF01.
    QTest::newRow("negative values stand above 32767")
        << QByteArray(R"({\rtf1\u-255?})") << u"\uff01"_s;
    // The halves come to D83D and DE00 after adding 65536, and they join into one character
    // although a fallback "?" stands between them.
    QTest::newRow("a surrogate pair") << QByteArray(R"({\rtf1\u-10179?\u-8704?})") << u"😀"_s;
    // The number does not fit 16 bits, so a replacement character is shown instead of whatever its
    // low bits would give.
    QTest::newRow("a value beyond 16 bits")
        << QByteArray(R"({\rtf1\u99999999999 ?})") << u"\ufffd"_s;
    QTest::newRow("\\upr shows its Unicode part")
        << QByteArray(R"({\rtf1{\upr{ab}{\*\ud{\u1055?}}}c})") << u"Пc"_s;
}

void TestRtfReader::showsUnicodeAndSkipsItsFallback()
{
    showsTheText();
}

void TestRtfReader::skipsWhatIsNotText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("font and colour tables")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fswiss{\*\panose 020b}Arial;}}{\colortbl;\red1;}a})")
        << u"a"_s;
    // The whole group goes, including the groups nested in it, and reading resumes after the
    // matching brace.
    QTest::newRow("unknown destination after \\*")
        << QByteArray(R"({\rtf1 a{\*\unknown hidden {nested}}b})") << u"ab"_s;
    QTest::newRow("style sheet, information, header and footer")
        << QByteArray(R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
                      R"({\header h}{\footerl f}a})")
        << u"a"_s;
    QTest::newRow("picture with hex data")
        << QByteArray(R"({\rtf1 a{\pict\pngblip 89504e47}b})") << u"ab"_s;
    // The space ends \bin6, and the next six bytes, }}{\{x, are data. They must be stepped over by
    // count, because parsing their braces would upset the nesting; the brace after them closes the
    // picture.
    QTest::newRow("binary data holding braces and backslashes")
        << QByteArray("{\\rtf1 a{\\pict\\bin6 }}{\\{x}b}") << u"ab"_s;
    QTest::newRow("embedded object")
        << QByteArray(R"({\rtf1 a{\object{\*\objdata 01}}b})") << u"ab"_s;
    // Hiding can end in two ways, with the group or with \v0, and the row covers both.
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1 a{\v hidden}b\v c\v0 d})") << u"abd"_s;
    QTest::newRow("field instruction, result shown")
        << QByteArray(R"({\rtf1 see {\field{\*\fldinst PAGE}{\fldrslt 7}} now})") << u"see 7 now"_s;
    // \listtext and \pntext carry the marker as ready text, so they are shown. \pn and the list
    // table only describe the numbering, and showing their text would add stray characters.
    QTest::newRow("list text shown, numbering definition not")
        << QByteArray(R"({\rtf1{\listtext\'95\tab}Item\par{\pntext 2.\tab}{\*\pn\pnlvlbody)"
                      R"({\pntxta .}}Next\par{\*\listtable{\list{\listlevel{\leveltext 1;}}}}})")
        << u"•\tItem\n2.\tNext"_s;
    // \nonesttables repeats "b" and "c" for readers that cannot nest tables; showing it would
    // print them twice. The tab alone on the second line comes from the outer \cell that follows
    // the nested row.
    QTest::newRow("the flat copy of a nested table")
        << QByteArray(R"({\rtf1\trowd a\cell\itap2 b\nestcell c\nestcell{\*\nesttableprops)"
                      R"(\trowd\nestrow}{\nonesttables b\tab c\par}\itap1\cell\row d\par})")
        << u"a\tb\tc\t\n\t\nd"_s;
    // The values are U+FDD0, U+FFFC, 0 and U+2029. The first two become U+FFFD, the zero is
    // dropped, and the paragraph separator turns into a line separator, so the text stays in one
    // block.
    QTest::newRow("characters the document layout reserves")
        << QByteArray(R"({\rtf1 a\u-560?\u-4?\u0?\u8233?b})") << u"a\ufffd\ufffd\u2028b"_s;
}

void TestRtfReader::skipsWhatIsNotText()
{
    showsTheText();
}

void TestRtfReader::showsFootnotesAfterTheBody_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The mark is looked up with the text after it, so that the match is the number in the body
    // and not the same number before the note.
    QTest::addColumn<QString>("mark"); // a reference mark in the body and what follows it

    // The notes stand inside the body's text but are held back until it ends. The \chftn in the
    // body and the one in its note must show the same number.
    QTest::newRow("automatic numbers")
        << QByteArray(R"({\rtf1 Text{\super\chftn}{\footnote\pard\plain{\super\chftn} First.})"
                      R"( more{\super\chftn}{\footnote\pard\plain{\super\chftn} Second {\b one}.})"
                      R"(\par End.\par})")
        << u"Text1 more2\nEnd.\n\n1 First.\n2 Second one."_s << u"1 more"_s;
    QTest::newRow("a reference mark written without \\super")
        << QByteArray(R"({\rtf1 a\chftn{\footnote\chftn  note\par} b})") << u"a1 b\n\n1 note"_s
        << u"1 b"_s;
    // No group is closed here, so the notes collected so far have to be written out at the end of
    // the input as well.
    QTest::newRow("a document cut short in a note")
        << QByteArray(R"({\rtf1 a\chftn{\*\footnote\chftn  cut)") << u"a1\n\n1 cut"_s << u"1"_s;
    QTest::newRow("LibreOffice Writer 7.4")
        << fileBytes(QStringLiteral(KOLVANE_RTF_FIXTURES "/libreoffice-footnotes.rtf"))
        << u"Имена берутся из тэгов1 или из файла2.\nВнешняя\tВложенная А\tВложенная Б\t\n"
           "Конец текста.\n\n1\tID3v1 — последние 128 байт файла.\n2\tОдна строка — одно имя."_s
        << u"1 или"_s;
}

void TestRtfReader::showsFootnotesAfterTheBody()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, mark);
    const auto document = read(rtf);
    QVERIFY(document);
    QCOMPARE(paragraphs(*document), text);
    QCOMPARE(formatOf(*document, mark).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // A rule parts the notes from the body: the one paragraph before the first note.
    QTextBlock rule = document->begin();
    // Stops at the paragraph just before the one that starts with "1". If there is none, the loop
    // runs off the end and the block is invalid, which the next check catches. Body paragraphs
    // after the first must therefore not begin with "1".
    while (rule.isValid() && !rule.next().text().startsWith(u'1'))
        rule = rule.next();
    QVERIFY(rule.isValid());
    QVERIFY(rule.text().isEmpty());
    QVERIFY(rule.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
}

void TestRtfReader::formatsCharacters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QColor>("color");
    // The entry before the first semicolon is empty and has number 0, the automatic colour. Red is
    // therefore 1 and dark blue is 2.
    const QByteArray colors = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue128;})";
    // An invalid colour in a row means that the text must have no foreground set.
    const QColor none;
    QTest::newRow("plain") << QByteArray(R"({\rtf1 x})") << false << false << false << false << 12.0
                           << none;
    QTest::newRow("bold") << QByteArray(R"({\rtf1\b x})") << true << false << false << false << 12.0
                          << none;
    QTest::newRow("bold switched off")
        << QByteArray(R"({\rtf1\b a\b0 x})") << false << false << false << false << 12.0 << none;
    QTest::newRow("italic") << QByteArray(R"({\rtf1\i x})") << false << true << false << false
                            << 12.0 << none;
    QTest::newRow("underline") << QByteArray(R"({\rtf1\ul x})") << false << false << true << false
                               << 12.0 << none;
    QTest::newRow("dotted underline")
        << QByteArray(R"({\rtf1\uld x})") << false << false << true << false << 12.0 << none;
    QTest::newRow("underline ended") << QByteArray(R"({\rtf1\ul a\ulnone x})") << false << false
                                     << false << false << 12.0 << none;
    QTest::newRow("strike") << QByteArray(R"({\rtf1\strike x})") << false << false << false << true
                            << 12.0 << none;
    QTest::newRow("double strike")
        << QByteArray(R"({\rtf1\striked1 x})") << false << false << false << true << 12.0 << none;
    // \fs counts half points, so 36 gives 18 points.
    QTest::newRow("size in half points")
        << QByteArray(R"({\rtf1\fs36 x})") << false << false << false << false << 18.0 << none;
    // The number is larger than 32 bits hold; it must end at the upper bound of 1000 points
    // instead of wrapping to a small or negative size.
    QTest::newRow("a huge size is bounded") << QByteArray(R"({\rtf1\fs99999999999 x})") << false
                                            << false << false << false << 1000.0 << none;
    QTest::newRow("colour from the table") << QByteArray("{\\rtf1" + colors + "\\cf2 x}") << false
                                           << false << false << false << 12.0 << QColor(0, 0, 128);
    // Going back to colour 0 has to remove the foreground that \cf1 set, not replace it with
    // black.
    QTest::newRow("colour 0 is automatic") << QByteArray("{\\rtf1" + colors + "\\cf1 a\\cf0 x}")
                                           << false << false << false << false << 12.0 << none;
    QTest::newRow("colour beyond the table") << QByteArray("{\\rtf1" + colors + "\\cf9 x}") << false
                                             << false << false << false << 12.0 << none;
    // The "x" follows the closing brace, so every format set inside the group must be undone, back
    // to the default of 12 points.
    QTest::newRow("a group's formats end with it")
        << QByteArray("{\\rtf1" + colors + R"({\b\i\ul\strike\fs40\cf1 a}x})") << false << false
        << false << false << 12.0 << none;
    QTest::newRow("everything at once")
        << QByteArray("{\\rtf1" + colors + R"(\b\i\ul\strike\fs20\cf1 x})") << true << true << true
        << true << 10.0 << QColor(255, 0, 0);
    QTest::newRow("\\plain resets")
        << QByteArray("{\\rtf1" + colors + R"(\b\i\ul\strike\fs40\cf1\plain x})") << false << false
        << false << false << 12.0 << none;
}

void TestRtfReader::formatsCharacters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(qreal, points);
    QFETCH(QColor, color);
    const auto document = read(rtf);
    QVERIFY(document);
    // "x" is the character examined in every row; other text in the rows uses "a", which keeps the
    // first match on the right character.
    const QTextCharFormat format = formatOf(*document, u"x"_s);
    QVERIFY(format.isValid());
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontStrikeOut(), strike);
    // The 12 points of unformatted text must be set explicitly on it, since a format without a
    // size reports 0.
    QCOMPARE(format.fontPointSize(), points);
    // foreground() returns a default brush when none is set, so its colour cannot show that the
    // text is automatic; the property itself has to be checked.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), color.isValid());
    if (color.isValid())
        QCOMPARE(format.foreground().color(), color);
}

void TestRtfReader::takesFontsFromTheFontTable_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family");
    QTest::newRow("chosen with \\f")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times;}}\f0 a\f1 x})")
        << u"Times"_s;
    // \deff1 names a font before the table defines it, and no \f follows, so the default must be
    // resolved after the table is read.
    QTest::newRow("the default font")
        << QByteArray(R"({\rtf1\deff1{\fonttbl{\f1 Arial;}} x})") << u"Arial"_s;
    QTest::newRow("\\plain returns to the default font")
        << QByteArray(R"({\rtf1\deff1{\fonttbl{\f1 Arial;}{\f2 Courier;}}\f2 a\plain x})")
        << u"Arial"_s;
    // Without groups of their own, entries are parted only by the semicolon and the next \f.
    QTest::newRow("entries without their own groups")
        << QByteArray(R"({\rtf1{\fonttbl\f0 Arial;\f1 Courier New;}\f1 x})") << u"Courier New"_s;
    // The name is decoded with the charset of its own entry, because the document sets no code
    // page that would give Cyrillic.
    QTest::newRow("a name in the font's code page")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}}\f0 x})")
        << u"Ариал"_s;
    QTest::newRow("a number not in the table")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 A;}}\f7 x})") << QString();
}

void TestRtfReader::takesFontsFromTheFontTable()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    const auto document = read(rtf);
    QVERIFY(document);
    const QStringList families = formatOf(*document, u"x"_s).fontFamilies().toStringList();
    // value(0) gives an empty string when no family is set, which is what the row with an unknown
    // font number expects.
    QCOMPARE(families.value(0), family);
}

void TestRtfReader::formatsParagraphs_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<qreal>("firstLine");
    QTest::addColumn<qreal>("before");
    QTest::addColumn<qreal>("after");
    // The column holds int, and a row value must have the column's exact type, so the alignment
    // flags are converted to int first.
    const int left = Qt::AlignLeft;
    const int centre = Qt::AlignHCenter;
    QTest::newRow("left by default")
        << QByteArray(R"({\rtf1 x\par})") << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("centred") << QByteArray(R"({\rtf1\qc x\par})") << centre << 0.0 << 0.0 << 0.0
                             << 0.0 << 0.0;
    // There is no \par here: a last paragraph left open takes its format too.
    QTest::newRow("right") << QByteArray(R"({\rtf1\qr x})") << int(Qt::AlignRight) << 0.0 << 0.0
                           << 0.0 << 0.0 << 0.0;
    QTest::newRow("justified") << QByteArray(R"({\rtf1\qj x\par})") << int(Qt::AlignJustify) << 0.0
                               << 0.0 << 0.0 << 0.0 << 0.0;
    // \qc comes after the text and still applies, because a paragraph's format is settled when the
    // paragraph ends, not when its text starts.
    QTest::newRow("the format at the paragraph's end counts")
        << QByteArray(R"({\rtf1 x\qc\par})") << centre << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("kept by the next paragraph")
        << QByteArray(R"({\rtf1\qc a\par x\par})") << centre << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Formats carry over from one \par to the next, so only \pard brings back the defaults, for
    // the indent as well as the alignment.
    QTest::newRow("reset by \\pard") << QByteArray(R"({\rtf1\qc\li720 a\par\pard x\par})") << left
                                     << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("ended with its group")
        << QByteArray(R"({\rtf1{\qc a\par}x\par})") << left << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Twips are divided by 15 to give pixels at 96 per inch: 1440 becomes 96, 720 becomes 48 and
    // -360 becomes -24.
    QTest::newRow("indents in twips") << QByteArray(R"({\rtf1\li1440\ri720\fi-360 x\par})") << left
                                      << 96.0 << 48.0 << -24.0 << 0.0 << 0.0;
    // -720 twips would be -48 pixels, but the left margin is only 20. The first line is held at
    // -20, so that it starts at the page's edge and not outside it.
    QTest::newRow("a hanging first line stops at the page")
        << QByteArray(R"({\rtf1\li300\fi-720 x\par})") << left << 20.0 << 0.0 << -20.0 << 0.0
        << 0.0;
    QTest::newRow("space before and after")
        << QByteArray(R"({\rtf1\sb240\sa120 x\par})") << left << 0.0 << 0.0 << 0.0 << 16.0 << 8.0;
    // Large values stop at 2112 pixels, which is 31680 twips, and a negative margin becomes 0.
    QTest::newRow("huge values are bounded")
        << QByteArray(R"({\rtf1\li99999999999\ri-99999999999\sb99999999999 x\par})") << left
        << 2112.0 << 0.0 << 0.0 << 2112.0 << 0.0;
}

void TestRtfReader::formatsParagraphs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, alignment);
    QFETCH(qreal, left);
    QFETCH(qreal, right);
    QFETCH(qreal, firstLine);
    QFETCH(qreal, before);
    QFETCH(qreal, after);
    const auto document = read(rtf);
    QVERIFY(document);
    const QTextBlockFormat format = blockWith(*document, u"x"_s).blockFormat();
    // The mask leaves only the horizontal part, so vertical flags cannot disturb the comparison.
    QCOMPARE(int(format.alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(format.leftMargin(), left);
    QCOMPARE(format.rightMargin(), right);
    QCOMPARE(format.textIndent(), firstLine);
    QCOMPARE(format.topMargin(), before);
    QCOMPARE(format.bottomMargin(), after);
}

void TestRtfReader::listItemTextReachesTheIndentAfterItsTab()
{
    const auto document = read(R"({\rtf1{\listtext\bullet\tab}\fi-360\li720 item\par\pard next})");
    QVERIFY(document);
    const QTextBlockFormat item = document->begin().blockFormat();
    // A margin of 48 with a first line at -24 puts the marker at 24. The tab stop lies 24 further
    // on, so the text after the marker starts at 48, level with the lines below it.
    QCOMPARE(item.leftMargin() + item.textIndent(), 24.0);
    QCOMPARE(item.tabPositions().value(0).position, 24.0); // from the first line's start
    // \pard must clear the stop, or tabs in ordinary paragraphs after a list would move.
    QVERIFY(document->begin().next().blockFormat().tabPositions().isEmpty());
}

void TestRtfReader::showsAHyperlinkFieldAsALink()
{
    // In a raw string \\o is two backslashes, which RTF reads as one escaped backslash, so the
    // field instruction holds the switch \o. The first link has a quoted target containing a space
    // and a tip to ignore; the second has only \l, a place within the document.
    const auto document = read(
        R"({\rtf1 see {\field{\*\fldinst {HYPERLINK "https://example.org/a b" \\o "tip"}})"
        R"({\fldrslt {\ul here}}} and {\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt up}}})");
    QVERIFY(document);
    QCOMPARE(paragraphs(*document), u"see here and up"_s);
    const QTextCharFormat link = formatOf(*document, u"here"_s);
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), u"https://example.org/a b"_s);
    QVERIFY(link.fontUnderline());
    QCOMPARE(formatOf(*document, u"up"_s).anchorHref(), u"#top"_s);
    // The link has to end with its field, or the text between the two links would become
    // clickable.
    QVERIFY(!formatOf(*document, u"and"_s).isAnchor());
}

void TestRtfReader::readsWhatATruncatedDocumentHolds_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("header only") << QByteArray(R"({\rtf)") << QString();
    QTest::newRow("unclosed groups") << QByteArray(R"({\rtf1 a{\b b{\i c)") << u"abc"_s;
    // The cut leaves \pa, an unknown word, which shows nothing and must not be taken for \par.
    QTest::newRow("cut inside a control word") << QByteArray(R"({\rtf1 a\pa)") << u"a"_s;
    QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 a\\") << u"a"_s;
    QTest::newRow("cut inside a hex byte") << QByteArray(R"({\rtf1\ansicpg1251 a\'c)") << u"a"_s;
    // "zz" are not hex digits, so the escape yields nothing and both letters are kept as text.
    QTest::newRow("hex escape without digits") << QByteArray(R"({\rtf1 a\'zz})") << u"azz"_s;
    QTest::newRow("cut after \\u") << QByteArray(R"({\rtf1 a\u1055)") << u"aП"_s;
    QTest::newRow("cut inside the font table")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset204 Ari)") << QString();
    // The announced length runs past the end, so the data takes all that is left, including the
    // "b" and the closing braces. The length must be limited to the remaining bytes before it is
    // used as an offset.
    QTest::newRow("\\bin longer than the data")
        << QByteArray(R"({\rtf1 a{\pict\bin2147483647 xyz}b})") << u"a"_s;
    // A negative length counts as no data; stepping by it would move the reader backwards.
    QTest::newRow("negative \\bin") << QByteArray(R"({\rtf1 a\bin-5 b})") << u"ab"_s;
    QTest::newRow("parameter of many digits")
        << QByteArray(R"({\rtf1\fs123456789012345678 a})") << u"a"_s;
    // The size is passed because the literal contains a zero byte, where a plain C string would
    // end. Both the raw zero and the one written as \'00 are dropped.
    QTest::newRow("zero bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16) << u"abc"_s;
}

void TestRtfReader::readsWhatATruncatedDocumentHolds()
{
    showsTheText();
}

void TestRtfReader::refusesWhatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Hello");
    QTest::newRow("HTML") << QByteArray("<html><body>x</body></html>");
    // The first control word must be \rtf exactly; a similar beginning is not enough.
    QTest::newRow("another control word first") << QByteArray(R"({\rtx1 a})");
    QTest::newRow("no group") << QByteArray(R"(\rtf1 a)");
    // One level more than the deepest nesting that boundsTheNestingDepth() accepts.
    QTest::newRow("too deeply nested") << nested(257);
}

void TestRtfReader::refusesWhatIsNotRtf()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    const Outcome<void> read = RtfReader::read(rtf, &document);
    QVERIFY(!read);
    // A refusal must carry a reason, since read() at the top prints it and a user interface would
    // have nothing else to show.
    QVERIFY(!read.failure().reason.isEmpty());
}

void TestRtfReader::refusedDocumentLeavesTheTargetAsItWas()
{
    QTextDocument document;
    document.setPlainText(u"Файл помощи не найден..."_s);
    // The input starts as proper RTF and fails only after many groups have been opened. The old
    // text must survive that, so the target may be changed only once reading has succeeded.
    QVERIFY(!RtfReader::read(nested(300), &document));
    QCOMPARE(document.toPlainText(), u"Файл помощи не найден..."_s);
    // The same kind of unclosed document is accepted elsewhere, so the refusal here comes from the
    // null target alone.
    QVERIFY(!RtfReader::read(QByteArray(R"({\rtf1 x)"), nullptr));
}

void TestRtfReader::readDocumentReplacesTheTarget()
{
    QTextDocument document;
    document.setPlainText(u"old\nlines"_s);
    // The target already holds two paragraphs; the new ones must replace them, not follow them.
    QVERIFY(RtfReader::read(R"({\rtf1\qc{\b new}\par next})", &document));
    QCOMPARE(paragraphs(document), u"new\nnext"_s);
    QCOMPARE(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(formatOf(document, u"new"_s).fontWeight() >= QFont::Bold);
    // With no undo step left, the replaced text cannot be brought back by an undo.
    QVERIFY(!document.isUndoAvailable());
}

// Fixes the limit from both sides: 256 groups, the outer one included, are read with their text,
// and 257 are refused with a reason that mentions the nesting. A change to the limit must also
// change the refusal rows.
void TestRtfReader::boundsTheNestingDepth()
{
    const auto document = read(nested(256));
    QVERIFY(document);
    QCOMPARE(paragraphs(*document), u"deep"_s);
    QTextDocument tooDeep;
    const Outcome<void> read = RtfReader::read(nested(257), &tooDeep);
    QVERIFY(!read);
    QVERIFY(read.failure().reason.contains(u"nested"_s));
}

// Each row names a saved file and the words in it that carry a given format. In the first row the
// heading is also the centred paragraph, so the same text stands in both columns.
void TestRtfReader::readsDocumentsSavedByWordProcessors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("boldWord");
    QTest::addColumn<QString>("italicWord");
    QTest::addColumn<QString>("redWords");
    QTest::addColumn<QString>("centred");
    QTest::addColumn<QString>("right");
    QTest::newRow("LibreOffice Writer 7.4")
        << u"libreoffice-writer.rtf"_s << u"Справка — Help"_s << u"жирный"_s << u"курсив"_s
        << u"красный цвет"_s << u"Справка — Help"_s << u"Справа — right"_s;
    QTest::newRow("AbiWord 3.0") << u"abiword.rtf"_s << u"Переименование файлов — File renaming"_s
                                 << u"жирный текст"_s << u"курсив"_s << u"красное слово"_s
                                 << u"По центру centred"_s << u"Справа right"_s;
}

void TestRtfReader::readsDocumentsSavedByWordProcessors()
{
    QFETCH(QString, file);
    QFETCH(QString, heading);
    QFETCH(QString, boldWord);
    QFETCH(QString, italicWord);
    QFETCH(QString, redWords);
    QFETCH(QString, centred);
    QFETCH(QString, right);
    const QByteArray rtf = fileBytes(QStringLiteral(KOLVANE_RTF_FIXTURES "/") + file);
    // Tells a missing or unreadable file apart from one that the reader refused.
    QVERIFY(!rtf.isEmpty());
    const auto document = read(rtf);
    QVERIFY(document);

    const QTextBlock first = document->begin();
    QCOMPARE(first.text(), heading);
    QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Three characters are enough, because formatOf() looks at the first one only and the heading
    // opens the document.
    QVERIFY(formatOf(*document, heading.left(3)).fontWeight() >= QFont::Bold);
    QVERIFY(formatOf(*document, heading.left(3)).fontPointSize() > 12);

    const QTextBlock body = first.next();
    QVERIFY(body.text().startsWith(u"Обычный текст, "_s));
    QVERIFY(body.text().contains(u"English"_s));
    QCOMPARE(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(formatOf(*document, u"Обычный"_s).fontWeight(), QFont::Normal);
    QCOMPARE(formatOf(*document, u"Обычный"_s).fontPointSize(), 12.0);
    QVERIFY(formatOf(*document, boldWord).fontWeight() >= QFont::Bold);
    // Bold and italic are each checked for the absence of the other, which would show a format
    // leaking past its end.
    QVERIFY(!formatOf(*document, boldWord).fontItalic());
    QVERIFY(formatOf(*document, italicWord).fontItalic());
    QVERIFY(formatOf(*document, italicWord).fontWeight() < QFont::Bold);
    const QColor red = formatOf(*document, redWords).foreground().color();
    // A range is used instead of one exact value, so the shade of red may differ between the
    // files.
    QVERIFY2(red.red() > 150 && red.green() < 50 && red.blue() < 50, qPrintable(red.name()));
    const QTextCharFormat plain = formatOf(*document, u"Обычный"_s);
    // Black text may be saved either with no colour or with an explicit black, and both are
    // accepted.
    QVERIFY(!plain.hasProperty(QTextFormat::ForegroundBrush) ||
            plain.foreground().color() == Qt::black);

    QCOMPARE(blockWith(*document, centred).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    const QTextBlock rightBlock = blockWith(*document, right);
    // Comparing the whole paragraph also shows that nothing from its neighbours has run into it.
    QCOMPARE(rightBlock.text(), right);
    QCOMPARE(rightBlock.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(!document->toPlainText().contains(u'?'));
    QVERIFY(!document->toPlainText().contains(u'\\'));
}

void TestRtfReader::readsTheProgramsHelpDocument()
{
    const QByteArray rtf = fileBytes(QStringLiteral(KOLVANE_README_RTF));
    // These checks are about the file itself: it must use a Cyrillic code page, font and colour
    // tables and hex bytes, or the checks below would prove much less.
    QVERIFY(rtf.contains("\\ansicpg1251"));
    QVERIFY(rtf.contains("\\fonttbl"));
    QVERIFY(rtf.contains("\\colortbl"));
    QVERIFY(rtf.contains("\\'e0"));
    const auto document = read(rtf);
    QVERIFY(document);
    const QString text = document->toPlainText();
    // Captions are searched for in the plain text, where toPlainText() turns no-break spaces into
    // ordinary ones, so a caption matches whichever kind the document uses. A caption changed in
    // the program has to be changed in the help document and in this list.
    for (const QString &caption :
         {u"Загрузить тэги из MP3 файлов"_s, u"Загрузить имена файлов"_s, u"Загрузить из файла"_s,
          u"Выход"_s, u"Добавить номера"_s, u"Добавить расширения"_s, u"Переименовать"_s,
          u"О программе"_s, u"Помощь"_s, u"Имена файлов повторяются!"_s,
          u"Переименование успешно завершено!"_s, u"Загрузить имена по шаблону тэгов…"_s,
          u"{artist} - {title}"_s, u"{filename}"_s, u"Кодировка тэгов"_s,
          u"Центральноевропейская (Windows-1250)"_s, u"< > : \" | ? *"_s})
        QVERIFY2(text.contains(caption), qPrintable(caption));
    // A leftover \' would be a hex byte that was not decoded.
    QVERIFY(!text.contains(u"\\'"_s));
    QVERIFY(!text.contains(u"Nimbus"_s)); // nothing of the font table
    // Nothing of the groups: the only braces are the escaped ones of the pattern fields.
    QVERIFY(!text.contains(u"{\\"_s));
    // The pattern fields open and close their braces in pairs, so unequal counts would mean that a
    // brace of a group was shown or an escaped one lost.
    QCOMPARE(text.count(u'{'), text.count(u'}'));

    const QTextBlock title = document->begin();
    QVERIFY(title.text().contains(u"Kolvane"_s));
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(formatOf(*document, title.text().left(3)).fontWeight() >= QFont::Bold);
    const QTextBlock heading = blockWith(*document, u"Как переименовать файлы"_s);
    // An invalid block means that the heading's text is not in the document; without this check
    // the next line would search for an empty string.
    QVERIFY(heading.isValid());
    QVERIFY(formatOf(*document, heading.text().left(3)).fontWeight() >= QFont::Bold);
}

// Unlike the tests of plain text functions, this one creates a GUI application, since documents
// work with fonts and their formats.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
