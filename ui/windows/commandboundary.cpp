#include "ui/windows/commandboundary.h"

#include "core/base/kolvaneerror.h"
#include "ui/widgets/messageboxes.h"

#include <exception>

QString applicationTitle()
{
    return QStringLiteral("Kolvane");
}

void runCommand(QWidget *owner, const std::function<void()> &handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const KolvaneError &error) {
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    }
    showCommandError(owner, message);
}

void showCommandError(QWidget *owner, const QString &message)
{
    MessageBoxes::show(owner, QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
}
