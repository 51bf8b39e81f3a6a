#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads a rich-text (RTF) document, as word processors save it, into a QTextDocument.
// Any input gives either a document or an error, never a crash or a hang.
class RtfReader {
public:
    // Replaces the document's content. On failure returns false, leaves the document as it
    // was and says why in error (if given).
    static bool read(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
};
