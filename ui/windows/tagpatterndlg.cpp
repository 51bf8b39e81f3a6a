#include "ui/windows/tagpatterndlg.h"

#include "core/base/userdialogs.h"
#include "core/listing/worklists.h"
#include "ui/widgets/busycursor.h"
#include "ui/windows/forms.h"
#include "ui/windows/programsettings.h"
#include "ui_tagpatterndlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {
const QString patternKey = QStringLiteral("tags/pattern");
}

TTagPatternDlg::TTagPatternDlg(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TTagPatternDlg>())
{
    ui->setupUi(this);
    Forms::prepareFixedDialog(this);
    ui->TvPreview->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    // A button for each tag field, named after it ("BtnArtist" for "artist"), and one for
    // the file name.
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
    connect(ui->EdPattern, &QLineEdit::textChanged, this, &TTagPatternDlg::showPreview);

    ui->EdPattern->setText(rememberedPattern());
    ui->EdPattern->setFocus();
}

TTagPatternDlg::~TTagPatternDlg() = default;

void TTagPatternDlg::setSamples(const QStringList &files, const QList<TagFields> &fields,
                                const FileNameRules &rules)
{
    m_files = files.mid(0, previewCount);
    m_fields = fields.mid(0, previewCount);
    m_rules = rules;
    showPreview();
}

QString TTagPatternDlg::pattern() const
{
    return ui->EdPattern->text();
}

void TTagPatternDlg::insertField(const QString &placeholder)
{
    ui->EdPattern->insert(placeholder);
    ui->EdPattern->setFocus();
}

void TTagPatternDlg::accept()
{
    ProgramSettings().setValue(patternKey, pattern());
    QDialog::accept();
}

QString TTagPatternDlg::rememberedPattern()
{
    const QString remembered = ProgramSettings().value(patternKey).toString();
    return remembered.trimmed().isEmpty() ? defaultPattern() : remembered;
}

// The layout's texts in the language chosen, and the preview's notes with them.
void TTagPatternDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const QString typed = pattern();
        ui->retranslateUi(this);
        Forms::fitTexts(this);
        ui->EdPattern->setText(typed);
        showPreview();
    }
    QDialog::changeEvent(event);
}

// The same lines the command writes, so what the user sees is what the names list gets.
void TTagPatternDlg::showPreview()
{
    ui->OKButton->setEnabled(!pattern().trimmed().isEmpty());
    QList<bool> ownNames;
    const QStringList lines = patternNameLines(pattern(), m_files, m_fields, m_rules, &ownNames);
    ui->TvPreview->clear();
    QList<QTreeWidgetItem *> items;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        // A file that keeps its name for want of tags says why beside it.
        items.append(new QTreeWidgetItem(
            QStringList{m_files.at(i), lines.at(i), ownNames.at(i) ? tr("без тэгов") : QString()}));
    }
    ui->TvPreview->addTopLevelItems(items);
}

void TTagPatternDlg::execute(QWidget *parent, WorkLists &lists, UserDialogs &dialogs,
                             const platform::FileSystem &fileSystem, const TagFieldsReader &reader)
{
    const QByteArray directory = lists.currentDirectoryPath();
    const QList<ListedFile> samples = lists.listedFiles().mid(0, previewCount);
    const FileNameRules rules = FileNameRules::forDirectory(fileSystem, directory);
    TTagPatternDlg dialog(parent);
    dialog.setSamples(shownNames(samples), reader(directory, samples, dialogs), rules);
    int result = Rejected;
    {
        const BusyCursor::Pause pause; // the user works in the dialog with the normal pointer
        result = dialog.exec();
    }
    if (result == Accepted)
        readPatternNames(lists, dialogs, dialog.pattern(), reader, rules);
}
