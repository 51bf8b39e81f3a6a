#pragma once

#include <QByteArrayView>
#include <QString>

// The code page of a folder's 8-bit tag text: the bytes of ID3v1 fields, of ID3v2 frames
// marked Latin-1 and of APE items that are not UTF-8. Auto detects it from the text.
enum class CodePage { Auto, Windows1251, Koi8R, Cp866, Windows1252, Windows1250 };
// Every choice, in the order of the "Кодировка тэгов" menu.
inline constexpr CodePage allCodePages[] = {CodePage::Auto,        CodePage::Windows1251,
                                            CodePage::Koi8R,       CodePage::Cp866,
                                            CodePage::Windows1252, CodePage::Windows1250};

// Names for storing a choice in the settings ("auto", "windows-1251", "koi8-r", "cp866",
// "windows-1252", "windows-1250"); an unknown name reads as Auto.
QString codePageName(CodePage page);
CodePage codePageFromName(const QString &name);

// The settings key under which the user's choice is kept, as codePageName().
inline constexpr char codePageSettingsKey[] = "tags/codePage";

// Whether bytes are 8-bit text in the sense of the code page: some byte is not ASCII and
// the whole is not valid UTF-8.
bool isEightBitText(QByteArrayView bytes);

// Decodes 8-bit text: valid UTF-8 stays UTF-8, anything else is read in the code page
// (Auto reads as Windows-1251, the program's own). Every byte maps to a character, so no
// text is lost.
QString decodeWithCodePage(QByteArrayView bytes, CodePage page);

// The same for a field that fills its fixed length: UTF-8 cut in the middle of a character
// there loses that last character instead of being read whole in the code page.
QString decodeCutWithCodePage(QByteArrayView bytes, CodePage page);

// Tells the code page of many short texts together, with uchardet. Feed it every 8-bit
// text of a folder (texts that are ASCII or valid UTF-8 are passed over), then ask.
// The answer is one of Windows-1251, KOI8-R, CP866 and Windows-1252: every Latin-script
// answer of the detector counts as Windows-1252 (it names Western European text as
// ISO-8859-1, -2, -15 or Windows-1252 alike), anything else, and text too short to tell,
// as Windows-1251. So does a Latin answer for text mostly made of 8-bit letters: Latin
// text has a few accented letters among plain ones, Cyrillic text almost none of those.
class CodePageDetector {
public:
    CodePageDetector();
    ~CodePageDetector();
    CodePageDetector(const CodePageDetector &) = delete;
    CodePageDetector &operator=(const CodePageDetector &) = delete;

    void add(QByteArrayView bytes);
    // Like add(), for a field that fills its fixed length (see decodeCutWithCodePage).
    void addCut(QByteArrayView bytes);
    // The answer; texts added after the first answer are passed over.
    CodePage result();

    // Fewer bytes outside ASCII than this are too little to tell. Measured, uchardet takes
    // a lone Cyrillic word of three letters for Latin text, of four for Arabic or Greek,
    // while Latin text with a few accented letters among plain ones comes out right.
    static constexpr qsizetype minimumEightBitBytes = 4;

private:
    struct Detector;
    Detector *m_detector;
    qsizetype m_eightBitBytes = 0;
    qsizetype m_asciiLetters = 0;
};

// The code page to decode with: the user's choice, or for Auto what the detector tells.
inline CodePage resolveCodePage(CodePage chosen, CodePageDetector &detector)
{
    return chosen == CodePage::Auto ? detector.result() : chosen;
}
