#pragma once
// The line items of a bill being recorded: one line per service with its description,
// benefit class, cost and status. The editor shows the itemised total beside the bill's
// total and accepts the lines only when the two agree to the cent. It works on the bill
// wizard's lines in memory; the wizard stores them when it finishes.
#include <QList>
#include <QString>

#include "dataentry/wizards/WizardTexts.h"
#include "ui/framework/View.h"

class QLabel;
class TGridComboBox;
class TGridListBox;
class TLiteEdit;
class TLiteSpeedButton;
class TMarquee;
class TRealEdit;

// One line item: the benefit class and the status are the Descriptions of their list rows.
struct TBillLineItem {
    QString description;
    QString benefitClass;
    double cost = 0.0;
    QString status;
    bool operator==(const TBillLineItem&) const = default;
};
using TBillLineItems = QList<TBillLineItem>;

class TfrmMedicalBillDetails : public TViewDialog {
    Q_OBJECT
public:
    explicit TfrmMedicalBillDetails(QWidget* owner = nullptr);
    ~TfrmMedicalBillDetails() override;

    // Shows the lines, runs the window modally and, on OK, writes the list back into
    // lines. True on OK; after Cancel the lines are as they were.
    bool editLines(TBillLineItems& lines);
    // The bill's total; the difference follows.
    void setExpectedTotal(double amount);
    void setItemTotal(double amount);
    // Shows the difference and enables OK while it is below a cent either way.
    void setDifference(double amount);
    double getItemTotal() const { return wizardFromCents(m_itemCents); }
    double getExpectedTotal() const { return wizardFromCents(m_expectedCents); }
    double getDifference() const { return wizardFromCents(m_differenceCents); }

    // The window's actions, as its buttons run them.
    void loadLines(const TBillLineItems& lines);
    TBillLineItems saveLines() const;
    void newLine();
    void editLine();
    void saveLine();
    void addLine();
    void cancelEdits();
    void deleteLine();
    void cancelDetails();
    void accept() override;
    void reject() override;

    // The edited list row, -1 while a new line is being entered.
    int editedRow() const { return m_editedRow; }
    void setDirty(bool value) override;
    void enableControls() override;
    // The line counts as changed only when one of its fields changed: Tab, a click on a
    // line button or a key left over from storing the last line changes none.
    bool childInputMarksDirty() const override { return false; }

    // The window's pieces (for tests).
    TLiteEdit* descriptionEdit() const { return m_description; }
    TRealEdit* costEdit() const { return m_cost; }
    TGridComboBox* benefitClassBox() const { return m_benefitClass; }
    TGridComboBox* statusBox() const { return m_status; }
    TGridListBox* lineList() const { return m_list; }
    TLiteSpeedButton* okButton() const { return m_ok; }
    TLiteSpeedButton* cancelButton() const { return m_cancel; }
    TLiteSpeedButton* helpButton() const { return m_help; }
    TLiteSpeedButton* editButton() const { return m_edit; }
    TLiteSpeedButton* saveButton() const { return m_save; }
    TLiteSpeedButton* addButton() const { return m_add; }
    TLiteSpeedButton* cancelEditsButton() const { return m_cancelEdits; }
    TLiteSpeedButton* deleteButton() const { return m_delete; }
    TMarquee* itemTotalDisplay() const { return m_itemDisplay; }
    TMarquee* expectedTotalDisplay() const { return m_expectedDisplay; }
    TMarquee* differenceDisplay() const { return m_differenceDisplay; }
    // 1: the totals disagree; 2: they agree.
    int indicatorImage() const { return m_indicatorImage; }
    int lineCount() const;

    // An amount in whole cents, as the totals are kept.
    static qint64 toCents(double amount);

private:
    void build();
    void fillBoxes();
    void recomputeItemTotal();
    void showTotals();
    // Asks about unsaved edits; false when the user cancelled.
    bool handlePendingEdits();
    static QString costText(double cost);
    void showCost(double cost);
    void selectByText(TGridComboBox* box, const QString& text);

    TLiteEdit* m_description = nullptr;
    TRealEdit* m_cost = nullptr;
    TGridComboBox* m_benefitClass = nullptr;
    TGridComboBox* m_status = nullptr;
    TGridListBox* m_list = nullptr;
    TLiteSpeedButton* m_ok = nullptr;
    TLiteSpeedButton* m_cancel = nullptr;
    TLiteSpeedButton* m_help = nullptr;
    TLiteSpeedButton* m_edit = nullptr;
    TLiteSpeedButton* m_save = nullptr;
    TLiteSpeedButton* m_add = nullptr;
    TLiteSpeedButton* m_cancelEdits = nullptr;
    TLiteSpeedButton* m_delete = nullptr;
    TMarquee* m_itemDisplay = nullptr;
    TMarquee* m_expectedDisplay = nullptr;
    TMarquee* m_differenceDisplay = nullptr;
    QLabel* m_indicator = nullptr;
    int m_indicatorImage = 1;
    int m_editedRow = -1;
    qint64 m_itemCents = 0;
    qint64 m_expectedCents = 0;
    qint64 m_differenceCents = 0;
    // Set while the editors are filled by the window itself (no dirty flag then).
    bool m_loading = false;
};
