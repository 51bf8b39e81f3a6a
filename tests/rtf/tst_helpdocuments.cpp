// The help documents as they are committed: each RTF file, read by the program's own reader,
// holds the text of the HTML source it is made from, so a source edited without running
// scripts/make-help (or an RTF edited by hand) shows.
#include "rtf/rtfreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(KOLVANE_RESOURCES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The words of a document in order, without the layout: runs of white space as one space,
// and the bullets Qt writes for a list item left out, since the RTF gives its own.
QStringList words(const QString &plainText)
{
    QString text = plainText;
    text.remove(u'\u2022');
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    return text.split(whiteSpace, Qt::SkipEmptyParts);
}

} // namespace

class TestHelpDocuments : public QObject {
    Q_OBJECT

private slots:
    void rtfHoldsTheTextOfItsSource_data();
    void rtfHoldsTheTextOfItsSource();
};

void TestHelpDocuments::rtfHoldsTheTextOfItsSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Russian") << u"README.html"_s << u"README.RTF"_s << u"«Kolvane» — справка"_s;
    QTest::newRow("English") << u"README.en.html"_s << u"README.en.RTF"_s
                             << u"\"Kolvane\" — help"_s;
}

void TestHelpDocuments::rtfHoldsTheTextOfItsSource()
{
    QFETCH(QString, source);
    QFETCH(QString, rtf);
    QFETCH(QString, heading);

    QTextDocument html;
    html.setHtml(QString::fromUtf8(resource(source)));
    QTextDocument read;
    QVERIFY(RtfReader::read(resource(rtf), &read));
    QVERIFY(read.toPlainText().startsWith(heading));

    const QStringList expected = words(html.toPlainText());
    const QStringList got = words(read.toPlainText());
    // The first word that differs, with what follows it, says where the two part.
    qsizetype same = 0;
    while (same < expected.size() && same < got.size() && expected.at(same) == got.at(same))
        ++same;
    QCOMPARE(got.mid(same, 8).join(u' '), expected.mid(same, 8).join(u' '));
    QCOMPARE(got.size(), expected.size());
}

QTEST_MAIN(TestHelpDocuments)
#include "tst_helpdocuments.moc"
