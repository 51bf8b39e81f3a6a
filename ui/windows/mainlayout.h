#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

namespace Ui {
class TFmMain;
}
class QSplitter;
class QWidget;

// The main window's controls as the window grows beyond the size of its layout. The names
// editor and the file list stand side by side in a splitter, whose handle is the gap the
// layout leaves between them: they share the added width and take the added height. The
// heading over each list moves with its middle (a heading longer than its place goes left,
// so that it ends where its list ends), the drive selector and the folder tree
// stand over the file list as wide as it (never further left than the layout puts them,
// beside the title), the counters under the lists go down with the bottom edge and follow
// their list's left edge, the frame grows with the window, and the title stays where it is.
// At the layout's own size every control is where the layout puts it.
class MainLayout : public QObject {
public:
    // Takes the central widget's present size and the controls' present places as the
    // designed ones; lives as long as the window.
    MainLayout(Ui::TFmMain &ui, QWidget *central);

    QSplitter *splitter() const { return m_splitter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // How a control follows the window and the lists across.
    enum class Across { Stays, Window, NamesMiddle, FilesMiddle, FilesLeft, FilesColumn };
    struct Placed {
        QWidget *control;
        QRect designed;
        Across across;
        bool down; // goes down with the bottom edge; else, with Across::Window, grows with it
    };
    void placeSplitter();
    void placeControls();

    QWidget *m_central;
    QSplitter *m_splitter;
    QWidget *m_names;
    QWidget *m_files;
    QSize m_designed;
    QRect m_designedSplitter;
    QRect m_designedNames;
    QRect m_designedFiles;
    std::vector<Placed> m_controls;
};
