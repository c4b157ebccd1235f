#pragma once
// The payment breakdown editor: a modal window in which one payment is split into amounts
// per payment type. Fourteen fixed rows, each a label and an amount editor, take the
// payment types of the program's PaymentTypeList (fewer than fourteen fill the bottom
// rows); below them the itemized total, the expected total and their difference. OK is
// enabled only while the rows add up to the expected total within a cent. The window
// writes nothing to the database: its caller reads the rows back on OK.
#include <array>

#include "ui/framework/View.h"

class QLabel;
class TLiteLabel;
class TLiteSpeedButton;
class TMarquee;
class TRealEdit;
class TSchema;

// A dialog of the view framework, so that its tool bar's OK and Cancel close it and the
// Enter, Escape and F1 keys reach them.
class TfrmPaymentDetails : public TViewDialog {
    Q_OBJECT
public:
    static constexpr int kRowCount = 14;

    explicit TfrmPaymentDetails(QWidget* owner = nullptr);
    ~TfrmPaymentDetails() override;

    // Places the payment types on the rows (from the program's cached PaymentTypeList,
    // or the schema given) and recomputes the itemized total.
    void showPaymentTypes(TSchema* paymentTypes = nullptr);
    void setExpectedTotal(double value);
    void setItemTotal(double value);
    void setDifference(double value);
    // The amount goes into the editor of the row that carries the payment type; a type no
    // row shows is ignored.
    void setTypeAmount(int paymentType, double amount);
    // The row editor's value; an empty editor reads -1.0.
    double getRowAmount(int row) const;
    // The row's payment type; 0 for a row without one.
    int getRowType(int row) const;
    // Itemized total := the sum of the row amounts above 0, each to the cent.
    void recalculate();

    double itemTotal() const { return m_itemTotal; }
    double expectedTotal() const { return m_expectedTotal; }
    double difference() const { return m_difference; }
    // Whether the difference is small enough for OK (the success picture is shown).
    bool isBalanced() const { return m_balanced; }

    TLiteLabel* rowLabel(int row) const;
    TRealEdit* rowEditor(int row) const;
    TLiteSpeedButton* okButton() const { return m_cmdOK; }
    TLiteSpeedButton* cancelButton() const { return m_cmdCancel; }
    TLiteSpeedButton* helpButton() const { return m_cmdHelp; }
    TMarquee* itemTotalDisplay() const { return m_txtItemTotal; }
    TMarquee* expectedTotalDisplay() const { return m_txtExpectedTotal; }
    TMarquee* differenceDisplay() const { return m_txtDifference; }

    // The OnExit of every row editor.
    void txtPaymentExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void helpClick();
    void checkRow(int row) const;

    std::array<TLiteLabel*, kRowCount> m_labels{};
    std::array<TRealEdit*, kRowCount> m_editors{};
    TLiteSpeedButton* m_cmdOK = nullptr;
    TLiteSpeedButton* m_cmdCancel = nullptr;
    TLiteSpeedButton* m_cmdHelp = nullptr;
    TMarquee* m_txtItemTotal = nullptr;
    TMarquee* m_txtExpectedTotal = nullptr;
    TMarquee* m_txtDifference = nullptr;
    QLabel* m_imageSuccess = nullptr;
    double m_itemTotal = 0.0;
    double m_expectedTotal = 0.0;
    double m_difference = 0.0;
    bool m_balanced = false;
    // Set while the window puts the amounts handed in on their rows: the totals wait for
    // recalculate then.
    bool m_loading = false;
};
