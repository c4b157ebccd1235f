#pragma once
// The small modal dialog that asks for a record's ID number ("GoTo Record").
#include <QString>

#include "ui/framework/View.h"

class TLiteEdit;
class TLiteSpeedButton;

// The "GoTo Record" dialog: asks for a record's ID number.
class TfrmEnterIDNumber : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmEnterIDNumber(QWidget* owner = nullptr);

    TLiteEdit* idEdit() const { return m_txtIDNumber; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }
    // The number typed: a whole number above 0, else -1 (and the reason in `problem`).
    static int readIDNumber(const QString& text, QString* problem = nullptr);
    // The number OK accepted; -1 until then.
    int idNumber() const { return m_idNumber; }

private:
    void okClick();

    TLiteEdit* m_txtIDNumber = nullptr;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    int m_idNumber = -1;
};

// Shows the dialog (owned by the main window) and answers the ID number, -1 when the
// dialog was cancelled or closed.
int askIDNumber(QWidget* owner = nullptr);
