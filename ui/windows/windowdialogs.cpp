#include "ui/windows/windowdialogs.h"

#include "core/base/messages.h"
#include "ui/widgets/messageboxes.h"
#include "ui/windows/renamepairsdlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

// Both widgets are kept by reference, so they must outlive this object.
WindowDialogs::WindowDialogs(QWidget &window, QLabel &namesCounter, ElapsedClock clock)
    : m_window(window), m_namesCounter(namesCounter), m_progress(&window, std::move(clock))
{}

// Only OK gives true; any other result counts as a refusal.
bool WindowDialogs::confirm(const QString &text, const QString &informative)
{
    return MessageBoxes::show(&m_window, QMessageBox::Warning, m_window.windowTitle(), text,
                              QMessageBox::Ok | QMessageBox::Cancel,
                              informative) == QMessageBox::Ok;
}

bool WindowDialogs::ask(const QString &text, const QString &informative)
{
    return MessageBoxes::show(&m_window, QMessageBox::Question, m_window.windowTitle(), text,
                              QMessageBox::Yes | QMessageBox::No, informative) == QMessageBox::Yes;
}

bool WindowDialogs::askWithDetails(const QString &text, const QString &informative,
                                   const QString &details)
{
    return MessageBoxes::show(&m_window, QMessageBox::Question, m_window.windowTitle(), text,
                              QMessageBox::Yes | QMessageBox::No, informative,
                              {details, {}, nullptr}) == QMessageBox::Yes;
}

void WindowDialogs::error(const QString &text, const QString &informative)
{
    MessageBoxes::show(&m_window, QMessageBox::Critical, m_window.windowTitle(), text,
                       QMessageBox::Ok, informative);
}

bool WindowDialogs::errorOfSeries(const QString &text, const QString &informative,
                                  const QString &checkBoxText)
{
    bool ticked = false;
    // Alt and the check box's first letter tick it; the box's only other control is OK.
    MessageBoxes::show(&m_window, QMessageBox::Critical, m_window.windowTitle(), text,
                       QMessageBox::Ok, informative, {{}, u'&' + checkBoxText, &ticked});
    return ticked;
}

void WindowDialogs::warningWithDetails(const QString &text, const QString &informative,
                                       const QString &details)
{
    MessageBoxes::show(&m_window, QMessageBox::Warning, m_window.windowTitle(), text,
                       QMessageBox::Ok, informative, {details, {}, nullptr});
}

void WindowDialogs::warning(const QString &text, const QString &informative)
{
    MessageBoxes::show(&m_window, QMessageBox::Warning, m_window.windowTitle(), text,
                       QMessageBox::Ok, informative);
}

void WindowDialogs::information(const QString &text, const QString &informative)
{
    MessageBoxes::show(&m_window, QMessageBox::Information, m_window.windowTitle(), text,
                       QMessageBox::Ok, informative);
}

// Retry and Cancel carry the program's own texts: Escape, or closing the box, keeps things
// as they are.
bool WindowDialogs::retryOrKeep(const QString &text, const QString &informative,
                                const QString &details)
{
    return MessageBoxes::show(&m_window, QMessageBox::Warning, m_window.windowTitle(), text,
                              QMessageBox::Retry | QMessageBox::Cancel, informative,
                              {details,
                               {},
                               nullptr,
                               {{QMessageBox::Retry, Messages::retryButton()},
                                {QMessageBox::Cancel, Messages::keepAsItIsButton()}}}) ==
           QMessageBox::Retry;
}

void WindowDialogs::refusal(const QString &text, const QString &informative)
{
    MessageBoxes::show(&m_window, QMessageBox::Warning, m_window.windowTitle(), text,
                       QMessageBox::Close, informative);
}

// The button that shows the pairs is the box's Help button with a text of its own: a box
// closes on any button, and this one stands apart from the answers, as help does.
// Enter answers as it did without it: OK, or Закрыть where the box only closes.
QMessageBox::StandardButton WindowDialogs::askWithPairs(QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton byEnter,
                                                        const QString &text,
                                                        const QString &informative,
                                                        const PairList &pairs)
{
    for (;;) {
        const QMessageBox::StandardButton pressed = MessageBoxes::show(
            &m_window, QMessageBox::Warning, m_window.windowTitle(), text,
            buttons | QMessageBox::Help, informative,
            {{}, {}, nullptr, {{QMessageBox::Help, tr("Показать все пары…")}}, byEnter});
        if (pressed != QMessageBox::Help)
            return pressed;
        TRenamePairsDlg list(pairs, &m_window);
        list.exec();
    }
}

bool WindowDialogs::confirmWithPairs(const QString &text, const QString &informative,
                                     const PairList &pairs)
{
    return askWithPairs(QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, text, informative,
                        pairs) == QMessageBox::Ok;
}

void WindowDialogs::refusalWithPairs(const QString &text, const QString &informative,
                                     const PairList &pairs)
{
    askWithPairs(QMessageBox::Close, QMessageBox::Close, text, informative, pairs);
}

QString WindowDialogs::chooseTextFile(const FileFilter &filter)
{
    return MessageBoxes::openFile(&m_window, filter);
}

void WindowDialogs::progress(qsizetype done, qsizetype total)
{
    m_progress.report(done, total);
}

// While the tag commands wait for their reading threads the window repaints, and user
// input waits, so no other command can start inside this one.
void WindowDialogs::keepResponsive()
{
    // The excluded input is not lost: Qt keeps it and delivers it once events are processed
    // without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool WindowDialogs::stopRequested() const
{
    return m_progress.stopRequested();
}

void WindowDialogs::hint(const QString &text)
{
    m_namesCounter.setToolTip(text);
    // A hint of a change another program made while the user works elsewhere waits for the
    // pointer over the counter, rather than showing over that other program's window.
    if (m_window.isActiveWindow())
        QToolTip::showText(m_namesCounter.mapToGlobal(QPoint(0, 0)), text, &m_namesCounter, {},
                           10000);
}
