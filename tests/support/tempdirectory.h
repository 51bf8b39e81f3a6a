#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh directory for one test, with helpers to lay out and read back files.
class TempDirectory {
public:
    TempDirectory();
    explicit TempDirectory(const QString &parent);

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes a file; its content defaults to its own name, so every file can be traced.
    void write(const QString &name, const QByteArray &content = {});
    void writeAll(const QStringList &names);
    QByteArray read(const QString &name) const;
    // Every entry of the directory, hidden ones included, sorted by code points.
    QStringList entries() const;
    // File name to content, for every file of the directory.
    QMap<QString, QByteArray> contents() const;

private:
    QTemporaryDir m_dir;
};
