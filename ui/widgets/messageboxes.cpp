#include "ui/widgets/messageboxes.h"

#include "ui/widgets/busycursor.h"
#include "ui/widgets/stalekeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>

QMessageBox::StandardButton MessageBoxes::show(QWidget *owner, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               const QString &informative,
                                               const MessageBoxExtras &extras)
{
    const BusyCursor::Pause normalPointer;
    // A box placed over a window that is not shown yet (the question about an interrupted
    // rename comes before the main window appears) would sit at the screen's corner; without
    // an owner Qt centres it on the screen instead.
    QWidget *placedOver = owner && owner->window()->isVisible() ? owner : nullptr;
    QMessageBox box(icon, title, text, buttons, placedOver);
    box.setInformativeText(informative);
    box.setDetailedText(extras.details);
    for (const auto &[button, buttonText] : extras.buttonTexts) {
        if (QAbstractButton *shown = box.button(button))
            shown->setText(buttonText);
    }
    if (extras.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(extras.defaultButton);
    if (!extras.checkBoxText.isEmpty())
        box.setCheckBox(new QCheckBox(extras.checkBoxText, &box));
    box.setWindowModality(Qt::ApplicationModal);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    // A second press of the key that answered the box was meant for the box too.
    StaleKeys::dropQueued();
    if (extras.ticked)
        *extras.ticked = box.checkBox() && box.checkBox()->isChecked();
    return pressed;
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
