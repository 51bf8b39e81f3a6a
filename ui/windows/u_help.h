#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFmHelp;
}

// The help window: shows README.RTF from the program's directory, read once when the window
// is built. Without a readable file it says that the help file was not found.
class TFmHelp : public QWidget {
    Q_OBJECT

public:
    // helpDirectory: where README.RTF is looked for; empty means the program's directory.
    explicit TFmHelp(QWidget *parent = nullptr, const QString &helpDirectory = QString());
    ~TFmHelp() override;

    // Shows the help and brings it to the front. The first time, it opens beside owner
    // where the screen has room, else over it below its title bar.
    void showBeside(const QWidget *owner);

    static QString notFoundText() { return QStringLiteral("Файл помощи не найден..."); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void showNotFound();

    std::unique_ptr<Ui::TFmHelp> ui;
    QString m_helpDirectory;
    bool m_placed = false;
};
