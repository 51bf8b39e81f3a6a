#include "tests/support/tempdirectory.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

TempDirectory::TempDirectory() = default;

TempDirectory::TempDirectory(const QString &parent)
    : m_dir(QDir(parent).filePath(QStringLiteral("kolvane-test-XXXXXX")))
{}

void TempDirectory::write(const QString &name, const QByteArray &content)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file " + name.toStdString());
    file.write(content.isNull() ? name.toUtf8() : content);
}

void TempDirectory::writeAll(const QStringList &names)
{
    for (const QString &name : names)
        write(name);
}

QByteArray TempDirectory::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList TempDirectory::entries() const
{
    QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort(Qt::CaseSensitive);
    return names;
}

QMap<QString, QByteArray> TempDirectory::contents() const
{
    QMap<QString, QByteArray> result;
    for (const QString &name : entries())
        result.insert(name, read(name));
    return result;
}
