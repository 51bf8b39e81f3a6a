#include "ui/widgets/batchprogress.h"

#include "ui/widgets/stalekeys.h"

#include <QProgressDialog>
#include <QPushButton>

#include <climits>

namespace {
constexpr qint64 showAfterMs = 500;
constexpr qint64 redrawEveryMs = 50;

// The dialog counts in int, so larger counts are held at INT_MAX.
int toInt(qsizetype value)
{
    return static_cast<int>(qBound<qsizetype>(0, value, qsizetype(INT_MAX)));
}
} // namespace

BatchProgress::~BatchProgress()
{
    finish();
}

void BatchProgress::report(qsizetype done, qsizetype total)
{
    const qint64 now = m_clock();
    if (done == 0 || !m_started) {
        finish();
        m_stopRequested = false;
        m_started = now;
        return;
    }
    if (done >= total) {
        finish();
        return;
    }
    if (now - *m_started < showAfterMs)
        return;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_owner);
        m_dialog->setWindowTitle(m_owner ? m_owner->windowTitle() : QString());
        if (m_stoppable) {
            // The dialog's own button, which Esc presses too. Enter and Space do not: it
            // takes no focus and is no default, since a second Enter after the question
            // would land on it.
            m_dialog->setCancelButtonText(tr("Остановить"));
            for (QPushButton *stop : m_dialog->findChildren<QPushButton *>()) {
                stop->setAutoDefault(false);
                stop->setDefault(false);
                stop->setFocusPolicy(Qt::NoFocus);
            }
        } else {
            m_dialog->setCancelButton(nullptr);
        }
        StaleKeys::ignoreHeldKeys(m_dialog);
        // The command looks at the request after its current item and then ends.
        QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog,
                         [this] { m_stopRequested = true; });
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, toInt(total));
        m_dialog->show();
        // What was pressed before the window appeared was not meant for it.
        StaleKeys::dropQueued();
        if (!m_dialog)
            return;
    } else if (m_lastDrawn && now - *m_lastDrawn < redrawEveryMs) {
        return;
    }
    m_dialog->setLabelText(tr("Обработано файлов: %1 из %2").arg(done).arg(total));
    m_dialog->setValue(toInt(done));
    m_lastDrawn = now;
}

void BatchProgress::finish()
{
    m_started.reset();
    m_lastDrawn.reset();
    delete m_dialog;
}
