#include "bench/coredriver.h"

#include "bench/nametoolsteps.h"
#include "bench/patternstep.h"
#include "core/names/namelistcommands.h"
#include "core/names/nametools.h"
#include "core/rename/batchrename.h"
#include "core/rename/listingrefresh.h"
#include "core/tags/tagnames.h"

#include <QElapsedTimer>

#include <stdexcept>

int CoreDriver::runCommand(const QString &action)
{
    m_dialogs = BenchDialogs();
    if (action == QLatin1String("READMP3TAG"))
        readMp3TagNames(m_lists, m_dialogs, CodePage::Auto, m_services.fileSystem());
    else if (action == QLatin1String("READTAGS"))
        readTagsForBenchmark(m_lists, m_dialogs, m_services.fileSystem());
    else if (action == QLatin1String("ADDNUMER"))
        addNumbers(m_lists);
    else if (action == QLatin1String("ADDEXTENSIONS"))
        addExtensions(m_lists);
    else if (action == QLatin1String("REPLACENAMES"))
        replaceForBenchmark(m_lists, m_services.fileSystem());
    else if (action == QLatin1String("CASEUPPER"))
        changeLetterCase(m_lists, m_services.fileSystem(), LetterCase::Upper);
    else if (action == QLatin1String("CASELOWER"))
        changeLetterCase(m_lists, m_services.fileSystem(), LetterCase::Lower);
    else if (action == QLatin1String("CASESENTENCE"))
        changeLetterCase(m_lists, m_services.fileSystem(), LetterCase::Sentence);
    else if (action == QLatin1String("CASETITLE"))
        changeLetterCase(m_lists, m_services.fileSystem(), LetterCase::Title);
    else if (action == QLatin1String("TRANSLITNAMES"))
        transliterateNames(m_lists, m_services.fileSystem());
    else if (action == QLatin1String("STRIPNUMBERS"))
        stripTrackNumbers(m_lists, m_services.fileSystem());
    else if (action == QLatin1String("SWAPPARTS"))
        swapNameParts(m_lists, m_services.fileSystem());
    else if (action == QLatin1String("RENAME"))
        renameBatch(m_lists, m_dialogs, m_services.services());
    else if (action == QLatin1String("READFILENAME"))
        readFileNames(m_lists);
    else if (action == QLatin1String("READFROMFILE"))
        readNamesFromPath(m_lists, m_namesFile, m_services.fileSystem());
    else if (action == QLatin1String("REFRESH"))
        refreshListing(m_lists, m_dialogs, {}, RefreshHint::AlsoNoChange);
    else
        throw std::runtime_error("no such command: " + action.toStdString());
    return m_dialogs.errors;
}

int CoreDriver::renameQuietly(bool journal)
{
    m_dialogs.errors = 0;
    renameBatch(m_lists, m_dialogs, m_services.services(journal));
    return m_dialogs.errors;
}

double CoreDriver::timeRenameQuestion()
{
    BenchDialogs cancelling;
    cancelling.confirmAnswer = false;
    QElapsedTimer timer;
    qint64 ns = 0;
    cancelling.onConfirm = [&] { ns = timer.nsecsElapsed(); };
    timer.start();
    renameBatch(m_lists, cancelling, m_services.services());
    return double(ns) / 1e6;
}
