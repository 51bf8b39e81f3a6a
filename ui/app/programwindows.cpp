#include "ui/app/programwindows.h"

#include "core/base/messages.h"
#include "core/listing/folderpath.h"
#include "translations/programtranslations.h"
#include "ui/app/commandline.h"
#include "ui/app/programservices.h"
#include "ui/widgets/stalekeys.h"
#include "ui/windows/about.h"
#include "ui/windows/afterfirstpaint.h"
#include "ui/windows/languagemenu.h"
#include "ui/windows/main.h"
#include "ui/windows/u_help.h"

#include <QDir>

#include <chrono>
#include <utility>

Windows::Windows() = default;
Windows::~Windows() = default;
Windows::Windows(Windows &&) noexcept = default;
// The windows go before the services they were built on, also where others take their
// place (a member-wise move would let the services go first).
Windows &Windows::operator=(Windows &&other) noexcept
{
    if (this != &other) {
        FmMain.reset();
        services = std::move(other.services);
        translations = std::move(other.translations);
        FmMain = std::move(other.FmMain);
        AboutDlg = std::exchange(other.AboutDlg, nullptr);
        FmHelp = std::exchange(other.FmHelp, nullptr);
    }
    return *this;
}

Windows createWindows(const QByteArray &startFolder, bool subfolders,
                      std::unique_ptr<ProgramServices> services)
{
    Windows windows;
    // Installed first, so that every window is built in its language.
    windows.translations = std::make_unique<ProgramTranslations>();
    windows.translations->use(LanguageMenu::rememberedLanguage());
    windows.services = services ? std::move(services) : std::make_unique<ProgramServices>();
    // The progress window times a command on the program's steady clock.
    const Clock &clock = windows.services->services().clock;
    const auto elapsed = [&clock] {
        return qint64(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch())
                .count());
    };
    windows.FmMain =
        std::make_unique<TFmMain>(windows.services->services(), startFolder, elapsed, subfolders);
    // A key held down in a dialog or a menu does not go on typing in the main window.
    StaleKeys::ignoreHeldKeys(windows.FmMain.get());
    windows.AboutDlg = new TAboutDlg(windows.FmMain.get());
    windows.FmHelp = new TFmHelp(windows.FmMain.get());
    windows.FmMain->setCompanions(windows.AboutDlg, windows.FmHelp);
    // The help document is read once the main window shows, or when the help is opened.
    AfterFirstPaint::run(windows.FmMain.get(), [help = windows.FmHelp] { help->loadDocument(); });
    QObject::connect(windows.FmMain.get(), &TFmMain::languageChosen, windows.FmMain.get(),
                     [translations = windows.translations.get()](Language language) {
                         translations->use(language);
                     });
    return windows;
}

Windows startWindows(const StartOptions &start, std::unique_ptr<ProgramServices> services)
{
    Windows windows = createWindows(start.folder, start.subfolders, std::move(services));
    windows.FmMain->show();
    windows.FmMain->recoverInterruptedBatches();
    const QString shown = QDir::toNativeSeparators(windows.FmMain->workLists().currentDirectory());
    if (!start.missing.isEmpty()) {
        windows.FmMain->dialogs().warning(Messages::startPathMissing(start.missing),
                                          Messages::folderShownInstead(shown));
    } else if (!start.folder.isEmpty() &&
               windows.FmMain->workLists().currentDirectoryPath() != start.folder &&
               !windows.services->services().fileSystem.readDirectory(
                   start.folder, [](QByteArrayView) { return false; }, {})) {
        // A folder that is there but cannot be read is no reason to start elsewhere unsaid
        // (the folder of a batch recovered at the start is shown in its place by choice).
        windows.FmMain->dialogs().warning(
            Messages::cannotOpenFolder(QDir::toNativeSeparators(shownFolderPath(start.folder))),
            Messages::folderShownInstead(shown));
    }
    return windows;
}
