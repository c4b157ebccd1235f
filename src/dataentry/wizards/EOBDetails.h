#pragma once
// The line items of an explanation of benefits and the window that edits them: one line
// per service with its four amounts, an explanation and a reason code, and below the list
// the itemized total, the expected total and their difference for each amount. OK is
// offered only while all four differences are below a cent. The window writes nothing to
// the database; the EOB wizard stores the lines at its finish.
#include <QString>

#include <array>
#include <vector>

#include "ui/framework/View.h"

class QLabel;
class TGridComboBox;
class TGridListBox;
class TLiteEdit;
class TLiteSpeedButton;
class TMarquee;
class TRealEdit;

struct TEOBDetail {
    QString serviceDescription;
    double billed = 0.0;
    double notCovered = 0.0;
    double approved = 0.0;
    double patientResponsibility = 0.0;
    QString explanation;
    // The Description of an EOBReasonList row, or empty.
    QString reasonCode;
};

// The line items the wizard keeps until its finish: at most capacity of them.
struct TEOBDetailList {
    static constexpr int capacity = 64;
    std::vector<TEOBDetail> items;
    int count() const { return static_cast<int>(items.size()); }
};

class TfrmEOBDetails : public TViewDialog {
    Q_OBJECT
public:
    // The amount columns: 0 Billed, 1 Not Covered, 2 Approved, 3 Patient Responsibility.
    static constexpr int amountColumns = 4;

    explicit TfrmEOBDetails(QWidget* parent = nullptr);
    ~TfrmEOBDetails() override;

    // Loads the list, shows the window modally and on OK writes the lines back; true for
    // OK. The expected totals are set before.
    bool execute(TEOBDetailList& list);
    void loadDetails(const TEOBDetailList& list);
    void saveDetails(TEOBDetailList& list) const;

    void setExpectedTotal(int column, double value);
    double getExpectedTotal(int column) const { return m_expected.at(index(column)); }
    void setItemizedTotal(int column, double value);
    double getItemizedTotal(int column) const { return m_itemized.at(index(column)); }
    void setDifference(int column, double value);
    double getDifference(int column) const { return m_difference.at(index(column)); }
    // True when every difference lies strictly between -0.01 and 0.01.
    bool isBalanced() const;
    static bool isBalancedDifference(double value);

    // --- Line operations ---
    void newLine();
    // row: the list's grid row (1 is the first line).
    void editLine(int row);
    void editSelectedLine();
    // False when the line could not be added (the list is full).
    bool saveLine();
    void deleteSelectedLine();
    bool askSaveLine();
    double columnTotal(int column) const;

    // --- The edit fields ---
    QString getDescription() const;
    void setDescription(const QString& value);
    double getAmount(int column) const;
    // Shown as "0.00" when above 0, else empty.
    void setAmount(int column, double value);
    QString getExplanation() const;
    void setExplanation(const QString& value);
    QString getReasonCode() const;
    void setReasonCode(const QString& value);

    int getEditingRow() const { return m_editingRow; }

    void enableControls() override;
    void setDirty(bool value) override;
    // The line counts as changed only when one of its fields changed: Tab, a click on a
    // line button or a key left over from storing the last line changes none.
    bool childInputMarksDirty() const override { return false; }

    // --- Event handlers ---
    void cmdAddClick();
    void txtDescriptionChange();
    void cmdSaveEditsClick();
    void listClick();
    void cmdCancelEditsClick();
    void cmdEditItemClick();
    void listDblClick();
    void cmdDeleteItemClick();
    void cmdCancelClick();
    void cmdOKClick();

    // The controls (for the window's tests).
    TLiteSpeedButton* okButton() const { return m_ok; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* helpButton() const { return m_help; }
    TLiteSpeedButton* addButton() const { return m_add; }
    TLiteSpeedButton* cancelEditsButton() const { return m_cancelEdits; }
    TLiteSpeedButton* saveEditsButton() const { return m_saveEdits; }
    TLiteSpeedButton* deleteButton() const { return m_deleteItem; }
    TLiteSpeedButton* editButton() const { return m_editItem; }
    TGridListBox* list() const { return m_list; }
    TLiteEdit* descriptionEdit() const { return m_description; }
    TRealEdit* amountEdit(int column) const { return m_amounts.at(index(column)); }
    TLiteEdit* explanationEdit() const { return m_explanation; }
    TGridComboBox* reasonCodeBox() const { return m_reasonCode; }
    TMarquee* itemizedDisplay(int column) const { return m_itemizedLed.at(index(column)); }
    TMarquee* expectedDisplay(int column) const { return m_expectedLed.at(index(column)); }
    TMarquee* differenceDisplay(int column) const { return m_differenceLed.at(index(column)); }
    // True while the column's picture is the success image.
    bool showsSuccess(int column) const { return m_success.at(index(column)); }

public slots:
    void reject() override;

private:
    static size_t index(int column);
    void build();
    void recomputeTotals();
    QStringList lineTexts() const;
    int selectedRow() const;

    int m_editingRow = -1;
    bool m_loading = false;
    std::array<double, amountColumns> m_itemized{};
    std::array<double, amountColumns> m_expected{};
    std::array<double, amountColumns> m_difference{};
    std::array<bool, amountColumns> m_success{};

    TLiteSpeedButton* m_ok = nullptr;
    TLiteSpeedButton* m_cancel = nullptr;
    TLiteSpeedButton* m_help = nullptr;
    TLiteEdit* m_description = nullptr;
    std::array<TRealEdit*, amountColumns> m_amounts{};
    TLiteEdit* m_explanation = nullptr;
    TGridComboBox* m_reasonCode = nullptr;
    TLiteSpeedButton* m_add = nullptr;
    TLiteSpeedButton* m_cancelEdits = nullptr;
    TLiteSpeedButton* m_saveEdits = nullptr;
    TLiteSpeedButton* m_deleteItem = nullptr;
    TLiteSpeedButton* m_editItem = nullptr;
    TGridListBox* m_list = nullptr;
    std::array<TMarquee*, amountColumns> m_itemizedLed{};
    std::array<TMarquee*, amountColumns> m_expectedLed{};
    std::array<TMarquee*, amountColumns> m_differenceLed{};
    std::array<QLabel*, amountColumns> m_pictures{};
};
