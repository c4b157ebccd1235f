/*
 * Connects the main window to table windows and schemas that another part of the program supplies,
 * and reads the record links that lead to them. One shared object holds two replaceable functions,
 * a factory and a schema source; until each is set, its requests return nullptr. The table of
 * window names is fixed and separate: create() does not consult it. The link parser keeps no state
 * and hands back only a table name and an Identifier.
 */
#include "shell/TableWindows.h"

#include <limits>

#include "foundation/Toolbox.h"

TTableWindows& TTableWindows::instance()
{
    static TTableWindows windows;
    return windows;
}

const QList<TTableWindowRow>& TTableWindows::rows()
{
    // Not fully alphabetical (EOBREASONLIST stands before EMPLOYMENTSTATUSLIST), so a binary
    // search would miss rows.
    static const QList<TTableWindowRow> table = {
        {"APPEALSANDPROTESTS", "AppealsandProtests1", true},
        {"BENEFITCLASSLIST", "BenefitClasses1", false},
        {"BENEFITCONTACT", "BenefitContacts1", false},
        {"BENEFITPERIODDETAILS", "BenefitPeriodDetails1", false},
        {"BENEFITSPERIOD", "BenefitPeriods1", true},
        {"CASES", "Cases1", false},
        {"CLAIM", "Claims1", false},
        {"CLAIMSTATUSLIST", "ClaimStatuses1", false},
        {"CLAIMSUBMISSIONBYLIST", "ClaimsSubmittedBy1", false},
        {"CORRESPONDENCE", "Correspondence1", false},
        {"CORRESPONDENCEREASONLIST", "CorrespondenceReasons1", false},
        {"CORRESPONDENCESTATUSLIST", "CorrespondenceStatuses1", false},
        {"EOBREASONLIST", "ExplanationofBenefitReasonCodes1", true},
        {"EMPLOYMENTSTATUSLIST", "EmploymentStatuses1", true},
        {"EXPLANATIONOFBENEFITS", "ExplanationsofBenefits1", true},
        {"EXPLANATIONOFBENEFITSDETAILS", "ExplanationofBenefitsDetails1", false},
        {"GENDERLIST", "Gender1", false},
        {"HEALTHCAREPROVIDER", "HealthcareProviders1", true},
        {"HEALTHCAREPROVIDERACCOUNT", "HealthcareProviderAccounts1", false},
        {"HEALTHCAREPROVIDERTYPELIST", "HealthcareProviderTypes1", false},
        {"MARITALSTATUSLIST", "MaritalStatuses1", true},
        {"MEDICALBILL", "MedicalBills1", true},
        {"HOWPATIENTAMOUNTLIST", "HowPatientAmountsareDetermined1", false},
        {"HOWFOLLOWUPLIST", "HowFollowUpBillsareCharacterized1", false},
        {"MEDICALBILLDETAILS", "MedicalBillDetails1", false},
        {"MEDICALBILLSTATUSLIST", "MedicalBillStatuses1", false},
        {"MEDICALVISIT", "MedicalVisits1", true},
        {"NETWORKCLASSLIST", "NetworkClasses1", true},
        {"PAYMENT", "Payments1", true},
        {"PAYMENTDETAILS", "PaymentDetails1", false},
        {"PAYMENTTYPELIST", "PaymentTypes1", true},
        {"PERSON", "FamilyMemberts1", true},
        {"POLICY", "InsurancePolicies1", true},
        {"POLICYTYPELIST", "PolicyTypes1", true},
        {"RELATIONSHIPDETAILSLIST", "RelationshipDetails1", false},
        {"RELATIONSHIPSTOINSURED", "RelationshipstoInsured1", true},
        {"SALUTATIONLIST", "Salutations1", false},
    };
    return table;
}

const TTableWindowRow* TTableWindows::find(const QString& upperName)
{
    // The comparison is exact, so the caller converts to upper case first: "Cases" finds nothing,
    // "CASES" does. The row belongs to the static table and stays valid after the return.
    for (const TTableWindowRow& row : rows())
        if (upperName == QLatin1String(row.name))
            return &row;
    return nullptr;
}

void TTableWindows::setFactory(TFactory factory)
{
    // Stored before the signal, so that a slot called directly already sees the new state in
    // hasFactory(). An empty function removes the factory.
    m_factory = std::move(factory);
    emit factoryChanged();
}

ITableWindow* TTableWindows::create(const QString& name) const
{
    return m_factory ? m_factory(name) : nullptr;
}

void TTableWindows::setSchemaSource(TSchemaSource source)
{
    // Unlike setFactory(), this emits no signal; callers learn of a new source only by asking
    // again.
    m_schemaSource = std::move(source);
}

TSchema* TTableWindows::sharedSchema(const QString& tableName) const
{
    return m_schemaSource ? m_schemaSource(tableName) : nullptr;
}

namespace {

// Whether the first run of digits in the text is a number that an int holds.
bool leadingDigitsFit(const QString& text)
{
    qint64 value = 0;
    bool digits = false;
    for (const QChar c : text) {
        if (TToolbox::isDigit(c)) {
            digits = true;
            value = value * 10 + (c.unicode() - u'0');
            // Tested after every digit, so the 64-bit value cannot overflow however long the text
            // is. 2147483647 passes; 2147483648 is refused at its last digit.
            if (value > std::numeric_limits<int>::max())
                return false;
        } else if (digits) {
            break;
        }
    }
    return true;
}

}  // namespace

void parseDataLink(const QString& link, QString& table, int& id)
{
    if (!link.startsWith(QLatin1String("data:")))
        return;
    const qsizetype start = 5;
    const qsizetype slash = link.indexOf(QLatin1Char('/'), start);
    // A length of -1 takes the rest of the text. In "data:PERSON/12/x" the slash is at 11, so the
    // table is the 6 characters from 5, "PERSON", and the identifier below is "12".
    const QString tablePart = link.mid(start, slash < 0 ? -1 : slash - start);
    // A longer part is no link that the program writes: nothing is opened for it.
    if (tablePart.isEmpty() || tablePart.size() > kDataLinkPartLength)
        return;
    // Set before the identifier is examined: "data:PERSON" fills the table and leaves id alone.
    // Callers should give both outputs a starting value that tells them what was found.
    table = tablePart;
    if (slash < 0)
        return;
    const qsizetype end = link.indexOf(QLatin1Char('/'), slash + 1);
    const QString idPart = link.mid(slash + 1, end < 0 ? -1 : end - slash - 1);
    // The range is checked before the conversion, so a number too large for an int leaves id
    // untouched.
    if (idPart.isEmpty() || idPart.size() > kDataLinkPartLength || !leadingDigitsFit(idPart))
        return;
    id = TToolbox::leadingInteger(idPart);
}
