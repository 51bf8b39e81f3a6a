#include "ui/app/programwindows.h"

#include "core/base/messages.h"
#include "ui/app/commandline.h"
#include "ui/windows/about.h"
#include "ui/windows/main.h"
#include "ui/windows/u_help.h"

#include <QDir>

Windows::Windows() = default;
Windows::~Windows() = default;
Windows::Windows(Windows &&) noexcept = default;
Windows &Windows::operator=(Windows &&) noexcept = default;

Windows createWindows(const QString &startFolder)
{
    Windows windows;
    windows.FmMain = std::make_unique<TFmMain>(startFolder);
    windows.AboutDlg = new TAboutDlg(windows.FmMain.get());
    windows.FmHelp = new TFmHelp(windows.FmMain.get());
    windows.FmMain->setCompanions(windows.AboutDlg, windows.FmHelp);
    return windows;
}

Windows startWindows(const StartOptions &start)
{
    Windows windows = createWindows(start.folder);
    windows.FmMain->show();
    if (!start.missing.isEmpty()) {
        windows.FmMain->warning(Messages::startPathMissing(start.missing),
                                Messages::folderShownInstead(
                                    QDir::toNativeSeparators(windows.FmMain->currentDirectory())));
    }
    return windows;
}
