#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutDlg;
}

// The About dialog: product name, version and what the program is for. Shown modally; OK,
// Enter or the close box hide it for the next showing.
class TAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget *parent = nullptr);
    ~TAboutDlg() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The version line, which the layout cannot translate: it holds the project's version.
    void showVersion();

    std::unique_ptr<Ui::TAboutDlg> ui;
};
