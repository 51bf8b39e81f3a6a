#include "ui/windows/anchoredcontrols.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {

// Along one direction: an edge kept to both ends stretches by the added length from its
// designed one; one kept to the far end alone moves by it; one kept to the near end alone
// keeps its place. A control that does not stretch keeps its own length, which a label
// sized to its text may have changed since.
void follow(bool nearEdge, bool farEdge, int added, int designedStart, int designedLength,
            int &start, int &length)
{
    start = farEdge && !nearEdge ? designedStart + added : designedStart;
    if (farEdge && nearEdge)
        length = designedLength + added;
}

} // namespace

AnchoredControls::AnchoredControls(QWidget *window)
    : QObject(window), m_window(window), m_designed(window->size())
{
    for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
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
    window->installEventFilter(this);
}

bool AnchoredControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    return false;
}

void AnchoredControls::place()
{
    // The window never gets smaller than designed; where it is for a moment (before its
    // minimum size applies), the controls keep their designed places.
    const int wider = std::max(0, m_window->width() - m_designed.width());
    const int taller = std::max(0, m_window->height() - m_designed.height());
    for (const Anchored &anchored : m_controls) {
        const QRect designed = anchored.designed;
        QRect place = anchored.control->geometry();
        int x = 0;
        int y = 0;
        int width = place.width();
        int height = place.height();
        follow(anchored.left, anchored.right, wider, designed.x(), designed.width(), x, width);
        follow(anchored.top, anchored.bottom, taller, designed.y(), designed.height(), y, height);
        place.setRect(x, y, width, height);
        anchored.control->setGeometry(place);
    }
}
