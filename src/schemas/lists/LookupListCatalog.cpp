/*
 * Gathers the code lists into one table that pairs each definition with its window title and its
 * reset behaviour. lists() builds that table once, and find() searches it by table name. The
 * entries point at the definitions held by the schema classes, and callers of find() in turn get a
 * pointer into the table, so nothing here is handed over for the caller to delete.
 */
#include "schemas/lists/LookupListCatalog.h"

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

// The first call also runs tableDefinition() of every class named here, which builds their columns
// and delivered rows. The definitions are static objects, so their addresses stay good. The order
// of the entries is the catalogue order and is not alphabetical: a new list goes where it should
// appear.
const QList<TLookupList>& TLookupListCatalog::lists()
{
    // Reset Database leaves EmploymentStatusList, MaritalStatusList and LetterTypeList alone.
    static const QList<TLookupList> lists{
        {&TBenefitClassListSchema::tableDefinition(), "Benefit Classes", true},
        {&TNetworkClassListSchema::tableDefinition(), "Network Classes", true},
        {&TClaimStatusListSchema::tableDefinition(), "Claim Statuses", true},
        {&TCorrespondenceReasonListSchema::tableDefinition(), "Correspondence Reasons", true},
        {&TCorrespondenceStatusListSchema::tableDefinition(), "Correspondence Statuses", true},
        {&TEmploymentStatusListSchema::tableDefinition(), "Employment Statuses", false},
        {&TEOBReasonListSchema::tableDefinition(), "EOB Reasons", true},
        {&TGenderListSchema::tableDefinition(), "YOU SHOULD NOT BE HERE.", true},
        {&THealthcareProviderTypeListSchema::tableDefinition(), "Healthcare Provider Types", true},
        {&THowFollowUpListSchema::tableDefinition(), "What kind of Follow-up Medical Statement", true},
        {&THowPatientAmountListSchema::tableDefinition(), "How Patient Amount was Determined", true},
        {&TMaritalStatusListSchema::tableDefinition(), "Marital Statuses", false},
        {&TLetterTypeListSchema::tableDefinition(), "Types of Letters", false},
        {&TClaimSubmissionByListSchema::tableDefinition(), "Claims Submitted By", true},
        {&TPaymentTypeListSchema::tableDefinition(), "Payment Types", true},
        {&TPolicyTypeListSchema::tableDefinition(), "Policy Types", true},
        {&TRelationshipToInsuredSchema::tableDefinition(), "Relationships to Insured", true},
        {&TMedicalBillStatusListSchema::tableDefinition(), "Medical Bill Statuses", true},
        {&TRelationshipDetailsListSchema::tableDefinition(), "Relationship Details", true},
        {&TSalutationListSchema::tableDefinition(), "Salutations", true},
    };
    return lists;
}

// Goes through the entries in order and returns the first match: "genderlist" finds the entry of
// GenderList.
const TLookupList* TLookupListCatalog::find(const QString& tableName)
{
    // The loop variable has to be a reference; with a copy, the returned address would be that of
    // a local that is gone after the return.
    for (const TLookupList& list : lists())
        if (tableName.compare(QLatin1String(list.definition->tableName), Qt::CaseInsensitive) == 0)
            return &list;
    // A table that is no code list, such as Person, ends here, so callers must check the result.
    return nullptr;
}
