#include "ui/widgets/messageboxes.h"

#include "ui/widgets/busycursor.h"

#include <QFileDialog>

QMessageBox::StandardButton MessageBoxes::show(QWidget *owner, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               const QString &informative)
{
    const BusyCursor::Pause normalPointer;
    // A box placed over a window that is not shown yet (the question about an interrupted
    // rename comes before the main window appears) would sit at the screen's corner; without
    // an owner Qt centres it on the screen instead.
    QWidget *placedOver = owner && owner->window()->isVisible() ? owner : nullptr;
    QMessageBox box(icon, title, text, buttons, placedOver);
    box.setInformativeText(informative);
    box.setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString MessageBoxes::dialogFilter(const FileFilter &filter)
{
    return filter.description + QStringLiteral(" (") + filter.patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

QString MessageBoxes::openFile(QWidget *owner, const FileFilter &filter)
{
    const BusyCursor::Pause normalPointer;
    // getOpenFileName hands back only a file that exists, so what the user picks can be
    // read; an empty caption and start folder leave both to the platform's dialog, which
    // the user knows from other programs.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), dialogFilter(filter));
}
