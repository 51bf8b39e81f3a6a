#pragma once

#include <QString>

#include <memory>

class ProgramServices;
class TFmMain;
class TAboutDlg;
class TFmHelp;

// The program's three windows, created at start-up in this order, and the services they
// hand to the core, built before them and gone after them. The main window owns the other
// two windows: they close and end with it.
struct Windows {
    std::unique_ptr<ProgramServices> services;
    std::unique_ptr<TFmMain> FmMain;
    TAboutDlg *AboutDlg = nullptr;
    TFmHelp *FmHelp = nullptr;

    Windows();
    ~Windows();
    Windows(Windows &&) noexcept;
    Windows &operator=(Windows &&) noexcept;
};

// The main window opens startFolder where one is given, else the working directory.
Windows createWindows(const QString &startFolder = {});
