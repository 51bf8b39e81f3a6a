#include "ui/windows/dialoggrowth.h"

#include "ui/windows/forms.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace {

// Along one direction: kept to both edges, a control stretches by the added length; kept to
// the far edge alone it moves by it; kept to the near edge alone it keeps its place.
void follow(bool nearEdge, bool farEdge, int added, int &start, int &length)
{
    if (farEdge && nearEdge)
        length += added;
    else if (farEdge)
        start += added;
}

} // namespace

DialogGrowth::DialogGrowth(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint);
    Forms::applyLayout(dialog);
    dialog->setWindowIcon(Forms::programIcon());
    if (auto *asDialog = qobject_cast<QDialog *>(dialog))
        asDialog->setSizeGripEnabled(true);
    m_designed = dialog->size();
    dialog->setMinimumSize(m_designed);
    for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = control->property("anchors");
        if (!anchors.isValid())
            continue;
        const QStringList edges = anchors.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto has = [&edges](const char *edge) {
            return edges.contains(QLatin1String(edge), Qt::CaseInsensitive);
        };
        m_controls.push_back(
            {control, control->geometry(), has("left"), has("top"), has("right"), has("bottom")});
    }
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
        place();
    return QObject::eventFilter(watched, event);
}

void DialogGrowth::place()
{
    // Where the dialog is smaller for a moment (before its least size applies), the controls
    // keep their designed places.
    const int wider = std::max(0, m_dialog->width() - m_designed.width());
    const int taller = std::max(0, m_dialog->height() - m_designed.height());
    for (const Anchored &anchored : m_controls) {
        int x = anchored.designed.x();
        int y = anchored.designed.y();
        int width = anchored.designed.width();
        int height = anchored.designed.height();
        follow(anchored.left, anchored.right, wider, x, width);
        follow(anchored.top, anchored.bottom, taller, y, height);
        anchored.control->setGeometry(x, y, width, height);
    }
}
