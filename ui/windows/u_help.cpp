#include "ui/windows/u_help.h"

#include "rtf/rtfreader.h"
#include "ui/windows/forms.h"
#include "ui/windows/windowplacement.h"
#include "ui_u_help.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>

TFmHelp::TFmHelp(QWidget *parent, const QString &helpDirectory)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFmHelp>()),
      m_helpDirectory(helpDirectory)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(Forms::programIcon());
    Forms::applyLayout(this);

    QPalette palette = ui->RichEdit1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    ui->RichEdit1->setPalette(palette);
    Forms::centreOnScreen(this);
}

void TFmHelp::loadDocument()
{
    if (m_loaded)
        return;
    m_loaded = true;
    showNotFound();
    FormCreate();
}

void TFmHelp::showEvent(QShowEvent *event)
{
    loadDocument();
    QWidget::showEvent(event);
}

TFmHelp::~TFmHelp() = default;

// What the window shows until README.RTF replaces it, and for good when there is none: the
// red line below five empty ones sits where the eye falls, so the user sees at once that
// the help is missing rather than an empty window.
void TFmHelp::showNotFound()
{
    QTextDocument *document = ui->RichEdit1->document();
    document->clear();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    QFont font = ui->RichEdit1->font();
    font.setPixelSize(Forms::scaled(this, 33));
    red.setFont(font);

    QTextCursor cursor(document);
    cursor.setBlockFormat(centred);
    cursor.setBlockCharFormat(red);
    cursor.setCharFormat(red);
    for (int line = 0; line < 5; ++line)
        cursor.insertBlock(centred, red);
    cursor.insertText(notFoundText(), red);
}

// Loads README.RTF. The help is not needed to rename anything, so a missing, unreadable or
// malformed file stops nothing and asks for nothing: the not-found line stays and says it.
void TFmHelp::FormCreate()
{
    const QString directory =
        m_helpDirectory.isEmpty() ? QCoreApplication::applicationDirPath() : m_helpDirectory;
    // The document of each language is named by its translation.
    QFile file(QDir(directory).filePath(
        tr("README.RTF", "the file name of the help document in this language")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray rtf = file.readAll();
    file.close();
    // The reader leaves the cursor at the end; the help starts at its top.
    if (RtfReader::read(rtf, ui->RichEdit1->document()))
        ui->RichEdit1->moveCursor(QTextCursor::Start);
}

// The help of the language chosen: the caption from the layout, the document read anew.
void TFmHelp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // A document not read yet is read in the new language when it is.
        if (m_loaded) {
            showNotFound();
            FormCreate();
        }
    }
    QWidget::changeEvent(event);
}

// Escape closes the help, as it closes a dialog. The read-only view leaves the key to its
// window.
void TFmHelp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFmHelp::showBeside(const QWidget *owner)
{
    if (!m_placed && !isVisible() && owner && owner->screen()) {
        m_placed = true;
        const QSize frame = WindowPlacement::frameSize(this);
        const QRect place = WindowPlacement::placeBeside(frame, owner->frameGeometry(),
                                                         owner->screen()->availableGeometry(),
                                                         WindowPlacement::titleBarHeight(owner));
        resize(size() - (frame - place.size()));
        move(place.topLeft());
    }
    show();
    raise();
    activateWindow();
}
