#include "core/textfile.h"

#include "core/eightbittext.h"
#include "core/kolvaneerror.h"
#include "core/messages.h"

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

QString readNamesTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KolvaneError(Messages::cannotReadFile(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KolvaneError(Messages::cannotReadFile(path, file.errorString()));
    return namesTextFromBytes(bytes);
}
