#pragma once
// The "Select Date Range" dialog: the twelve named ranges relative to today in a list;
// a click on one shows its two dates, OK hands them to the caller. OK stays disabled
// until a range has been chosen, so a caller's dates are never emptied by accident.
#include "platform/DateTime.h"
#include "ui/framework/View.h"

class TLiteListBox;
class TLiteLabel;
class TLiteSpeedButton;

class TfrmDateRangePicker : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmDateRangePicker(QWidget* owner = nullptr);

    // Runs the dialog modally; true when it was closed with OK.
    bool execute();

    TDateTime getFromDate() const { return m_fromDate; }
    TDateTime getToDate() const { return m_toDate; }
    // The date and its label ("mmmm d, yyyy", or the open bound's words).
    void setFromDate(TDateTime value);
    void setToDate(TDateTime value);
    // The dates of the list's selected row (nothing when no row is selected).
    void applyRange();

    // The range table, for callers that need no dialog.
    static void computeRange(int range, TDateTime& from, TDateTime& to);
    static QString describeRange(TDateTime from, TDateTime to);

    // What a date label shows for a date: the date "mmmm d, yyyy", else the open bound.
    static QString dateCaption(TDateTime value, bool from);

    TLiteListBox* list() const { return m_list; }
    TLiteLabel* fromLabel() const { return m_lblDate1; }
    TLiteLabel* toLabel() const { return m_lblDate2; }
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }

private:
    void listClick();
    void helpClick();

    TDateTime m_fromDate = 0.0;
    TDateTime m_toDate = 0.0;
    TLiteListBox* m_list = nullptr;
    TLiteLabel* m_lblDate1 = nullptr;
    TLiteLabel* m_lblDate2 = nullptr;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
};
