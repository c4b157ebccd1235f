#pragma once
// The program's combo box: items with a second text and an integer item data (as a
// rule a record Identifier), filled from a lookup table, coloured while focused, and
// reporting focus and clicks to its form.
#include <QComboBox>

#include <utility>
#include <vector>

#include "foundation/ComboTargets.h"
#include "foundation/VantrellException.h"
#include "platform/Color.h"

class TDataController;

QUILLORY_UNIT_ERROR(ELiteComboBoxError, "TLiteComboBox::");

class TLiteComboBox : public QComboBox, public IComboBoxTarget {
    Q_OBJECT
public:
    static constexpr int ItemDataRole = Qt::UserRole;
    static constexpr int SecondTextRole = Qt::UserRole + 1;

    explicit TLiteComboBox(QWidget* parent = nullptr);

    // IComboBoxTarget: the items, their second texts and item data.
    void clear() override;
    void addItem(const QString& text, const QString& secondText, int itemData) override;
    // Adds the texts with their item data (and no second text), as addItem does one by
    // one, in one insertion.
    void addItems(const std::vector<std::pair<QString, int>>& items);
    using QComboBox::addItems;

    int getItemData(int index) const;
    QString getSecondText(int index) const;
    // -1 when nothing is selected.
    int getCurrentItemData() const;

    TColor getFocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color) { m_focusColor = color; }
    TColor shownColor() const { return m_shownColor; }

    // Appends the rows of "SELECT key, text FROM table ORDER BY Description" (the
    // list is not cleared first). Table and column must be plain names.
    void setLookupTable(const QString& table);
    void setLookupTableWith(const QString& table, const QString& keyColumn, const QString& textColumn);
    // The same on a given data controller (nullptr: the program's).
    void setLookupTableWithDC(TDataController* controller, const QString& table, const QString& keyColumn,
                              const QString& textColumn);

    // The drop-down list is at least as wide as its longest entry.
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showColor(TColor color);

    TColor m_focusColor = 0xC0FFFF;
    TColor m_shownColor = clWindow;
};

// A table or column name fit to be written into a statement: letters, digits and
// underscores, beginning with a letter or underscore.
bool isPlainSqlName(const QString& name);

// The width a combo box sizing itself to its items gives its widest item text, found
// without measuring every text.
int widestComboItemWidth(const QComboBox* combo);

// A combo box that sizes itself to its items as a combo box does when it is first shown,
// but measures only the texts that can be the widest: a list of a hundred names and more
// is otherwise measured name by name at the first layout.
class TQuickSizedComboBox : public TLiteComboBox {
public:
    using TLiteComboBox::TLiteComboBox;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QSize contentsHint() const;

    mutable QSize m_hint;
    bool m_shown = false;
};
