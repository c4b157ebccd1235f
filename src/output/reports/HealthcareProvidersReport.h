#pragma once
// The list of the household's healthcare providers: doctor, company, address and
// telephones, optionally only the active ones and only those visited within the past
// months (then with the date of the newest visit).
#include <QString>

#include "output/reports/ReportRoad.h"
#include "ui/web/HTMLReport.h"

class QCheckBox;
class TLiteEdit;

class THealthcareProvidersHTMLReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;

protected:
    void prepareRow(TLiteQuery&) override {}
};

class TfrmAskHealthcareProvidersReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskHealthcareProvidersReport(QWidget* owner = nullptr);

    QCheckBox* activeOnlyBox() const { return m_chkActiveOnly; }
    TLiteEdit* recentMonthsEdit() const { return m_txtRecentMonths; }

private:
    QCheckBox* m_chkActiveOnly = nullptr;
    TLiteEdit* m_txtRecentMonths = nullptr;
};

class THealthcareProvidersReport {
public:
    static void run();
    bool ask();
    void execute();

    // The SELECT of the answers (today from the clock).
    QString selectText() const;
    // The subtitle of the answers; empty for none.
    QString subtitle() const;
    bool hasVisitFilter() const { return recentMonths > 0; }

    bool exportFormat = false;
    bool activeOnly = false;
    int recentMonths = -1;
    // The page of the last execute.
    QString fileName;
};
