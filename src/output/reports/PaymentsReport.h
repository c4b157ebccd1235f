#pragma once
// The payments the household made to its providers, one row per payment, optionally
// for one provider, family member or payment type, within ranges of payment and
// service dates, by date paid or by provider.
#include <QString>

#include "output/reports/ReportRoad.h"
#include "platform/DateTime.h"
#include "ui/web/HTMLReport.h"

class QRadioButton;
class TLiteComboBox;

class TPaymentsHTMLReport : public THTMLReport {
public:
    using THTMLReport::THTMLReport;

protected:
    void prepareRow(TLiteQuery&) override {}
};

class TfrmAskPaymentsReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskPaymentsReport(QWidget* owner = nullptr);

    // Fills the three lists (before the stored values come back).
    void fillLists();
    void clearSelections();
    // 1 by date paid, 2 by provider, -1 neither.
    int sortOrder() const;

    TLiteComboBox* providers() const { return m_listProviders; }
    TLiteComboBox* familyMembers() const { return m_listFamilyMembers; }
    TLiteComboBox* paymentTypes() const { return m_listPaymentType; }
    TDateTimeEdit* firstPaymentDate() const { return m_txtFirstPaymentDate; }
    TDateTimeEdit* lastPaymentDate() const { return m_txtLastPaymentDate; }
    TDateTimeEdit* firstServiceDate() const { return m_txtFirstServiceDate; }
    TDateTimeEdit* lastServiceDate() const { return m_txtLastServiceDate; }
    QRadioButton* sortByDate() const { return m_chkSort1; }
    QRadioButton* sortByProvider() const { return m_chkSort2; }
    TLiteSpeedButton* clearButton() const { return m_cmdClearSelections; }
    TLiteSpeedButton* paymentDateRangeButton() const { return m_cmdPaymentDateRange; }
    TLiteSpeedButton* serviceDateRangeButton() const { return m_cmdServiceDateRange; }

private:
    TLiteComboBox* addList(const QString& name, const QString& caption, const QString& buttonName);
    TLiteSpeedButton* addDateGroup(const QString& heading, TDateTimeEdit*& first, const QString& firstName,
                                   TDateTimeEdit*& last, const QString& lastName, const QString& buttonName);
    void pickRange(TDateTimeEdit* first, TDateTimeEdit* last);

    TLiteSpeedButton* m_cmdClearSelections = nullptr;
    TLiteComboBox* m_listProviders = nullptr;
    TLiteComboBox* m_listFamilyMembers = nullptr;
    TLiteComboBox* m_listPaymentType = nullptr;
    TDateTimeEdit* m_txtFirstPaymentDate = nullptr;
    TDateTimeEdit* m_txtLastPaymentDate = nullptr;
    TDateTimeEdit* m_txtFirstServiceDate = nullptr;
    TDateTimeEdit* m_txtLastServiceDate = nullptr;
    TLiteSpeedButton* m_cmdPaymentDateRange = nullptr;
    TLiteSpeedButton* m_cmdServiceDateRange = nullptr;
    QRadioButton* m_chkSort1 = nullptr;
    QRadioButton* m_chkSort2 = nullptr;
};

class TPaymentsReport {
public:
    static void run();
    bool ask();
    void execute();

    QString selectText() const;
    // The subtitles in their order (the shared table copies name the records).
    QStringList subtitles() const;

    bool exportFormat = false;
    int providerID = -1;
    int personID = -1;
    int paymentTypeID = -1;
    TDateTime firstPaymentDate = 0.0;
    TDateTime lastPaymentDate = 0.0;
    TDateTime firstServiceDate = 0.0;
    TDateTime lastServiceDate = 0.0;
    int sortOrder = 1;
    QString fileName;
};
