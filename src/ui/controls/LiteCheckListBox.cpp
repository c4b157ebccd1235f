/*
 * Keeps a list of checkable items whose identifier and item data are stored in the items
 * themselves under two user roles, so both move with their item. Access by index goes through
 * itemAt, which throws on a bad index. Qt reports a change by code and a change by the user
 * through the same signal; m_programmatic is raised around changes made here so that just the
 * user's are passed on as OnClickCheck. Lookup tables are read row by row and appended through
 * addItem.
 */
#include "ui/controls/LiteCheckListBox.h"

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/IntList.h"
#include "ui/controls/LiteComboBox.h"

namespace {

Qt::CheckState toQt(TCheckBoxState state)
{
    switch (state) {
    case cbChecked: return Qt::Checked;
    case cbGrayed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

}  // namespace

TLiteCheckListBox::TLiteCheckListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires for identifiers, item data and flags. A counter rather than a
        // flag lets such changes nest without the inner one ending the silence early.
        if (m_programmatic == 0)
            emit OnClickCheck(row(item));
    });
}

QListWidgetItem* TLiteCheckListBox::itemAt(int index) const
{
    QListWidgetItem* it = index >= 0 && index < count() ? item(index) : nullptr;
    if (!it)
        throw ELiteCheckListBoxError(QStringLiteral("List Index Out of Bounds (%1)").arg(index), 0);
    return it;
}

QListWidgetItem* TLiteCheckListBox::makeItem(int identifier, const QString& text)
{
    // Created without a list, so the settings below emit nothing; the list takes ownership once
    // the item is added or inserted.
    auto* it = new QListWidgetItem(text);
    Qt::ItemFlags flags = it->flags() | Qt::ItemIsUserCheckable;
    if (m_allowGrayed)
        flags |= Qt::ItemIsUserTristate;
    it->setFlags(flags);
    // Qt draws no box for an item without a check state, so even an unchecked one needs it set.
    it->setCheckState(Qt::Unchecked);
    it->setData(IdentifierRole, identifier);
    it->setData(ItemDataRole, 0);
    return it;
}

void TLiteCheckListBox::addItem(int identifier, const QString& text)
{
    ++m_programmatic;
    QListWidget::addItem(makeItem(identifier, text));
    --m_programmatic;
}

void TLiteCheckListBox::addItemChecked(int identifier, const QString& text, bool checked)
{
    addItem(identifier, text);
    if (checked)
        setChecked(count() - 1, true);
}

void TLiteCheckListBox::insertItem(int index, int identifier, const QString& text)
{
    ++m_programmatic;
    QListWidget::insertItem(index, makeItem(identifier, text));
    --m_programmatic;
}

void TLiteCheckListBox::deleteItem(int index)
{
    // takeItem gives up ownership, so the item must be deleted here.
    delete takeItem(row(itemAt(index)));
}

int TLiteCheckListBox::getIdentifier(int index) const
{
    return itemAt(index)->data(IdentifierRole).toInt();
}

void TLiteCheckListBox::setIdentifier(int index, int identifier)
{
    ++m_programmatic;
    itemAt(index)->setData(IdentifierRole, identifier);
    --m_programmatic;
}

int TLiteCheckListBox::getItemData(int index) const
{
    return itemAt(index)->data(ItemDataRole).toInt();
}

void TLiteCheckListBox::setItemData(int index, int itemData)
{
    ++m_programmatic;
    itemAt(index)->setData(ItemDataRole, itemData);
    --m_programmatic;
}

TCheckBoxState TLiteCheckListBox::getState(int index) const
{
    switch (itemAt(index)->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TLiteCheckListBox::setState(int index, TCheckBoxState state)
{
    // Looked up before the counter rises, so a bad index throws with the counter unchanged.
    QListWidgetItem* it = itemAt(index);
    ++m_programmatic;
    it->setCheckState(toQt(state));
    --m_programmatic;
}

bool TLiteCheckListBox::getChecked(int index) const
{
    return getState(index) == cbChecked;
}

void TLiteCheckListBox::setChecked(int index, bool checked)
{
    if (getChecked(index) != checked)
        setState(index, checked ? cbChecked : cbUnchecked);
}

void TLiteCheckListBox::checkAll(bool checked)
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

int TLiteCheckListBox::getCheckedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (getChecked(i))
            ++n;
    return n;
}

// Replaces the list's contents with the identifiers in item order; grayed items are left out,
// since getChecked is true for cbChecked alone.
void TLiteCheckListBox::getCheckedIdentifiers(TIntList& list) const
{
    list.clear();
    for (int i = 0; i < count(); ++i)
        if (getChecked(i))
            list.add(getIdentifier(i));
}

// An identifier found in no item is passed over, and one listed twice does no harm, because
// setChecked leaves a checked item alone.
void TLiteCheckListBox::setCheckedIdentifiers(const TIntList& list)
{
    checkAll(false);
    for (int k = 0; k < list.getCount(); ++k) {
        const int wanted = list.getItem(k);
        for (int i = 0; i < count(); ++i)
            if (getIdentifier(i) == wanted) {
                setChecked(i, true);
                break;
            }
    }
}

// New items take the setting from makeItem; existing ones get their flag changed here. Check
// states are not touched, so an item already grayed stays grayed when the setting is turned off.
void TLiteCheckListBox::setAllowGrayed(bool value)
{
    m_allowGrayed = value;
    ++m_programmatic;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        it->setFlags(value ? it->flags() | Qt::ItemIsUserTristate : it->flags() & ~Qt::ItemIsUserTristate);
    }
    --m_programmatic;
}

void TLiteCheckListBox::setLookupTable(const QString& table)
{
    setLookupTableDC(nullptr, table);
}

void TLiteCheckListBox::setLookupTableDC(TDataController* controller, const QString& table)
{
    // A table name cannot be bound as a query parameter and is joined into the SQL text, so it is
    // checked first.
    if (!isPlainSqlName(table))
        throw ELiteCheckListBoxError(QStringLiteral("setLookupTable - not a table name: ") + table, 0);
    TLiteQuery query(
        controller ? controller : TDataController::instance(),
        QStringLiteral("SELECT Identifier, Description FROM ") + table + QStringLiteral(" ORDER BY Description"));
    // A query that is not open adds nothing, and the items already present stay.
    if (!query.isOpen())
        return;
    while (!query.eof()) {
        addItem(query.asInteger(0), query.asString(1));
        query.next();
    }
}
