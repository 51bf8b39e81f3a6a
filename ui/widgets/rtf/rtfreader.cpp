#include "rtfreader.h"

#include <QTextDocument>

// A first stand-in: accepts anything that starts like RTF and shows it as plain text.
bool RtfReader::read(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    if (!rtf.startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("not an RTF document");
        return false;
    }
    document->setPlainText(QString::fromLatin1(rtf));
    return true;
}
