#pragma once
// The folder picker: a folder chooser that offers only folders of the file system.
#include <QString>

class QWidget;

class TBrowseFolderDialog {
public:
    // nullptr owner: the active window.
    explicit TBrowseFolderDialog(QWidget* owner = nullptr);

    // The title shown above the folders.
    void setTitle(const QString& title) { m_title = title; }
    // The folder the chooser starts in.
    void setStartFolder(const QString& folder) { m_start = folder; }
    // True when the user chose a folder (getFolder gives it); false when cancelled.
    bool execute();
    QString getFolder() const { return m_folder; }

private:
    QWidget* m_owner;
    QString m_title;
    QString m_start;
    QString m_folder;
};
