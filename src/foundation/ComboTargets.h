#pragma once
// What the lookup cache and the table schemas need of a combo box to fill it: the plain
// combo box keeps items with a second text and an item data each, the grid combo box
// keeps rows of cells with an item data each. The program's combo boxes implement
// these; so can a test.
#include <QString>
#include <QStringList>

class IComboBoxTarget {
public:
    virtual ~IComboBoxTarget() = default;
    // Empties the items, their second texts and their item data.
    virtual void clear() = 0;
    virtual void addItem(const QString& text, const QString& secondText, int itemData) = 0;
};

class IGridComboBoxTarget {
public:
    virtual ~IGridComboBoxTarget() = default;
    // Empties the edit text and the rows of the drop-down list.
    virtual void clear() = 0;
    // One row of the drop-down list: its cells, left to right, and its item data.
    virtual void addRow(const QStringList& cells, int itemData) = 0;
    // A row of one cell.
    void addItem(const QString& text, int itemData) { addRow(QStringList{text}, itemData); }
};
