#include "ui/widgets/messageboxes.h"

#include "ui/widgets/busycursor.h"

#include <QFileDialog>
#include <QQueue>

namespace {

struct Script {
    bool scripted = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> files;
    QList<MessageBoxes::Shown> shown;
    FileFilter lastFilter;
    std::function<void(const MessageBoxes::Shown &)> whenShown;
};

Script &script()
{
    static Script instance;
    return instance;
}

QMessageBox::StandardButton escapeAnswer(QMessageBox::StandardButtons buttons)
{
    return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
           : buttons.testFlag(QMessageBox::No)   ? QMessageBox::No
                                                 : QMessageBox::Ok;
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(QWidget *owner, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               const QString &informative)
{
    Script &s = script();
    if (s.scripted) {
        s.shown.append({icon, title, text, informative});
        if (s.whenShown)
            s.whenShown(s.shown.last());
        return s.answers.isEmpty() ? escapeAnswer(buttons) : s.answers.dequeue();
    }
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
    Script &s = script();
    if (s.scripted) {
        s.lastFilter = filter;
        return s.files.isEmpty() ? QString() : s.files.dequeue();
    }
    const BusyCursor::Pause normalPointer;
    // getOpenFileName hands back only a file that exists, so what the user picks can be
    // read; an empty caption and start folder leave both to the platform's dialog, which
    // the user knows from other programs.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), dialogFilter(filter));
}

void MessageBoxes::setScripted(bool scripted)
{
    script() = Script{};
    script().scripted = scripted;
}

void MessageBoxes::answerNext(QMessageBox::StandardButton answer)
{
    script().answers.enqueue(answer);
}

void MessageBoxes::chooseNextFile(const QString &path)
{
    script().files.enqueue(path);
}

QList<MessageBoxes::Shown> MessageBoxes::takeShown()
{
    return std::exchange(script().shown, {});
}

FileFilter MessageBoxes::lastFilter()
{
    return script().lastFilter;
}

void MessageBoxes::whenShown(std::function<void(const Shown &)> hook)
{
    script().whenShown = std::move(hook);
}
