#include "ui/app/commandline.h"

#include "core/listing/folderpath.h"
#include "core/platform/filesystem.h"
#include "ui/windows/currentfolder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>
#include <QUrl>

#include <cstdio>

namespace {

QString programName()
{
    return QStringLiteral("kolvane");
}

// A text of the command line in the language of translator, or of the translations the
// application has installed where it is null.
QString say(const QTranslator *translator, const char *source)
{
    if (translator) {
        const QString translated = translator->translate("CommandLine", source);
        return translated.isEmpty() ? QString::fromUtf8(source) : translated;
    }
    return QCoreApplication::translate("CommandLine", source);
}

// The help in the program's language, written out rather than taken from QCommandLineParser,
// whose headings are Qt's English unless a translation is loaded, and --help answers before
// any is: the options below are the parser's.
QString helpText(const QTranslator *translator)
{
    return say(translator,
               QT_TRANSLATE_NOOP("CommandLine",
                                 "Использование: %1 [параметры] [папка | файл]\n"
                                 "Групповое переименование файлов MP3 одной папки.\n"
                                 "\n"
                                 "Параметры:\n"
                                 "  -r, --subfolders  Показать файлы и всех вложенных папок.\n"
                                 "  -h, --help        Показать эту справку.\n"
                                 "  -v, --version     Показать версию программы.\n"
                                 "\n"
                                 "Аргументы:\n"
                                 "  папка | файл      Папка, которую открыть, или файл MP3, чью "
                                 "папку открыть.\n"))
        .arg(programName());
}

// Why the arguments were refused, in the program's language where the reason is an unknown
// option (the only refusal options without values can meet).
QString refusal(const QCommandLineParser &parser, const QTranslator *translator)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText();
    return say(translator, QT_TRANSLATE_NOOP("CommandLine", "неизвестный параметр «%1»"))
        .arg(unknown.first());
}

// A file manager may hand over a file:// URL instead of a path.
QByteArray localPath(const QByteArray &argument)
{
    if (argument.first(qMin<qsizetype>(5, argument.size())).toLower() == "file:") {
        const QUrl url(QString::fromUtf8(argument));
        if (url.isLocalFile())
            return localPathOf(url);
    }
    return argument;
}

// The arguments that are no options, as the parser counts them ("-" alone is one, and so
// is everything after "--"), by their bytes: the parser itself only has their text.
QList<QByteArray> positionalArguments(const QList<QByteArray> &arguments)
{
    QList<QByteArray> positional;
    bool onlyPositional = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments.at(i);
        if (onlyPositional || argument == "-" || !argument.startsWith('-'))
            positional.append(argument);
        else if (argument == "--")
            onlyPositional = true;
    }
    return positional;
}

} // namespace

StartOptions parseCommandLine(const QList<QByteArray> &arguments,
                              const platform::FileSystem &fileSystem, const QTranslator *translator)
{
    QStringList texts;
    for (const QByteArray &argument : arguments)
        texts.append(QString::fromLocal8Bit(argument));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption subfolders(
        QStringList{QStringLiteral("r"), QStringLiteral("subfolders")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(subfolders);

    StartOptions options;
    const bool parsed = parser.parse(texts);
    // Help and version answer even beside an option this parser does not know.
    if (parser.isSet(help)) {
        options.output = helpText(translator);
        options.exits = true;
        return options;
    }
    if (parser.isSet(version)) {
        options.output = QStringLiteral("Kolvane " KOLVANE_VERSION "\n");
        options.exits = true;
        return options;
    }
    if (!parsed) {
        options.error =
            programName() + QStringLiteral(": ") + refusal(parser, translator) + QLatin1Char('\n') +
            say(translator, QT_TRANSLATE_NOOP("CommandLine", "Подробнее: kolvane --help")) +
            QLatin1Char('\n');
        options.exits = true;
        options.exitCode = 1;
        return options;
    }

    options.subfolders = parser.isSet(subfolders);
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return options;
    if (paths.size() > 1)
        options.error =
            programName() + QStringLiteral(": ") +
            say(translator,
                QT_TRANSLATE_NOOP("CommandLine", "открывается только первая папка, остальное не "
                                                 "учтено: %1"))
                .arg(paths.mid(1).join(QLatin1Char(' '))) +
            QLatin1Char('\n');
    const QList<QByteArray> given = positionalArguments(arguments);
    const QByteArray path = CurrentFolder::absolutePath(
        localPath(given.size() == paths.size() ? given.first() : paths.first().toLocal8Bit()));
    const Outcome<platform::EntryKind> kind = fileSystem.kindOf(path);
    if (!kind) {
        options.error +=
            programName() + QStringLiteral(": ") +
            say(translator, QT_TRANSLATE_NOOP("CommandLine", "нет такого файла или папки: %1"))
                .arg(paths.first()) +
            QLatin1Char('\n');
        options.missing = paths.first();
        return options;
    }
    options.folder = kind.value() == platform::EntryKind::Directory ? path : parentFolderPath(path);
    return options;
}

QList<QByteArray> argumentsOf(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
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
