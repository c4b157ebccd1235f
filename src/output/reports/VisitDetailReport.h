#pragma once
// The visit detail report: one page about a single healthcare provider visit with its
// bills, EOBs, payments and letters, optionally their line items and remarks, and a
// summary ending in the balance due to the provider. Every record on the page links to
// its record window. The sections are shared with the case detail report.
#include <QString>
#include <QStringList>

#include <memory>

#include "output/reports/ReportRoad.h"
#include "ui/web/HTMLReport.h"

class QCheckBox;
class TDataController;
class THTTP;
class TLiteComboBox;
class TLiteQuery;
class TLiteSpeedButton;

// What the user asked to see.
struct TVisitDetailOptions {
    bool exportFormat = false;
    bool showBillDetails = false;
    bool showEOBDetails = false;
    bool showPaymentDetails = false;
    bool showRemarks = false;
};

// The five money totals of the summary.
struct TVisitDetailTotals {
    double billed = 0.0;
    double insurancePayments = 0.0;
    double insuranceReductions = 0.0;
    double patientResponsibility = 0.0;
    double patientPayments = 0.0;
};

// The sections of a visit's page, written line by line with the page writer. Stored
// texts are encoded once here; the markup is the page's own.
class TVisitDetailSections {
public:
    TVisitDetailSections(TDataController* controller, const TVisitDetailOptions& options);

    // The visit SELECT on a condition ("MedicalVisit.Identifier = 7"); with the
    // Identifier as the last result column and ordered by it when asked.
    static QString visitSelect(const QString& condition, bool withIdentifier);
    // The page's 42 style rules, from the report typeface and colour settings.
    // Given `reportFolder`, the report folder is read with the same statement, for
    // TReportPage::useFolder.
    static QString styleSheet(QString* reportFolder = nullptr);
    // The SELECTs of the sections, by the Identifier of the visit or of the parent record.
    static QString billsSelect(TDataController& dc, int visitID);
    static QString billDetailsSelect(TDataController& dc, int billID);
    static QString eobsSelect(TDataController& dc, int visitID);
    static QString eobDetailsSelect(TDataController& dc, int eobID);
    static QString paymentsSelect(TDataController& dc, int visitID);
    static QString paymentDetailsSelect(TDataController& dc, int paymentID);
    static QString correspondenceSelect(TDataController& dc, int visitID);
    static QString pageTitle() { return QStringLiteral("Healthcare Provider Visit Detail"); }
    static QString fileBase() { return QStringLiteral("HealthcareProviderVisitDetail"); }

    // The header of the visit query's current row; the title row only when asked.
    void writeVisitHeader(THTTP& page, const TLiteQuery& visit, int visitID, bool withTitle);
    void writeBills(THTTP& page, int visitID);
    void writeBillDetails(THTTP& page, int billID);
    void writeEOBs(THTTP& page, int visitID);
    void writeEOBDetails(THTTP& page, int eobID);
    void writePayments(THTTP& page, int visitID);
    void writePaymentDetails(THTTP& page, int paymentID);
    void writeCorrespondence(THTTP& page, int visitID);
    void writeSummary(THTTP& page);

    const TVisitDetailTotals& totals() const { return m_totals; }

    // The formats of the page: "mmm d, yyyy" (empty when not set), "$#,##0.00", "#,##0.00".
    static QString dateText(const QVariant& value);
    static QString dollars(double value);
    static QString amount(double value);

private:
    TDataController* m_dc;
    TVisitDetailOptions m_options;
    TVisitDetailTotals m_totals;
};

// Adds nothing: only the spreadsheet form of the page's html element reaches the page.
class TVisitDetailHTMLReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;
};

class TVisitDetailReport {
public:
    TVisitDetailReport() = default;

    static void run();
    bool ask();
    void execute();

    // The database the report reads (nullptr: the program's).
    TDataController* controller = nullptr;

    int visitID = -1;
    TVisitDetailOptions options;
    // The page file the last execute wrote.
    QString pageFile() const { return m_pageFile; }

private:
    QString m_pageFile;
};

// The parameter dialog.
class TfrmAskVisitDetailReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskVisitDetailReport(QWidget* owner = nullptr);

    void enableControls() override;
    int getVisitID() const;
    TVisitDetailOptions getOptions() const;

    TLiteComboBox* listVisits() const { return m_listVisits; }
    QCheckBox* billDetailsBox() const { return m_chkShowMedicalBillDetails; }
    QCheckBox* eobDetailsBox() const { return m_chkShowEOBDetails; }
    QCheckBox* paymentDetailsBox() const { return m_chkShowPaymentDetails; }
    QCheckBox* remarksBox() const { return m_chkShowCorrespondenceRemarks; }

protected:
    // The case dialog shares the layout and puts its own list and buttons in.
    TfrmAskVisitDetailReport(QWidget* owner, const QString& name, const QString& caption, int helpTopic,
                             const QString& listLabel, const QString& listName, const QString& listTable);
    QLayout* extraRow() const { return m_extraRow; }

private:
    TLiteComboBox* m_listVisits = nullptr;
    QCheckBox* m_chkShowMedicalBillDetails = nullptr;
    QCheckBox* m_chkShowEOBDetails = nullptr;
    QCheckBox* m_chkShowPaymentDetails = nullptr;
    QCheckBox* m_chkShowCorrespondenceRemarks = nullptr;
    QLayout* m_extraRow = nullptr;
};
