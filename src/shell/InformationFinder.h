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

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DateTime.h"
#include "shell/InformationFinderWindow.h"
#include "ui/framework/Controller.h"

class QWidget;
class TDataController;
class THealthcareProviderSchema;
class TPersonSchema;
class TPolicySchema;

QUILLORY_UNIT_ERROR(EInformationFinderError, "TInformationFinderController::");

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
    void indexVisits();
    void clearDetails();
    void setStatusPanel(int panel, const QString& text);

    QPointer<TfrmInformationFinder> m_view;
    int m_shownRow = -1;
    std::vector<TFinderRow> m_rows;
    std::vector<int> m_visitSlots;
    QHash<int, int> m_visitIndex;
    std::unique_ptr<THealthcareProviderSchema> m_providers;
    std::unique_ptr<TPolicySchema> m_policies;
    std::unique_ptr<TPersonSchema> m_persons;
    bool m_freeing = false;
};
