// libFuzzer target for the RTF reader: any input must give a document or an error, never a
// crash, a hang or unbounded memory. A read document is also laid out, as the help window
// does.
#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

// Font matching for the layout loses a little memory inside fontconfig for every new font
// name; that is not the reader's and would hide its own leaks, so LeakSanitizer skips it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv); // fonts for the layout
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (const Outcome<void> read = RtfReader::read(rtf, &document)) {
        document.setTextWidth(600);
        (void)document.documentLayout()->documentSize();
    } else if (read.failure().reason.isEmpty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
