#include "ui/windows/mainlayout.h"

#include "ui/widgets/filelistbox.h"
#include "ui/widgets/nameseditor/nameseditor.h"
#include "ui_main.h"

#include <QEvent>
#include <QSplitter>

MainLayout::MainLayout(Ui::TFmMain &ui, QWidget *central)
    : QObject(central), m_central(central), m_names(ui.MmNewName), m_files(ui.FileList),
      m_designed(central->size()), m_designedNames(ui.MmNewName->geometry()),
      m_designedFiles(ui.FileList->geometry())
{
    m_controls = {
        {ui.Bevel1, ui.Bevel1->geometry(), Across::Window, false},
        {ui.Label1, ui.Label1->geometry(), Across::NamesMiddle, false},
        {ui.Label2, ui.Label2->geometry(), Across::FilesMiddle, false},
        {ui.Label3, ui.Label3->geometry(), Across::Stays, true},
        {ui.LbColNames, ui.LbColNames->geometry(), Across::Stays, true},
        {ui.Label4, ui.Label4->geometry(), Across::FilesLeft, true},
        {ui.LbColFiles, ui.LbColFiles->geometry(), Across::FilesLeft, true},
        {ui.DriveComboBox1, ui.DriveComboBox1->geometry(), Across::FilesColumn, false},
        {ui.DirectoryList, ui.DirectoryList->geometry(), Across::FilesColumn, false},
    };

    // The splitter takes the place of both lists and the gap between them, which becomes its
    // handle; each list keeps its place within it.
    m_designedSplitter = m_designedNames.united(m_designedFiles);
    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("ListsSplitter"));
    m_splitter->setGeometry(m_designedSplitter);
    m_splitter->setHandleWidth(m_designedFiles.left() - m_designedNames.right() - 1);
    m_splitter->setChildrenCollapsible(false);
    for (QWidget *list : {m_names, m_files}) {
        m_splitter->addWidget(list);
        list->setMinimumWidth(list->width() / 3);
        list->move(list->pos() - m_designedSplitter.topLeft());
    }
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({m_designedNames.width(), m_designedFiles.width()});
    // Moved into the splitter, the lists went to the end of the focus chain: Tab goes
    // through the controls as they stand again.
    QWidget::setTabOrder(ui.DriveComboBox1, ui.DirectoryList);
    QWidget::setTabOrder(ui.DirectoryList, ui.FileList);
    QWidget::setTabOrder(ui.FileList, ui.MmNewName);

    central->installEventFilter(this);
    m_names->installEventFilter(this);
    m_files->installEventFilter(this);
    // A heading that takes another text (what the file list lists) is placed again.
    ui.Label2->installEventFilter(this);
}

bool MainLayout::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_central && type == QEvent::Resize) {
        placeSplitter();
        placeControls();
    } else if ((watched == m_names || watched == m_files) &&
               (type == QEvent::Resize || type == QEvent::Move)) {
        placeControls();
    } else if (type == QEvent::Resize && watched != m_central) {
        placeControls();
    }
    return false;
}

void MainLayout::placeSplitter()
{
    // The window never gets smaller than its layout; where it is for a moment (before its
    // minimum size applies), the controls keep their designed places.
    const int wider = std::max(0, m_central->width() - m_designed.width());
    const int taller = std::max(0, m_central->height() - m_designed.height());
    m_splitter->setGeometry(m_designedSplitter.adjusted(0, 0, wider, taller));
}

void MainLayout::placeControls()
{
    const int wider = std::max(0, m_central->width() - m_designed.width());
    const int taller = std::max(0, m_central->height() - m_designed.height());
    const QRect names = m_names->geometry().translated(m_splitter->pos());
    const QRect files = m_files->geometry().translated(m_splitter->pos());
    for (const Placed &placed : m_controls) {
        const QRect designed = placed.designed;
        QRect place = placed.control->geometry();
        int left = designed.left();
        switch (placed.across) {
        case Across::Stays:
            break;
        case Across::Window:
            place.setWidth(designed.width() + wider);
            break;
        case Across::NamesMiddle:
            left += names.center().x() - m_designedNames.center().x();
            break;
        case Across::FilesMiddle:
            left += files.center().x() - m_designedFiles.center().x();
            // Whole over its list, where it is longer than its place.
            left = std::max(files.left(), std::min(left, files.right() + 1 - place.width()));
            break;
        case Across::FilesLeft:
            left += files.left() - m_designedFiles.left();
            break;
        case Across::FilesColumn: {
            left = std::max(left, left + files.left() - m_designedFiles.left());
            const int right = designed.right() + files.right() - m_designedFiles.right();
            place.setWidth(std::max(1, right - left + 1));
            break;
        }
        }
        int top = designed.top();
        if (placed.down)
            top += taller;
        else if (placed.across == Across::Window)
            place.setHeight(designed.height() + taller);
        place.moveTo(left, top);
        placed.control->setGeometry(place);
    }
}
