/*
 * Turns a table's name into what its record window needs: a definition, a schema, a controller and
 * a cached copy of the rows. One static list describes the windows; the factories look a name up
 * there, take the schema class from the catalog and configure a controller from the definition.
 * The person and policy controllers also fill in a description when a record is stored. The
 * manager keeps one schema per table, read on first request, shared by its callers and read again
 * when a table change is reported. It creates schemas with the data controller last given to
 * useDataController, so that call comes first.
 */
#include "dataentry/records/CustomDataEntryControllers.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <stdexcept>

#include "data/LookupSchema.h"
#include "data/Schema.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/IsXxx.h"
#include "schemas/engine/SchemaCatalog.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/PolicyTypeListSchema.h"
#include "shell/TableWindows.h"

namespace {

// Throws std::runtime_error with the operation and the name as it was asked for. It does not
// return, so callers may use their definition pointer right after the null check.
[[noreturn]] void unknownName(const char* operation, const QString& name)
{
    throw std::runtime_error(
        (QString::fromLatin1(operation) + QStringLiteral(": What the heck is ") + name + QStringLiteral("???"))
            .toStdString());
}

// The main window's view of a record controller; owned by the controller.
class TRecordTableWindow final : public QObject, public ITableWindow {
public:
    // The controller is both the QObject parent and the target of the calls, so this object is
    // deleted with it and m_controller stays valid for as long as the window lives.
    explicit TRecordTableWindow(TDataEntryController* controller) : QObject(controller), m_controller(controller) {}
    void setTypeface(const QString& name) override { m_controller->setTypeface(name); }
    void setWindowMenuItem(QAction* item) override { m_controller->setWindowMenuItem(item); }
    void gotoRecord(int id, QObject* sender) override { m_controller->gotoRecord(id, sender); }
    TController* controller() override { return m_controller; }

private:
    TDataEntryController* m_controller;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The definitions

const QList<TRecordWindowDefinition>& recordWindowDefinitions()
{
    // Keys must be in capitals, because findRecordWindow capitalises the name it is given but
    // compares the key as it stands. The field names must exist in the table's schema, since the
    // controller looks up their numbers there. A window without a detail table has an empty string
    // in that place, not a null pointer, because the constructor reads its first character. The
    // last value makes the cache leave out Identifier 1.
    static const QList<TRecordWindowDefinition> table = {
        {"APPEALSANDPROTESTS", "Appeals and Protests", {"MedicalBenefitID", "DateInitiated"}, {}, "", {}, false},
        {"BENEFITCLASSLIST", "Benefit Classes", {"Description"}, {}, "", {}, false},
        {"BENEFITCONTACT", "Benefit Contacts", {"BenefitClassID", "PolicyID"}, {}, "", {}, false},
        {"BENEFITSPERIODDETAILS", "Benefits Period Details", {}, {}, "", {}, false},
        {"BENEFITSPERIOD",
         "Benefits Periods",
         {"PolicyID", "StartDate"},
         {},
         "BenefitsPeriodDetails",
         {"BenefitsPeriodID", "BenefitClassID", "NetworkClassID"},
         false},
        {"CASES", "Cases", {"Description"}, {}, "", {}, false},
        {"CLAIM", "Claims", {"Description"}, {}, "", {}, false},
        {"CLAIMSTATUSLIST", "Claim Statuses", {"Description"}, {}, "", {}, false},
        {"CLAIMSUBMISSIONBYLIST", "Claims Submitted By", {"Description"}, {}, "", {}, false},
        {"CORRESPONDENCE",
         "Correspondence",
         {"DateSent", "IsOpen"},
         {"DateSent", "IsOpen", "RemarksOpen"},
         "",
         {},
         false},
        {"CORRESPONDENCEREASONLIST", "Correspondence Reasons", {"Description"}, {}, "", {}, false},
        {"CORRESPONDENCESTATUSLIST", "Correspondence Statuses", {"Description"}, {}, "", {}, false},
        {"EOBREASONLIST", "EOB Reasons", {"Description"}, {}, "", {}, false},
        {"EMPLOYMENTSTATUSLIST", "Employment Statuses", {"Description"}, {}, "", {}, false},
        {"EXPLANATIONOFBENEFITSDETAILS", "Explanation of Benefits Details", {}, {}, "", {}, false},
        {"EXPLANATIONOFBENEFITS",
         "Explanation of Benefits",
         {"ClaimNumber", "DateReceived", "ProviderAccountID"},
         {},
         "ExplanationOfBenefitsDetails",
         {"ServiceDescription", "AmountBilled"},
         false},
        {"GENDERLIST", "YOU SHOULD NOT BE HERE.", {}, {}, "", {}, false},
        {"HEALTHCAREPROVIDER", "Healthcare Providers", {"Description"}, {}, "", {}, false},
        {"HEALTHCAREPROVIDERACCOUNT",
         "Healthcare Provider Accounts",
         {"Description", "AccountNumber"},
         {},
         "",
         {},
         false},
        {"HEALTHCAREPROVIDERTYPELIST", "Healthcare Provider Types", {"Description"}, {}, "", {}, false},
        {"HOWFOLLOWUPLIST", "What kind of Follow-up Medical Statement", {}, {}, "", {}, false},
        {"HOWPATIENTAMOUNTLIST", "How Patient Amount was Determined", {}, {}, "", {}, false},
        {"LETTERTYPELIST", "Types of Letters", {}, {}, "", {}, false},
        {"MARITALSTATUSLIST", "Marital Statuses", {"Description"}, {}, "", {}, false},
        {"MEDICALBILLDETAILS", "Medical Bill Details", {}, {}, "", {}, false},
        {"MEDICALBILLSTATUSLIST", "Medical Bill Statuses", {}, {}, "", {}, false},
        {"MEDICALBILLTOEOB", "Medical Bill To EOB", {}, {}, "", {}, false},
        {"MEDICALBILL",
         "Medical Bills",
         {"InvoiceNumber", "DateReceived", "ProviderAccountID"},
         {},
         "MedicalBillDetails",
         {"ServiceDescription", "Cost"},
         false},
        // Identifier 1 is the visit that payments without a visit point to.
        {"MEDICALVISIT", "Medical Visits", {"DateOfVisit", "ProviderID"}, {}, "", {}, true},
        {"NETWORKCLASSLIST", "Network Classes", {"Description"}, {}, "", {}, false},
        {"PAYMENT", "Payments", {"Description"}, {}, "", {}, false},
        {"PAYMENTDETAILS", "Payment Details", {"PaymentID", "Amount", "PaymentTypeID"}, {}, "", {}, false},
        {"PAYMENTTYPELIST", "Payment Types", {"Description"}, {}, "", {}, false},
        // Identifier 1 is the placeholder person that a database reset keeps.
        {"PERSON", "Family Members", {"Description"}, {}, "", {}, true},
        {"POLICY", "Policies", {"Description"}, {}, "", {}, false},
        {"POLICYTYPELIST", "Policy Types", {"Description"}, {}, "", {}, false},
        {"RELATIONSHIPTOINSURED", "Relationships to Insured", {"Description"}, {}, "", {}, false},
        {"RELATIONSHIPDETAILSLIST",
         "Relationship Details",
         {"Description", "RelationshipID", "Gender"},
         {},
         "",
         {},
         false},
        {"SALUTATIONLIST", "Salutations", {"Description"}, {}, "", {}, false},
    };
    return table;
}

// Ignores case and answers nullptr for an unknown name, leaving it to the caller whether that is
// an error. The pointer leads into the static list and stays valid until the program ends.
const TRecordWindowDefinition* findRecordWindow(const QString& name)
{
    const QString upper = name.toUpper();
    for (const TRecordWindowDefinition& definition : recordWindowDefinitions())
        if (upper == QLatin1String(definition.key))
            return &definition;
    return nullptr;
}

// Two window names differ from their tables: "BenefitPeriodDetails" gives "BENEFITSPERIODDETAILS"
// and "RelationshipsToInsured" gives "RELATIONSHIPTOINSURED". Other known names come back in
// capitals, unknown ones as an empty string. The factories and the cache do not know these two
// spellings and throw on them, so such a name has to pass through here first.
QString tableOfWindowName(const QString& windowName)
{
    const QString upper = windowName.toUpper();
    if (upper == QLatin1String("BENEFITPERIODDETAILS"))
        return QStringLiteral("BENEFITSPERIODDETAILS");
    if (upper == QLatin1String("RELATIONSHIPSTOINSURED"))
        return QStringLiteral("RELATIONSHIPTOINSURED");
    return findRecordWindow(upper) ? upper : QString();
}

// ---------------------------------------------------------------------------------------
// The factories

namespace {

// Each call creates a separate schema. A definition whose key the catalog lacks, or has without a
// create function, is a mistake in the program's own tables, hence logic_error where an unknown
// name gives runtime_error.
std::unique_ptr<TSchema> newSchema(const TRecordWindowDefinition& definition, TDataController* controller)
{
    const TTableDefinition* table = TSchemaCatalog::find(QString::fromLatin1(definition.key));
    if (!table || !table->create)
        throw std::logic_error(std::string("The table ") + definition.key + " has no schema class.");
    return table->create(controller);
}

}  // namespace

// The schema belongs to the caller and is separate from the cache's shared copy, so moving through
// it or changing its search disturbs nobody else.
std::unique_ptr<TSchema> createSchemaByName(const QString& name, TDataController* controller)
{
    const TRecordWindowDefinition* definition = findRecordWindow(name);
    if (!definition)
        unknownName("createSchemaByName", name);
    return newSchema(*definition, controller);
}

TDataEntryController* createControllerByName(const QString& name, TDataController* controller)
{
    const TRecordWindowDefinition* definition = findRecordWindow(name);
    if (!definition)
        unknownName("createControllerByName", name);
    // Compares the definition's key, not the name passed in, so "person" and "Person" reach the
    // same class. Tables without a class of their own get the general controller.
    const QLatin1String key(definition->key);
    if (key == QLatin1String("PERSON"))
        return new TPersonDataEntryController(*definition, controller);
    if (key == QLatin1String("POLICY"))
        return new TPolicyDataEntryController(*definition, controller);
    return new TCustomDataEntryController(*definition, controller);
}

// ---------------------------------------------------------------------------------------
// The per-table controllers

TCustomDataEntryController::TCustomDataEntryController(const TRecordWindowDefinition& definition,
                                                       TDataController* controller)
    : TDataEntryController(newSchema(definition, controller)), m_definition(definition)
{
    // The table cache's manager hears every report of a changed table, also while no
    // record window is open, and marks the code lists these windows read for reading again.
    TCustomControllerManager::instance();
    // A second schema besides the one given to the base class, so that the list and the record
    // being edited each have their own object.
    setListSchema(newSchema(definition, controller));
    TSchema& list = *listSchema();
    // Definitions name their fields; the filters and list columns work with numbers, which the
    // list schema supplies.
    for (const char* field : definition.userFilters)
        addUserFilter(list.getFieldNumber(QString::fromLatin1(field)));
    for (const char* field : definition.listColumns)
        addListField(list.getFieldNumber(QString::fromLatin1(field)));
    // An empty string means that there is no detail table. The detail table has to be added before
    // detailTable(0) can supply the schema that its column numbers come from.
    if (*definition.detailTable) {
        addDetailTable(QString::fromLatin1(definition.detailTable));
        TSchema& detail = *detailTable(0)->schema;
        for (const char* field : definition.detailColumns)
            addDetailDisplayColumn(detail.getFieldNumber(QString::fromLatin1(field)));
    }
    setCaption(QString::fromLatin1(definition.title));
}

ITableWindow* TCustomDataEntryController::tableWindow()
{
    // Created on first use; later calls answer the same object.
    if (!m_tableWindow)
        m_tableWindow = new TRecordTableWindow(this);
    return m_tableWindow;
}

bool TPersonDataEntryController::storeToSchemaEvent()
{
    auto* person = dynamic_cast<TPersonSchema*>(schema());
    // Only an empty description is filled in, so one that the user typed is kept. Last name
    // "Smith" and first name "Anna" give "Smith, Anna". The result is true either way, so this
    // step never refuses a record.
    if (person && person->getDescription().isEmpty())
        person->setDescription(person->fitToField(
            TPersonSchema::fDescription, person->getLastName() + QStringLiteral(", ") + person->getFirstName()));
    return true;
}

// Builds the policy's description anew at each store, replacing what was there. Carrier "Alpha"
// with a type whose short description is "Dental" gives "Alpha - Dental", and "Alpha - Dental
// (Inactive Policy)" once the policy is not current.
bool TPolicyDataEntryController::storeToSchemaEvent()
{
    auto* policy = dynamic_cast<TPolicySchema*>(schema());
    if (!policy)
        return true;
    QString description = policy->getCarrier();
    auto* types = dynamic_cast<TPolicyTypeListSchema*>(
        TCustomControllerManager::instance().getSingletonSchemaByName(QStringLiteral("PolicyTypeList")));
    // locate moves the shared list to the policy's type, and getShortDescription then reads that
    // row, so the two calls belong together. Without a match the carrier stands alone.
    if (types && types->locate(TPolicyTypeListSchema::fIdentifier, policy->getTypeID()))
        description += QStringLiteral(" - ") + types->getShortDescription();
    if (!policy->getIsCurrent())
        description += QStringLiteral(" (Inactive Policy)");
    policy->setDescription(policy->fitToField(TPolicySchema::fDescription, description));
    return true;
}

// ---------------------------------------------------------------------------------------
// The cache

TCustomControllerManager& TCustomControllerManager::instance()
{
    // Lives until the program ends: callers keep the copies it hands out.
    static TCustomControllerManager* manager = new TCustomControllerManager;
    return *manager;
}

// The cached schemas were created with the earlier controller, so they are dropped and the next
// request builds new ones with the new controller. Schema pointers handed out before this call end
// with their slots and must be fetched again.
void TCustomControllerManager::useDataController(TDataController* controller)
{
    m_slots.clear();
    m_controller = controller;
}

void TCustomControllerManager::read(TSlot& slot, const TRecordWindowDefinition& definition)
{
    // Marked as not current until the end: if a step below throws, the flag stays false and the
    // next request reads again instead of handing out a half-filled copy.
    slot.current = false;
    TSchema& schema = *slot.schema;
    // The same schema object is emptied and refilled, not replaced, so pointers that callers
    // already hold stay valid and see the new rows.
    schema.reset();
    if (definition.cacheSkipsPlaceholder) {
        // The example record: every row but Identifier 1.
        schema.first();
        schema.setFieldValue(0, 1);
        schema.setSearchOperator(0, soNotEqual);
    }
    schema.restore();
    // Reached only when nothing above threw.
    slot.current = true;
}

// Answers the manager's own copy, read on first use; the caller must not delete it. Its current
// row is shared too, so a caller should locate its row just before reading from it. An unknown
// name throws.
TSchema* TCustomControllerManager::getSingletonSchemaByName(const QString& name)
{
    const TRecordWindowDefinition* definition = findRecordWindow(name);
    if (!definition)
        unknownName("getSingletonSchemaByName", name);
    // Filed under the definition's key, so "PolicyTypeList" and "POLICYTYPELIST" share one slot.
    // The brackets add an empty slot on the first request; if creating the schema then throws, the
    // slot stays behind without one, which is why holds and viewListener test the schema as well.
    TSlot& slot = m_slots[QString::fromLatin1(definition->key)];
    if (!slot.schema)
        slot.schema = newSchema(*definition, m_controller);
    // A copy whose read failed is not handed out as it was left: it is read again.
    if (!slot.current)
        read(slot, *definition);
    return slot.schema.get();
}

QString TCustomControllerManager::getDescriptionById(const QString& tableName, int id)
{
    // Works by position: field 0 is matched against the id and field 1 is answered. An id that is
    // not found gives an empty string, and so does Identifier 1 of PERSON and MEDICALVISIT, whose
    // cached copies leave that row out. An unknown table name throws.
    TSchema* schema = getSingletonSchemaByName(tableName);
    if (!schema->locate(0, id))
        return QString();
    return schema->getFieldValue(1);
}

bool TCustomControllerManager::holds(const QString& name) const
{
    // Uses find, so that asking adds no slot. True means that a schema exists, not that its last
    // read succeeded.
    const auto slot = m_slots.find(name.toUpper());
    return slot != m_slots.end() && slot->second.schema;
}

void TCustomControllerManager::viewListener(TViewCommand command, int, int&, QObject*, const QString& text)
{
    if (command != vcTableChanged)
        return;
    // A code list that the record windows read from the code-list cache is read again on
    // its next use, whoever changed it (a wizard, another record window).
    TDataEntryController::codeListChanged(text);
    // Tables without a cached copy (settings, the family-member grid ...) need nothing.
    const TRecordWindowDefinition* definition = findRecordWindow(text);
    // A report may name any table, so an unknown name is ignored here, where
    // getSingletonSchemaByName would throw.
    if (!definition)
        return;
    // Only tables already in the cache are read again; the others wait for their first request,
    // which reads fresh rows anyway.
    const auto slot = m_slots.find(QString::fromLatin1(definition->key));
    if (slot == m_slots.end() || !slot->second.schema)
        return;
    // Read at once and not on the next request, because callers may hold the pointer without
    // asking for it again.
    read(slot->second, *definition);
}
