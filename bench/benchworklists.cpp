/*
 * Feeds two counter labels from an editor's text and a scanned folder. Edits reach applyRules()
 * through the textChanged signal and re-reads through refreshFiles(), so a core step timed over
 * these lists also pays for the counters.
 */
#include "bench/benchworklists.h"

#include "core/commands/availability.h"
#include "core/listing/directoryscan.h"

#include <QFile>
#include <QVBoxLayout>

BenchWorkLists::BenchWorkLists(const platform::FileSystem &fileSystem)
    : m_fileSystem(fileSystem), m_editor(new QPlainTextEdit(&m_window)),
      m_filesCounter(new QLabel(&m_window)), m_namesCounter(new QLabel(&m_window))
{
    auto *layout = new QVBoxLayout(&m_window);
    layout->addWidget(m_editor);
    layout->addWidget(m_filesCounter);
    layout->addWidget(m_namesCounter);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(m_editor, &QPlainTextEdit::textChanged, m_editor, [this] { applyRules(); });
    m_window.resize(700, 480);
    m_window.show();
}

void BenchWorkLists::refreshFiles()
{
    // A failed scan gives an empty list, so the files of the folder shown before do not linger.
    m_files = scanMp3Files(m_fileSystem, m_directory).valueOr({});
    applyRules();
}

void BenchWorkLists::setDirectory(const QString &directory)
{
    openDirectory(QFile::encodeName(directory));
}

void BenchWorkLists::applyRules()
{
    const Availability a = availability(fileCount(), nameCount());
    m_filesCounter->setText(a.filesCounter);
    m_namesCounter->setText(a.namesCounter);
}
