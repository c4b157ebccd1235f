#pragma once
// The balance sheet of one healthcare provider: on the credit side the patient's
// payments, the insurance payments and the insurance reductions (what neither the
// insurer nor the patient owes of the billed amounts), on the debit side the provider's
// bills, each side closed with the balance due to the patient or to the provider.
// Optionally each payment, EOB and bill is preceded by its line items. The page has a
// style sheet of its own; every stored text is encoded once where it is written.
#include <QString>

#include "output/reports/ReportRoad.h"

class QCheckBox;
class QLabel;
class THTMLStyleSheet;
class TReportPage;
class QCheckBox;
class TLiteComboBox;
class TLiteSpeedButton;

class TBalanceSheetReport {
public:
    static void run();
    bool ask();
    void execute();
    // The page as execute writes it, closed without being shown; its file.
    QString writeFile();

    // The dialog's answers.
    int providerID = -1;
    bool exportFormat = false;  // kept; the page is the same
    bool showBillDetails = false;
    bool showEOBDetails = false;
    bool showPaymentDetails = false;

    // The statements (the connected dialect's literals).
    QString paymentsSelect() const;
    QString eobsSelect() const;
    QString billsSelect() const;
    static QString paymentDetailsSelect(int paymentID);
    static QString eobDetailsSelect(int eobID);
    static QString billDetailsSelect(int billID);

    // The page's rules, in their order.
    static void buildStyleSheet(THTMLStyleSheet& sheet, const QString& titles, const QString& body);
    // What an EOB leaves unowed: billed less patient responsibility less approved,
    // never below 0.
    static double reduction(double billed, double patientResponsibility, double approved);
    // "#,##0.00" and "$#,##0.00" with the user's separators, as the money fields show
    // amounts (a minus sign in front of a negative amount).
    static QString amountText(double value);
    static QString dollarText(double value);

    // After execute: the sums, the balance and the page file.
    double patientPayments() const { return m_patientPayments; }
    double insurancePayments() const { return m_insurancePayments; }
    double insuranceReductions() const { return m_insuranceReductions; }
    double medicalBills() const { return m_medicalBills; }
    double credits() const { return m_patientPayments + m_insurancePayments + m_insuranceReductions; }
    double debits() const { return m_medicalBills; }
    double balance() const { return credits() - debits(); }
    QString pageFile() const { return m_pageFile; }

private:
    void writePage(TReportPage& page);
    void writeCredits();
    void writeDebits();
    void writeCreditSummary();
    void writeDebitSummary();
    void writePaymentDetails(int paymentID);
    void writeEOBDetails(int eobID);
    void writeBillDetails(int billID);
    void writeDetails(const QString& select, const QString& labelClass, const QString& valueClass);
    void writeLine(const QString& line);

    TReportPage* m_page = nullptr;
    QString m_pageFile;
    double m_patientPayments = 0.0;
    double m_insurancePayments = 0.0;
    double m_insuranceReductions = 0.0;
    double m_medicalBills = 0.0;
};

class TfrmAskBalanceSheetReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskBalanceSheetReport(QWidget* owner = nullptr);

    // Fills the providers, restores the last answers and shows the dialog; true on OK
    // (the answers are then stored).
    bool showDialog();
    // OK only while a provider is chosen.
    void enableControls() override;
    void listProvidersClick() { enableControls(); }

    QCheckBox* chkExportFormat = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    TLiteComboBox* listProviders = nullptr;
    QCheckBox* chkShowMedicalBillDetails = nullptr;
    QCheckBox* chkShowEOBDetails = nullptr;
    QCheckBox* chkShowPaymentDetails = nullptr;
    TLiteSpeedButton* cmdOK = nullptr;
    TLiteSpeedButton* cmdCancel = nullptr;
    TLiteSpeedButton* cmdHelp = nullptr;
};
