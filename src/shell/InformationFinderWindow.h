#pragma once
// The information finder's window: a tool bar of commands and Include toggles, the
// constraints (policy, patient, provider, service dates, notes, all or any) beside the
// values of the selected result, the result grid and a status bar of counts. What the
// user does goes to the controller as the integer notifications of TFinderNotify; the
// controller reads and fills the controls.
#include <QString>

#include <array>

#include "platform/Color.h"
#include "ui/framework/View.h"

class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class TDateTimeEdit;
class TGridComboBox;
class TGridListBox;
class TLiteEdit;
class TLiteLabel;
class TLiteSpeedButton;
class TLiteStatusBar;

QUILLORY_UNIT_ERROR(EInformationFinderViewError, "TFrmInformationFinderController::");

// The window's notifications to its controller.
enum TFinderNotify : int {
    fnClose = 1,
    fnClearSelections = 2,
    fnSearch = 3,
    fnUpdateColumns = 4,
    fnListClick = 5,
    fnListPopup = 6,
    fnEditVisit = 7,
    fnAddBill = 8,
    fnEditBill = 9,
    fnAddEOB = 10,
    fnEditEOB = 11,
    fnAddPayment = 12,
    fnEditPayment = 13,
};

class TfrmInformationFinder : public TViewForm {
public:
    explicit TfrmInformationFinder(QWidget* parent = nullptr);
    ~TfrmInformationFinder() override;

    // The tool bar, left to right.
    TLiteSpeedButton* cmdDoIt() const { return m_doIt; }
    TLiteSpeedButton* cmdIncludeMedicalVisits() const { return m_include[0]; }
    TLiteSpeedButton* cmdIncludeMedicalBills() const { return m_include[1]; }
    TLiteSpeedButton* cmdIncludeEOBs() const { return m_include[2]; }
    TLiteSpeedButton* cmdIncludePayments() const { return m_include[3]; }
    // Kind 0 visit, 1 bill, 2 EOB, 3 payment.
    TLiteSpeedButton* cmdInclude(int kind) const { return m_include.at(static_cast<size_t>(kind)); }
    TLiteSpeedButton* cmdClearSelections() const { return m_clearSelections; }
    TLiteSpeedButton* cmdAdd(int kind) const { return m_add.at(static_cast<size_t>(kind)); }
    TLiteSpeedButton* cmdEdit(int kind) const { return m_edit.at(static_cast<size_t>(kind)); }
    TLiteSpeedButton* cmdAddVisit() const { return m_add[0]; }
    TLiteSpeedButton* cmdEditVisit() const { return m_edit[0]; }
    TLiteSpeedButton* cmdAddBill() const { return m_add[1]; }
    TLiteSpeedButton* cmdEditBill() const { return m_edit[1]; }
    TLiteSpeedButton* cmdAddEOB() const { return m_add[2]; }
    TLiteSpeedButton* cmdEditEOB() const { return m_edit[2]; }
    TLiteSpeedButton* cmdAddPayment() const { return m_add[3]; }
    TLiteSpeedButton* cmdEditPayment() const { return m_edit[3]; }
    TLiteSpeedButton* cmdHelp() const { return m_help; }

    // The constraints.
    TGridComboBox* listInsurancePolicy() const { return m_policy; }
    TGridComboBox* listPatient() const { return m_patient; }
    TGridComboBox* listHealthcareProvider() const { return m_provider; }
    QLabel* lblInsurancePolicy() const { return m_policyLabel; }
    QLabel* lblPatient() const { return m_patientLabel; }
    TDateTimeEdit* txtFirstServiceDate() const { return m_firstDate; }
    TDateTimeEdit* txtLastServiceDate() const { return m_lastDate; }
    TLiteEdit* txtRemarks() const { return m_remarks; }
    QRadioButton* chkAllConstraints() const { return m_all; }
    QRadioButton* chkAnyConstraint() const { return m_any; }

    // The selected item's values.
    TLiteLabel* txtServiceDate() const { return m_values[0]; }
    TLiteLabel* txtPatientName() const { return m_values[1]; }
    TLiteLabel* txtProviderName() const { return m_values[2]; }
    TLiteLabel* txtInvoiceNumber() const { return m_values[3]; }
    TLiteLabel* txtStatementDate() const { return m_values[4]; }
    TLiteLabel* txtTotalAmount() const { return m_values[5]; }
    TLiteLabel* txtPatientResponsibility() const { return m_values[6]; }
    TLiteLabel* txtClaimNumber() const { return m_values[7]; }
    TLiteLabel* txtBenefitsApproved() const { return m_values[8]; }
    TLiteLabel* txtEOBPatientResponsibility() const { return m_values[9]; }
    TLiteLabel* txtDatePaid() const { return m_values[10]; }
    TLiteLabel* txtAmountPaid() const { return m_values[11]; }

    TGridListBox* list() const { return m_list; }
    TLiteStatusBar* statusBar() const { return m_statusBar; }

    // The pop-up menus and their items.
    QMenu* listPopup() const { return m_listPopup; }
    QMenu* bodyPopup() const { return m_bodyPopup; }
    QAction* EditVisit1() const { return m_popupEdit[0]; }
    QAction* AddBill1() const { return m_popupAdd[1]; }
    QAction* EditBill1() const { return m_popupEdit[1]; }
    QAction* AddEOB1() const { return m_popupAdd[2]; }
    QAction* EditEOB1() const { return m_popupEdit[2]; }
    QAction* AddPayment1() const { return m_popupAdd[3]; }
    QAction* EditPayment1() const { return m_popupEdit[3]; }
    QAction* RefreshResults1() const { return m_refreshItem; }
    // Kind 0 visit .. 3 payment.
    QAction* IncludeItem(int kind) const { return m_includeItems.at(static_cast<size_t>(kind)); }
    QAction* ClearConstraints1() const { return m_clearItem; }

    // The handlers of the window's events: each notifies the controller.
    void cmdDoItClick();
    void cmdClearSelectionsClick();
    void cmdIncludeClick();
    // An Include pop-up item: its button's state turns over, then the columns follow.
    void includeItemClick(int kind);
    // A click on the list at a column (-1: the current one).
    void listClick(int column);
    // Opening the list's pop-up menu: the items follow the selected row.
    void listPopupPopup();
    void popupItemClick(int code);

    // The colour of kind 0 visit, 1 bill, 2 EOB, 3 payment (lime, blue, fuchsia, red).
    static TColor kindColor(int kind);

    // The column of the grid that the last click or key left current; -1 with none.
    int clickedColumn() const { return m_clickedColumn; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A double click opens or adds once: its second press and release are no second click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* bar);
    void buildPanel(QWidget* panel);
    void buildList();
    void buildPopups();
    int notify(int code);

    TLiteSpeedButton* m_doIt = nullptr;
    std::array<TLiteSpeedButton*, 4> m_include{};
    TLiteSpeedButton* m_clearSelections = nullptr;
    std::array<TLiteSpeedButton*, 4> m_add{};
    std::array<TLiteSpeedButton*, 4> m_edit{};
    TLiteSpeedButton* m_help = nullptr;
    TGridComboBox* m_policy = nullptr;
    TGridComboBox* m_patient = nullptr;
    TGridComboBox* m_provider = nullptr;
    QLabel* m_policyLabel = nullptr;
    QLabel* m_patientLabel = nullptr;
    TDateTimeEdit* m_firstDate = nullptr;
    TDateTimeEdit* m_lastDate = nullptr;
    TLiteEdit* m_remarks = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_any = nullptr;
    std::array<TLiteLabel*, 12> m_values{};
    TGridListBox* m_list = nullptr;
    TLiteStatusBar* m_statusBar = nullptr;
    QMenu* m_listPopup = nullptr;
    QMenu* m_bodyPopup = nullptr;
    std::array<QAction*, 4> m_popupAdd{};
    std::array<QAction*, 4> m_popupEdit{};
    QAction* m_refreshItem = nullptr;
    std::array<QAction*, 4> m_includeItems{};
    QAction* m_clearItem = nullptr;
    int m_clickedColumn = -1;
    bool m_closed = false;
    bool m_doubleClicked = false;
};
