#include "ui/windows/renamepairsdlg.h"

#include "ui/widgets/pairlistmodel.h"
#include "ui/widgets/stalekeys.h"
#include "ui/windows/forms.h"
#include "ui/windows/rememberedsize.h"
#include "ui_renamepairsdlg.h"

#include <QEvent>
#include <QHeaderView>

namespace {
const QString sizeKey = QStringLiteral("renamePairs/window");
} // namespace

TRenamePairsDlg::TRenamePairsDlg(const PairList &pairs, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TRenamePairsDlg>()), m_pairs(pairs),
      m_model(new PairListModel(pairs, this))
{
    ui->setupUi(this);
    Forms::prepareGrowingDialog(this);
    ui->TvPairs->setModel(m_model);
    // Rows of one height, and columns sized to the rows on screen and the first thousand
    // (QHeaderView's own measure), not to every one of 100,000 pairs; the reason takes the
    // width left.
    QHeaderView *rows = ui->TvPairs->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(ui->TvPairs->fontMetrics().height() + Forms::scaled(this, 6));
    ui->TvPairs->resizeColumnToContents(PairListModel::OldName);
    ui->TvPairs->resizeColumnToContents(PairListModel::NewName);
    ui->TvPairs->horizontalHeader()->setStretchLastSection(true);
    ui->CbRefusedOnly->setEnabled(pairs.refusedCount() > 0);
    connect(ui->CbRefusedOnly, &QCheckBox::toggled, m_model, &PairListModel::setRefusedOnly);
    showCount();
    RememberedSize::restore(this, sizeKey);
    ui->TvPairs->setFocus();
}

TRenamePairsDlg::~TRenamePairsDlg() = default;

void TRenamePairsDlg::showCount()
{
    ui->LbCount->setText(m_pairs.refusedCount() > 0 ? tr("Пар: %1, из них не получат новое имя: %2")
                                                          .arg(m_pairs.size())
                                                          .arg(m_pairs.refusedCount())
                                                    : tr("Пар: %1").arg(m_pairs.size()));
    ui->LbCount->adjustSize();
}

void TRenamePairsDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        Forms::fitTexts(this);
        showCount();
        m_model->retranslate();
    }
    QDialog::changeEvent(event);
}

void TRenamePairsDlg::done(int result)
{
    RememberedSize::remember(this, sizeKey);
    QDialog::done(result);
    // A key pressed again as the list closed was meant for the list, not for the question.
    StaleKeys::dropQueued();
}
