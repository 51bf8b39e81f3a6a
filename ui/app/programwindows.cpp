#include "ui/app/programwindows.h"

#include "ui/app/programservices.h"
#include "ui/windows/about.h"
#include "ui/windows/main.h"
#include "ui/windows/u_help.h"

Windows::Windows() = default;
Windows::~Windows() = default;
Windows::Windows(Windows &&) noexcept = default;
Windows &Windows::operator=(Windows &&) noexcept = default;

Windows createWindows(const QString &startFolder)
{
    Windows windows;
    windows.services = std::make_unique<ProgramServices>();
    windows.FmMain = std::make_unique<TFmMain>(windows.services->services(), startFolder);
    windows.AboutDlg = new TAboutDlg(windows.FmMain.get());
    windows.FmHelp = new TFmHelp(windows.FmMain.get());
    windows.FmMain->setCompanions(windows.AboutDlg, windows.FmHelp);
    return windows;
}
