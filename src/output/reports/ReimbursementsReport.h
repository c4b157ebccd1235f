/*
 * Declares the parameter dialog, the HTML writer and the report that ties them together. The
 * report takes its filter values from the dialog in ask() and uses them in execute(), where it
 * creates the writer and gives it a pointer back to itself.
 */
#pragma once
// The reimbursement claims the household submitted to its insurers, newest submission
// first, optionally within a range of submission dates and only paid or unpaid ones.
#include <QString>

#include "output/reports/ReportRoad.h"
#include "platform/DateTime.h"
#include "ui/web/HTMLReport.h"

class QRadioButton;
class TReimbursementsReport;

class TReimbursementsHTMLReport : public THTMLReport {
public:
    TReimbursementsHTMLReport(THTTP* page, TReimbursementsReport* owner) : THTMLReport(page), m_owner(owner) {}
    TReimbursementsReport* owner() const { return m_owner; }

protected:
    void prepareRow(TLiteQuery&) override {}
    void finishRow(TLiteQuery&) override {}

private:
    // Not owned: the report creates the writer inside its own execute(), so it outlives the
    // writer.
    TReimbursementsReport* m_owner;
};

class TfrmAskReimbursementsReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskReimbursementsReport(QWidget* owner = nullptr);

    // 1 paid only, 2 unpaid only, 3 both.
    int claimState() const;

    TDateTimeEdit* oldestDate() const { return m_txtOldestDate; }
    TDateTimeEdit* newestDate() const { return m_txtNewestDate; }
    TLiteSpeedButton* dateRangeButton() const { return m_cmdServiceDateRange; }
    QRadioButton* showUnpaid() const { return m_chkShowUnpaid; }
    QRadioButton* showPaid() const { return m_chkShowPaid; }
    QRadioButton* showBoth() const { return m_chkShowBoth; }

private:
    TDateTimeEdit* m_txtOldestDate = nullptr;
    TDateTimeEdit* m_txtNewestDate = nullptr;
    TLiteSpeedButton* m_cmdServiceDateRange = nullptr;
    QRadioButton* m_chkShowUnpaid = nullptr;
    QRadioButton* m_chkShowPaid = nullptr;
    QRadioButton* m_chkShowBoth = nullptr;
};

class TReimbursementsReport {
public:
    static void run();
    bool ask();
    void execute();

    QString selectText() const;
    QString stateSubtitle() const;

    bool exportFormat = false;
    TDateTime oldestDate = 0.0;
    TDateTime newestDate = 0.0;
    // Uses the numbering of the dialog's claimState(); the default 3 filters neither paid nor
    // unpaid claims.
    int claimState = 3;
    // Set only while execute() runs, when it points to a local object there; null before and
    // after.
    TReimbursementsHTMLReport* report = nullptr;
    QString fileName;
};
