/*
 * Keeps two fixed lists of pointers to table definitions and answers lookups by table name. Each
 * list is built on the first call and handed out by reference afterwards, so callers share one
 * object and own nothing. The lookup lists' definitions are appended behind those of the table
 * schemas, and a name search runs over that combined list. The storage tables form a list of their
 * own and take no part in the search.
 */
#include "schemas/engine/SchemaCatalog.h"

#include "schemas/household/AppealsAndProtestsSchema.h"
#include "schemas/household/BenefitContactSchema.h"
#include "schemas/household/BenefitsPeriodDetailsSchema.h"
#include "schemas/household/BenefitsPeriodSchema.h"
#include "schemas/household/CasesSchema.h"
#include "schemas/household/ClaimSchema.h"
#include "schemas/household/CorrespondenceSchema.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/LookupListCatalog.h"
#include "schemas/lists/PermanentValuesTable.h"
#include "schemas/providers/ExplanationOfBenefitsDetailsSchema.h"
#include "schemas/providers/ExplanationOfBenefitsSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "schemas/providers/MedicalBillDetailsSchema.h"
#include "schemas/providers/MedicalBillSchema.h"
#include "schemas/providers/MedicalBillToEOBSchema.h"
#include "schemas/providers/MedicalVisitSchema.h"
#include "schemas/providers/PaymentDetailsSchema.h"
#include "schemas/providers/PaymentSchema.h"
#include "schemas/storage/RecordLockTables.h"

namespace {

// The tables followed by the code lists.
QList<const TTableDefinition*> withCodeLists(QList<const TTableDefinition*> tables)
{
    // The code lists keep the order in which TLookupListCatalog gives them; just the definition
    // pointer of each is taken over.
    for (const TLookupList& list : TLookupListCatalog::lists())
        tables.append(list.definition);
    return tables;
}

}  // namespace

// As a function-local static the list is filled when first asked for, not before main, so it does
// not depend on the order in which other units initialise their statics.
const QList<const TTableDefinition*>& TSchemaCatalog::tables()
{
    static const QList<const TTableDefinition*> tables = withCodeLists({
        // Household, policy and benefit tables.
        &TPersonSchema::tableDefinition(), &TPolicySchema::tableDefinition(),
        &TPersonPolicyMatrixSchema::tableDefinition(), &TBenefitsPeriodSchema::tableDefinition(),
        &TBenefitsPeriodDetailsSchema::tableDefinition(), &TBenefitContactSchema::tableDefinition(),
        &TClaimSchema::tableDefinition(), &TCasesSchema::tableDefinition(), &TCorrespondenceSchema::tableDefinition(),
        &TAppealsAndProtestsSchema::tableDefinition(),
        // Providers, visits, bills, EOBs and payments.
        &THealthcareProviderSchema::tableDefinition(), &THealthcareProviderAccountSchema::tableDefinition(),
        &TMedicalVisitSchema::tableDefinition(), &TMedicalBillSchema::tableDefinition(),
        &TMedicalBillDetailsSchema::tableDefinition(), &TExplanationOfBenefitsSchema::tableDefinition(),
        &TExplanationOfBenefitsDetailsSchema::tableDefinition(), &TMedicalBillToEOBSchema::tableDefinition(),
        &TPaymentSchema::tableDefinition(), &TPaymentDetailsSchema::tableDefinition(),
        // The code lists follow here.
    });
    return tables;
}

// Gives the first definition whose name matches, so "policy" finds a table named "Policy". Storage
// tables are not searched; callers must be ready for nullptr.
const TTableDefinition* TSchemaCatalog::find(const QString& tableName)
{
    for (const TTableDefinition* definition : tables())
        if (QString::fromLatin1(definition->tableName).compare(tableName, Qt::CaseInsensitive) == 0)
            return definition;
    return nullptr;
}

// By the rule in TableDefinition.h these definitions have null create and errors. They must not be
// given to TTableSchema, whose constructor already calls through errors.
const QList<const TTableDefinition*>& TSchemaCatalog::storageTables()
{
    static const QList<const TTableDefinition*> tables = {
        &TRecordLockTables::users(),
        &TRecordLockTables::records(),
        &TPermanentValuesTable::tableDefinition(),
    };
    return tables;
}
