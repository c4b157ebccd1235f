#pragma once
// The information finder: an MDI child of the main window in which the user looks for
// medical visits by provider, patient, service-date range and a text in the visit's
// notes, and sees for each visit found the bill, EOB and payment recorded for it. From a
// result row the user opens the visit, bill, EOB or payment in its table window, or
// starts the wizard that records a missing one.
//
// The controller is a singleton: instance() makes it, and its window, on first use;
// closing the window frees the controller, so the next use starts anew with empty
// constraints and results. The window reports what the user did through the
// controller's viewNotify with the codes of TFinderNotify.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DateTime.h"
#include "ui/framework/Controller.h"
#include "ui/framework/View.h"

class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class QWidget;
class TDataController;
class TDateTimeEdit;
class TGridComboBox;
class TGridListBox;
class THealthcareProviderSchema;
class TLiteEdit;
class TLiteLabel;
class TLiteSpeedButton;
class TLiteStatusBar;
class TPersonSchema;
class TPolicySchema;

QUILLORY_UNIT_ERROR(EInformationFinderError, "TInformationFinderController::");
QUILLORY_UNIT_ERROR(EInformationFinderViewError, "TFrmInformationFinderController::");

// One visit found, with the bill, EOB and payment recorded for it (-1: none). Values
// that are NULL in the database read as 0 (numbers and dates) and the empty text.
struct TFinderRow {
    int VisitID = -1;
    int BillID = -1;
    int EOBID = -1;
    int PaymentID = -1;
    TDateTime DateOfVisit = 0.0;
    QString PatientName;
    QString ProviderName;
    QString InvoiceNumber;
    TDateTime StatementDate = 0.0;
    double TotalAmount = 0.0;
    double PatientAmount = 0.0;
    QString ClaimNumber;
    double TotalBenefitsApproved = 0.0;
    double TotalPatientResponsibility = 0.0;
    TDateTime DatePaid = 0.0;
    double Amount = 0.0;
};

// What the finder asks of the program around it (the main window installs its own):
// where its window goes, how a record opens in its table window, and how a wizard is
// started by the name of the menu item that starts it. Without a host the window is a
// window of its own and the record and wizard commands do nothing.
struct TFinderHost {
    std::function<void(QWidget* window)> addWindow;
    std::function<void(const QString& tableWindow, int id)> openRecord;
    std::function<void(const QString& menuItem)> runCommand;
};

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

    // The column of the grid that the last click or key left current; -1 with none.
    int clickedColumn() const { return m_clickedColumn; }

protected:
    void closeEvent(QCloseEvent* event) override;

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
};

class TInformationFinderController : public TController {
    Q_OBJECT
public:
    // The grid columns of the four kinds.
    static constexpr int kVisitColumn = 4;
    static constexpr int kBillColumn = 5;
    static constexpr int kEOBColumn = 6;
    static constexpr int kPaymentColumn = 7;
    // The menu items whose program commands start the wizards of the four kinds, and the
    // table windows of the four kinds.
    static const std::array<const char*, 4> kWizardCommands;
    static const std::array<const char*, 4> kTableWindows;

    // The controller, made with its window on first use.
    static TInformationFinderController* instance();
    // The controller while one exists, else nullptr.
    static TInformationFinderController* existing();
    // The program around the finder; kept for every controller made later.
    static void setHost(TFinderHost host);

    ~TInformationFinderController() override;

    // Shows the window and brings it to the front.
    void show();
    int viewNotify(int code) override;

    // Runs the search of the window's constraints and fills the results.
    void search();
    // The Include items' check marks and the kinds' columns follow the Include buttons.
    void updateColumns();
    void updateEditButtons();
    void updatePopupMenu();
    void refreshSelectedItem();
    // Opens the record or starts the wizard of the column for the selected row (column
    // -1: the grid's current column); other columns only select the row.
    void editItem(int column);
    // No row chosen in the three drop-down lists, no service dates.
    void clearSelections();

    // The SELECT of the visits for the window's constraints. Raises nothing; a date edit
    // whose text is no date gives `invalidDate` its text.
    QString visitSelect(QString* invalidDate = nullptr) const;
    // Whether a visit's notes pass the notes filter: an empty filter or one that occurs
    // in the notes exactly as typed (letter case included).
    static bool notesMatch(const QString& filter, const QString& notes);
    // The row of `rows` for a visit; -1 when none.
    int indexOfVisit(int visitID) const;

    TfrmInformationFinder* view() const { return m_view.data(); }
    const std::vector<TFinderRow>& rows() const { return m_rows; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int shownRow() const { return m_shownRow; }
    // The selected entry: the grid's current row less the heading row; -1 when there is
    // no valid one.
    int selectedEntry() const;

private:
    TInformationFinderController();
    void fillLists();
    void readBills();
    void readEOBs();
    void readPayments();
    void fillGrid();
    void clearDetails();
    void setStatusPanel(int panel, const QString& text);

    QPointer<TfrmInformationFinder> m_view;
    int m_shownRow = -1;
    std::vector<TFinderRow> m_rows;
    QHash<int, int> m_visitIndex;
    std::unique_ptr<THealthcareProviderSchema> m_providers;
    std::unique_ptr<TPolicySchema> m_policies;
    std::unique_ptr<TPersonSchema> m_persons;
    bool m_freeing = false;
};
