#include "ui/windows/about.h"

#include "ui/windows/forms.h"
#include "ui_about.h"

#include <QEvent>

TAboutDlg::TAboutDlg(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutDlg>())
{
    ui->setupUi(this);
    showVersion();
    // A modal dialog whose controls sit at fixed places: nothing to resize, minimize or
    // maximize.
    Forms::prepareFixedDialog(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->ProgramIcon->setPixmap(windowIcon().pixmap(32, 32));
    Forms::centreOnScreen(this);
}

TAboutDlg::~TAboutDlg() = default;

void TAboutDlg::showVersion()
{
    ui->Version->setText(tr("Версия %1 (Beta)").arg(QStringLiteral(KOLVANE_VERSION)));
}

void TAboutDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showVersion();
        Forms::fitTexts(this);
    }
    QDialog::changeEvent(event);
}
