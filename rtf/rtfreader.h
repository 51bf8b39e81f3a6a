#pragma once

#include "core/base/outcome.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

// Reads a rich-text (RTF) document, as word processors save it, into a QTextDocument.
// Any input gives either a document or an error, never a crash or a hang.
class RtfReader {
public:
    // Replaces the document's content. A document that cannot be read leaves the target as
    // it was; the failure says why.
    static Outcome<void> read(const QByteArray &rtf, QTextDocument *document);
};
