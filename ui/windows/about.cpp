#include "ui/windows/about.h"

#include "ui/windows/forms.h"
#include "ui_about.h"

TAboutDlg::TAboutDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutDlg>())
{
    ui->setupUi(this);
    // A modal dialog whose controls sit at fixed places: nothing to resize, minimize or
    // maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    Forms::applyLayout(this);
    setFixedSize(size());
    const QIcon icon = Forms::programIcon();
    setWindowIcon(icon);
    ui->ProgramIcon->setPixmap(icon.pixmap(32, 32));
    Forms::centreOnScreen(this);
}

TAboutDlg::~TAboutDlg() = default;
