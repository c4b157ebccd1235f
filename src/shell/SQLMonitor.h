#pragma once
// The SQL monitor: an MDI child that lists the text of every statement the data
// controller starts while its recording is on, oldest first. It listens to the
// controller beside every other listener (the status bar keeps following statements)
// and stops listening when it closes. Passwords never appear in it.
#include <QPointer>
#include <QWidget>

#include "ui/framework/View.h"

class QLabel;
class QSplitter;
class TConnection;
class TDataController;
class TLiteListBox;
class TLiteSpeedButton;

class TfrmSQLMonitor : public TViewForm {
public:
    // Listens to the given controller (nullptr: the program's). The window deletes itself
    // when it is closed.
    explicit TfrmSQLMonitor(TDataController* controller = nullptr, QWidget* parent = nullptr);

    // The controller's statement notification: a statement about to run is listed while
    // recording is on.
    void sqlMonitorHandler(const QString& statement, TConnection* connection, bool active);
    // The statement as the monitor shows it: the password of a password clause or of a
    // connection text blotted out, everything else as it was sent.
    static QString withoutPasswords(const QString& statement);

    void enableControls() override;
    bool isRecording() const { return m_recording; }

    TLiteSpeedButton* cmdCopy() const { return m_copy; }
    TLiteSpeedButton* cmdClearList() const { return m_clear; }
    TLiteSpeedButton* cmdEnable() const { return m_enable; }
    TLiteSpeedButton* cmdDisable() const { return m_disable; }
    TLiteSpeedButton* cmdExecute() const { return m_execute; }
    TLiteSpeedButton* cmdEdit() const { return m_edit; }
    TLiteSpeedButton* cmdHelp() const { return m_help; }
    TLiteListBox* list() const { return m_list; }
    QLabel* lblSelectedStatement() const { return m_selected; }

private:
    void listClick();
    void cmdCopyClick();
    void cmdClearListClick();

    QPointer<TDataController> m_controller;
    bool m_recording = true;
    TLiteSpeedButton* m_copy;
    TLiteSpeedButton* m_clear;
    TLiteSpeedButton* m_enable;
    TLiteSpeedButton* m_disable;
    TLiteSpeedButton* m_execute;
    TLiteSpeedButton* m_edit;
    TLiteSpeedButton* m_help;
    QLabel* m_selected;
    QSplitter* m_splitter;
    TLiteListBox* m_list;
};
