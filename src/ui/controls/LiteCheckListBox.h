#pragma once
// A check list box: a check box before each item (mouse or space bar; optionally a
// grayed state), one record Identifier and one item data per item, which travel with
// their item when others are inserted or removed, a fill from a lookup table, and the
// exchange of the checked Identifiers with an integer list.
#include <QListWidget>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

class TIntList;
class TDataController;

QUILLORY_UNIT_ERROR(ELiteCheckListBoxError, "TLiteCheckListBox::");

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TLiteCheckListBox : public QListWidget, public ICheckListTarget {
    Q_OBJECT
public:
    static constexpr int IdentifierRole = Qt::UserRole;
    static constexpr int ItemDataRole = Qt::UserRole + 1;

    explicit TLiteCheckListBox(QWidget* parent = nullptr);

    void addItem(int identifier, const QString& text);
    void addItemChecked(int identifier, const QString& text, bool checked);
    // Inserts at a position; the items behind it keep their Identifiers.
    void insertItem(int index, int identifier, const QString& text);
    void deleteItem(int index);

    int getIdentifier(int index) const;
    void setIdentifier(int index, int identifier);
    int getItemData(int index) const;
    void setItemData(int index, int data);

    TCheckBoxState getState(int index) const;
    void setState(int index, TCheckBoxState state);
    // True only for the checked state (not grayed).
    bool getChecked(int index) const;
    void setChecked(int index, bool checked);
    void checkAll(bool checked);
    int getCheckedCount() const;
    void getCheckedIdentifiers(TIntList& list) const;
    // Unchecks everything, then checks the first item of every Identifier in the list.
    void setCheckedIdentifiers(const TIntList& list);

    bool getAllowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool value);

    // Appends the rows of "SELECT Identifier, Description FROM table ORDER BY Description".
    void setLookupTable(const QString& table);
    void setLookupTableDC(TDataController* controller, const QString& table);

    // ICheckListTarget.
    int checkItemCount() const override { return count(); }
    bool isItemChecked(int index) const override { return getChecked(index); }
    void setItemChecked(int index, bool checked) override { setChecked(index, checked); }

signals:
    // The user changed an item's check state.
    void OnClickCheck(int index);

private:
    QListWidgetItem* itemAt(int index) const;
    QListWidgetItem* makeItem(int identifier, const QString& text);

    bool m_allowGrayed = false;
    int m_programmatic = 0;
};
