/*
 * Runs a window that searches medical visits and shows the bill, explanation of benefits and
 * payment belonging to each. A search turns the window's choices into one SELECT, stores the
 * visits found in m_rows, indexes them by Identifier, merges the other three kinds into those rows
 * and then fills the grid. Grid rows carry their index in m_rows as item data, and selection,
 * detail labels, buttons and popup menu all go through that index. The four kinds keep one order
 * throughout: visit, bill, EOB, payment. Opening a record or starting a wizard is left to
 * callbacks in the host, and controller and window end together.
 */
#include "shell/InformationFinder.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"

// Indexed by kind, like kTableWindows and the grid columns from kVisitColumn on; editItem relies
// on all of them having the same order.
const std::array<const char*, 4> TInformationFinderController::kWizardCommands = {
    "RecordaVisittoaHealthcareProvider1",
    "RecordaHealthcareProvidersBill1",
    "EnteranExplanationofBenefits1",
    "RecordaPaymenttoaHealthcareProvider1",
};

// The names handed to the host's openRecord along with a record's Identifier.
const std::array<const char*, 4> TInformationFinderController::kTableWindows = {
    "MEDICALVISIT",
    "MEDICALBILL",
    "EXPLANATIONOFBENEFITS",
    "PAYMENT",
};

namespace {

// The QPointer turns null by itself when the controller is destroyed, so a stale address is not
// handed out.
QPointer<TInformationFinderController>& singleton()
{
    static QPointer<TInformationFinderController> controller;
    return controller;
}

// One host serves every controller. It is looked up at the time of use, so a host set later still
// receives the record and wizard calls, but addWindow is called only while a controller is being
// built.
TFinderHost& finderHost()
{
    static TFinderHost host;
    return host;
}

// A value of a database field: NULL reads as 0 and the empty text.
int integerOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0 : fieldAsInteger(field);
}

double realOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0.0 : fieldAsDouble(field);
}

TDateTime dateOr0(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    if (field.isNull())
        return 0.0;
    const TDateTime value = fieldAsDateTime(field);
    // A stored value that does not count as a set date is reduced to 0.0, just as NULL is.
    return TDate::isDateSet(value) ? value : 0.0;
}

QString longDate(TDateTime value)
{
    return TDate::isDateSet(value) ? TDate(value).asFormattedString(QStringLiteral("mmmm d, yyyy")) : QString();
}

}  // namespace

// --- The controller ------------------------------------------------------------------

TInformationFinderController* TInformationFinderController::instance()
{
    // A controller is made on the first call and again after the former one has gone. If the
    // constructor throws, nothing is assigned and the next call tries afresh.
    if (!singleton())
        singleton() = new TInformationFinderController();
    return singleton().data();
}

// Unlike instance, this creates nothing and returns null when there is no controller.
TInformationFinderController* TInformationFinderController::existing()
{
    return singleton().data();
}

void TInformationFinderController::setHost(TFinderHost host)
{
    finderHost() = std::move(host);
}

TInformationFinderController::TInformationFinderController()
{
    m_view = new TfrmInformationFinder();
    try {
        TfrmInformationFinder* v = m_view;
        v->setController(this);
        v->setViewListener(listener());

        TLiteStatusBar* bar = v->statusBar();
        for (int kind = 0; kind < 4; ++kind) {
            const TColor color = TfrmInformationFinder::kindColor(kind);
            const QColor ink = toQColor(color);
            // The panels are numbered in the order they are added, so panels 0 to 3 hold the
            // counts of visits, bills, EOBs and payments that setStatusPanel writes.
            bar->addPanel(100);
            // The label the panel just got is the bar's newest one.
            const QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            if (!labels.isEmpty()) {
                QPalette p = labels.last()->palette();
                // The colour of kind 0 is darkened for the status bar; the grid column of that
                // kind likewise gets a green of its own further down.
                p.setColor(QPalette::WindowText, color == TfrmInformationFinder::kindColor(0) ? ink.darker(160) : ink);
                labels.last()->setPalette(p);
            }
        }
        bar->addPanel(-1);

        fillLists();

        TGridListBox* grid = v->list();
        static const char* const headings[8] = {"", "Date", "Patient", "Provider", "Visit", "Bill", "EOB", "Pmt"};
        // Relative widths: the patient and provider columns each get six times the share of a
        // kind's column. updateColumns later switches the last four between 1 and 0.
        static const int proportions[8] = {1, 2, 6, 6, 1, 1, 1, 1};
        for (int c = 0; c < 8; ++c) {
            grid->setColumnHeading(c, QString::fromLatin1(headings[c]));
            grid->setColumnProportion(c, proportions[c]);
        }
        grid->setColumnAlignment(0, TGridListBox::taCenter, TGridListBox::smNumeric);
        grid->setColumnAlignment(1, TGridListBox::taLeftJustify, TGridListBox::smDate);
        for (int k = 0; k < 4; ++k) {
            grid->setColumnAlignment(kVisitColumn + k, TGridListBox::taCenter, TGridListBox::smNotApplicable);
            grid->setColumnFontInfo(kVisitColumn + k, QStringLiteral("MS Sans Serif"),
                                    k == 0 ? TColor(0x008000) : TfrmInformationFinder::kindColor(k), 8,
                                    QFont::StyleNormal, false);
        }
        grid->defaultColumnWidths();
        // The keys move the selected row too: its details and buttons follow.
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& current, const QModelIndex&) {
                             // The current index becomes invalid when the grid loses its rows, and
                             // there is then no row to follow.
                             if (!m_view || !current.isValid())
                                 return;
                             updateEditButtons();
                             refreshSelectedItem();
                         });

        // The host takes the window in before it is shown; without a host it appears as a window
        // of its own.
        if (const TFinderHost& host = finderHost(); host.addWindow)
            host.addWindow(v);
        v->show();
    } catch (...) {
        // The half-made window goes without telling this half-made controller.
        m_view->setController(nullptr);
        delete m_view.data();
        throw;
    }
}

TInformationFinderController::~TInformationFinderController()
{
    try {
        failure::guarded<EInformationFinderError>(0, "dtor", [&] {
            // By the time a deferred deletion runs, a new controller may already be registered,
            // and that one must stay.
            if (singleton() == this)
                singleton().clear();
            if (m_view) {
                // The window is detached before it is closed, so that its closing does not report
                // back to a controller in destruction. m_freeing is set when the window itself
                // began the closing, and then it is not closed a second time.
                m_view->setController(nullptr);
                m_view->setViewListener({});
                if (!m_freeing)
                    m_view->close();
            }
        });
    } catch (const TVantrellException&) {
        // A destructor raises nothing further.
    }
}

// Loads the three tables and fills the combo boxes from them. The schemas stay members, since a
// box's choice is later read as the item data populate gave it.
void TInformationFinderController::fillLists()
{
    TDataController* dc = TDataController::instance();
    m_providers = std::make_unique<THealthcareProviderSchema>(dc);
    m_policies = std::make_unique<TPolicySchema>(dc);
    m_persons = std::make_unique<TPersonSchema>(dc);
    m_providers->reset();
    m_providers->restore();
    m_policies->reset();
    m_policies->restore();
    m_persons->reset();
    // Every family member but the placeholder row.
    m_persons->first();
    // The condition, field 0 not equal to 1, has to be in place before restore reads the rows.
    m_persons->setFieldValue(0, 1);
    m_persons->setSearchOperator(0, soNotEqual);
    m_persons->restore();

    TfrmInformationFinder* v = m_view;
    m_providers->populate(*v->listHealthcareProvider());
    m_policies->populate(*v->listInsurancePolicy());
    m_persons->populate(*v->listPatient());
    v->listHealthcareProvider()->setItemIndex(-1);

    // With exactly one record there is nothing to choose: the record is selected and the box and
    // its label disappear. With none or several the box stays visible with no selection.
    const auto single = [](TSchema& schema, TGridComboBox* box, QLabel* label) {
        const bool one = schema.getRecordCount() == 1;
        box->setItemIndex(one ? 0 : -1);
        box->setEnabled(!one);
        box->setVisible(!one);
        label->setEnabled(!one);
        label->setVisible(!one);
    };
    single(*m_policies, v->listInsurancePolicy(), v->lblInsurancePolicy());
    single(*m_persons, v->listPatient(), v->lblPatient());
}

void TInformationFinderController::show()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    v->show();
    // Inside an MDI area the frame must be shown, restored and activated, not the window in it.
    // Any other parent, or none, means the window can be raised directly.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(v->parentWidget())) {
        frame->show();
        if (frame->isMinimized())
            frame->showNormal();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    } else {
        v->raise();
        v->activateWindow();
    }
}

// Receives what the user does in the window as a code. Unknown codes are ignored, and the result
// is 0 in every case.
int TInformationFinderController::viewNotify(int code)
{
    switch (code) {
    case fnClose:
        // The window is closing: the controller goes with it.
        m_freeing = true;
        if (singleton() == this)
            singleton().clear();
        deleteLater();
        break;
    case fnClearSelections: clearSelections(); break;
    case fnSearch: search(); break;
    case fnUpdateColumns: updateColumns(); break;
    // -1 leaves the column to editItem, which takes it from the click.
    case fnListClick: editItem(-1); break;
    case fnListPopup: updatePopupMenu(); break;
    case fnEditVisit: editItem(kVisitColumn); break;
    // Add and edit share one call, since editItem decides between them by whether the row already
    // has such a record.
    case fnAddBill:
    case fnEditBill: editItem(kBillColumn); break;
    case fnAddEOB:
    case fnEditEOB: editItem(kEOBColumn); break;
    case fnAddPayment:
    case fnEditPayment: editItem(kPaymentColumn); break;
    default: break;
    }
    return 0;
}

// Empties the choices only; the results of the last search, the remarks text and the match-any box
// stay as they are.
void TInformationFinderController::clearSelections()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    v->listInsurancePolicy()->setItemIndex(-1);
    v->listPatient()->setItemIndex(-1);
    v->listHealthcareProvider()->setItemIndex(-1);
    v->txtFirstServiceDate()->setDate(TDate::nullDate());
    v->txtLastServiceDate()->setDate(TDate::nullDate());
}

// Looks for the filter as a plain piece of the text, with case counting: "Flu" finds "Flu shot"
// but not "flu shot". An empty filter accepts every visit.
bool TInformationFinderController::notesMatch(const QString& filter, const QString& notes)
{
    return filter.isEmpty() || notes.contains(filter, Qt::CaseSensitive);
}

// Builds the SELECT from the provider, the patient and the two service dates. The first date text
// that cannot be read goes to invalidDate, if given, and its constraint is left out, so the caller
// must check it before using the SELECT.
QString TInformationFinderController::visitSelect(QString* invalidDate) const
{
    TfrmInformationFinder* v = m_view;
    TDataController* dc = TDataController::instance();
    // search reads these five columns by position, so their order is fixed. The joins drop a visit
    // whose person or provider does not exist. The outer parenthesis opened here is closed just
    // before ORDER BY.
    QString sql = QStringLiteral(
        "SELECT MedicalVisit.Identifier, MedicalVisit.DateOfVisit, Person.Description, HealthcareProvider.Description, "
        "MedicalVisit.ReasonForVisit FROM MedicalVisit, Person, HealthcareProvider WHERE ( ( Person.Identifier = "
        "MedicalVisit.PersonID ) AND ( HealthcareProvider.Identifier = MedicalVisit.ProviderID ) ");
    if (!v)
        return sql + QStringLiteral(") ORDER BY DateOfVisit DESC, MedicalVisit.Identifier DESC");

    const bool all = !v->chkAnyConstraint()->isChecked();
    QString constraints;
    // The joining word goes in front of every constraint but the first, so two of them become "( a
    // ) AND ( b )" or "( a ) OR ( b )".
    const auto addConstraint = [&](const QString& constraint) {
        if (!constraints.isEmpty())
            constraints += all ? QStringLiteral("AND ") : QStringLiteral("OR ");
        constraints += constraint;
    };
    // The day a date edit names; none for an empty edit.
    const auto dayOf = [&](TDateTimeEdit* edit, TDateTime& day) {
        const QString text = edit->text().trimmed();
        if (text.isEmpty())
            return false;
        const TDateTime value = TDate::valueOf(text);
        if (!TDate::isDateSet(value)) {
            if (invalidDate && invalidDate->isEmpty())
                *invalidDate = text;
            return false;
        }
        // Drops the time of day: 45000.75 becomes 45000.
        day = std::floor(value);
        return true;
    };

    if (v->listHealthcareProvider()->getItemIndex() >= 0)
        addConstraint(QStringLiteral("( HealthcareProvider.Identifier = ") +
                      dc->QInt(v->listHealthcareProvider()->getCurrentItemData()) + QStringLiteral(" ) "));
    // A patient box hidden for a household of one chooses nobody: its row would turn
    // "Match Any" into every visit.
    if (!v->listPatient()->isHidden() && v->listPatient()->getItemIndex() >= 0)
        addConstraint(QStringLiteral("( Person.Identifier = ") + dc->QInt(v->listPatient()->getCurrentItemData()) +
                      QStringLiteral(" ) "));
    // Used for both dates, as dayOf sets it whenever it returns true. With 45000 as the last day
    // the bound is below 45001, so a visit at 45000.9 is still found.
    TDateTime day = 0.0;
    if (dayOf(v->txtFirstServiceDate(), day))
        addConstraint(QStringLiteral("( MedicalVisit.DateOfVisit >= ") + dc->QDate(day) + QStringLiteral(" ) "));
    // On or before the last day, whatever time of that day a visit carries.
    if (dayOf(v->txtLastServiceDate(), day))
        addConstraint(QStringLiteral("( MedicalVisit.DateOfVisit < ") + dc->QDate(day + 1.0) + QStringLiteral(" ) "));

    if (!constraints.isEmpty()) {
        // AND binds more tightly than OR. Without the parentheses only the first constraint would
        // be tied to the joins, and a visit matching another one would be paired with unrelated
        // persons and providers.
        if (!all)
            sql += QStringLiteral("AND ( ") + constraints + QStringLiteral(" ) ");
        else
            sql += QStringLiteral("AND ") + constraints + QStringLiteral(" ");
    }
    return sql + QStringLiteral(") ORDER BY DateOfVisit DESC, MedicalVisit.Identifier DESC");
}

// Gives the index in m_rows, or -1 for a visit the search did not find. The table is empty when
// the hash is in use, so its range test fails and the lookup moves on to the hash.
int TInformationFinderController::indexOfVisit(int visitID) const
{
    if (visitID >= 0 && visitID < static_cast<int>(m_visitSlots.size()))
        return m_visitSlots[static_cast<size_t>(visitID)];
    return m_visitIndex.value(visitID, -1);
}

// The rows by visit: a table indexed by Identifier when the Identifiers are few enough
// for one (as a household's are), else a hash.
void TInformationFinderController::indexVisits()
{
    int highest = -1;
    for (const TFinderRow& row : m_rows)
        highest = std::max(highest, row.VisitID);
    // With 100 rows the limit is 1424: a highest Identifier of 1423 still gets the table, 1424 the
    // hash. Without rows highest is -1 and the table has size 0.
    const bool dense = highest < 4 * rowCount() + 1024;
    if (dense)
        m_visitSlots.assign(static_cast<size_t>(highest + 1), -1);
    // Goes from the last row to the first so that, if an Identifier occurs twice, the uppermost
    // row is the one found.
    for (int i = rowCount() - 1; i >= 0; --i) {
        const int id = m_rows[static_cast<size_t>(i)].VisitID;
        // A negative Identifier cannot index the table and goes into the hash even when the table
        // is in use.
        if (dense && id >= 0)
            m_visitSlots[static_cast<size_t>(id)] = i;
        else
            m_visitIndex.insert(id, i);
    }
}

void TInformationFinderController::setStatusPanel(int panel, const QString& text)
{
    if (m_view)
        m_view->statusBar()->setPanelText(panel, text);
}

// Replaces the rows, the index, the details and the grid with a new result. The dates are checked
// before anything is cleared, so the old result remains after the warning.
void TInformationFinderController::search()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    QString invalidDate;
    const QString select = visitSelect(&invalidDate);
    if (!invalidDate.isEmpty()) {
        // A service date that cannot be read would widen the search unnoticed.
        TfrmMessageDlg::showMessage(QStringLiteral("\"%1\" is not a date. Please correct the service date and "
                                                   "search again.")
                                        .arg(invalidDate),
                                    mkWarning, mbOK, 0);
        return;
    }

    v->list()->clear();
    // Room for as many visits as the last search found.
    const size_t expected = m_rows.size();
    m_rows.clear();
    m_rows.reserve(expected);
    m_visitIndex.clear();
    m_visitSlots.clear();
    // Entry numbers start again at 0. Without the reset, refreshSelectedItem could take the new
    // row for the one already shown and leave the labels empty.
    m_shownRow = -1;
    clearDetails();
    updateEditButtons();
    const QString filter = v->txtRemarks()->text();

    {
        // The block ends the visit query before the other queries start. If it does not open, the
        // search stops with an empty grid.
        TLiteQuery visits(TDataController::instance(), select);
        if (!visits.isOpen())
            return;
        for (; !visits.eof(); visits.next()) {
            // The remarks filter is applied here to ReasonForVisit and is not part of the SELECT.
            if (!filter.isEmpty() && !notesMatch(filter, visits.asString(4)))
                continue;
            TFinderRow row;
            row.VisitID = visits.asInteger(0);
            row.DateOfVisit = dateOr0(visits, 1);
            row.PatientName = visits.asString(2);
            row.ProviderName = visits.asString(3);
            m_rows.push_back(std::move(row));
        }
    }
    // The index holds positions in m_rows, so it is built once all visits are in and before the
    // three readers look them up. The order of m_rows must not change after this.
    indexVisits();
    setStatusPanel(0, QString::asprintf("%d Visits", rowCount()));

    if (v->cmdIncludeMedicalBills()->isChecked())
        readBills();
    if (v->cmdIncludeEOBs()->isChecked())
        readEOBs();
    if (v->cmdIncludePayments()->isChecked())
        readPayments();
    fillGrid();
}

// Every record of a kind is read in the order it was entered, so that of two naming the
// same visit the later one is kept.
void TInformationFinderController::readBills()
{
    TLiteQuery bills(TDataController::instance(),
                     QStringLiteral("SELECT Identifier, MedicalVisitID, TotalAmount, PatientAmount, InvoiceNumber, "
                                    "StatementDate FROM MedicalBill ORDER BY Identifier"));
    int count = 0;
    for (; bills.isOpen() && !bills.eof(); bills.next()) {
        const int index = indexOfVisit(integerOr0(bills, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.BillID = bills.asInteger(0);
        row.TotalAmount = realOr0(bills, 2);
        row.PatientAmount = realOr0(bills, 3);
        row.InvoiceNumber = bills.asString(4);
        row.StatementDate = dateOr0(bills, 5);
        ++count;
    }
    setStatusPanel(1, QString::asprintf("%d Bills", count));
}

// Merges in the same way as readBills. A later EOB of the same visit replaces Identifier, amounts
// and claim number together, so a row never mixes two records.
void TInformationFinderController::readEOBs()
{
    TLiteQuery eobs(TDataController::instance(),
                    QStringLiteral("SELECT Identifier, MedicalVisitID, TotalBenefitsApproved, "
                                   "TotalPatientResponsibility, ClaimNumber FROM ExplanationofBenefits "
                                   "ORDER BY Identifier"));
    int count = 0;
    for (; eobs.isOpen() && !eobs.eof(); eobs.next()) {
        const int index = indexOfVisit(integerOr0(eobs, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.EOBID = eobs.asInteger(0);
        row.TotalBenefitsApproved = realOr0(eobs, 2);
        row.TotalPatientResponsibility = realOr0(eobs, 3);
        row.ClaimNumber = eobs.asString(4);
        ++count;
    }
    setStatusPanel(2, QString::asprintf("%d EOB's", count));
}

// The third of the merging readers. Amounts are not added up: payments of 20 and then 30 for one
// visit leave 30 in the row and 2 in the count.
void TInformationFinderController::readPayments()
{
    TLiteQuery payments(TDataController::instance(),
                        QStringLiteral("SELECT Identifier, MedicalVisitID, DatePaid, Amount FROM Payment "
                                       "ORDER BY Identifier"));
    int count = 0;
    for (; payments.isOpen() && !payments.eof(); payments.next()) {
        const int index = indexOfVisit(integerOr0(payments, 1));
        if (index < 0)
            continue;
        TFinderRow& row = m_rows[static_cast<size_t>(index)];
        row.PaymentID = payments.asInteger(0);
        row.DatePaid = dateOr0(payments, 2);
        row.Amount = realOr0(payments, 3);
        ++count;
    }
    setStatusPanel(3, QString::asprintf("%d Payments", count));
}

void TInformationFinderController::fillGrid()
{
    TGridListBox* grid = m_view->list();
    // The grid's row count includes its fixed rows, so they are added to the number of visits.
    grid->setRowCount(rowCount() + grid->getFixedRows());
    const QString edit = QStringLiteral("Edit");
    const QString add = QStringLiteral("Add");
    QStringList cells;
    for (int i = 0; i < rowCount(); ++i) {
        const TFinderRow& row = m_rows[static_cast<size_t>(i)];
        cells.clear();
        // An id of -1 means the visit has no record of that kind and the cell offers "Add". The
        // visit's own cell is "Edit" in every row, since the visit exists.
        cells << QString::number(i + 1) << TDate::listText(row.DateOfVisit) << row.PatientName << row.ProviderName
              << edit << (row.BillID != -1 ? edit : add) << (row.EOBID != -1 ? edit : add)
              << (row.PaymentID != -1 ? edit : add);
        // i becomes the item data by which selectedEntry finds the row again after sorting.
        grid->add(cells, i);
    }
    grid->resetTopRow();
}

// The include buttons are the source here; the menu items and the columns are set to agree with
// them. Nothing is read from the database, so a newly shown column has what the last search put
// there.
void TInformationFinderController::updateColumns()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    for (int k = 0; k < 4; ++k) {
        const bool shown = v->cmdInclude(k)->isChecked();
        v->IncludeItem(k)->setChecked(shown);
        v->list()->setColumnProportion(kVisitColumn + k, shown ? 1 : 0);
        // A width of 0 still leaves the grid's narrowest column line: the column goes.
        v->list()->setColumnHidden(kVisitColumn + k, !shown);
    }
    // Comes last, because the widths depend on the proportions set in the loop.
    v->list()->defaultColumnWidths();
}

int TInformationFinderController::selectedEntry() const
{
    if (!m_view)
        return -1;
    TGridListBox* grid = m_view->list();
    if (grid->getItemIndex() < 0)
        return -1;
    // The row's entry is its item data, so that a grid sorted by the user still names
    // the entry it shows.
    const int entry = grid->getCurrentItemData();
    // The range check matters because callers index m_rows with the result unchecked once it is
    // not negative.
    return entry >= 0 && entry < rowCount() ? entry : -1;
}

// With a row selected, exactly one of the add and edit buttons of each kind is enabled; without
// one, all are off. A row with BillID -1 thus enables adding a bill and disables editing one.
void TInformationFinderController::updateEditButtons()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    const int entry = selectedEntry();
    for (int k = 0; k < 4; ++k) {
        bool has = false;
        if (entry >= 0) {
            const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
            const int ids[4] = {row.VisitID, row.BillID, row.EOBID, row.PaymentID};
            has = ids[k] != -1;
        }
        v->cmdAdd(k)->setEnabled(entry >= 0 && !has);
        v->cmdEdit(k)->setEnabled(entry >= 0 && has);
    }
}

void TInformationFinderController::updatePopupMenu()
{
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    const int entry = selectedEntry();
    QAction* editVisit = v->EditVisit1();
    // The menu still opens on an invalid row, so its first item explains why nothing can be
    // chosen.
    if (entry < 0) {
        editVisit->setEnabled(false);
        editVisit->setText(QStringLiteral("( invalid row selected )"));
        for (QAction* item :
             {v->AddBill1(), v->EditBill1(), v->AddEOB1(), v->EditEOB1(), v->AddPayment1(), v->EditPayment1()})
            item->setVisible(false);
        return;
    }
    editVisit->setEnabled(true);
    editVisit->setText(QStringLiteral("Edit &Visit"));
    const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
    v->AddBill1()->setVisible(row.BillID == -1);
    v->EditBill1()->setVisible(row.BillID != -1);
    v->AddEOB1()->setVisible(row.EOBID == -1);
    v->EditEOB1()->setVisible(row.EOBID != -1);
    v->AddPayment1()->setVisible(row.PaymentID == -1);
    v->EditPayment1()->setVisible(row.PaymentID != -1);
}

// Leaves m_shownRow alone; search resets it separately.
void TInformationFinderController::clearDetails()
{
    if (!m_view)
        return;
    for (TLiteLabel* label :
         {m_view->txtServiceDate(), m_view->txtPatientName(), m_view->txtProviderName(), m_view->txtInvoiceNumber(),
          m_view->txtStatementDate(), m_view->txtTotalAmount(), m_view->txtPatientResponsibility(),
          m_view->txtClaimNumber(), m_view->txtBenefitsApproved(), m_view->txtEOBPatientResponsibility(),
          m_view->txtDatePaid(), m_view->txtAmountPaid()})
        label->clear();
}

// Fills the labels from m_rows without a query. Both the selection signal and editItem call it,
// and m_shownRow makes the second call for the same row do nothing. Without a valid selection the
// labels keep their text.
void TInformationFinderController::refreshSelectedItem()
{
    failure::guarded<EInformationFinderError>(0, "refreshSelectedItem", [&] {
        TfrmInformationFinder* v = m_view;
        const int entry = selectedEntry();
        if (!v || entry < 0 || entry == m_shownRow)
            return;
        m_shownRow = entry;
        const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
        v->txtServiceDate()->setText(longDate(row.DateOfVisit));
        v->txtPatientName()->setText(row.PatientName);
        v->txtProviderName()->setText(row.ProviderName);
        // A kind without a record has its labels emptied, so that nothing remains from the row
        // shown before and no zero amounts appear.
        if (row.BillID == -1) {
            v->txtInvoiceNumber()->clear();
            v->txtStatementDate()->clear();
            v->txtTotalAmount()->clear();
            v->txtPatientResponsibility()->clear();
        } else {
            v->txtInvoiceNumber()->setText(row.InvoiceNumber);
            v->txtStatementDate()->setText(longDate(row.StatementDate));
            v->txtTotalAmount()->setText(TToolbox::formatCurrency(row.TotalAmount));
            v->txtPatientResponsibility()->setText(TToolbox::formatCurrency(row.PatientAmount));
        }
        if (row.EOBID == -1) {
            v->txtClaimNumber()->clear();
            v->txtBenefitsApproved()->clear();
            v->txtEOBPatientResponsibility()->clear();
        } else {
            v->txtClaimNumber()->setText(row.ClaimNumber);
            v->txtBenefitsApproved()->setText(TToolbox::formatCurrency(row.TotalBenefitsApproved));
            v->txtEOBPatientResponsibility()->setText(TToolbox::formatCurrency(row.TotalPatientResponsibility));
        }
        if (row.PaymentID == -1) {
            v->txtDatePaid()->clear();
            v->txtAmountPaid()->clear();
        } else {
            v->txtDatePaid()->setText(longDate(row.DatePaid));
            v->txtAmountPaid()->setText(TToolbox::formatCurrency(row.Amount));
        }
    });
}

// Opens the record under the given column or starts the wizard that adds one. With BillID 17 the
// bill column calls openRecord with "MEDICALBILL" and 17; with -1 it runs
// "RecordaHealthcareProvidersBill1".
void TInformationFinderController::editItem(int column)
{
    updateEditButtons();
    refreshSelectedItem();
    TfrmInformationFinder* v = m_view;
    if (!v)
        return;
    // Without a clicked column the grid's current cell decides, as when the keyboard was used.
    if (column == -1)
        column = v->clickedColumn() >= 0 ? v->clickedColumn() : v->list()->currentIndex().column();
    const int entry = selectedEntry();
    // A click on the number, date, patient or provider ends here, after the details and buttons
    // have been brought up to date.
    if (entry < 0 || column < kVisitColumn || column > kPaymentColumn)
        return;
    const TFinderRow& row = m_rows[static_cast<size_t>(entry)];
    const int kind = column - kVisitColumn;
    const int ids[4] = {row.VisitID, row.BillID, row.EOBID, row.PaymentID};
    // The id is copied out of the row before the host is called, so nothing here depends on m_rows
    // staying unchanged during that call.
    const int id = ids[kind];
    const TFinderHost& host = finderHost();
    if (id != -1) {
        if (host.openRecord)
            host.openRecord(QString::fromLatin1(kTableWindows[static_cast<size_t>(kind)]), id);
    } else if (host.runCommand) {
        // The wizard starts empty, in its recording mode.
        host.runCommand(QString::fromLatin1(kWizardCommands[static_cast<size_t>(kind)]));
    }
}
