#include "ui/windows/tagpatterndlg.h"

#include "core/base/messages.h"
#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "ui/widgets/busycursor.h"
#include "ui/widgets/stalekeys.h"
#include "ui/windows/forms.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/rememberedsize.h"
#include "ui_tagpatterndlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

const QString patternsKey = QStringLiteral("tags/patterns");
// Where earlier versions kept the one pattern they remembered.
const QString lastPatternKey = QStringLiteral("tags/pattern");
const QString sizeKey = QStringLiteral("tags/patternDialog");

} // namespace

TTagPatternDlg::TTagPatternDlg(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TTagPatternDlg>())
{
    ui->setupUi(this);
    // The field and its message widen with the dialog, the preview takes the room it gains,
    // and the buttons keep to its lower right corner (the layout's anchors).
    Forms::prepareGrowingDialog(this);
    RememberedSize::restore(this, sizeKey);
    ui->TvPreview->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // A button for each tag field, named after it ("BtnArtist" for "artist"), one for the
    // file name and one for its folder's name.
    for (const TagFieldInfo &info : tagFieldTable) {
        QString name = QLatin1String(info.name);
        name[0] = name.at(0).toUpper();
        auto *button = findChild<QPushButton *>(u"Btn"_s + name);
        // Every field has its button in the layout; a missing one is a build fault.
        if (!button)
            qFatal("the pattern dialog lacks a button for %s", info.name);
        connect(button, &QPushButton::clicked, this,
                [this, field = info.field] { insertField(NamePattern::placeholder(field)); });
    }
    connect(ui->BtnFileName, &QPushButton::clicked, this,
            [this] { insertField(NamePattern::fileNamePlaceholder()); });
    connect(ui->BtnFolder, &QPushButton::clicked, this,
            [this] { insertField(NamePattern::folderPlaceholder()); });
    connect(ui->EdPattern, &QComboBox::editTextChanged, this, &TTagPatternDlg::showPreview);

    // Patterns differ in their ends more than in their starts ("{track} - {artist}" and
    // "{track} - {title}"): a completion typed ahead from the drop-down would be taken with
    // Enter unseen, so the field completes nothing.
    ui->EdPattern->setCompleter(nullptr);
    QStringList patterns = rememberedPatterns();
    const QString newest = patterns.value(0, defaultPattern());
    if (!patterns.contains(defaultPattern()))
        patterns.append(defaultPattern());
    ui->EdPattern->addItems(patterns);
    ui->EdPattern->setCurrentText(newest);
    ui->EdPattern->setFocus();
}

TTagPatternDlg::~TTagPatternDlg() = default;

void TTagPatternDlg::setSamples(const QStringList &files, const QList<TagFields> &fields,
                                const FileNameRules &rules, const QStringList &folders,
                                const QStringList &shownFiles)
{
    m_files = files.mid(0, previewCount);
    m_folders = folders.mid(0, previewCount);
    m_shownFiles = shownFiles.isEmpty() ? m_files : shownFiles.mid(0, previewCount);
    m_fields = fields.mid(0, previewCount);
    m_rules = rules;
    showPreview();
}

QString TTagPatternDlg::pattern() const
{
    return ui->EdPattern->currentText();
}

void TTagPatternDlg::insertField(const QString &placeholder)
{
    ui->EdPattern->lineEdit()->insert(placeholder);
    ui->EdPattern->setFocus();
}

void TTagPatternDlg::accept()
{
    if (!ui->OKButton->isEnabled())
        return;
    QStringList patterns = rememberedPatterns();
    patterns.removeAll(pattern());
    patterns.prepend(pattern());
    ProgramSettings settings;
    settings.setValue(patternsKey, patterns.mid(0, historyCount));
    settings.remove(lastPatternKey);
    QDialog::accept();
}

void TTagPatternDlg::done(int result)
{
    RememberedSize::remember(this, sizeKey);
    QDialog::done(result);
    // Keys typed while the dialog was still there were meant for it, not for the names.
    StaleKeys::dropQueued();
}

QStringList TTagPatternDlg::rememberedPatterns()
{
    const ProgramSettings settings;
    QStringList patterns = settings.contains(patternsKey)
                               ? settings.value(patternsKey).toStringList()
                               : QStringList{settings.value(lastPatternKey).toString()};
    patterns.removeIf([](const QString &pattern) { return pattern.trimmed().isEmpty(); });
    return patterns.mid(0, historyCount);
}

// What keeps the pattern from being taken, under the field.
void TTagPatternDlg::showProblem()
{
    const std::optional<NamePattern::Problem> problem = NamePattern(pattern()).problem();
    if (!problem) {
        ui->LbPatternError->clear();
        return;
    }
    using Kind = NamePattern::Problem::Kind;
    switch (problem->kind) {
    case Kind::UnknownField:
        ui->LbPatternError->setText(Messages::unknownPatternField(problem->text));
        break;
    case Kind::UnclosedBrace:
        ui->LbPatternError->setText(Messages::unclosedPatternBrace(problem->position + 1));
        break;
    case Kind::StrayClosingBrace:
        ui->LbPatternError->setText(Messages::strayPatternBrace(problem->position + 1));
        break;
    }
}

// The layout's texts in the language chosen, and the preview's notes with them.
void TTagPatternDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString typed = pattern();
        ui->retranslateUi(this);
        Forms::fitTexts(this);
        ui->EdPattern->setEditText(typed);
        showPreview();
    }
    QDialog::changeEvent(event);
}

// The same lines the command writes, so what the user sees is what the names list gets.
void TTagPatternDlg::showPreview()
{
    showProblem();
    ui->OKButton->setEnabled(!pattern().trimmed().isEmpty() &&
                             ui->LbPatternError->text().isEmpty());
    QList<bool> ownNames;
    const QStringList lines =
        patternNameLines(pattern(), m_files, m_fields, m_rules, &ownNames, m_folders);
    ui->TvPreview->clear();
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        // A file that keeps its name for want of tags says why beside it.
        items.append(new QTreeWidgetItem(QStringList{
            m_shownFiles.value(i), lines.at(i), ownNames.at(i) ? tr("без тэгов") : QString()}));
    }
    ui->TvPreview->addTopLevelItems(items);
}

std::optional<QString> TTagPatternDlg::execute(QWidget *parent, const WorkLists &lists,
                                               UserDialogs &dialogs,
                                               const platform::FileSystem &fileSystem,
                                               const TagFieldsReader &reader)
{
    const ListedFolders folders = lists.listedFolders();
    const QList<ListedFile> samples = lists.listedFiles().mid(0, previewCount);
    const FileNameRules rules = FileNameRules::forDirectory(fileSystem, folders.chosen());
    QStringList shownFiles;
    for (const ListedFile &file : samples)
        shownFiles.append(folders.shownPathOf(file));
    TTagPatternDlg dialog(parent);
    dialog.setSamples(shownNames(samples), reader(folders, samples, dialogs), rules,
                      folderNamesOf(folders, samples), shownFiles);
    int result = Rejected;
    {
        const BusyCursor::Pause pause; // the user works in the dialog with the normal pointer
        result = dialog.exec();
    }
    if (result != Accepted)
        return std::nullopt;
    return dialog.pattern();
}
