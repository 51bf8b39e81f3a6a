#pragma once

#include <QObject>

class FileListBox;
class NamesEditor;

// Keeps the names editor and the file list side by side row for row, so that line i of the
// names always stands beside file i:
// - both get one row height, the larger of what their two fonts need (each font already
//   scaled with the layout); the editor's lines are exactly that high and so are the
//   list's rows;
// - scrolling, paging or moving the cursor in either one moves the other to the same
//   first row;
// - the row beside the editor's current line is marked in the list, and the line itself
//   in the editor, with the same tint.
//
// The editor scrolls by whole lines: its scroll bar counts lines, not pixels. The list
// scrolls by pixels that always land on a row boundary, so it can also go on past its last
// file where the editor holds more lines (its trailing empty line, names typed beyond the
// files). Every step is a few arithmetic operations, whatever the length of the lists.
class PairedScrolling : public QObject {
    Q_OBJECT

public:
    // Lives as long as the editor.
    PairedScrolling(NamesEditor *editor, FileListBox *list);

private:
    void applyRowHeight();
    void followEditor(int firstLine);
    void followList(int offset);
    void fitListRange();
    void markCurrentLine();

    NamesEditor *m_editor;
    FileListBox *m_list;
    int m_rowHeight = 1;
    int m_editorFirst = 0; // the editor's first line as last followed
    int m_listOffset = 0;  // the list's last scroll position, to tell up from down
    bool m_following = false;
};
