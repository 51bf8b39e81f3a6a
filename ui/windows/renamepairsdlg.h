#pragma once

#include "core/base/pairlist.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TRenamePairsDlg;
}
class PairListModel;

// Every pair of a rename batch before it starts, "old → new" in a table (TvPairs), each
// pair the pass will refuse with its reason beside it; the check box CbRefusedOnly shows
// those alone. The rename question opens it from its button "Показать все пары…" and is
// asked again once it is closed. It can be made larger and keeps its size.
class TRenamePairsDlg : public QDialog {
    Q_OBJECT

public:
    // pairs must outlive the dialog.
    explicit TRenamePairsDlg(const PairList &pairs, QWidget *parent = nullptr);
    ~TRenamePairsDlg() override;

    // Keeps the dialog's size for the next time.
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showCount();

    std::unique_ptr<Ui::TRenamePairsDlg> ui;
    const PairList &m_pairs;
    PairListModel *m_model;
};
