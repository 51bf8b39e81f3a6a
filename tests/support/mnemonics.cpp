/*
 * Collects the marked letters of a window by scanning the texts of its buttons and buddy labels
 * for a single '&'.
 */
#include "tests/support/mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

QChar mnemonicOf(const QString &text)
{
    // Stopping one short of the end means a trailing '&' marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return text.at(i + 1).toLower();
        ++i; // "&&" is an ampersand shown
    }
    return {};
}

QMultiMap<QChar, QString> mnemonicsOf(const QWidget *window)
{
    QMultiMap<QChar, QString> marks;
    const auto add = [&marks](const QString &text) {
        // The multimap keeps both texts when two share a letter.
        if (const QChar mark = mnemonicOf(text); !mark.isNull())
            marks.insert(mark, text);
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        add(button->text());
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy())
            add(label->text());
    }
    return marks;
}
