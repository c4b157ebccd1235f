#pragma once
// The notepad: a large sizeable tool window that edits a text, with OK, Cancel and Help
// on a tool bar above the text.
#include "ui/framework/View.h"

class QPlainTextEdit;
class TLiteSpeedButton;

class TfrmNotepad : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmNotepad(QWidget* parent = nullptr);

    // Shows the window modally; true when it was closed with OK.
    bool execute();
    QPlainTextEdit* memo() const { return m_memo; }
    TLiteSpeedButton* okButton() const { return m_ok; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* helpButton() const { return m_help; }

private:
    QPlainTextEdit* m_memo;
    TLiteSpeedButton* m_ok;
    TLiteSpeedButton* m_cancel;
    TLiteSpeedButton* m_help;
};
