#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFmHelp;
}

// The help window: shows the help document from the program's directory, README.RTF in
// Russian (README.en.RTF in English), read once it is needed (loadDocument(), at the latest
// when the window is first shown) and again when the language changes. Without a readable
// file it says that the help file was not found.
class TFmHelp : public QWidget {
    Q_OBJECT

public:
    // helpDirectory: where the help document is looked for; empty means the program's
    // directory.
    explicit TFmHelp(QWidget *parent = nullptr, const QString &helpDirectory = QString());
    ~TFmHelp() override;

    // Shows the help and brings it to the front. The first time, it opens beside owner
    // where the screen has room, else over it below its title bar.
    void showBeside(const QWidget *owner);

    // Reads the help document, unless it was read already. Reading and laying it out takes
    // longer than building the program's main window, which needs nothing of it to show:
    // the start-up has it read once the main window is on the screen.
    void loadDocument();

    static QString notFoundText() { return tr("Файл помощи не найден..."); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void showNotFound();

    std::unique_ptr<Ui::TFmHelp> ui;
    QString m_helpDirectory;
    bool m_placed = false;
    bool m_loaded = false;
};
