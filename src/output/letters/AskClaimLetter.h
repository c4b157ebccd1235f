/*
 * Declares the modal dialog that gathers the payments and print options for a claim letter, with
 * accessors through which a caller reads or drives its controls.
 */
#pragma once
#include <QList>

#include "ui/framework/View.h"

class QRadioButton;
class TLiteCheckBox;
class TLiteCheckListBox;
class TLiteSpeedButton;

// The claim-letter dialog: the reimbursable payments (the unclaimed ones, or all) to tick
// and the printing choices.
class TfrmAskClaimLetter : public TViewDialog {
    Q_OBJECT
public:
    // Builds the controls but loads no payments; the list stays empty until execute() or
    // loadPayments() runs.
    explicit TfrmAskClaimLetter(QWidget* owner = nullptr);

    // Shows the unclaimed payments and runs the dialog; true when closed with OK.
    bool execute();
    // Replaces the rows according to showsAll() and ticks each one; call updateControls()
    // afterwards.
    void loadPayments();
    void updateControls();
    QList<int> checkedPayments() const;
    bool showsAll() const { return m_showAll; }

    // These pointers are lent: the widgets belong to the dialog's widget tree and end with it.
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* selectAllButton() const { return m_cmdSelectAll; }
    TLiteSpeedButton* selectNoneButton() const { return m_cmdSelectNone; }
    TLiteCheckBox* coverLetterBox() const { return m_chkPrintCoverLetter; }
    TLiteCheckBox* formsBox() const { return m_chkPrintCMS1500; }
    TLiteCheckBox* nothingBox() const { return m_chkPrintNothing; }
    QRadioButton* showNewButton() const { return m_chkShowNew; }
    QRadioButton* showAllButton() const { return m_chkShowAll; }
    TLiteCheckListBox* list() const { return m_list; }

private:
    void printBoxClicked();
    void printNothingClicked();

    // The filter the list was last loaded with, which may briefly differ from the radio buttons
    // until updateControls() compares them.
    bool m_showAll = false;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    TLiteSpeedButton* m_cmdSelectAll = nullptr;
    TLiteSpeedButton* m_cmdSelectNone = nullptr;
    TLiteCheckBox* m_chkPrintCoverLetter = nullptr;
    TLiteCheckBox* m_chkPrintCMS1500 = nullptr;
    TLiteCheckBox* m_chkPrintNothing = nullptr;
    QRadioButton* m_chkShowNew = nullptr;
    QRadioButton* m_chkShowAll = nullptr;
    TLiteCheckListBox* m_list = nullptr;
};
