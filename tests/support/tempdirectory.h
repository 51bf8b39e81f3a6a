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
    // Removes everything below the directory by bytes first: QTemporaryDir cannot remove
    // entries whose names are not UTF-8, and would leave the directory behind.
    ~TempDirectory();
    TempDirectory(const TempDirectory &) = delete;
    TempDirectory &operator=(const TempDirectory &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes a file, making the folders it is below; its content defaults to its own name,
    // so every file can be traced.
    void write(const QString &name, const QByteArray &content = {});
    void writeAll(const QStringList &names);
    QByteArray read(const QString &name) const;
    // Every entry of the directory, hidden ones included, sorted by code points.
    QStringList entries() const;
    // File name to content, for every file of the directory.
    QMap<QString, QByteArray> contents() const;
    // Every file as "name<-content": a file written with its own name as content shows
    // where it came from.
    QStringList traced() const;

    // The same by the names' bytes, for names that are not UTF-8 (QFile would re-encode
    // them). rawContents gives every entry: a file's content, "<directory>" for a
    // directory, "-> target" for a symbolic link.
    void writeRaw(const QByteArray &name, const QByteArray &content);
    void makeRawFolder(const QByteArray &name);
    // The path's bytes, and those of a name in it.
    QByteArray rawPath(const QByteArray &name = {}) const;
    QMap<QByteArray, QByteArray> rawContents() const;

private:
    QTemporaryDir m_dir;
};
