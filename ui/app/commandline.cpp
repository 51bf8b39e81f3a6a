#include "ui/app/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace {

QString programName()
{
    return QStringLiteral("kolvane");
}

// Qt's help names the executable as it was started (a test binary, a full path, or a
// placeholder without an application object); the help shows the name users type.
QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype nameStart = text.indexOf(QLatin1Char(' ')) + 1;
    const qsizetype nameEnd = text.indexOf(QLatin1Char(' '), nameStart);
    if (nameStart > 0 && nameEnd > nameStart && nameEnd < lineEnd)
        text.replace(nameStart, nameEnd - nameStart, programName());
    return text;
}

// A file manager may hand over a file:// URL instead of a path.
QString localPath(const QString &argument)
{
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return argument;
}

} // namespace

StartOptions parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Групповое переименование файлов MP3 одной папки."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию программы."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("папка"),
        QStringLiteral("Папка, которую открыть, или файл MP3, чью папку открыть."),
        QStringLiteral("[папка | файл]"));

    StartOptions options;
    const bool parsed = parser.parse(arguments);
    // Help and version answer even beside an option this parser does not know.
    if (parser.isSet(help)) {
        options.output = helpText(parser);
        options.exits = true;
        return options;
    }
    if (parser.isSet(version)) {
        options.output = QStringLiteral("Kolvane " KOLVANE_VERSION "\n");
        options.exits = true;
        return options;
    }
    if (!parsed) {
        options.error = programName() + QStringLiteral(": ") + parser.errorText() +
                        QStringLiteral("\nПодробнее: kolvane --help\n");
        options.exits = true;
        options.exitCode = 1;
        return options;
    }

    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return options;
    if (paths.size() > 1)
        options.error = programName() +
                        QStringLiteral(": открывается только первая папка, остальное не учтено: ") +
                        paths.mid(1).join(QLatin1Char(' ')) + QLatin1Char('\n');
    const QFileInfo info(localPath(paths.first()));
    if (!info.exists()) {
        options.error += programName() + QStringLiteral(": нет такого файла или папки: ") +
                         paths.first() + QLatin1Char('\n');
        return options;
    }
    options.folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    return options;
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void printStartMessages(const StartOptions &options)
{
    if (!options.output.isEmpty()) {
        std::fputs(options.output.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!options.error.isEmpty()) {
        std::fputs(options.error.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}
