/*
 * Looks in the database for rows that resemble a record being entered and asks the user what to do
 * when there are some. A check compares its arguments with stored values, turns them into a
 * condition list, counts the matching rows of one table and asks only when the count is at least
 * 1. Where the message shows details of the match, a second SELECT reuses the same condition list.
 * The result is mrOk when nothing was asked and the dialog's answer otherwise. The stored values
 * sit in one shared object and several checks use the same fields, so storing in one check affects
 * when another returns early.
 */
#include "dataentry/wizards/DuplicateChecker.h"

#include <QList>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"

namespace {

constexpr int kDaysNear = 7;
constexpr double kSimilarLow = 0.9;
constexpr double kSimilarHigh = 1.1;
// The buttons of every question asked here; the bullet texts of the messages explain exactly these
// three, so both have to change together.
constexpr int kYesNoCancel = mbYes | mbNo | mbCancel;

// One condition of a check: column, operator and the literal it is compared with.
struct TCondition {
    // Only the pointer is kept, here and in op, so both must point to text that outlives the
    // condition; the checks pass string literals.
    const char* column;
    const char* op;
    // Goes into the SQL as it stands, so it must already be a finished SQL literal: the result of
    // dc()->Q, QInt, QDbl or QDate, or NULL together with the operator IS.
    QString literal;
};

TDataController* dc()
{
    return TDataController::instance();
}

// "AND ( <table.>Column op literal ) " for each condition, then the closing bracket.
QString conditionsText(const QList<TCondition>& conditions, const QString& table)
{
    // The caller has opened the outer bracket right after WHERE, and the one added at the end
    // closes it. For own Identifier 5 and one condition on CompanyName, countSelect ends up with
    // WHERE ( ( Identifier <> 5 ) AND ( CompanyName = literal ) ). An empty list still yields the
    // closing bracket.
    QString text;
    for (const TCondition& condition : conditions) {
        // A table prefix has to bring its own dot, as in "MedicalBill."; an empty one leaves the
        // column name bare.
        text += QStringLiteral("AND ( ") + table + QString::fromLatin1(condition.column) + QLatin1Char(' ') +
            QString::fromLatin1(condition.op) + QLatin1Char(' ') + condition.literal + QStringLiteral(" ) ");
    }
    return text + QLatin1Char(')');
}

// The own Identifier is always a plain number: -1 (not stored yet) differs from every row.
QString ownText(int ownID)
{
    return QString::number(ownID);
}

// Counts the matching rows other than the record's own, so that a stored record being edited is
// not reported as a duplicate of itself. The columns need no prefix because the FROM clause names
// a single table.
QString countSelect(const char* table, int ownID, const QList<TCondition>& conditions)
{
    return QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table) +
        QStringLiteral(" WHERE ( ( Identifier <> ") + ownText(ownID) + QStringLiteral(" ) ") +
        conditionsText(conditions, QString());
}

// Two conditions that together form a window of 7 days to either side, both ends included: 10
// March gives 3 March to 17 March.
QList<TCondition> nearDate(const char* column, TDateTime date)
{
    return {{column, ">=", dc()->QDate(date - kDaysNear)}, {column, "<=", dc()->QDate(date + kDaysNear)}};
}

// 0.9 to 1.1 times the amount; for a negative amount (a credit) 1.1 times it is the lower end.
QList<TCondition> similarAmount(const char* column, double amount)
{
    // An amount of 200 gives a range of about 180 to 220, and -200 gives about -220 to -180.
    // Without the swap the lower bound of a negative amount would lie above the upper one and no
    // row could match. Zero gives 0 to 0, so it matches zero alone.
    const double low = amount < 0 ? kSimilarHigh * amount : kSimilarLow * amount;
    const double high = amount < 0 ? kSimilarLow * amount : kSimilarHigh * amount;
    return {{column, ">=", dc()->QDbl(low)}, {column, "<=", dc()->QDbl(high)}};
}

// A date of a found row as the messages show it.
QString longDate(TDateTime value)
{
    // An unset date becomes an empty text, which leaves its place in the message blank.
    return TDate::isDateSet(value) ? TDate(value).asFormattedString(QStringLiteral("mmmm d, yyyy")) : QString();
}

// The first row of a details SELECT, column by column. A match whose linked rows are
// missing (the join finds nothing) still asks, with those details left empty.
class TFoundRow {
public:
    // The query is given its SELECT here, and the readers below look at the row it then stands on;
    // nothing moves it further, so later matches are not shown.
    explicit TFoundRow(const QString& select) : m_query(select) {}
    QString text(int column) const { return found() ? m_query.asString(column) : QString(); }
    QString date(int column) const { return found() ? longDate(m_query.asDateTime(column)) : QString(); }
    QString money(int column) const
    {
        // Takes the field itself rather than a number, and leaves the formatting of the amount to
        // the toolbox.
        return found() ? TToolbox::formatCurrencyField(m_query.getField(column)) : QString();
    }

private:
    // Tested before each read, so a query that is not open and one without rows both give empty
    // texts instead of a column access.
    bool found() const { return m_query.isOpen() && !m_query.eof(); }
    TLiteQuery m_query;
};

// Separates the lines of the messages; the literals that contain \r\r use the same character.
const QString kCR = QStringLiteral("\r");

// The three-choice block that ends the messages about similar records.
QString entriesBlock(const QString& record)
{
    // The record name completes the last sentence only, for example "cancel the entry of this Bill
    // altogether."
    return QStringLiteral("Do you want to change your entries?") + kCR + kCR +
        QStringLiteral("* Select \"Yes\" to change your entries.") + kCR +
        QStringLiteral("* Select \"No\" to heave your entries as is.") + kCR +
        QStringLiteral("* Select \"Cancel\" to cancel the entry of this ") + record + QStringLiteral(" altogether.");
}

// The dialog's answer is handed back unchanged, and the checks return it to their callers in turn.
// The topic is passed on to the dialog, and each check has its own number.
int ask(const QString& caption, const QString& text, int topic)
{
    return TfrmMessageDlg::showMessageWithCaption(caption, text, mkInformation, kYesNoCancel, topic);
}

// The provider columns that both provider checks show.
QString providerDetails(const QList<TCondition>& conditions, int ownID)
{
    // Uses the conditions the count has just used, so it reads one of the counted rows. There is
    // no ORDER BY: with several matches, the row shown is whichever the database delivers first.
    const TFoundRow row(QStringLiteral("SELECT CompanyName, DoctorFirstName, DoctorLastName, Address1, City, State, "
                                       "PostalCode FROM HealthcareProvider WHERE ( ( Identifier <> ") +
                        ownText(ownID) + QStringLiteral(" ) ") + conditionsText(conditions, QString()));
    // The indexes follow the SELECT list: 0 company, 1 and 2 the doctor's names, 3 street address,
    // 4 city, 5 state, 6 postal code. Empty columns leave their separators in place, so the number
    // of lines stays the same.
    return row.text(0) + kCR + row.text(1) + QLatin1Char(' ') + row.text(2) + kCR + row.text(3) + kCR + row.text(4) +
        QStringLiteral(", ") + row.text(5) + QStringLiteral("  ") + row.text(6) + kCR;
}

// The question about a bill: the details of the first match.
int askAboutBill(const QList<TCondition>& conditions, int ownID, int topic)
{
    // The bill reaches its provider through the account, hence the three tables. Several of them
    // have a column called Identifier, which is why the conditions get the "MedicalBill." prefix
    // here and none in the count. The readers below use the order of this list: 0 company, 1
    // service date, 2 amount, 3 invoice number.
    const TFoundRow row(
        QStringLiteral("SELECT HealthcareProvider.CompanyName, MedicalBill.ServiceDate, MedicalBill.TotalAmount, "
                       "MedicalBill.InvoiceNumber FROM MedicalBill, HealthcareProvider, HealthcareProviderAccount "
                       "WHERE ( ( MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier ) AND ( "
                       "HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
                       "MedicalBill.Identifier <> ") +
        ownText(ownID) + QStringLiteral(" ) ") + conditionsText(conditions, QStringLiteral("MedicalBill.")));
    const QString text = QStringLiteral(
                             "In your database, you already have a Bill identical to or similar to the one you are "
                             "entering. Here's some of of its information: \r\rHealthcare Provider: ") +
        row.text(0) + kCR + QStringLiteral("Invoice Number: ") + row.text(3) + kCR +
        QStringLiteral("Date of Service: ") + row.date(1) + kCR + QStringLiteral("Total Bill Amount: $") +
        row.money(2) + kCR + kCR + entriesBlock(QStringLiteral("Bill"));
    return ask(QStringLiteral("Possible Duplicate Bill"), text, topic);
}

}  // namespace

// All callers share this one object, so values stored during one entry are still there in the next
// unless reset() runs in between.
TDuplicateChecker* TDuplicateChecker::instance()
{
    static TDuplicateChecker checker;
    return &checker;
}

TDuplicateChecker::TDuplicateChecker()
{
    reset();
}

// Puts in values that ordinary input is not expected to have, so that the first check after it
// differs from them and goes to the database. Arguments that do equal them return early:
// checkBillInvoiceNumber(-1, -1, "") right after a reset gives mrOk without a query.
void TDuplicateChecker::reset()
{
    m_ownID = -1;
    m_providerOrAccountID = -1;
    m_accountID = -1;
    m_personID = -1;
    m_date = TDate::nullDate();
    m_eobAmount = -1.0;
    m_billAmount = -1.0;
    m_companyName.clear();
    m_firstName.clear();
    m_lastName.clear();
    m_invoiceNumber.clear();
    m_paymentDate = TDate::nullDate();
    m_paymentTypeID = -1;
    m_paymentAmount = -1.0;
}

// Looks for another provider with the same first and last name of the doctor. A missing last name
// ends the check, since a first name alone says too little to compare.
int TDuplicateChecker::checkProviderByDoctorName(int ownID, const QString& firstName, const QString& lastName)
{
    // All three values must equal the stored ones for the early return; a change of just the first
    // name leads to a new query.
    if (ownID == m_ownID && firstName == m_firstName && lastName == m_lastName)
        return mrOk;
    if (lastName.isEmpty())
        return mrOk;
    // Stored after the test for an empty last name, so a half-filled page leaves the old values
    // alone, and before the query, so the values are kept whether or not a match turns up.
    m_ownID = ownID;
    m_firstName = firstName;
    m_lastName = lastName;

    // An empty text is stored as null, and "= null" matches nothing: a doctor known by
    // the last name alone is compared with the others known so.
    const TCondition first = firstName.isEmpty() ? TCondition{"DoctorFirstName", "IS", QStringLiteral("NULL")}
                                                 : TCondition{"DoctorFirstName", "=", dc()->Q(firstName)};
    const QList<TCondition> conditions = {first, {"DoctorLastName", "=", dc()->Q(lastName)}};
    if (TLiteQuery::singleLong(countSelect("HealthcareProvider", ownID, conditions)) < 1)
        return mrOk;
    // The name in the first sentence is the one just entered; the lines below it come from the row
    // that was found.
    const QString text = QStringLiteral("You already have a doctor named ") + firstName + QLatin1Char(' ') + lastName +
        QStringLiteral(" in your database. ") + QStringLiteral("Here's some of his contact information: ") + kCR + kCR +
        providerDetails(conditions, ownID) + QStringLiteral("Do you want to change his name?") + kCR + kCR +
        QStringLiteral("* Select \"Yes\" to change his name.") + kCR +
        QStringLiteral("* Select \"No\" to heave his name as is.") + kCR +
        QStringLiteral("* Select \"Cancel\" to cancel the entry of this Healthcare Provider altogether.");
    return ask(QStringLiteral("Possible Duplicate Healthcare Provider"), text, 1036);
}

// Works like the check by doctor name, with the company name as the only condition. Both checks
// store the record's Identifier in m_ownID but keep their names in separate fields.
int TDuplicateChecker::checkProviderByCompanyName(int ownID, const QString& companyName)
{
    if (ownID == m_ownID && companyName == m_companyName)
        return mrOk;
    if (companyName.isEmpty())
        return mrOk;
    // m_ownID is compared by every check that stores values, so a call for a different record
    // makes the others go past their early return as well.
    m_ownID = ownID;
    m_companyName = companyName;

    const QList<TCondition> conditions = {{"CompanyName", "=", dc()->Q(companyName)}};
    if (TLiteQuery::singleLong(countSelect("HealthcareProvider", ownID, conditions)) < 1)
        return mrOk;
    const QString text = QStringLiteral("You already have a healthcare provider Company named ") + companyName +
        QStringLiteral(" in your database. ") + QStringLiteral("Here's some of its contact information: ") + kCR + kCR +
        providerDetails(conditions, ownID) + QStringLiteral("Do you want to change this name?") + kCR + kCR +
        QStringLiteral("* Select \"Yes\" to change this name.") + kCR +
        QStringLiteral("* Select \"No\" to heave his name as is.") + kCR +
        QStringLiteral("* Select \"Cancel\" to cancel the entry of this Healthcare Provider altogether.");
    return ask(QStringLiteral("Possible Duplicate Healthcare Provider"), text, 1037);
}

// Neither reads nor changes the stored values, so a call between two other checks has no effect on
// them. The message needs nothing from the matching row but the claim number already at hand, so
// the count is the only query.
int TDuplicateChecker::checkEOBClaimNumber(int ownID, const QString& claimNumber)
{
    if (claimNumber.isEmpty())
        return mrOk;
    const QList<TCondition> conditions = {{"ClaimNumber", "=", dc()->Q(claimNumber)}};
    if (TLiteQuery::singleLong(countSelect("ExplanationOfBenefits", ownID, conditions)) < 1)
        return mrOk;
    const QString text = QStringLiteral("You already have an Explanation of Benefits with Claim Number ") +
        claimNumber + QStringLiteral(". ") + QStringLiteral("Do you want to change your Claim Number?") + kCR + kCR +
        QStringLiteral("* Select \"Yes\" to change your Claim nUMBER.") + kCR +
        QStringLiteral("* Select \"No\" to heave your Claim Number as is.") + kCR +
        QStringLiteral("* Select \"Cancel\" to cancel the entry of this Explanation of Benefits altogether.");
    return ask(QStringLiteral("Duplicate E.O.B. Claim Number"), text, 1038);
}

// The number is compared within one provider account; the same invoice number under another
// account is no match.
int TDuplicateChecker::checkBillInvoiceNumber(int ownID, int accountID, const QString& invoiceNumber)
{
    if (ownID == m_ownID && accountID == m_accountID && invoiceNumber == m_invoiceNumber)
        return mrOk;
    if (invoiceNumber.isEmpty())
        return mrOk;
    // m_accountID is also compared and stored by checkSimilarBill and checkSimilarEOB, so adding
    // or dropping an assignment here changes when those return early.
    m_ownID = ownID;
    m_accountID = accountID;
    m_invoiceNumber = invoiceNumber;

    const QList<TCondition> conditions = {{"ProviderAccountID", "=", dc()->QInt(accountID)},
                                          {"InvoiceNumber", "=", dc()->Q(invoiceNumber)}};
    if (TLiteQuery::singleLong(countSelect("MedicalBill", ownID, conditions)) < 1)
        return mrOk;
    return askAboutBill(conditions, ownID, 1039);
}

// Looks for a bill of the same account and person whose date and amount are both close. For a bill
// of 200 dated 10 March, one of 190 dated 14 March matches, while one of 230 on the same day does
// not.
int TDuplicateChecker::checkSimilarBill(int ownID, int accountID, double totalAmount, TDateTime serviceDate,
                                        int personID)
{
    // Date and amount are compared exactly here, unlike in the query: correcting the amount by one
    // cent is enough for a new check.
    if (ownID == m_ownID && accountID == m_accountID && personID == m_personID && serviceDate == m_date &&
        totalAmount == m_billAmount)
        return mrOk;
    // Account, person and date share their fields with checkSimilarEOB; only the amount has one of
    // its own, m_billAmount.
    m_ownID = ownID;
    m_accountID = accountID;
    m_personID = personID;
    m_date = serviceDate;
    m_billAmount = totalAmount;

    // Account and person must be equal; the two calls below append a lower and an upper bound
    // each, which makes six conditions joined by AND.
    QList<TCondition> conditions = {{"ProviderAccountID", "=", dc()->QInt(accountID)},
                                    {"PersonID", "=", dc()->QInt(personID)}};
    conditions += nearDate("ServiceDate", serviceDate);
    conditions += similarAmount("TotalAmount", totalAmount);
    if (TLiteQuery::singleLong(countSelect("MedicalBill", ownID, conditions)) < 1)
        return mrOk;
    return askAboutBill(conditions, ownID, 1040);
}

// A visit has no amount to compare, so provider, person and the date window decide alone.
int TDuplicateChecker::checkSimilarVisit(int ownID, int providerID, TDateTime dateOfVisit, int personID)
{
    if (ownID == m_ownID && providerID == m_providerOrAccountID && personID == m_personID && dateOfVisit == m_date)
        return mrOk;
    m_ownID = ownID;
    // Holds a provider's Identifier here and an account's in checkSimilarPayment; each of the two
    // overwrites what the other stored.
    m_providerOrAccountID = providerID;
    m_personID = personID;
    m_date = dateOfVisit;

    QList<TCondition> conditions = {{"ProviderID", "=", dc()->QInt(providerID)},
                                    {"PersonID", "=", dc()->QInt(personID)}};
    conditions += nearDate("DateOfVisit", dateOfVisit);
    if (TLiteQuery::singleLong(countSelect("MedicalVisit", ownID, conditions)) < 1)
        return mrOk;
    // A visit refers to its provider directly, so this join needs no account table. Column 0 is
    // the company and column 1 the date.
    const TFoundRow row(QStringLiteral("SELECT HealthcareProvider.CompanyName, MedicalVisit.DateOfVisit FROM "
                                       "MedicalVisit, HealthcareProvider WHERE ( ( MedicalVisit.ProviderID = "
                                       "HealthcareProvider.Identifier ) AND ( MedicalVisit.Identifier <> ") +
                        ownText(ownID) + QStringLiteral(" ) ") +
                        conditionsText(conditions, QStringLiteral("MedicalVisit.")));
    const QString text =
        QStringLiteral(
            "In your database, you already have a Medical Visit identical to or similar to the one you "
            "are entering. Here's some of of its information: \r\rHealthcare Provider: ") +
        row.text(0) + kCR + QStringLiteral("Date of Service: ") + row.date(1) + kCR + kCR +
        entriesBlock(QStringLiteral("Medical Visit"));
    return ask(QStringLiteral("Possible Duplicate Visit"), text, 1041);
}

// Looks for a payment to the same account, of the same type, with a date and an amount close to
// the ones given. No person takes part in the comparison.
int TDuplicateChecker::checkSimilarPayment(int ownID, int accountID, int paymentTypeID, double amount,
                                           TDateTime datePaid)
{
    if (ownID == m_ownID && accountID == m_providerOrAccountID && datePaid == m_paymentDate &&
        amount == m_paymentAmount && paymentTypeID == m_paymentTypeID)
        return mrOk;
    m_ownID = ownID;
    m_providerOrAccountID = accountID;
    // Date, amount and type have fields used by this check alone, so the visit, bill and E.O.B.
    // checks leave them as they are.
    m_paymentDate = datePaid;
    m_paymentAmount = amount;
    m_paymentTypeID = paymentTypeID;

    QList<TCondition> conditions = {{"ProviderAccountID", "=", dc()->QInt(accountID)},
                                    {"PaymentTypeID", "=", dc()->QInt(paymentTypeID)}};
    conditions += nearDate("DatePaid", datePaid);
    conditions += similarAmount("Amount", amount);
    if (TLiteQuery::singleLong(countSelect("Payment", ownID, conditions)) < 1)
        return mrOk;
    // The type table is joined to show the type by its description, which is column 3; columns 0
    // to 2 are the company, the date and the amount.
    const TFoundRow row(
        QStringLiteral("SELECT HealthcareProvider.CompanyName, Payment.DatePaid, Payment.Amount, "
                       "PaymentTypeList.Description FROM Payment, HealthcareProviderAccount, HealthcareProvider, "
                       "PaymentTypeList WHERE ( ( Payment.ProviderAccountID = HealthcareProviderAccount.Identifier ) "
                       "AND ( HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
                       "Payment.PaymentTypeID = PaymentTypeList.Identifier ) AND ( Payment.Identifier <> ") +
        ownText(ownID) + QStringLiteral(" ) ") + conditionsText(conditions, QStringLiteral("Payment.")));
    const QString text = QStringLiteral(
                             "In your database, you already have an Payment identical to or similar to the one you are "
                             "entering. Here's some of of its information: \r\rPayee: ") +
        row.text(0) + kCR + QStringLiteral("Date Paud: ") + row.date(1) + kCR + QStringLiteral("Amount Paid: $") +
        row.money(2) + kCR + QStringLiteral("Payment Type: ") + row.text(3) + kCR +
        entriesBlock(QStringLiteral("Payment"));
    return ask(QStringLiteral("Possible Duplicate Payment"), text, 1042);
}

// The counterpart of checkSimilarBill for explanations of benefits: same account and person, a
// service date within the window and a billed total within the range.
int TDuplicateChecker::checkSimilarEOB(int ownID, int accountID, double totalBilled, TDateTime dateOfService,
                                       int personID)
{
    if (ownID == m_ownID && accountID == m_accountID && personID == m_personID && dateOfService == m_date &&
        totalBilled == m_eobAmount)
        return mrOk;
    // Overwrites the account, person and date that checkSimilarBill compares, while the total goes
    // to m_eobAmount and leaves m_billAmount untouched.
    m_ownID = ownID;
    m_accountID = accountID;
    m_personID = personID;
    m_date = dateOfService;
    m_eobAmount = totalBilled;

    QList<TCondition> conditions = {{"ProviderAccountID", "=", dc()->QInt(accountID)},
                                    {"PersonID", "=", dc()->QInt(personID)}};
    conditions += nearDate("DateOfService", dateOfService);
    conditions += similarAmount("TotalBilled", totalBilled);
    if (TLiteQuery::singleLong(countSelect("ExplanationOfBenefits", ownID, conditions)) < 1)
        return mrOk;
    // The claim number comes first in this list, so the company is column 1, the date 2 and the
    // total 3, one further than in the bill's SELECT.
    const TFoundRow row(
        QStringLiteral("SELECT ExplanationOfBenefits.ClaimNumber, HealthcareProvider.CompanyName, "
                       "ExplanationOfBenefits.DateOfService, ExplanationOfBenefits.TotalBilled FROM "
                       "ExplanationOfBenefits, HealthcareProvider, HealthcareProviderAccount WHERE ( ( "
                       "ExplanationOfBenefits.ProviderAccountID = HealthcareProviderAccount.Identifier ) AND ( "
                       "HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) AND ( "
                       "ExplanationOfBenefits.Identifier <> ") +
        ownText(ownID) + QStringLiteral(" ) ") + conditionsText(conditions, QStringLiteral("ExplanationOfBenefits.")));
    const QString text = QStringLiteral(
                             "In your database, you already have an Explanation of Benefits identical to "
                             "or similar to the one you are entering. Here's some of of its information: "
                             "\r\rClaim Number: ") +
        row.text(0) + kCR + QStringLiteral("Healthcare Provider: ") + row.text(1) + kCR +
        QStringLiteral("Date of Service: ") + row.date(2) + kCR + QStringLiteral("Total Amount Billed: $") +
        row.money(3) + kCR + entriesBlock(QStringLiteral("Explanation of Benefits"));
    return ask(QStringLiteral("Possible Duplicate E.O.B."), text, 1043);
}
