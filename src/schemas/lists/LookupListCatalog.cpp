#include "schemas/lists/LookupListCatalog.h"

#include <cstring>

#include "schemas/lists/BenefitClassListSchema.h"
#include "schemas/lists/ClaimStatusListSchema.h"
#include "schemas/lists/ClaimSubmissionByListSchema.h"
#include "schemas/lists/CorrespondenceReasonListSchema.h"
#include "schemas/lists/CorrespondenceStatusListSchema.h"
#include "schemas/lists/EOBReasonListSchema.h"
#include "schemas/lists/EmploymentStatusListSchema.h"
#include "schemas/lists/GenderListSchema.h"
#include "schemas/lists/HealthcareProviderTypeListSchema.h"
#include "schemas/lists/HowFollowUpListSchema.h"
#include "schemas/lists/HowPatientAmountListSchema.h"
#include "schemas/lists/LetterTypeListSchema.h"
#include "schemas/lists/MaritalStatusListSchema.h"
#include "schemas/lists/MedicalBillStatusListSchema.h"
#include "schemas/lists/NetworkClassListSchema.h"
#include "schemas/lists/PaymentTypeListSchema.h"
#include "schemas/lists/PolicyTypeListSchema.h"
#include "schemas/lists/RelationshipDetailsListSchema.h"
#include "schemas/lists/RelationshipToInsuredSchema.h"
#include "schemas/lists/SalutationListSchema.h"

namespace {

// GenderList rows, as the relationship details name them.
constexpr int kMale = 1;
constexpr int kFemale = 2;
// RelationshipToInsured rows.
constexpr int kSpouse = 2;
constexpr int kChild = 3;
constexpr int kOther = 4;

const TDeliveredRow kBenefitClasses[] = {
    {.identifier = 1, .description = "General Medical Care", .readOnly = true},
    {.identifier = 2, .description = "Preventive Care"},
    {.identifier = 3, .description = "Specialist Care"},
    {.identifier = 4, .description = "Hospital Stay"},
    {.identifier = 5, .description = "Outpatient Surgery"},
    {.identifier = 6, .description = "Emergency Room"},
    {.identifier = 7, .description = "Urgent Care"},
    {.identifier = 8, .description = "Laboratory and X-Ray"},
    {.identifier = 9, .description = "Prescription Drugs"},
    {.identifier = 10, .description = "Mental Health Care"},
    {.identifier = 11, .description = "Physical Therapy"},
    {.identifier = 12, .description = "Chiropractic Care"},
    {.identifier = 13, .description = "Maternity Care"},
    {.identifier = 14, .description = "Dental Care"},
    {.identifier = 15, .description = "Vision Care"},
    {.identifier = 16, .description = "Medical Equipment and Supplies"},
    {.identifier = 17, .description = "Ambulance"},
};

const TDeliveredRow kNetworkClasses[] = {
    {.identifier = 1, .description = "In Network", .readOnly = true},
    {.identifier = 2, .description = "Out of Network"},
};

const TDeliveredRow kClaimStatuses[] = {
    {.identifier = 1, .description = "Submitted", .readOnly = true},
    {.identifier = 2, .description = "In Process"},
    {.identifier = 3, .description = "Reimbursed", .readOnly = true},
    {.identifier = 4, .description = "Denied"},
    {.identifier = 5, .description = "Appealed"},
};

const TDeliveredRow kCorrespondenceReasons[] = {
    {.identifier = 1, .description = "Payment of a Bill"},
    {.identifier = 2, .description = "Dispute of a Bill"},
    {.identifier = 3, .description = "Claim for Reimbursement"},
    {.identifier = 4, .description = "Appeal of a Decision"},
    {.identifier = 5, .description = "Request for Information"},
    {.identifier = 6, .description = "Other"},
};

const TDeliveredRow kCorrespondenceStatuses[] = {
    {.identifier = 1, .description = "Sent, Awaiting Reply"},
    {.identifier = 2, .description = "Reply Received"},
    {.identifier = 3, .description = "Follow-Up Needed"},
    {.identifier = 4, .description = "Resolved"},
    {.identifier = 5, .description = "Unresolved"},
};

const TDeliveredRow kEmploymentStatuses[] = {
    {.identifier = 1, .description = "Employed"},
    {.identifier = 2, .description = "Self-Employed"},
    {.identifier = 3, .description = "Full-Time Student", .readOnly = true},
    {.identifier = 4, .description = "Part-Time Student"},
    {.identifier = 5, .description = "Not Employed"},
    {.identifier = 6, .description = "Retired"},
};

const TDeliveredRow kEOBReasons[] = {
    {.identifier = 1, .description = "Applied to Deductible"},
    {.identifier = 2, .description = "Co-payment"},
    {.identifier = 3, .description = "Co-insurance"},
    {.identifier = 4, .description = "Service Not Covered"},
    {.identifier = 5, .description = "Above Usual and Customary Charges"},
    {.identifier = 6, .description = "Network Discount"},
    {.identifier = 7, .description = "Out of Network"},
    {.identifier = 8, .description = "Benefit Limit Reached"},
    {.identifier = 9, .description = "Prior Authorization Missing"},
    {.identifier = 10, .description = "Duplicate Claim"},
    {.identifier = 11, .description = "Other"},
};

const TDeliveredRow kGenders[] = {
    {.identifier = kMale, .description = "Male", .readOnly = true},
    {.identifier = kFemale, .description = "Female", .readOnly = true},
};

const TDeliveredRow kProviderTypes[] = {
    {.identifier = 1, .description = "Family Doctor"},
    {.identifier = 2, .description = "Medical Specialist"},
    {.identifier = 3, .description = "Hospital"},
    {.identifier = 4, .description = "Clinic"},
    {.identifier = 5, .description = "Laboratory"},
    {.identifier = 6, .description = "Pharmacy"},
    {.identifier = 7, .description = "Dentist"},
    {.identifier = 8, .description = "Eye Doctor"},
    {.identifier = 9, .description = "Therapist"},
    {.identifier = 10, .description = "Chiropractor"},
    {.identifier = 11, .description = "Ambulance Service"},
    {.identifier = 12, .description = "Medical Equipment Supplier"},
    {.identifier = 13, .description = "Other"},
};

const TDeliveredRow kFollowUps[] = {
    {.identifier = 1, .description = "Second Notice"},
    {.identifier = 2, .description = "Past Due Notice"},
    {.identifier = 3, .description = "Final Notice"},
    {.identifier = 4, .description = "Corrected Statement"},
    {.identifier = 5, .description = "Balance after Insurance Payment"},
    {.identifier = 6, .description = "Collection Agency Notice"},
};

const TDeliveredRow kPatientAmounts[] = {
    {.identifier = 1, .description = "From the Explanation of Benefits"},
    {.identifier = 2, .description = "As Stated on the Bill"},
    {.identifier = 3, .description = "Estimated from the Policy's Benefits"},
    {.identifier = 4, .description = "Co-payment Due at the Time of Service"},
    {.identifier = 5, .description = "Not Covered by Insurance"},
};

const TDeliveredRow kMaritalStatuses[] = {
    {.identifier = 1, .description = "Single"},
    {.identifier = 2, .description = "Married"},
    {.identifier = 3, .description = "Domestic Partnership"},
    {.identifier = 4, .description = "Separated"},
    {.identifier = 5, .description = "Divorced"},
    {.identifier = 6, .description = "Widowed"},
};

const TDeliveredRow kLetterTypes[] = {
    {.identifier = 1, .description = "Letter to a Provider about a Medical Bill", .readOnly = true},
    {.identifier = 2, .description = "Letter with a Payment to a Provider"},
    {.identifier = 3, .description = "Claim for Reimbursement to an Insurer"},
    {.identifier = 4, .description = "Appeal to an Insurer"},
    {.identifier = 5, .description = "Other Letter"},
};

const TDeliveredRow kClaimSubmitters[] = {
    {.identifier = 1, .description = "The Provider Submits Claims to the Insurer"},
    {.identifier = 2, .description = "The Patient Pays and Claims Reimbursement", .readOnly = true},
};

const TDeliveredRow kPaymentTypes[] = {
    {.identifier = 1, .description = "Co-payment"},
    {.identifier = 2, .description = "Deductible"},
    {.identifier = 3, .description = "Co-insurance"},
    {.identifier = 4, .description = "Not Covered by Insurance"},
    {.identifier = 5, .description = "Encounter Fee"},
    {.identifier = 6, .description = "To Be Reimbursed by the Insurer", .readOnly = true},
    {.identifier = 7, .description = "Other"},
};

const TDeliveredRow kPolicyTypes[] = {
    {.identifier = 1, .description = "Medical Insurance", .readOnly = true, .shortDescription = "Medical"},
    {.identifier = 2, .description = "Dental Insurance", .shortDescription = "Dental"},
    {.identifier = 3, .description = "Vision Insurance", .shortDescription = "Vision"},
    {.identifier = 4, .description = "Prescription Drug Insurance", .shortDescription = "Drugs"},
    {.identifier = 5, .description = "Supplemental Insurance", .shortDescription = "Suppl."},
    {.identifier = 6, .description = "Long-Term Care Insurance", .shortDescription = "LTC"},
};

const TDeliveredRow kRelationships[] = {
    {.identifier = 1, .description = "Self", .readOnly = true},
    {.identifier = kSpouse, .description = "Spouse", .readOnly = true},
    {.identifier = kChild, .description = "Child", .readOnly = true},
    {.identifier = kOther, .description = "Other", .readOnly = true},
};

const TDeliveredRow kBillStatuses[] = {
    {.identifier = 1, .description = "Received, Not Yet Paid", .shortDescription = "Open"},
    {.identifier = 2, .description = "Disputed: Wrong or Missing Coverage Data", .readOnly = true,
     .shortDescription = "Coverage Data", .wantLetter = true},
    {.identifier = 3, .description = "Waiting for the Explanation of Benefits", .shortDescription = "Awaiting EOB"},
    {.identifier = 4, .description = "Partly Paid", .shortDescription = "Partly Paid"},
    {.identifier = 5, .description = "Paid in Full", .shortDescription = "Paid"},
    {.identifier = 6, .description = "Disputed: Unrecognized Charges", .readOnly = true,
     .shortDescription = "Unrecognized", .wantLetter = true},
};

const TDeliveredRow kRelationshipDetails[] = {
    {.identifier = 1, .description = "Husband", .relationshipID = kSpouse, .gender = kMale},
    {.identifier = 2, .description = "Wife", .relationshipID = kSpouse, .gender = kFemale},
    {.identifier = 3, .description = "Son", .relationshipID = kChild, .gender = kMale},
    {.identifier = 4, .description = "Daughter", .relationshipID = kChild, .gender = kFemale},
    {.identifier = 5, .description = "Stepson", .relationshipID = kChild, .gender = kMale},
    {.identifier = 6, .description = "Stepdaughter", .relationshipID = kChild, .gender = kFemale},
    {.identifier = 7, .description = "Foster Child", .relationshipID = kChild},
    {.identifier = 8, .description = "Domestic Partner", .relationshipID = kOther},
    {.identifier = 9, .description = "Parent", .relationshipID = kOther},
    {.identifier = 10, .description = "Grandchild", .relationshipID = kOther},
    {.identifier = 11, .description = "Other Dependent", .relationshipID = kOther},
};

const TDeliveredRow kSalutations[] = {
    {.identifier = 1, .description = "Mr."},
    {.identifier = 2, .description = "Mrs."},
    {.identifier = 3, .description = "Ms."},
    {.identifier = 4, .description = "Miss"},
    {.identifier = 5, .description = "Dr."},
    {.identifier = 6, .description = "Prof."},
    {.identifier = 7, .description = "Rev."},
};

QString textLiteral(const char* text)
{
    return QLatin1Char('\'') + QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

}  // namespace

const QList<TLookupList>& TLookupListCatalog::lists()
{
    // Reset Database leaves EmploymentStatusList, MaritalStatusList and LetterTypeList alone.
    static const QList<TLookupList> lists{
        {&TBenefitClassListSchema::tableDefinition(), "Benefit Classes", true, kBenefitClasses},
        {&TNetworkClassListSchema::tableDefinition(), "Network Classes", true, kNetworkClasses},
        {&TClaimStatusListSchema::tableDefinition(), "Claim Statuses", true, kClaimStatuses},
        {&TCorrespondenceReasonListSchema::tableDefinition(), "Correspondence Reasons", true, kCorrespondenceReasons},
        {&TCorrespondenceStatusListSchema::tableDefinition(), "Correspondence Statuses", true, kCorrespondenceStatuses},
        {&TEmploymentStatusListSchema::tableDefinition(), "Employment Statuses", false, kEmploymentStatuses},
        {&TEOBReasonListSchema::tableDefinition(), "EOB Reasons", true, kEOBReasons},
        {&TGenderListSchema::tableDefinition(), "YOU SHOULD NOT BE HERE.", true, kGenders},
        {&THealthcareProviderTypeListSchema::tableDefinition(), "Healthcare Provider Types", true, kProviderTypes},
        {&THowFollowUpListSchema::tableDefinition(), "What kind of Follow-up Medical Statement", true, kFollowUps},
        {&THowPatientAmountListSchema::tableDefinition(), "How Patient Amount was Determined", true, kPatientAmounts},
        {&TMaritalStatusListSchema::tableDefinition(), "Marital Statuses", false, kMaritalStatuses},
        {&TLetterTypeListSchema::tableDefinition(), "Types of Letters", false, kLetterTypes},
        {&TClaimSubmissionByListSchema::tableDefinition(), "Claims Submitted By", true, kClaimSubmitters},
        {&TPaymentTypeListSchema::tableDefinition(), "Payment Types", true, kPaymentTypes},
        {&TPolicyTypeListSchema::tableDefinition(), "Policy Types", true, kPolicyTypes},
        {&TRelationshipToInsuredSchema::tableDefinition(), "Relationships to Insured", true, kRelationships},
        {&TMedicalBillStatusListSchema::tableDefinition(), "Medical Bill Statuses", true, kBillStatuses},
        {&TRelationshipDetailsListSchema::tableDefinition(), "Relationship Details", true, kRelationshipDetails},
        {&TSalutationListSchema::tableDefinition(), "Salutations", true, kSalutations},
    };
    return lists;
}

const TLookupList* TLookupListCatalog::find(const QString& tableName)
{
    for (const TLookupList& list : lists())
        if (tableName.compare(QLatin1String(list.definition->tableName), Qt::CaseInsensitive) == 0)
            return &list;
    return nullptr;
}

QStringList TLookupListCatalog::deliveredRowStatements(const TLookupList& list, TScriptEngine engine)
{
    const auto flag = [engine](bool value) {
        if (engine == TScriptEngine::SQLite)
            return value ? QStringLiteral("1") : QStringLiteral("0");
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    const QString table = QString::fromLatin1(list.definition->tableName);
    QStringList statements;
    for (const TDeliveredRow& row : list.rows) {
        QStringList names;
        QStringList values;
        for (const TColumnDefinition& column : list.definition->columns) {
            const auto is = [&column](const char* name) { return std::strcmp(column.name, name) == 0; };
            QString value;
            if (is("Identifier"))
                value = QString::number(row.identifier);
            else if (is("Description"))
                value = textLiteral(row.description);
            else if (is("ShortDescription") && row.shortDescription)
                value = textLiteral(row.shortDescription);
            else if (is("WantLetter"))
                value = flag(row.wantLetter);
            else if (is("RelationshipID") && row.relationshipID != -1)
                value = QString::number(row.relationshipID);
            else if (is("Gender") && row.gender != -1)
                value = QString::number(row.gender);
            else if (is("ReadOnly"))
                value = flag(row.readOnly);
            else if (is("OEM"))
                value = flag(true);
            if (value.isEmpty())
                continue;
            names.append(QString::fromLatin1(column.name));
            values.append(value);
        }
        statements.append(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" ( ") + names.join(QStringLiteral(", "))
                          + QStringLiteral(" ) VALUES ( ") + values.join(QStringLiteral(", ")) + QStringLiteral(" )"));
    }
    return statements;
}

TScriptFragment TLookupListCatalog::deliveredRowsFragment()
{
    QString sqlite;
    QString postgres;
    for (const TLookupList& list : lists()) {
        for (const QString& statement : deliveredRowStatements(list, TScriptEngine::SQLite))
            sqlite += statement + QStringLiteral(";\n");
        for (const QString& statement : deliveredRowStatements(list, TScriptEngine::PostgreSQL))
            postgres += statement + QStringLiteral(";\n");
    }
    return {QStringLiteral("The rows delivered in the code lists"), sqlite, postgres};
}
