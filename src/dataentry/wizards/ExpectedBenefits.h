#pragma once
// The estimate of what a stored bill costs the household under its policy's current
// benefits period, shown right after the bill is recorded: the arithmetic (no window),
// the reading of the bill's figures from the database, and the modal window.
#include <QString>

#include <array>
#include <optional>

#include "platform/DateTime.h"
#include "ui/framework/View.h"

class QLabel;
class TDataController;
class TLiteSpeedButton;

// An amount that is not known (nothing is shown for it).
inline constexpr double kUnknownAmount = -1.0;

// The terms of the bill's benefit category; an empty value is a NULL column.
struct TBenefitLimits {
    std::optional<double> deductible;  // none: no deductible
    std::optional<double> copayRate;  // a percentage; none: no copayment
    std::optional<double> copayLimit;  // the expenses subject to copayment; none: no cap
    std::optional<double> encounterFee;  // none: no encounter fee
};

// What the explanations of benefits of the benefits year already used.
struct TYearToDate {
    double billed = 0;
    double covered = 0;
    double encounterFee = 0;
    double deductible = 0;
    double copayment = 0;
};

// What the estimate is made from.
struct TBenefitInputs {
    double billTotal = 0;
    // The bill's policy has a current benefits period (so a benefits year is known).
    bool hasPeriod = false;
    // That period has a benefit category for the bill's class and network.
    bool hasCategory = false;
    TYearToDate ytd;
    TBenefitLimits limits;
};

enum TBenefitRow : int {
    brAmountBilled,
    brAmountCovered,
    brEncounterFee,
    brDeductible,
    brCopayment,
    brNetBenefitPaid,
    brRowCount
};
enum TBenefitColumn : int { bcYTD, bcThisBill, bcNewTotal, bcColumnCount };

// The figures of the window: six rows by three columns and the three totals, amounts
// rounded to the cent; kUnknownAmount where nothing can be told.
struct TExpectedBenefitFigures {
    std::array<std::array<double, bcColumnCount>, brRowCount> cells{};
    double outOfPocket = 0;
    double paid = 0;  // the encounter fee, paid at the visit
    double due = 0;  // what remains due to the provider
    // False when the terms of the bill's benefits are not known: only what was read is
    // filled in.
    bool estimated = false;

    double cell(TBenefitRow row, TBenefitColumn column) const
    {
        return cells.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
    }
};

// Splits the bill into encounter fee, deductible and copayment after what the year
// already used; the rest is the insurance's.
TExpectedBenefitFigures computeExpectedBenefits(const TBenefitInputs& inputs);

// What the database tells about a bill.
struct TBillBenefitFacts {
    bool found = false;  // the bill exists
    int providerID = -1;
    int personID = -1;
    int policyID = -1;
    int visitID = -1;
    int benefitClassID = -1;
    int networkClassID = -1;
    int periodID = -1;  // the current benefits period of the bill's policy
    TDateTime dateOfService = 0;
    TDateTime yearFirstDay = 0;  // the benefits year holding the date of service
    TDateTime yearLastDay = 0;
    TBenefitInputs inputs;
};

// Reads the bill, its policy's current benefits period, the visit's class, network and
// date, the year-to-date sums of the policy's explanations of benefits and the limits
// of the benefit category (through the controller; nullptr: the program's own).
TBillBenefitFacts loadBenefitFacts(int billIdentifier, TDataController* controller = nullptr);

// The text of an amount in the window: nothing for a negative amount, "$" in front
// when asked.
QString benefitAmountText(double value, bool withDollar);

// The "Estimated Benefits" window.
class TfrmExpectedBenefits : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmExpectedBenefits(QWidget* owner = nullptr);

    void setBillIdentifier(int identifier) { m_billIdentifier = identifier; }
    int getBillIdentifier() const { return m_billIdentifier; }
    // Reads and computes the figures, shows them, and runs the window modally.
    int execute();

    // Reading, computing and showing, as execute does them (also for tests).
    void loadFigures();
    void computeExpectedBenefits();
    void showFigures();

    const TBillBenefitFacts& facts() const { return m_facts; }
    const TExpectedBenefitFigures& figures() const { return m_figures; }
    QString figureText(TBenefitRow row, TBenefitColumn column) const;
    QString outOfPocketText() const;
    QString paidText() const;
    QString dueText() const;
    // The value shown beside a caption of the qualification summary ("Policy", ...).
    QString summaryText(const QString& caption) const;
    // The note shown when no estimate can be made (empty otherwise).
    QString noEstimateText() const;
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }

private:
    void buildWindow();
    void applyTypefaces();

    int m_billIdentifier = -1;
    TBillBenefitFacts m_facts;
    TExpectedBenefitFigures m_figures;
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    std::array<QLabel*, 7> m_summary{};
    std::array<std::array<QLabel*, bcColumnCount>, brRowCount> m_cells{};
    QLabel* m_outOfPocket = nullptr;
    QLabel* m_paid = nullptr;
    QLabel* m_due = nullptr;
    QLabel* m_noEstimate = nullptr;
    QWidget* m_noEstimateRow = nullptr;
    QList<QLabel*> m_totalCaptions;
    QList<QLabel*> m_headingLabels;
    QList<QLabel*> m_normalLabels;
};

// Shows, modally, the expected benefits of the stored bill with this Identifier.
void showExpectedBenefits(int billIdentifier);
