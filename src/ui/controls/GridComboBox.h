#pragma once
// The program's combo box for code lists and record pickers: the program's edit with up
// to three small buttons at its right end (drop-down, edit, clear), a label that shows
// the choice in the drop-down-list style, and a drop-down window holding a one-column
// grid list. Every entry carries an integer item data, as a rule a record's Identifier.
#include <QFrame>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

#include "foundation/ComboTargets.h"
#include "foundation/VantrellException.h"
#include "ui/controls/LiteEdit.h"

class TDataController;
class TGridListBox;
class TLookupRows;
class TLiteLabel;
class TLitePanel;
class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(EGridComboBoxError, "TGridComboBox::");

class TGridComboBox : public TLiteEdit, public IGridComboBoxTarget {
    Q_OBJECT
public:
    enum TComboBoxButtonStyle { cbbNone = 0, cbbDropDown = 1, cbbClear = 2, cbbEdit = 3 };
    enum TComboBoxStyle {
        csDropDown = 0,
        csSimple = 1,
        csDropDownList = 2,
        csOwnerDrawFixed = 3,
        csOwnerDrawVariable = 4
    };
    enum TBorderStyle { bsNone = 0, bsSingle = 1 };
    static constexpr int buttonSlots = 3;

    explicit TGridComboBox(QWidget* parent = nullptr);
    ~TGridComboBox() override;

    // IGridComboBoxTarget: empties text, label and list; one entry per row (its first
    // cell, or as many cells as the list has columns).
    void clear() override;
    void addRow(const QStringList& cells, int itemData) override;

    // Appends (or, with clearFirst, replaces by) the rows of
    // "SELECT key, text FROM table ORDER BY Description". Table and columns must be
    // plain names.
    void setLookupTable(const QString& table, bool clearFirst);
    void setLookupTableWith(const QString& table, const QString& keyColumn, bool clearFirst, const QString& textColumn);
    // The same on a given data controller (nullptr: the program's).
    void setLookupTableWithDC(TDataController* controller, const QString& table, const QString& keyColumn,
                              bool clearFirst, const QString& textColumn);
    QString getLookupTable() const { return m_lookupTable; }
    // Empties the box (as clear) and offers these rows: one entry per row, its
    // Description with the Identifier as item data. The drop-down list is built and
    // filled from them only when it is first needed; until then choosing and naming an
    // entry read the shared rows.
    void setRows(std::shared_ptr<const TLookupRows> rows);
    // The rows given by setRows while the list is not built yet (else none).
    std::shared_ptr<const TLookupRows> sharedRows() const { return m_rows; }
    // The number of entries, and the first cell of each.
    int itemCount() const;
    QStringList itemTexts() const;

    // The choice.
    int getCurrentItemData() const;
    // Chooses the entry with this item data; with none, nothing is chosen.
    void setCurrentItemData(int itemData);
    int getItemIndex() const;
    // Chooses entry n (n < 0: nothing) and shows its text.
    void setItemIndex(int entry);
    QString getTextValue() const;
    void setTextValue(const QString& text);

    // The pieces the box is made of.
    TLiteSpeedButton* getButton(int index) const;
    // The drop-down window and its list (built when first asked for).
    TGridListBox* list() const;
    QFrame* listForm() const;
    TLiteLabel* textLabel() const { return m_label; }
    bool isListVisible() const;

    // Buttons.
    int getButtonCount() const { return m_buttonCount; }
    // 1: drop-down; 2: drop-down and clear; 3: drop-down, edit and clear.
    void setButtonCount(int count);
    TComboBoxButtonStyle getButtonStyle(int index) const;
    void setButtonStyle(int index, TComboBoxButtonStyle style);
    bool getButtonFlat() const;
    void setButtonFlat(bool flat);
    // Drop-down: enabled with at least one entry; clear: with a choice; edit: disabled.
    void updateButtons(bool enabled);
    void showList(bool visible);

    // Properties.
    TComboBoxStyle getStyle() const { return m_style; }
    void setStyle(TComboBoxStyle style);
    TBorderStyle getBorderStyle() const { return hasFrame() ? bsSingle : bsNone; }
    void setBorderStyle(TBorderStyle style);
    int getListDisplayRows() const { return m_listDisplayRows; }
    void setListDisplayRows(int rows) { m_listDisplayRows = rows; }
    bool getEnforceMinimumHeight() const { return m_enforceMinimumHeight; }
    void setEnforceMinimumHeight(bool value) { m_enforceMinimumHeight = value; }
    // A layout gives the box the height it keeps to (it grows to it when made lower).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool getTextVisible() const { return m_textVisible; }
    void setTextVisible(bool value);
    bool getEnableText() const { return m_enableText; }
    // The text part alone.
    void setEnableText(bool value);
    // Text, buttons, list and label together.
    void setEnabled(bool value);
    void setVisible(bool visible) override;
    bool getList3D() const { return m_list3D; }
    void setList3D(bool value) { m_list3D = value; }
    void setListIndexKeys(bool value);
    void setListColCount(int count);
    void setListFont(const QFont& font);

    // The height the control's font needs; -1 when it cannot be told.
    int minimumHeight() const;
    // Places the buttons at the right end: flat ones 15 pixels apart, others 17.
    void setButtonPositions();
    void setLabelWidth();

signals:
    void OnButtonClick();
    void OnThirdButtonClick();
    void OnSelectItem();
    void OnClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The drop-down window's width: the control's, or the widest entry's when wider, at most
    // `maximum` (0: no limit).
    int listFormWidth(bool scrolling, int maximum) const;
    void buttonClick(int index);
    void selectItemWithMouse(Qt::MouseButton button);
    void selectItem();
    void cancelSelection();
    void listFormHidden();
    void showChoice();
    void setEditRect();
    // Builds the drop-down window and its list, filled with the rows not yet in it.
    TGridListBox* ensureList() const;
    void buildList();
    // The choice in the list (or in the rows not yet in a list): the entry, -1 none.
    int listItemIndex() const;
    void setListItemIndex(int entry);
    QString entryText(int entry) const;

    QString m_lookupTable;
    bool m_textVisible = true;
    bool m_enableAll = true;
    bool m_controlEnabled = true;
    bool m_chosen = false;
    int m_itemAtOpen = -1;
    bool m_enableText = true;
    bool m_enforceMinimumHeight = true;
    bool m_list3D = false;
    int m_listDisplayRows = 8;
    TComboBoxStyle m_style = csDropDown;
    TLiteLabel* m_label = nullptr;
    std::array<TLiteSpeedButton*, buttonSlots> m_buttons{};
    std::array<TComboBoxButtonStyle, buttonSlots> m_buttonStyles{cbbDropDown, cbbEdit, cbbClear};
    int m_buttonCount = 3;
    QFrame* m_listForm = nullptr;
    TLitePanel* m_listPanel = nullptr;
    TGridListBox* m_list = nullptr;
    // Until the list is built: the rows it is to hold and its choice (a row, as the
    // list keeps it, and whether one was made), and what is to be set on it.
    std::shared_ptr<const TLookupRows> m_rows;
    int m_pendingRow = 0;
    bool m_pendingSelection = false;
    bool m_listIndexKeys = true;
    std::optional<int> m_listColumns;
    std::optional<QFont> m_listFont;
    std::optional<bool> m_listEnabled;
};
