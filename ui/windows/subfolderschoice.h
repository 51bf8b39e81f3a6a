#pragma once

#include <QObject>

class QAction;

// The "Со вложенными папками" item of "Данные": whether the file list holds the files of
// every folder below the chosen one too. Off unless chosen; the choice is remembered
// between runs under "listing/subfolders", as the file kinds are. A start that asks for the
// subfolders (--subfolders) checks it for that run without changing what is remembered.
class SubfoldersChoice : public QObject {
    Q_OBJECT

public:
    // Takes over the checkable action and checks it where remembered or asked for.
    SubfoldersChoice(QAction *action, bool askedAtStart, QObject *parent = nullptr);

    bool isOn() const;
    // The remembered choice; off for none.
    static bool remembered();

signals:
    // The user turned it on or off (already remembered).
    void chosen(bool on);

private:
    QAction *m_action;
};
