#pragma once

#include "ui/app/programservices.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ProgramTranslations;
struct StartOptions;
class TFmMain;
class TAboutDlg;
class TFmHelp;

// The program's three windows, created at start-up in this order, and the translations and
// services they use, made before them and gone after them. The main window owns the other
// two windows: they close and end with it.
struct Windows {
    std::unique_ptr<ProgramTranslations> translations;
    std::unique_ptr<ProgramServices> services;
    std::unique_ptr<TFmMain> FmMain;
    TAboutDlg *AboutDlg = nullptr;
    TFmHelp *FmHelp = nullptr;

    Windows();
    ~Windows();
    Windows(Windows &&) noexcept;
    Windows &operator=(Windows &&) noexcept;
};

// The main window opens startFolder where one is given, else the working directory, with
// its subfolders where asked; no interrupted batch is settled yet (startWindows does that
// once the window is shown). The windows speak the language the user chose in the
// "Язык / Language" menu, the desktop's unless one was chosen, and all of them switch when
// another is chosen there. They run on services, which the program's start-up made for the
// command line first; where none are given, they are made here.
Windows createWindows(const QByteArray &startFolder = {}, bool subfolders = false,
                      std::unique_ptr<ProgramServices> services = {});

// The windows for a start as the command line asks: created, the main window shown, the
// batches a crash cut short settled, and where the path asked for does not exist, a box
// that says so and names the folder shown instead (standard error has said so too, but a
// launcher shows no standard error).
Windows startWindows(const StartOptions &start, std::unique_ptr<ProgramServices> services = {});
