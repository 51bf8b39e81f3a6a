#pragma once

#include <QString>

// A fresh, empty directory for one benchmark run, on a disk file system: the figures are
// meant for files on a disk, and a memory file system (tmpfs, ramfs) would flatter the
// floor and the program alike. Removed with everything in it when the object goes, also
// when the run ends by an exception; interruptRequested() lets long loops stop early on
// Ctrl-C so that the removal still happens.
class ScratchDirectory {
public:
    // Throws std::runtime_error when parent is on a memory file system or cannot hold a
    // new directory.
    explicit ScratchDirectory(const QString &parent);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    QString path() const { return m_path; }
    // The file system type as statfs reports it, for the report.
    QString fileSystem() const { return m_fileSystem; }

    // Where the scratch directories go: given, else $KOLVANE_BENCH_DIR, else beside the
    // benchmark's program (on the build tree's disk).
    static QString parentFor(const QString &given);
    // The CSV file to write: given, else the file named name beside the benchmark's program.
    static QString csvFileFor(const QString &given, const QString &name);

    // Makes SIGINT and SIGTERM set a flag instead of ending the process.
    static void catchInterrupts();
    static bool interruptRequested();

private:
    QString m_path;
    QString m_fileSystem;
};

// Throws std::runtime_error when an interrupt was requested.
void throwIfInterrupted();
