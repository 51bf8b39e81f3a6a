// The fixed layouts hold their texts in every language the program speaks: in the main
// window and each dialog, no visible label, button or check box is smaller than its text
// needs, none reaches past its container, and the menu bar has room for every menu. Run at
// 96 and 120 pixels per inch (tests/ui/CMakeLists.txt).
#include "core/rename/renamepairlist.h"
#include "tests/support/startedwindow.h"
#include "ui/windows/about.h"
#include "ui/windows/programsettings.h"
#include "ui/windows/renamepairsdlg.h"
#include "ui/windows/replacenamesdlg.h"
#include "ui/windows/tagpatterndlg.h"
#include "ui/windows/u_help.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString nameOf(const QWidget *widget)
{
    return widget->window()->objectName() + u'.' + widget->objectName() + u" \""_s +
           widget->property("text").toString() + u'"';
}

// The width the style gives a push button whatever its text needs: Fusion makes no button
// with a text narrower than 80 pixels.
int narrowestButton(const QWidget *like)
{
    QPushButton probe(u"x"_s);
    probe.setFont(like->font());
    return probe.sizeHint().width();
}

// Every visible control of window whose text the layout places: its size holds its size
// hint (a word-wrapped label, the height its width needs; a push button, the width its text
// needs beyond the style's narrowest), it lies inside its parent and overlaps no other.
void checkFits(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QList<const QWidget *> checked;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible() ||
            !(qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control)))
            continue;
        QSize hint = control->sizeHint();
        if (qobject_cast<QPushButton *>(control) && hint.width() <= narrowestButton(control))
            hint.setWidth(0);
        const auto *label = qobject_cast<QLabel *>(control);
        if (label && label->wordWrap()) {
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(nameOf(control)));
        } else if (!(label && label->text().isEmpty())) {
            QVERIFY2(hint.width() <= control->width() && hint.height() <= control->height(),
                     qPrintable(nameOf(control) + u": %1×%2 in %3×%4"_s.arg(hint.width())
                                                      .arg(hint.height())
                                                      .arg(control->width())
                                                      .arg(control->height())));
        }
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                 qPrintable(nameOf(control) + u" reaches past its container"_s));
        // A text that grew with its language runs into no other one.
        for (const QWidget *other : std::as_const(checked)) {
            QVERIFY2(other->parentWidget() != control->parentWidget() ||
                         !other->geometry().intersects(control->geometry()),
                     qPrintable(nameOf(control) + u" runs into "_s + nameOf(other)));
        }
        checked.append(control);
    }
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
        QVERIFY2(bar->sizeHint().width() <= bar->width(), "the menu bar lacks room");
}

} // namespace

class TestLayoutFit : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramSettings().remove(u"ui/language"_s); }
    void everyWindowHoldsItsTexts_data();
    void everyWindowHoldsItsTexts();
};

void TestLayoutFit::everyWindowHoldsItsTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    for (const QString &language : {u"ru"_s, u"en"_s}) {
        for (const QString &window :
             {u"main"_s, u"about"_s, u"help"_s, u"pattern"_s, u"replace"_s, u"pairs"_s})
            QTest::addRow("%s: %s", qPrintable(language), qPrintable(window)) << language << window;
    }
}

void TestLayoutFit::everyWindowHoldsItsTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    ProgramSettings().setValue(u"ui/language"_s, language);
    StartedWindow s;
    s.dir.writeAll({u"a.mp3"_s, u"b.mp3"_s});
    s.start();
    if (window == u"main"_s) {
        checkFits(s.main());
        // The same window switched to the other language, its texts put again in place.
        s.action(language == u"ru"_s ? "LANGUAGE_EN" : "LANGUAGE_RU")->trigger();
        QCoreApplication::sendPostedEvents();
        checkFits(s.main());
        checkFits(s.windows.AboutDlg);
    } else if (window == u"about"_s) {
        checkFits(s.windows.AboutDlg);
    } else if (window == u"help"_s) {
        checkFits(s.windows.FmHelp);
    } else if (window == u"pattern"_s) {
        TTagPatternDlg dialog(s.main());
        dialog.setSamples({u"a.mp3"_s, u"b.mp3"_s}, {{}, {}}, FileNameRules());
        checkFits(&dialog);
    } else if (window == u"replace"_s) {
        TReplaceNamesDlg dialog(s.main());
        dialog.setNames({u"a.mp3"_s, u"b.mp3"_s}, LineRange{0, 2}, FileNameRules());
        checkFits(&dialog);
    } else {
        // Many pairs, some refused: the longest count.
        QList<ListedFile> files;
        QStringList names;
        QList<RefusedPair> refused;
        for (int i = 0; i < 12345; ++i) {
            files.append(listedFileNamed(u"%1.mp3"_s.arg(i)));
            names.append(u"x/%1.mp3"_s.arg(i));
            if (i % 2 == 0)
                refused.append({i, RefusedPair::Reason::NotAPlainName});
        }
        const RenamePairList pairs(files, names, refused);
        TRenamePairsDlg dialog(pairs, s.main());
        checkFits(&dialog);
    }
}

QTEST_MAIN(TestLayoutFit)
#include "tst_layoutfit.moc"
