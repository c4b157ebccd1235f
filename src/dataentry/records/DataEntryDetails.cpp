// The detail list of a master record window: the detail table's rows of the shown
// master, and the detail windows that add, edit and delete them.
#include <QScrollBar>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "data/Schema.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/MessageDlg.h"
#include "schemas/engine/SchemaCatalog.h"
#include "ui/controls/GridListBox.h"

// Binds a detail table to this window. The link is found rather than passed in: the first field of
// the detail schema whose foreign-key table is this window's table wins, and later fields that
// point at the same table are ignored. The view is told the table's display name here, so the view
// must exist before this is called.
void TDataEntryController::addDetailTable(const QString& tableName)
{
    guard(2007, "addDetailTable", [&] {
        auto detail = std::make_unique<TDetailInfo>();
        detail->tableName = tableName;
        detail->schema = schemaByName(tableName, dataController());
        const QString master = tableName.isEmpty() || !m_schema ? QString() : m_schema->getTableName();
        int link = -1;
        for (int f = 0; f < detail->schema->getFieldCount(); ++f) {
            if (detail->schema->getForeignKeyTable(f) == master) {
                link = f;
                break;
            }
        }
        // Master field 0 is the record's Identifier. When no field refers to the master, the pair
        // becomes (0, -1), and the other methods test for that negative detail field before they
        // use the link.
        detail->links.append({0, link});
        const QString second = detail->schema->getSecondaryName();
        m_view->setDetailTableName(0, second.isEmpty() ? detail->schema->getTableName() : second);
        // The push comes last because the move leaves the local pointer empty.
        m_details.push_back(std::move(detail));
    });
}

void TDataEntryController::addDetailDisplayColumn(int detailField)
{
    guard(2015, "addDetailDisplayColumn", [&] {
        // The columns belong to the first detail table, so addDetailTable has to run before the
        // first column is added.
        if (m_details.empty())
            throw EDataEntryControllerError(QStringLiteral("addDetailDisplayColumn - must define Detail Schema first!"),
                                            2014);
        TDetailInfo& detail = *m_details.front();
        // The test runs before the append: with 11 columns present, a twelfth is refused and the
        // list stays as it was.
        if (detail.displayColumns.size() >= maxDetailColumns)
            throw EDataEntryControllerError(QStringLiteral("addDetailDisplayColumn - too many columns"), 2015);
        const QString foreign = detail.schema->getForeignKeyTable(detailField);
        // A null code list marks a field without a foreign key. Its cells show the stored value,
        // while the others show the description looked up for the stored code.
        detail.displayColumns.append({detailField, foreign.isEmpty() ? nullptr : lookups().getTable(foreign)});
    });
}

// Sets up the columns from the definitions and then fills the list, so all display columns must
// have been added by now. Without a detail table the panel is never initialised.
void TDataEntryController::initDetailView()
{
    guard(2017, "initDetailView", [&] {
        if (m_details.empty())
            return;
        TDetailInfo& detail = *m_details.front();
        m_view->initDetailsPanel();
        TGridListBox* list = m_view->listDetails();
        // Once, as for the record list: not again at every master shown.
        list->loaded(std::max(1, static_cast<int>(detail.displayColumns.size())));
        for (int c = 0; c < detail.displayColumns.size(); ++c) {
            const auto& [field, lookup] = detail.displayColumns[c];
            list->setColumnHeading(c, detail.schema->getFieldName(field));
            // The last argument tells the sorting that the cells hold descriptions instead of the
            // codes in the field.
            sortColumnByField(*list, c, *detail.schema, field, lookup != nullptr);
        }
        // Widths the user left at the last close come back; otherwise the columns
        // share the list's width, also when the window is resized.
        if (!list->getWidthsRestored()) {
            list->setTrackAutoSize(true);
            list->defaultColumnWidths();
        }
        refreshDetailView();
    });
}

// Reads the detail rows of the master now held in m_schema. The link values set on the detail
// schema are the condition of the read, so the schema is reset, given the links and only then
// restored.
void TDataEntryController::refreshDetailView()
{
    guard(2018, "refreshDetailView", [&] {
        if (m_details.empty())
            return;
        TDetailInfo& detail = *m_details.front();
        m_view->setButtonEnabled(TDataEntryButton::AddDetail, true);
        // Editing and deleting need a selected row, and the list is about to be emptied.
        m_view->setButtonEnabled(TDataEntryButton::EditDetail, false);
        m_view->setButtonEnabled(TDataEntryButton::DeleteDetail, false);
        // Clears values left by earlier use of this shared schema, such as the Identifier
        // deleteDetailRecord sets. A leftover would narrow the rows read.
        detail.schema->reset();
        // One unusable link is enough to stop the read, because reading without its condition
        // would bring in rows of other masters. For a new master with Identifier 0 the list is
        // still cleared and the count shown is 0.
        bool read = true;
        for (const auto& [masterField, detailField] : std::as_const(detail.links)) {
            const int value = m_schema->getFieldIntegerValue(masterField);
            // A new master has no rows; a detail table without a link field shows none.
            if (value <= 0 || detailField < 0)
                read = false;
            else
                detail.schema->setFieldValue(detailField, value);
        }
        TGridListBox* list = m_view->listDetails();
        list->clearForRefill();
        int rows = 0;
        if (read) {
            // Only the columns the list shows (and the Identifier) are read.
            QList<int> shownFields;
            for (const auto& [field, lookup] : std::as_const(detail.displayColumns))
                shownFields.append(field);
            detail.schema->restoreFields(shownFields);
            TGridListUpdate update(*list);
            QStringList values;
            for (bool more = detail.schema->first(); more && !detail.schema->eof(); more = detail.schema->next()) {
                // The values are indexed by field number, not by column position, so each column
                // picks its own by its field.
                detail.schema->getRecordValues(values);
                QStringList texts;
                for (const auto& [field, lookup] : std::as_const(detail.displayColumns))
                    texts.append(lookup ? lookup->getDescriptionOf(values.value(field).toInt()) : values.value(field));
                // The row carries its Identifier as item data, which editDetailRecord and
                // deleteDetailRecord read back to know their record.
                list->add(texts, values.value(0).toInt());
                ++rows;
            }
            update.end();
        }
        list->horizontalScrollBar()->setValue(0);
        // The list takes the size of its new rows now (its scroll bar, and with it the
        // room of its columns), not after the window was painted with the old size.
        list->doItemsLayout();
        m_view->setDetailRecordCount(0, rows);
        m_view->refreshDetailCaption(0);
    });
}

// Links both ways through guarded pointers, so a window destroyed on either side leaves a null and
// not a dangling pointer. Neither side owns the other by this.
void TDataEntryController::adoptDetailWindow(TDataEntryController* child)
{
    child->m_parent = this;
    m_children.append(QPointer<TDataEntryController>(child));
}

// Prepares and shows a detail window for a new row or for row id. The order matters: the child
// gets its schema before its defaults are calculated, and its view is built before anything is
// shown in it or its mode is set.
void TDataEntryController::openDetailWindow(TDataEntryController* child, bool edit, int id)
{
    TDetailInfo& detail = *m_details.front();
    // The child works on its own copy, so refreshing the list, which resets the schema here, does
    // not disturb an open detail window.
    std::unique_ptr<TSchema> schema = detail.schema->clone();
    schema->reset();
    for (const auto& [masterField, detailField] : std::as_const(detail.links)) {
        if (detailField < 0)
            continue;
        const QString master = m_schema->getFieldValue(masterField);
        // Both cases preset the link. For master 42 a new row also gets 42 as its field value,
        // while an edited row takes its link from the record loaded below.
        schema->setPresetValue(detailField, master);
        // The new row carries the link from the start.
        if (!edit)
            schema->setFieldValue(detailField, master);
    }
    child->setModel(std::move(schema));
    // A detail window has no list side.
    child->setListSchema(nullptr);
    if (!edit)
        child->calculateDefaultsEvent();
    child->setCaption((edit ? QStringLiteral("Edit ") : QStringLiteral("Add ")) + detail.tableName);
    adoptDetailWindow(child);
    child->buildView();
    if (!edit) {
        child->refreshView();
        // Follows refreshView, so that filling in the defaults does not count as an unsaved edit.
        child->m_view->setDirty(false);
        // The edit mode below is set only if the record could be loaded; otherwise the child keeps
        // the mode it had.
        child->setMode(mdAddDetail);
    } else if (child->restoreFromSchema(id)) {
        child->setMode(mdEditDetail);
    }
}

// The default hook: opens the detail table's own record window on a new row. The -1 is not used
// when adding.
void TDataEntryController::addDetailRecordEvent(TDetailInfo& detail)
{
    guard(2001, "addDetailRecordEvent", [&] {
        TDataEntryController* child = controllerByName(detail.tableName, dataController());
        openDetailWindow(child, false, -1);
    });
}

void TDataEntryController::editDetailRecord()
{
    guard(2001, "editDetailRecord", [&] {
        if (m_details.empty())
            return;
        TGridListBox* list = m_view->listDetails();
        // Item data of 0 or less stands for no stored record, so there is nothing to open.
        if (!list->getHasSelection() || list->getCurrentItemData() <= 0)
            return;
        TDataEntryController* child = controllerByName(m_details.front()->tableName, dataController());
        openDetailWindow(child, true, list->getCurrentItemData());
    });
}

// Asks first, then locks, deletes, unlocks and refreshes. Declining or failing to get the lock
// leaves the row and the list untouched.
void TDataEntryController::deleteDetailRecord()
{
    guard(2018, "deleteDetailRecord", [&] {
        if (m_details.empty())
            return;
        TGridListBox* list = m_view->listDetails();
        const int id = list->getHasSelection() ? list->getCurrentItemData() : -1;
        if (id <= 0)
            return;
        if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure you want to delete this item?"), mkConfirmation,
                                        mbYes | mbNo, 0) != mrYes)
            return;
        TSchema& schema = *m_details.front()->schema;
        const QString table = schema.getTableName();
        // A row that somebody has open for editing is not deleted under them: the row is
        // locked for the delete and let go after it.
        TRecordLockManager& lockManager = locks();
        if (!lockManager.lockRecord(table, id)) {
            QString holder = lockManager.holderName();
            if (holder.isEmpty())
                holder = QStringLiteral("(unknown)");
            TfrmMessageDlg::showMessageWithCaption(
                QStringLiteral("Record Lock Conflict"),
                QStringLiteral("The record that you are trying to delete is locked by another user, ") + holder +
                    QStringLiteral(". It is also possible that you are editing this record yourself in another "
                                   "window. Nothing was deleted."),
                mkWarning, mbOK, 0);
            return;
        }
        bool deleted = false;
        // The lock must be released on failure as well, or the row would stay locked; the error
        // then goes on to the caller.
        try {
            // The reset drops the link values of the last refresh, so the Identifier alone picks
            // the row to delete.
            schema.reset();
            schema.setFieldValue(0, id);
            deleted = schema.deleteRecords();
        } catch (...) {
            lockManager.unlockRecord(table, id);
            throw;
        }
        lockManager.unlockRecord(table, id);
        // Runs even if nothing was deleted, so the list shows what the table holds now. The
        // broadcast skips this window, which is why it refreshes itself.
        refreshDetailView();
        // The other windows of the detail table (and the cached copies) follow.
        if (deleted)
            TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, this, table);
    });
}

int TDataEntryController::detailRowCount(const TDetailInfo& detail, int masterId) const
{
    int rows = 0;
    for (const auto& [masterField, detailField] : std::as_const(detail.links)) {
        (void)masterField;
        if (detailField < 0 || masterId <= 0)
            continue;
        TDataController* dc = detail.schema->dataController();
        // Takes the largest count over the links, not the sum, so a row that matches through two
        // links is not counted twice: counts of 3 and 5 give 5.
        rows = std::max(rows,
                        TLiteQuery::singleLongDC(
                            dc,
                            QStringLiteral("SELECT COUNT(*) FROM ") + dc->QTable(detail.schema->getTableName()) +
                                QStringLiteral(" WHERE ") + detail.schema->getFieldName(detailField) +
                                QStringLiteral(" = ") + dc->QInt(masterId)));
    }
    return rows;
}

// Checks this window's detail tables first and then the whole catalog, and stops at the first
// table with rows, so the user sees one message at a time. It only counts and changes nothing.
bool TDataEntryController::mayDeleteMaster(int masterId) const
{
    for (const auto& holder : m_details) {
        const TDetailInfo& detail = *holder;
        const int rows = detailRowCount(detail, masterId);
        if (rows <= 0)
            continue;
        const QString second = detail.schema->getSecondaryName();
        QString name = detail.tableName;
        // Gives both names when they differ, in the form "second name (table name)".
        if (!second.isEmpty() && second != detail.tableName)
            name = second + QStringLiteral(" (") + detail.tableName + QStringLiteral(")");
        TfrmMessageDlg::showMessage(
            QStringLiteral("This record cannot be deleted: it still has %1 %2 in %3. Delete those first; nothing "
                           "was deleted.")
                .arg(rows)
                .arg(rows == 1 ? QStringLiteral("detail row") : QStringLiteral("detail rows"))
                .arg(name),
            mkWarning, mbOK, 0);
        return false;
    }
    // Rows of any other table that point at the record (a family member's bills, a code
    // in use) keep it too.
    if (masterId <= 0)
        return true;
    TDataController* dc = dataController();
    const QString table = m_schema->getTableName();
    // The record's own table is not skipped, so a row of the same table that refers to this record
    // also keeps it.
    for (const TTableDefinition* other : TSchemaCatalog::tables()) {
        for (const TColumnDefinition& column : other->columns) {
            // Identifiers are whole numbers, so only integer columns are compared with one.
            if (column.type != ftInteger && column.type != ftSmallInt)
                continue;
            if (table.compare(QLatin1String(column.foreignKey), Qt::CaseInsensitive) != 0)
                continue;
            const QString otherTable = QString::fromLatin1(other->tableName);
            // One count per referring column: a table with two columns that point here is asked
            // twice, and either can refuse the delete.
            const int rows = TLiteQuery::singleLongDC(
                dc, QStringLiteral("SELECT COUNT(*) FROM ") + dc->QTable(otherTable) + QStringLiteral(" WHERE ") +
                    QString::fromLatin1(column.name) + QStringLiteral(" = ") + dc->QInt(masterId));
            if (rows <= 0)
                continue;
            TfrmMessageDlg::showMessage(
                QStringLiteral("This record cannot be deleted: %1 %2 in %3 still %4 to it. Change or delete those "
                               "first; nothing was deleted.")
                    .arg(rows)
                    .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                    .arg(otherTable)
                    .arg(rows == 1 ? QStringLiteral("refers") : QStringLiteral("refer")),
                mkWarning, mbOK, 0);
            return false;
        }
    }
    return true;
}
