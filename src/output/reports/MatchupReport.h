#pragma once
// The matchup report: one row per healthcare provider visit in date order with the
// medical bill, explanation of benefits and payment that belong to it, and rows of their
// own for records that belong to no listed visit, so that the user sees what is missing.
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

#include "output/reports/ReportRoad.h"
#include "platform/DateTime.h"

class QRadioButton;
class TDataController;
class TLiteCheckBox;
class TLiteComboBox;
class TDateTimeEdit;
class TLiteSpeedButton;

// One row of the page; visitID -1 for a row without a visit.
struct TMatchRow {
    int visitID = -1;
    bool shown = true;
    TDateTime serviceDate = 0.0;
    bool hasServiceDate = false;
    QString visit;
    QString bill;
    QString eob;
    QString payment;
};
Q_DECLARE_TYPEINFO(TMatchRow, Q_RELOCATABLE_TYPE);

class TDataMatchReport {
public:
    // 0 Always, 1 Only if Present, 2 Only if Absent.
    enum Mode : int { Always = 0, OnlyIfPresent = 1, OnlyIfAbsent = 2 };

    static void run();
    bool ask();
    void execute();

    // The database the report reads (nullptr: the program's).
    TDataController* controller = nullptr;

    // The first row of that visit; -1 for 0 or less or none.
    int findRow(int visitID) const;
    // The SELECT texts of the run's answers.
    QString visitSelect(TDataController& dc, int nameFormat) const;
    QString billSelect(TDataController& dc) const;
    QString eobSelect(TDataController& dc) const;
    QString paymentSelect(TDataController& dc) const;

    void readVisits(TDataController& dc, int nameFormat);
    void mergeBills(TDataController& dc);
    void mergeEOBs(TDataController& dc);
    void mergePayments(TDataController& dc);

    bool exportFormat = false;
    int policyID = -1;
    int personID = -1;
    int providerID = -1;
    TDateTime firstServiceDate = 0.0;
    TDateTime lastServiceDate = 0.0;
    int billMode = Always;
    int eobMode = Always;
    int paymentMode = Always;

    const QList<TMatchRow>& rows() const { return m_rows; }
    QString pageFile() const { return m_pageFile; }

private:
    // The provider condition of a table with a ProviderAccountID column; a provider
    // without accounts matches nothing.
    QString providerCondition(const QString& table) const;
    // The text of that kind in the record's row, nullptr when the record is not shown
    // (rows are added or hidden as the mode says).
    QString* merge(int visitID, int mode, QString TMatchRow::*text);
    // A day as "dd mmm yy"; the text of the day before is kept, as rows come by date.
    const QString& dayText(TDateTime date);

    QList<TMatchRow> m_rows;
    // Records the first row of a visit unless it has one already.
    void noteFirstRow(int visitID, int row);

    // Visit Identifier -> its first row (-1: none). Identifiers are mostly dense, so they
    // index a plain array; an Identifier far beyond the rows read so far goes into the hash.
    std::vector<int> m_firstRowByID;
    QHash<int, int> m_firstRow;
    TDateTime m_lastDay = 0.0;  // the date last written by dayText, and its text
    QString m_lastDayText;
    QString m_providerAccounts;
    QString m_pageFile;
};

class TfrmAskDataMatchReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskDataMatchReport(QWidget* owner = nullptr);

    void enableControls() override;
    // The dialog's answers into the report.
    void answers(TDataMatchReport& report) const;

    TLiteComboBox* listPolicies() const { return m_listPolicies; }
    TLiteComboBox* listFamilyMember() const { return m_listFamilyMember; }
    TLiteComboBox* listHealthcareProvider() const { return m_listHealthcareProvider; }
    TDateTimeEdit* firstServiceDate() const { return m_txtFirstServiceDate; }
    TDateTimeEdit* lastServiceDate() const { return m_txtLastServiceDate; }
    QRadioButton* billButton(int mode) const { return m_bills[mode]; }
    QRadioButton* eobButton(int mode) const { return m_eobs[mode]; }
    QRadioButton* paymentButton(int mode) const { return m_payments[mode]; }

private:
    static int modeOf(QRadioButton* const buttons[3]);

    TLiteComboBox* m_listPolicies = nullptr;
    TLiteComboBox* m_listFamilyMember = nullptr;
    TLiteComboBox* m_listHealthcareProvider = nullptr;
    TDateTimeEdit* m_txtFirstServiceDate = nullptr;
    TDateTimeEdit* m_txtLastServiceDate = nullptr;
    QRadioButton* m_providers[3] = {};
    QRadioButton* m_bills[3] = {};
    QRadioButton* m_eobs[3] = {};
    QRadioButton* m_payments[3] = {};
};
