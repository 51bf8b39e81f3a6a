/*
 * Parses the RTF into a scratch document and, only if that succeeds, puts a copy of the result in
 * place of the target's content.
 */
#include "rtfreader.h"

#include "rtfparser.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

bool RtfReader::read(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    QString reason;
    QTextDocument built;
    if (!document) {
        reason = QStringLiteral("no document to read into");
    } else if (RtfParser(&built).parse(rtf, &reason)) {
        // Built aside, so a document that turns out unreadable leaves the target untouched.
        document->clear();
        QTextCursor(document).insertFragment(QTextDocumentFragment(&built));
        // The insertion counts as an edit: without these two calls it could be undone and the
        // document would read as modified.
        document->clearUndoRedoStacks();
        document->setModified(false);
        return true;
    }
    if (error)
        *error = reason;
    return false;
}
