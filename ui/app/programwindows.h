#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ProgramServices;
struct StartOptions;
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

// The main window opens startFolder where one is given, else the working directory; no
// interrupted batch is settled yet (startWindows does that once the window is shown).
Windows createWindows(const QByteArray &startFolder = {});

// The windows for a start as the command line asks: created, the main window shown, the
// batches a crash cut short settled, and where the path asked for does not exist, a box
// that says so and names the folder shown instead (standard error has said so too, but a
// launcher shows no standard error).
Windows startWindows(const StartOptions &start);
