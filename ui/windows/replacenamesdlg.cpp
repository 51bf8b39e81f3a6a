#include "ui/windows/replacenamesdlg.h"

#include "core/base/kolvaneerror.h"
#include "core/base/messages.h"
#include "core/listing/namelines.h"
#include "core/listing/worklists.h"
#include "core/names/textfile.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/stalekeys.h"
#include "ui/windows/forms.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/rememberedsize.h"
#include "ui_replacenamesdlg.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString findsKey = QStringLiteral("replace/finds");
const QString replacementKey = QStringLiteral("replace/replacement");
const QString caseSensitiveKey = QStringLiteral("replace/caseSensitive");
const QString regExpKey = QStringLiteral("replace/regExp");
const QString selectionOnlyKey = QStringLiteral("replace/selectionOnly");
const QString sizeKey = QStringLiteral("replace/window");

QString previewRow(const QString &before, const QString &after)
{
    return before + QStringLiteral(" → ") + after;
}

} // namespace

TReplaceNamesDlg::TReplaceNamesDlg(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TReplaceNamesDlg>())
{
    ui->setupUi(this);
    Forms::prepareGrowingDialog(this);
    RememberedSize::restore(this, sizeKey);
    // Two threads, so that a new run starts at once while the one it replaces winds down.
    m_pool.setMaxThreadCount(2);
    ui->CbSelectionOnly->setEnabled(false);
    recall();

    connect(ui->EdFind, &QComboBox::editTextChanged, this, &TReplaceNamesDlg::restart);
    connect(ui->EdReplace, &QLineEdit::textChanged, this, &TReplaceNamesDlg::restart);
    for (QCheckBox *option : {ui->CbCaseSensitive, ui->CbRegExp, ui->CbSelectionOnly})
        connect(option, &QCheckBox::toggled, this, &TReplaceNamesDlg::restart);
    ui->EdFind->setFocus();
    ui->EdFind->lineEdit()->selectAll();
}

TReplaceNamesDlg::~TReplaceNamesDlg()
{
    // A run sees the stop after the line it is on; PCRE2's match limit bounds that line.
    stopRun();
    // The worker posts to this dialog, so it has to end before the dialog goes; reports still
    // queued by then are discarded by Qt together with their receiver.
    m_pool.waitForDone();
}

void TReplaceNamesDlg::setNames(const QStringList &lines, std::optional<LineRange> selection,
                                const FileNameRules &rules)
{
    m_lines = lines;
    m_selection = selection;
    m_rules = rules;
    const bool remembered = ProgramSettings().value(selectionOnlyKey, false).toBool();
    ui->CbSelectionOnly->setEnabled(selection.has_value());
    // Without the blocker a changed tick would start a run of its own just before the restart()
    // below.
    const QSignalBlocker quiet(ui->CbSelectionOnly);
    ui->CbSelectionOnly->setChecked(selection.has_value() && remembered);
    restart();
}

ReplaceOptions TReplaceNamesDlg::options() const
{
    return {ui->EdFind->currentText(), ui->EdReplace->text(), ui->CbCaseSensitive->isChecked(),
            ui->CbRegExp->isChecked()};
}

LineRange TReplaceNamesDlg::range() const
{
    // A tick counts only together with a selection; otherwise the whole list is the range.
    return m_selection && ui->CbSelectionOnly->isChecked() ? *m_selection : LineRange::all();
}

void TReplaceNamesDlg::stopRun()
{
    // Each run has its own flag, shared with its worker. Dropping the dialog's share leaves the
    // worker's copy alive, and the next run's new flag cannot revive a stopped one.
    if (m_stop)
        m_stop->store(true);
    m_stop.reset();
}

// A new run for the present text and options; the preview empties until it reports.
void TReplaceNamesDlg::restart()
{
    stopRun();
    const int run = ++m_run;
    m_finished = false;
    m_result = {};
    ui->LvPreview->clear();
    ui->LbFindError->clear();

    const ReplaceOptions wanted = options();
    const ReplaceEngine check(wanted);
    if (check.isInvalid()) {
        ui->LbFindError->setText(
            Messages::invalidExpression(check.errorOffset(), check.errorString()));
    }
    if (!check.canReplace()) {
        ui->OKButton->setEnabled(false);
        showCount(0, false);
        return;
    }
    ui->OKButton->setEnabled(true);
    showCount(0, true);

    auto stop = std::make_shared<std::atomic_bool>(false);
    m_stop = stop;
    m_pool.start([this, run, stop, wanted, lines = m_lines, range = range(), rules = m_rules] {
        // The engine is built here: a QRegularExpression is not shared between threads.
        const ReplaceEngine engine(wanted);
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        bool tooSlow = false;
        // The first rows as soon as there are enough of them, or after a moment when few
        // lines change, so the preview does not wait for the count of the whole list.
        auto rowsOf = [&lines](const ReplacedLines &sofar) {
            QStringList rows;
            for (qsizetype i = 0; i < std::min(previewCount, sofar.changed.size()); ++i) {
                const qsizetype at = sofar.changed.at(i);
                rows.append(previewRow(lines.at(at), sofar.lines.at(at)));
            }
            return rows;
        };
        ReplacedLines result =
            replaceInLines(lines, engine, range, rules, [&](const ReplacedLines &sofar) {
                if (stop->load())
                    return false;
                const qint64 ms = clock.elapsed();
                if (ms > runBudgetMs) {
                    tooSlow = true;
                    return false;
                }
                if (!shown && (sofar.changed.size() >= previewCount || ms >= 20)) {
                    shown = true;
                    QMetaObject::invokeMethod(
                        this,
                        [this, run, rows = rowsOf(sofar), count = sofar.changed.size()] {
                            showFirstChanges(run, rows, count);
                        },
                        Qt::QueuedConnection);
                }
                return true;
            });
        if (stop->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, run, result = std::move(result), tooSlow]() mutable {
                showFinished(run, std::move(result), tooSlow);
            },
            Qt::QueuedConnection);
    });
}

void TReplaceNamesDlg::showFirstChanges(int run, const QStringList &rows, qsizetype changedSoFar)
{
    if (run != m_run || m_finished)
        return;
    ui->LvPreview->clear();
    ui->LvPreview->addItems(rows);
    showCount(changedSoFar, true);
}

void TReplaceNamesDlg::showFinished(int run, ReplacedLines result, bool tooSlow)
{
    if (run != m_run)
        return;
    m_finished = true;
    m_result = std::move(result);
    if (!m_result.complete()) {
        // A runaway expression or a line grown too long changes nothing: no preview, and
        // OK stays off until the text or the options change.
        ui->LbFindError->setText(
            tooSlow ? Messages::expressionTooSlow()
            : m_result.tooLongAt >= 0
                ? Messages::replacementTooLong(m_result.tooLongAt + 1, namesFileMaxLineLength)
                : Messages::expressionRanAway(m_result.ranAwayAt + 1));
        ui->LvPreview->clear();
        ui->OKButton->setEnabled(false);
        showCount(0, false);
        return;
    }
    QStringList rows;
    for (qsizetype i = 0; i < std::min(previewCount, m_result.changed.size()); ++i) {
        const qsizetype at = m_result.changed.at(i);
        rows.append(previewRow(m_lines.at(at), m_result.lines.at(at)));
    }
    ui->LvPreview->clear();
    ui->LvPreview->addItems(rows);
    showCount(m_result.changed.size(), false);
}

void TReplaceNamesDlg::showCount(qsizetype count, bool counting)
{
    m_shownCount = count;
    m_counting = counting;
    QString text = tr("Изменится строк: %1").arg(count);
    if (counting)
        text += QStringLiteral("…");
    ui->LbCount->setText(text);
    ui->LbCount->adjustSize();
}

// The layout's texts in the language chosen, and the count below the preview with them.
void TReplaceNamesDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        Forms::fitTexts(this);
        showCount(m_shownCount, m_counting);
    }
    QDialog::changeEvent(event);
}

// The dialog closes at once: a run still counting is stopped, not waited for; the command
// replaces in the lines itself.
void TReplaceNamesDlg::accept()
{
    if (!ui->OKButton->isEnabled())
        return;
    if (!finished())
        stopRun();
    remember();
    QDialog::accept();
}

void TReplaceNamesDlg::reject()
{
    // Only signals the worker; the destructor waits for it. Nothing is remembered on this path.
    stopRun();
    QDialog::reject();
}

void TReplaceNamesDlg::done(int result)
{
    RememberedSize::remember(this, sizeKey);
    QDialog::done(result);
    // Keys typed while the dialog was still there were meant for it, not for the names.
    StaleKeys::dropQueued();
}

void TReplaceNamesDlg::remember() const
{
    ProgramSettings settings;
    QStringList finds = settings.value(findsKey).toStringList();
    const QString find = ui->EdFind->currentText();
    // A text used again moves to the front instead of appearing twice: "b" found again turns a, b,
    // c into b, a, c. With ten kept, an eleventh text pushes out the oldest.
    finds.removeAll(find);
    finds.prepend(find);
    settings.setValue(findsKey, finds.mid(0, historyCount));
    settings.setValue(replacementKey, ui->EdReplace->text());
    settings.setValue(caseSensitiveKey, ui->CbCaseSensitive->isChecked());
    settings.setValue(regExpKey, ui->CbRegExp->isChecked());
    // Without a selection the box is off and cleared, which is not the user's choice, so the
    // stored one is kept.
    if (ui->CbSelectionOnly->isEnabled())
        settings.setValue(selectionOnlyKey, ui->CbSelectionOnly->isChecked());
}

// The last texts found, newest first, and the last options; the newest text stands in the
// field, ready to be typed over.
void TReplaceNamesDlg::recall()
{
    const ProgramSettings settings;
    const QStringList finds = settings.value(findsKey).toStringList().mid(0, historyCount);
    ui->EdFind->addItems(finds);
    ui->EdFind->setCurrentText(finds.isEmpty() ? QString() : finds.first());
    ui->EdReplace->setText(settings.value(replacementKey).toString());
    // The selection option is left to setNames(), which knows whether there is a selection to
    // apply it to.
    ui->CbCaseSensitive->setChecked(settings.value(caseSensitiveKey, false).toBool());
    ui->CbRegExp->setChecked(settings.value(regExpKey, false).toBool());
}

std::optional<TReplaceNamesDlg::Replacement>
TReplaceNamesDlg::execute(QWidget *parent, const WorkLists &lists,
                          const platform::FileSystem &fileSystem,
                          std::optional<LineRange> selection)
{
    const NameLines names = NameLines::fromText(lists.namesText());
    TReplaceNamesDlg dialog(parent);
    dialog.setNames(names.lines, selection, rulesOfCurrentDirectory(lists, fileSystem));
    int answer = Rejected;
    {
        const BusyCursor::Pause pause; // the user works in the dialog with the normal pointer
        answer = dialog.exec();
    }
    if (answer != Accepted)
        return std::nullopt;
    return Replacement{dialog.options(), dialog.range()};
}
