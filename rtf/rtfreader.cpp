/*
 * Parses RTF into a scratch document and, only if that succeeds, replaces the target's content
 * with it as one fragment. Undo history and the modified flag are then reset, so the result counts
 * as freshly loaded.
 */
#include "rtf/rtfreader.h"

#include "rtf/rtfparser.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

bool build(const QByteArray &rtf, QTextDocument *built, QString *reason)
{
    built->setUndoRedoEnabled(false);
    RtfParser parser(built);
    return parser.parse(rtf, reason);
}

} // namespace

Outcome<void> RtfReader::read(const QByteArray &rtf, QTextDocument *document)
{
    // Remains the reason when document is null, because build() is then skipped.
    QString reason = QStringLiteral("no document to read into");
    QTextDocument built;
    // Built aside, so that a document that turns out unreadable leaves the target untouched.
    if (document && build(rtf, &built, &reason)) {
        document->clear();
        QTextCursor(document).insertFragment(QTextDocumentFragment(&built));
        document->clearUndoRedoStacks();
        document->setModified(false);
        return {};
    }
    return Failure{0, reason};
}
