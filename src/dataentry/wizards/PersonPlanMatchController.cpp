/*
 * Puts policies as rows and people as columns into a checkbox window, ticks the pairs that have a
 * link, and turns the ticks back into link rows on OK. run fills the grid, installs the OK handler
 * and enters the modal loop; the handler goes through storeLinks, which runs writeLinks inside one
 * transaction. The grid carries the identifiers of both sides, so storing works from the window
 * and a fresh read of the link table.
 */
#include "dataentry/wizards/PersonPlanMatchController.h"

#include <QList>
#include <QMap>
#include <QPair>

#include "data/DataController.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/wizards/CheckboxGridView.h"
#include "schemas/household/PersonPolicyMatrixSchema.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/ViewCommands.h"

namespace {

// The callers do not delete what they get. Their dynamic_cast turns a null or a schema of another
// type into null, and the code that needs the schema is then passed over.
TSchema* borrowed(const char* table)
{
    return TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
}

}  // namespace

TPersonPlanMatchController::TPersonPlanMatchController(QWidget* owner)
    : m_window(new TfrmCheckBoxGridView(owner ? owner : applicationMainForm()))
{
}

// The owner may have destroyed the window first; the QPointer is null then and the delete does
// nothing.
TPersonPlanMatchController::~TPersonPlanMatchController()
{
    delete m_window.data();
}

void TPersonPlanMatchController::fillGrid()
{
    TfrmCheckBoxGridView& grid = *m_window;
    if (auto* people = dynamic_cast<TPersonSchema*>(borrowed("Person")))
        for (bool more = people->first(); more; more = people->next())
            grid.addColumn(people->getDescription(), people->getIdentifier());
    if (auto* policies = dynamic_cast<TPolicySchema*>(borrowed("Policy")))
        for (bool more = policies->first(); more; more = policies->next())
            grid.addRow(policies->getDescription(), policies->getIdentifier());
    // Rows and columns go in before the grid is built, the ticks after it.
    grid.buildGrid();

    TPersonPolicyMatrixSchema links;
    links.reset();
    if (links.restore())
        for (bool more = links.first(); more; more = links.next())
            grid.setCellByIdentifiers(links.getPolicyID(), links.getPersonID(), true);
}

void TPersonPlanMatchController::run()
{
    fillGrid();
    m_window->setOkHandler([this] { return storeLinks(); });
    m_window->centreOnOwner();
    IModalRunner::current().run(*m_window);
}

bool TPersonPlanMatchController::storeLinks()
{
    return TDataController::instance()->storeInTransaction([this] { return writeLinks(); });
}

// Returns false at the first failed statement; a true result of actionQuery means failure.
// Example: policy 3 and person 5 have links 11 and 14. Cleared, both are deleted; ticked, 11 stays
// and 14 goes. Ticked without a link, a new row is stored.
bool TPersonPlanMatchController::writeLinks()
{
    TDataController* dc = TDataController::instance();
    const TfrmCheckBoxGridView& grid = *m_window;
    auto* policies = dynamic_cast<TPolicySchema*>(borrowed("Policy"));

    // The links as they stand now (another user may have changed them since the grid
    // was filled), by policy and family member, in the order of their keys.
    TPersonPolicyMatrixSchema links;
    QMap<QPair<int, int>, QList<int>> recorded;
    links.reset();
    if (links.restore())
        for (bool more = links.first(); more; more = links.next())
            recorded[qMakePair(links.getPolicyID(), links.getPersonID())].append(links.getIdentifier());

    const QString table = dc->QTable(links.getTableName());
    // The person comes first here but second in the key of recorded; both are int, so a swap would
    // compile.
    const auto pairCondition = [dc](int personID, int policyID) {
        return QStringLiteral(" WHERE ( PersonID = ") + dc->QInt(personID) + QStringLiteral(" ) AND ( PolicyID = ") +
            dc->QInt(policyID) + QStringLiteral(" ) ");
    };
    // One object serves all new links, hence the reset before each one's fields are set.
    TPersonPolicyMatrixSchema added;
    for (int i = 0; i < grid.getRowCount(); ++i) {
        const int policyID = grid.getRowIdentifier(i);
        for (int j = 0; j < grid.getColumnCount(); ++j) {
            const int personID = grid.getColumnIdentifier(j);
            const QList<int> identifiers = recorded.value(qMakePair(policyID, personID));
            if (!grid.isCellChecked(i, j)) {
                if (!identifiers.isEmpty() &&
                    dc->actionQuery(QStringLiteral("DELETE FROM ") + table + pairCondition(personID, policyID)))
                    return false;
                continue;
            }
            if (identifiers.size() > 1) {
                // A pair is one link: the first one recorded stays.
                if (dc->actionQuery(QStringLiteral("DELETE FROM ") + table + pairCondition(personID, policyID) +
                                    QStringLiteral("AND ( Identifier <> ") + dc->QInt(identifiers.first()) +
                                    QStringLiteral(" ) ")))
                    return false;
                continue;
            }
            if (!identifiers.isEmpty())
                continue;
            added.reset();
            added.setPersonID(personID);
            added.setPolicyID(policyID);
            // A new link takes over the policy's own period; if the policy is not found, no dates
            // are set here.
            if (policies && policies->locate(TPolicySchema::fIdentifier, policyID)) {
                added.setFirstDate(policies->getPolicyStartDate());
                added.setLastDate(policies->getPolicyEndDate());
            }
            if (!added.store())
                return false;
        }
    }

    // Links of family members or policies that are no longer recorded.
    return !dc->actionQuery(QStringLiteral("DELETE FROM ") + table +
                            QStringLiteral(" WHERE ( PersonID IS NULL ) OR ( PolicyID IS NULL ) OR ( PersonID NOT IN "
                                           "( SELECT Identifier FROM ") +
                            dc->QTable(QStringLiteral("Person")) +
                            QStringLiteral(" ) ) OR ( PolicyID NOT IN ( SELECT Identifier FROM ") +
                            dc->QTable(QStringLiteral("Policy")) + QStringLiteral(" ) ) "));
}

// The controller lives until the modal run returns, and its destructor then removes the window.
void matchFamilyMembersToPlans()
{
    TPersonPlanMatchController controller;
    controller.run();
}
