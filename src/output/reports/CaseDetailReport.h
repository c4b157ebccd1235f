#pragma once
// The case detail report: the visit detail sections of every visit of one healthcare
// case, visit by visit or grouped by kind of record, and one summary over the case.
#include <QString>

#include "output/reports/VisitDetailReport.h"

class QRadioButton;
class TDataController;

class TCaseDetailHTMLReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;
};

class TCaseDetailReport {
public:
    enum Grouping : int { GroupByVisit = 1, GroupByDataType = 2 };

    static void run();
    bool ask();
    void execute();

    // The database the report reads (nullptr: the program's).
    TDataController* controller = nullptr;

    int caseID = -1;
    int grouping = GroupByVisit;
    TVisitDetailOptions options;
    QString pageFile() const { return m_pageFile; }
    // The summary totals of the last execute.
    const TVisitDetailTotals& totals() const { return m_totals; }

private:
    QString m_pageFile;
    TVisitDetailTotals m_totals;
};

class TfrmAskCaseDetailReport : public TfrmAskVisitDetailReport {
    Q_OBJECT
public:
    explicit TfrmAskCaseDetailReport(QWidget* owner = nullptr);

    int getCaseID() const { return getVisitID(); }
    int getGrouping() const;
    TLiteComboBox* listCases() const { return listVisits(); }
    QRadioButton* groupByVisitButton() const { return m_chkGroupByVisit; }
    QRadioButton* groupByTypeButton() const { return m_chkGroupByType; }

private:
    QRadioButton* m_chkGroupByVisit = nullptr;
    QRadioButton* m_chkGroupByType = nullptr;
};
