#pragma once

#include "core/platform/filestore.h"
#include "core/platform/filesystem.h"

namespace platform {

// A store over a folder of the local disk, through POSIX calls.
class PosixFileStore : public FileStore {
public:
    // folder: an absolute path; it is created only when a file is first written.
    explicit PosixFileStore(QByteArray folder);

    QByteArray pathOf(const QByteArray &name) const override;
    Outcome<void> makeFolder() override;
    Outcome<void> writeWhole(const QByteArray &name, const Pieces &pieces) override;
    Outcome<std::unique_ptr<AppendedFile>> startAppending(const QByteArray &name) override;
    Outcome<std::unique_ptr<AppendedFile>> lock(const QByteArray &name) override;
    Outcome<QByteArray> read(const QByteArray &name, qsizetype maxBytes) const override;
    Outcome<QList<QByteArray>> list() const override;
    void remove(const QByteArray &name) override;

private:
    // The folder, opened without following a link, where it is the user's; closed to
    // everyone else where it was open to them.
    Outcome<DirectoryHandle> openFolder() const;

    QByteArray m_folder;
};

} // namespace platform
