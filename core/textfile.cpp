#include "core/textfile.h"

#include "core/eightbittext.h"
#include "core/platform/filesystem.h"

#include <QFile>
#include <QStringDecoder>

QString namesTextFromBytes(const QByteArray &bytes)
{
    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        // The decoder skips the byte-order mark itself.
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        text = decoder.decode(bytes);
    } else {
        text = decodeEightBit(bytes);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Through the platform rather than QFile, which keeps only a text of the system's reason
// and not its error number.
Outcome<QString> readNamesTextFile(const QString &path)
{
    Outcome<QByteArray> bytes = platform::systemFileSystem().readFile(QFile::encodeName(path));
    if (!bytes)
        return bytes.failure();
    return namesTextFromBytes(bytes.value());
}
