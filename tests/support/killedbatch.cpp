/*
 * Starts the test program again as a child process that renames one batch, and counts the batches
 * under way in a store. The child's arguments are positional: mode, folder, store path; the start,
 * the check and the run must agree on that order.
 */
#include "tests/support/killedbatch.h"

#include "core/base/clock.h"
#include "core/platform/posixfilestore.h"
#include "core/platform/services.h"
#include "core/rename/batchrename.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/stubworklists.h"
#include "tests/support/testservices.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {
const char *const childMode = "--batch-to-be-killed";
}

bool startBatchToBeKilled(QProcess &child, const QString &folder, const platform::FileStore &store)
{
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childMode), folder, QFile::decodeName(store.pathOf({}))});
    return child.waitForStarted();
}

bool isBatchToBeKilled(int argc, char *argv[])
{
    // Four counts the program's own name plus the three arguments; argc is tested first so that
    // argv[1] is there to read.
    return argc == 4 && std::strcmp(argv[1], childMode) == 0;
}

int runBatchToBeKilled(char *argv[], const NewNamesOf &newNames, bool subfolders)
{
    StubWorkLists lists(QFile::decodeName(argv[2]));
    // Set before listedFiles is called below, as the new names are matched to that listing by
    // position.
    if (subfolders)
        lists.setSubfolders(true);
    lists.setNamesText(newNames(lists.listedFiles()).join(u'\n'));
    ScriptedDialogs dialogs;
    platform::PosixFileStore store{QByteArray(argv[3])};
    const SteadyClock clock;
    renameBatch(lists, dialogs, platform::Services{TestServices::machine(), store, clock});
    return 0;
}

qsizetype batchesUnderWay(const platform::FileStore &store)
{
    // A store that can't be listed gives 0, the same as one without marks files.
    const auto names = store.list();
    return names ? std::count_if(names.value().cbegin(), names.value().cend(),
                                 [](const QByteArray &name) { return name.endsWith(".marks"); })
                 : 0;
}
