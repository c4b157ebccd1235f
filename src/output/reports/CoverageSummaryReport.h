#pragma once
// The insurance coverage summary: for every chosen policy its facts, its benefit periods
// (the current ones, or all) and under each period the table of its benefit categories
// with their contacts. The page is written cell by cell, with shaded rows and value
// columns; policies, periods and categories link back to their records. Every stored
// or set text is encoded once where it is written.
#include <QHash>
#include <QList>
#include <QString>

#include <array>

#include "output/reports/ReportRoad.h"
#include "platform/Color.h"

class QGroupBox;
class QRadioButton;
class TReportPage;
class QCheckBox;
class TLiteCheckListBox;
class TLiteQuery;
class TLiteSpeedButton;

class TInsuranceCoverageSummaryReport {
public:
    // Which policies the page shows.
    enum TPolicyChoice : int { pcActive = 1, pcAll = 2, pcSelected = 3 };

    // Asks, and writes the page on OK.
    static void run();
    bool ask();
    void execute();
    // The page as execute writes it, closed without being shown; its file.
    QString writeFile();

    // The dialog's answers.
    bool exportFormat = false;  // kept; the page is the same
    int policyChoice = pcActive;
    bool allPeriods = false;
    QList<int> policyIDs;  // the ticked policies, in list order

    // The statements (the connected dialect's literals).
    QString policiesSelect() const;
    QString periodsSelect(int policyID) const;
    static QString categoriesSelect(int periodID);
    static QString contactSelect(int contactID);

    // The page file the last execute wrote.
    QString pageFile() const { return m_pageFile; }

    // The colour of a cell: the row colour, the column colour, or where both meet the
    // two laid over each other (per channel, their sum less white, never below 0).
    static TColor combinedColor(TColor rowColor, TColor columnColor);
    // Field texts: "%d" (empty for NULL or below 0), "mmm d, yyyy" (empty for NULL or an
    // unset date), "Yes"/"No" (empty for NULL). Not yet encoded.
    static QString integerText(const QVariant& field);
    static QString dateText(const QVariant& field);
    static QString yesNoText(const QVariant& field);

private:
    void writePage(TReportPage& page);
    void writePolicy(const TLiteQuery& policy);
    void writeBenefitsPeriod(const TLiteQuery& period, bool first);
    void writeBenefitClass(const TLiteQuery& category, int index);
    QString contactLines(int contactID) const;

    QString makeOpening(bool shaded, bool valueColumn, int fontSize) const;
    const QString& openCell(bool shaded, bool valueColumn) const;
    // Money as the toolbox writes it (empty for NULL): digits, separators and signs only.
    QString money(const QVariant& field);
    // A stored or set text encoded once for the page.
    QString encoded(const QString& text) const;
    static QString closeCell(bool valueColumn);
    // A row of fact pairs: label, value (already page text), label, value.
    QString factRow(bool shaded, const QString& label1, const QString& value1, const QString& label2,
                    const QString& value2) const;
    void writeLine(const QString& line);

    TReportPage* m_page = nullptr;
    QString m_pageFile;
    QString m_titlesFace;  // encoded for an attribute
    QString m_bodyFace;
    TColor m_rowColor = clWhite;
    TColor m_columnColor = clWhite;
    int m_fontSize = 3;
    std::array<QString, 8> m_openings;  // by font size 2/3, shaded row, value column
    QHash<double, QString> m_money;
    mutable QHash<QString, QString> m_encoded;
};

class TfrmAskInsuranceCoverageSummaryReport : public TReportDialog {
    Q_OBJECT
public:
    explicit TfrmAskInsuranceCoverageSummaryReport(QWidget* owner = nullptr);

    // Fills the policy list, restores the last answers and shows the dialog; true on OK
    // (the answers are then stored).
    bool showDialog();
    // The policy list only while "selected below" is chosen; OK only while the choice
    // names at least one policy.
    void enableControls() override;
    void chkSelectedPoliciesClick() { enableControls(); }

    // The answers as the dialog holds them.
    bool exportFormat() const;
    bool allPeriods() const;
    int policyChoice() const;
    QList<int> policyIDs() const;

    QCheckBox* chkExportFormat = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* chkCurrentPeriodOnly = nullptr;
    QRadioButton* chkAllPeriods = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* chkAllActivePolicies = nullptr;
    QRadioButton* chkAllPolicies = nullptr;
    QRadioButton* chkSelectedPolicies = nullptr;
    TLiteCheckListBox* listPolicies = nullptr;
    TLiteSpeedButton* cmdOK = nullptr;
    TLiteSpeedButton* cmdCancel = nullptr;
    TLiteSpeedButton* cmdHelp = nullptr;
};
