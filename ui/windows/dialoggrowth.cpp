#include "ui/windows/dialoggrowth.h"

#include "ui/windows/forms.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

DialogGrowth::DialogGrowth(QWidget *dialog, const QList<Control> &controls)
    : QObject(dialog), m_dialog(dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    Forms::applyLayout(dialog);
    dialog->setWindowIcon(Forms::programIcon());
    m_designed = dialog->size();
    dialog->setMinimumSize(m_designed);
    for (const Control &control : controls)
        m_controls.append({control.widget, control.widget->geometry(), control.follows});
    dialog->installEventFilter(this);
}

void DialogGrowth::restoreSize(QSize remembered)
{
    QSize size = remembered.expandedTo(m_designed);
    if (const QScreen *screen = m_dialog->screen())
        size = size.boundedTo(screen->availableGeometry().size()).expandedTo(m_designed);
    m_dialog->resize(size);
}

QSize DialogGrowth::sizeToRemember() const
{
    return m_dialog->isMaximized() ? m_dialog->normalGeometry().size() : m_dialog->size();
}

bool DialogGrowth::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::Resize)
        follow();
    return QObject::eventFilter(watched, event);
}

void DialogGrowth::follow()
{
    const int wider = std::max(0, m_dialog->width() - m_designed.width());
    const int taller = std::max(0, m_dialog->height() - m_designed.height());
    for (const Placed &control : std::as_const(m_controls)) {
        QRect place = control.designed;
        place.translate(control.follows & MovesRight ? wider : 0,
                        control.follows & MovesDown ? taller : 0);
        place.setWidth(place.width() + (control.follows & GrowsWide ? wider : 0));
        place.setHeight(place.height() + (control.follows & GrowsTall ? taller : 0));
        control.widget->setGeometry(place);
    }
}
