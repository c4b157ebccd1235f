/*
 * Asks for filters and three inclusion modes, then writes an HTML table that sets bills,
 * explanations of benefits and payments beside the visits they belong to. The static run shows the
 * dialog through ask, which copies the answers into the report's public fields, and calls execute
 * only when the dialog was accepted. There the provider's accounts are collected first, because
 * the SELECT texts use them, then the visits are read into m_rows and the other records are merged
 * in. Each merge finds its row by visit Identifier and fills, appends or hides one, so the visits
 * must be read before it. Hidden rows stay in m_rows and are skipped only when the table is
 * filled.
 */
#include "output/reports/MatchupReport.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>

#include "data/DataController.h"
#include "data/Dialect.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/CustomDataEntryControllers.h"
#include "foundation/Date.h"
#include "foundation/HtmlHelp.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "shell/Main.h"
#include "shell/SettingsGateway.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteLabel.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/ModalRunner.h"
#include "ui/web/HTMLTable.h"
#include "ui/web/HTMLTitles.h"
#include "ui/web/HTTP.h"

namespace {

// The CSS of a helper's style block without its <style> element, for the page's own block.
QString styleRules(QString block)
{
    // Both markers are matched whole, including their line ends, so a block that spells them
    // differently keeps its tags. The parameter is a copy, and the caller's text stays as it was.
    block.remove(QStringLiteral("<style type=\"text/css\">\r\n"));
    block.remove(QStringLiteral("</style>\r\n"));
    return block;
}

// The Description of a cached record, or nothing when the record is not there.
bool cachedDescription(const char* table, int id, QString& description)
{
    // Column 0 is searched for the Identifier and column 1 is taken as the text. On false,
    // description keeps its former value, so callers must test the result before using it.
    TSchema* schema = TCustomControllerManager::instance().getSingletonSchemaByName(QString::fromLatin1(table));
    if (!schema->locate(0, id))
        return false;
    description = schema->getFieldValue(1);
    return true;
}

// The pieces joined into one text with a single allocation.
QString joined(std::initializer_list<QStringView> pieces)
{
    // The first pass only adds up the lengths, the second copies. For "Smith", " FOR " and "Ann"
    // that is 5 + 5 + 3 = 13 characters.
    qsizetype size = 0;
    for (const QStringView piece : pieces)
        size += piece.size();
    // The text starts out uninitialized, so the copy loop must fill exactly size characters. The
    // pieces are views, and whatever they point to has to live until this returns.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (const QStringView piece : pieces) {
        std::copy(piece.begin(), piece.end(), out);
        out += piece.size();
    }
    return text;
}

// An amount field as formatCurrencyField writes it: at room (kCurrencyRoom characters)
// when it can be written there, else into general.
QStringView amountText(const QVariant& field, char16_t* room, QString& general)
{
    // A null amount gives an empty view, not a zero amount.
    if (field.isNull())
        return QStringView();
    const double value = TToolbox::currencyFieldValue(field);
    const int count = TToolbox::putCurrency(room, value);
    // The view returned points into room or general, so the caller must keep both alive for as
    // long as it uses the result. A negative count means the amount did not go into room, and only
    // then is a string made.
    if (count >= 0)
        return QStringView(room, count);
    general = TToolbox::formatCurrency(value);
    return general;
}

}  // namespace

// --- The report ---

void TDataMatchReport::run()
{
    auto report = std::make_unique<TDataMatchReport>();
    if (report->ask())
        report->execute();
}

bool TDataMatchReport::ask()
{
    TfrmAskDataMatchReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    // The answers are copied while the dialog still exists; execute later works from the report's
    // fields alone.
    dialog.answers(*this);
    return true;
}

int TDataMatchReport::findRow(int visitID) const
{
    if (visitID <= 0)
        return -1;
    const auto index = static_cast<size_t>(visitID);
    if (index < m_firstRowByID.size()) {
        // An entry of -1 is final only while the hash is empty. An Identifier may have gone into
        // the hash before the array grew past it: with 4000 slots, 5000 can be hashed at row 0,
        // and a later doubling to 8000 covers it with -1 although its row is still in the hash.
        const int row = m_firstRowByID[index];
        if (row >= 0 || m_firstRow.isEmpty())
            return row;
    }
    return m_firstRow.value(visitID, -1);
}

void TDataMatchReport::noteFirstRow(int visitID, int row)
{
    // The first row of a visit wins; a second call for the same Identifier changes nothing.
    if (visitID <= 0 || findRow(visitID) >= 0)
        return;
    const auto index = static_cast<size_t>(visitID);
    // The array grows only as far as a few times the rows read, so scattered large
    // Identifiers cannot make it huge.
    if (index >= m_firstRowByID.size() && index < 4 * (static_cast<size_t>(row) + 1024))
        m_firstRowByID.resize(std::max(index + 1, m_firstRowByID.size() * 2), -1);
    // For row 0 the limit is 4 * 1024 = 4096, so Identifier 4095 gets an array slot and 4096 goes
    // into the hash. The limit rises with the row number, and each growth at least doubles the
    // array, which keeps resizing rare. New slots hold -1, meaning no row.
    if (index < m_firstRowByID.size())
        m_firstRowByID[index] = row;
    else
        m_firstRow.insert(visitID, row);
}

// readVisits takes the columns by position: Identifier, date, doctor, patient. Each name format
// therefore has to yield exactly one PatientName column. The tables are joined by plain equality,
// so a visit whose provider or person record does not exist is not listed.
QString TDataMatchReport::visitSelect(TDataController& dc, int nameFormat) const
{
    QString patient;
    switch (nameFormat) {
    case 0: patient = dc.Q(QString()) + QStringLiteral(" AS PatientName"); break;
    case 1: patient = QStringLiteral("Person.FirstName AS PatientName"); break;
    default:
        patient = dc.QConcat({QStringLiteral("Person.FirstName"), dc.Q(QStringLiteral(" ")),
                              QStringLiteral("Person.LastName")}) +
            QStringLiteral(" AS PatientName");
    }
    QString select = QStringLiteral("SELECT MedicalVisit.Identifier, MedicalVisit.DateOfVisit, ") +
        dc.QConcat({QStringLiteral("HealthcareProvider.DoctorFirstName"), dc.Q(QStringLiteral(" ")),
                    QStringLiteral("HealthcareProvider.DoctorLastName")}) +
        QStringLiteral(" AS DoctorName, ") + patient +
        QStringLiteral(" FROM MedicalVisit, HealthcareProvider, Person WHERE ( ( MedicalVisit.ProviderID = "
                       "HealthcareProvider.Identifier ) AND ( MedicalVisit.PersonID = Person.Identifier ) ");
    // An unset date adds no condition, which leaves that end of the range open.
    if (TDate::isDateSet(firstServiceDate))
        select +=
            QStringLiteral("AND ( MedicalVisit.DateOfVisit >= ") + dc.QDate(firstServiceDate) + QStringLiteral(" ) ");
    // The range's last day is taken in whole, also a record stored with a time of day.
    if (TDate::isDateSet(lastServiceDate))
        select += QStringLiteral("AND ( ") +
            TReportRoad::upToDay(QStringLiteral("MedicalVisit.DateOfVisit"), lastServiceDate, &dc) +
            QStringLiteral(" ) ");
    // Only a negative ID means no filter; 0 is compared like any other value. The same holds for
    // the person and the provider.
    if (policyID >= 0)
        select += QStringLiteral("AND ( MedicalVisit.PolicyID = ") + dc.QInt(policyID) + QStringLiteral(" ) ");
    if (personID >= 0)
        select += QStringLiteral("AND ( MedicalVisit.PersonID = ") + dc.QInt(personID) + QStringLiteral(" ) ");
    if (providerID >= 0)
        select += QStringLiteral("AND ( MedicalVisit.ProviderID = ") + dc.QInt(providerID) + QStringLiteral(" ) ");
    // The leading bracket closes the one opened right after WHERE, so further conditions must be
    // added before this point. The Identifier settles the order of visits with the same date.
    return select + QStringLiteral(" ) ORDER BY ") + TReportRoad::orderBy(QStringLiteral("MedicalVisit.DateOfVisit")) +
        QStringLiteral(", MedicalVisit.Identifier");
}

QString TDataMatchReport::providerCondition(const QString& table) const
{
    // The result starts with AND, so it can only follow an existing WHERE condition. It relies on
    // m_providerAccounts, which execute fills before any SELECT text is built.
    if (providerID < 0)
        return QString();
    // SQL has no portable empty IN list, so a condition that is always false takes its place.
    if (m_providerAccounts.isEmpty())
        return QStringLiteral(" AND ( 1 = 0 )");
    return QStringLiteral(" AND ( ") + table + QStringLiteral(".ProviderAccountID IN ") + m_providerAccounts +
        QStringLiteral(" )");
}

// The range is tested against the bill's own ServiceDate, not the date of its visit, so a bill can
// be read although its visit lies outside the range. The join with the status list drops bills
// whose Status is not in it. mergeBills reads columns 0, 2, 4 and 5 by position.
QString TDataMatchReport::billSelect(TDataController& dc) const
{
    QString select = QStringLiteral(
        "SELECT MedicalBill.MedicalVisitID, MedicalBill.Identifier, MedicalBill.InvoiceNumber, "
        "MedicalBill.StatementDate, MedicalBill.TotalAmount, MedicalBillStatusList.ShortDescription FROM "
        "MedicalBill, MedicalBillStatusList WHERE ( MedicalBill.Status = MedicalBillStatusList.Identifier )");
    if (TDate::isDateSet(firstServiceDate))
        select +=
            QStringLiteral(" AND ( MedicalBill.ServiceDate >= ") + dc.QDate(firstServiceDate) + QStringLiteral(" )");
    if (TDate::isDateSet(lastServiceDate))
        select += QStringLiteral(" AND ( ") +
            TReportRoad::upToDay(QStringLiteral("MedicalBill.ServiceDate"), lastServiceDate, &dc) +
            QStringLiteral(" )");
    if (policyID >= 0)
        select += QStringLiteral(" AND ( MedicalBill.PolicyID = ") + dc.QInt(policyID) + QStringLiteral(" )");
    if (personID >= 0)
        select += QStringLiteral(" AND ( MedicalBill.PersonID = ") + dc.QInt(personID) + QStringLiteral(" )");
    return select + providerCondition(QStringLiteral("MedicalBill")) +
        QStringLiteral(" ORDER BY MedicalBill.Identifier");
}

// The condition 1 = 1 filters nothing; it is there so that each optional part, providerCondition
// included, can begin with AND. mergeEOBs reads columns 0, 2 and 3 by position.
QString TDataMatchReport::eobSelect(TDataController& dc) const
{
    QString select = QStringLiteral(
        "SELECT ExplanationOfBenefits.MedicalVisitID, ExplanationOfBenefits.Identifier, "
        "ExplanationOfBenefits.ClaimNumber, ExplanationOfBenefits.TotalPatientResponsibility FROM "
        "ExplanationOfBenefits WHERE ( 1 = 1 )");
    if (TDate::isDateSet(firstServiceDate))
        select += QStringLiteral(" AND ( ExplanationOfBenefits.DateOfService >= ") + dc.QDate(firstServiceDate) +
            QStringLiteral(" )");
    if (TDate::isDateSet(lastServiceDate))
        select += QStringLiteral(" AND ( ") +
            TReportRoad::upToDay(QStringLiteral("ExplanationOfBenefits.DateOfService"), lastServiceDate, &dc) +
            QStringLiteral(" )");
    if (policyID >= 0)
        select += QStringLiteral(" AND ( ExplanationOfBenefits.PolicyID = ") + dc.QInt(policyID) + QStringLiteral(" )");
    if (personID >= 0)
        select += QStringLiteral(" AND ( ExplanationOfBenefits.PersonID = ") + dc.QInt(personID) + QStringLiteral(" )");
    return select + providerCondition(QStringLiteral("ExplanationOfBenefits")) +
        QStringLiteral(" ORDER BY ExplanationOfBenefits.Identifier");
}

// None of the answers narrows this SELECT. Whether a payment is shown is decided in merge, from
// its visit's row and the payment mode.
QString TDataMatchReport::paymentSelect(TDataController&) const
{
    return QStringLiteral(
        "SELECT Payment.MedicalVisitID, Payment.Identifier, Payment.DatePaid, Payment.Amount FROM "
        "Payment ORDER BY Payment.Identifier");
}

void TDataMatchReport::readVisits(TDataController& dc, int nameFormat)
{
    TLiteQuery visits(&dc, visitSelect(dc, nameFormat));
    // A query that did not open ends the loop at once and leaves no rows.
    for (; visits.isOpen() && !visits.eof(); visits.next()) {
        TMatchRow row;
        row.visitID = visits.asInteger(0);
        const QVariant date = visits.getField(1);
        row.serviceDate = fieldAsDateTime(date);
        // A null date and a date that counts as unset are treated alike: the row stays, with an
        // empty date cell.
        row.hasServiceDate = !date.isNull() && TDate::isDateSet(row.serviceDate);
        const QString doctor = visits.asString(2);
        const QString patient = visits.asString(3);
        row.visit = patient.isEmpty() ? doctor : joined({doctor, u" FOR ", patient});
        // The size before the append is the index the new row is about to get, so this call has to
        // come before the append.
        noteFirstRow(row.visitID, static_cast<int>(m_rows.size()));
        m_rows.append(std::move(row));
    }
}

// The member pointer names the cell to fill, so one method serves bills, explanations of benefits
// and payments. The pointer returned leads into m_rows and is good only until the next row is
// appended; callers write through it at once. When several records share a visit, each writes over
// the text before it, so the SELECT's order by Identifier leaves the highest one.
QString* TDataMatchReport::merge(int visitID, int mode, QString TMatchRow::*text)
{
    int r = findRow(visitID);
    if (r < 0) {
        // No listed visit has this Identifier. Only Always gives the record a row of its own; the
        // other two modes drop it.
        if (mode != Always)
            return nullptr;
        // The new row keeps visitID -1 and is not passed to noteFirstRow. A bill and a payment
        // that name the same unlisted visit therefore end up in two separate rows.
        m_rows.append(TMatchRow());
        r = static_cast<int>(m_rows.size()) - 1;
    } else if (mode == OnlyIfAbsent) {
        // Here the record exists, so under OnlyIfAbsent the whole visit row goes, along with
        // anything merged into it earlier. OnlyIfPresent, by contrast, neither adds nor hides a
        // row.
        m_rows[r].shown = false;
        return nullptr;
    }
    // A row hidden by an earlier merge stays hidden. Because it is still found, a later record of
    // that visit is passed over and not appended as a row of its own.
    if (!m_rows.at(r).shown)
        return nullptr;
    return &(m_rows[r].*text);
}

const QString& TDataMatchReport::dayText(TDateTime date)
{
    // Rows come by date, so a day is mostly the one before; the row cells share its text.
    if (date != m_lastDay) {
        // Text and date must change together, since the date alone decides whether the text is
        // reused. The reference returned is to this one member, so a call with another date
        // changes what it shows.
        m_lastDayText = TReportRoad::shortDay(date);
        m_lastDay = date;
    }
    return m_lastDayText;
}

void TDataMatchReport::mergeBills(TDataController& dc)
{
    TLiteQuery bills(&dc, billSelect(dc));
    for (; bills.isOpen() && !bills.eof(); bills.next()) {
        // The text is made only for a record that is shown.
        if (QString* text = merge(bills.asInteger(0), billMode, &TMatchRow::bill)) {
            // The amount may be a view into either of these, so both are declared before it and
            // last until the text is joined.
            char16_t room[TToolbox::kCurrencyRoom];
            QString general;
            const QString invoice = bills.asString(2);
            const QStringView amount = amountText(bills.getField(4), room, general);
            // A null amount adds nothing between the two blanks, so they then stand side by side.
            const QString status = bills.asString(5);
            *text = joined({invoice, u" ", amount, u" ", status});
        }
    }
}

void TDataMatchReport::mergeEOBs(TDataController& dc)
{
    TLiteQuery eobs(&dc, eobSelect(dc));
    for (; eobs.isOpen() && !eobs.eof(); eobs.next()) {
        if (QString* text = merge(eobs.asInteger(0), eobMode, &TMatchRow::eob)) {
            char16_t room[TToolbox::kCurrencyRoom];
            QString general;
            const QString claim = eobs.asString(2);
            *text = joined({claim, u" ", amountText(eobs.getField(3), room, general)});
        }
    }
}

void TDataMatchReport::mergePayments(TDataController& dc)
{
    TLiteQuery payments(&dc, paymentSelect(dc));
    for (; payments.isOpen() && !payments.eof(); payments.next()) {
        if (QString* text = merge(payments.asInteger(0), paymentMode, &TMatchRow::payment)) {
            // The day is written straight into the text: payments seldom share one.
            char16_t dayRoom[TReportRoad::kShortDayRoom];
            QStringView day;
            // Declared outside the if because day may point into it when the pieces are joined.
            // With a null payment date day stays empty, and the text begins with the blank before
            // the dollar sign.
            QString generalDay;
            if (const QVariant paid = payments.getField(2); !paid.isNull()) {
                const TDateTime date = fieldAsDateTime(paid);
                const int count = TReportRoad::putShortDay(dayRoom, date);
                if (count >= 0) {
                    day = QStringView(dayRoom, count);
                } else {
                    generalDay = TReportRoad::shortDay(date);
                    day = generalDay;
                }
            }
            char16_t room[TToolbox::kCurrencyRoom];
            QString general;
            const QStringView amount = amountText(payments.getField(3), room, general);
            *text = joined({day, u" $", amount});
        }
    }
}

void TDataMatchReport::execute()
{
    TDataController* dc = controller ? controller : TDataController::instance();
    TfrmMain* main = TfrmMain::instance();
    // Without a main window the format is 2, which visitSelect turns into first and last name.
    const int nameFormat = main ? main->getFamilyMemberNameFormat() : 2;
    // The provider's accounts, "( 3, 7 )" for an IN condition; empty when it has none.
    m_providerAccounts.clear();
    // Bills and explanations of benefits are filtered by provider account, not by provider, so the
    // accounts are looked up once here for both SELECT texts.
    if (providerID >= 0) {
        QStringList accounts;
        TLiteQuery query(dc,
                         QStringLiteral("SELECT Identifier FROM HealthcareProviderAccount WHERE "
                                        "HealthcareProviderID = ") +
                             dc->QInt(providerID) + QStringLiteral(" ORDER BY Identifier"));
        for (; query.isOpen() && !query.eof(); query.next())
            accounts << QString::asprintf("%d", query.asInteger(0));
        if (!accounts.isEmpty())
            m_providerAccounts = QStringLiteral("( ") + accounts.join(QStringLiteral(", ")) + QStringLiteral(" )");
    }

    TReportPage page;
    THTMLTable table;
    THTMLTitles titles;
    titles.setTitle(QStringLiteral("Matchup of Healthcare Provider Visits to Bills, EOB's and Payments"));
    titles.addDateRangeSubtitle(QStringLiteral("Service Dates "), firstServiceDate, lastServiceDate);
    QString description;
    // A record that is not found costs only its subtitle; the filter itself still applies.
    if (policyID >= 0 && cachedDescription("Policy", policyID, description))
        titles.addSubtitle(QStringLiteral("Healthcare Policy ") + description);
    if (personID >= 0 && cachedDescription("Person", personID, description))
        titles.addSubtitle(QStringLiteral("Family Member ") + description);
    if (providerID >= 0 && cachedDescription("HealthcareProvider", providerID, description))
        titles.addSubtitle(QStringLiteral("Healthcare Provider ") + description);

    // The typefaces and the report folder in one statement.
    const QHash<QString, QString> settings =
        TReportRoad::settings({QStringLiteral("ReportTitlesTypeface.Name"), QStringLiteral("ReportBodyTypeface.Name"),
                               QStringLiteral("ReportFolder")});
    const QString titleFace = settings.value(QStringLiteral("ReportTitlesTypeface.Name"));
    const QString bodyFace = settings.value(QStringLiteral("ReportBodyTypeface.Name"));
    page.useFolder(settings.value(QStringLiteral("ReportFolder")));
    THTMLFontFace header;
    header.name = bodyFace;
    header.size = 9;
    header.bold = true;
    THTMLFontFace body = header;
    body.bold = false;
    // The order of these columns has to match the order of the addCell calls below, five for each
    // row.
    const struct {
        const char* caption;
        TColor background;
        TColor text;
    } columns[] = {{"Service Date", clWhite, clBlack},
                   {"Medical Visit", 0xC0FFC0, clGreen},
                   {"Medical Bill", 0xFFC0C0, clBlue},
                   {"Explanation of Benefits", 0xFFC0FF, clPurple},
                   {"Payment", 0xC0C0FF, clRed}};
    for (const auto& column : columns) {
        // Only the body face takes the column's colour; the header face is the same for all
        // columns.
        body.color = column.text;
        table.addColumn(QString::fromLatin1(column.caption), header, body, column.background, column.background);
    }
    // The stored faces go to the titles only when both are set; if either is missing, the codes
    // are used.
    if (!titleFace.isEmpty() && !bodyFace.isEmpty())
        titles.setTypefaces(titleFace, bodyFace);
    else
        titles.setTypefaceCodes(9, 0);

    // The rows and both lookups are emptied together, since an index left from an earlier run
    // would point at the wrong row. The last day and its text form a pair as well.
    m_rows.clear();
    m_firstRow.clear();
    m_firstRowByID.clear();
    m_lastDay = 0.0;
    m_lastDayText.clear();
    // The merges look visits up, so this comes first. The order of the merges also places the rows
    // without a visit: after all visits come those of the bills, then of the explanations of
    // benefits, then of the payments.
    readVisits(*dc, nameFormat);
    mergeBills(*dc);
    mergeEOBs(*dc);
    mergePayments(*dc);
    for (const TMatchRow& row : std::as_const(m_rows)) {
        if (!row.shown)
            continue;
        // A row added by merge has no service date, only the default 0.0, so the flag is tested
        // first. The empty cell keeps the later ones under their own columns.
        table.addCell(row.hasServiceDate ? dayText(row.serviceDate) : QString());
        table.addCell(row.visit);
        table.addCell(row.bill);
        table.addCell(row.eob);
        table.addCell(row.payment);
    }

    page.writer().appendStyle(styleRules(titles.getStyleSheet()));
    page.writer().appendStyle(styleRules(table.getStyleSheet()));
    m_pageFile = page.write(QStringLiteral("Matchup"), QStringLiteral("Matchup"), [&](THTTP& html) {
        html.emitLine(titles.asHTML());
        table.writeHTML(html);
    });
}

// --- The parameter dialog ---

TfrmAskDataMatchReport::TfrmAskDataMatchReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskDataMatchReport"),
                    QStringLiteral("Match Visits, Bills, EOB's and Payments"), 25)
{
    QVBoxLayout* box = body();
    auto chooser = [this, box](const char* label, const char* listName, const char* clearName) {
        // The label is made before its list exists, so it gets no buddy yet; setBuddy below ties
        // the two, and the label's Alt key then moves to the list.
        TLiteLabel* caption = makeLabel(QString::fromLatin1(label), nullptr);
        box->addWidget(caption);
        auto* row = new QHBoxLayout;
        auto* list = new TLiteComboBox(this);
        list->setObjectName(QString::fromLatin1(listName));
        list->setMinimumWidth(320);
        auto* clear = new QPushButton(QStringLiteral("Clear"), this);
        clear->setObjectName(QString::fromLatin1(clearName));
        // Index -1 selects no entry, the same state the lists are given after they are filled.
        connect(clear, &QPushButton::clicked, list, [list] { list->setCurrentIndex(-1); });
        row->addWidget(list, 1);
        row->addWidget(clear);
        caption->setBuddy(list);
        box->addLayout(row);
        return list;
    };
    m_listPolicies = chooser("Report information for a single &Insurance Policy:", "listPolicies", "cmdClearPolicies");
    m_listFamilyMember =
        chooser("Report information for a single &Family Member:", "listFamilyMember", "cmdClearFamilyMember");
    m_listHealthcareProvider =
        chooser("Report information for a single &Healthcare Provider:", "listHealthcareProvider",
                "cmdClearHealthcareProvider");
    // Filled in this order before the stored values come back.
    m_listHealthcareProvider->setLookupTable(QStringLiteral("HealthcareProvider"));
    m_listFamilyMember->setLookupTable(QStringLiteral("Person"));
    m_listPolicies->setLookupTable(QStringLiteral("Policy"));
    for (TLiteComboBox* list : {m_listPolicies, m_listFamilyMember, m_listHealthcareProvider})
        list->setCurrentIndex(-1);

    auto* dates = new QGroupBox(QStringLiteral("Report information for services rendered during this period:"), this);
    auto* dateGrid = new QGridLayout(dates);
    m_txtFirstServiceDate = makeDateEdit(QStringLiteral("txtFirstServiceDate"));
    m_txtLastServiceDate = makeDateEdit(QStringLiteral("txtLastServiceDate"));
    dateGrid->addWidget(makeLabel(QStringLiteral("&Earliest Date:"), m_txtFirstServiceDate), 0, 0);
    dateGrid->addWidget(m_txtFirstServiceDate, 0, 1);
    dateGrid->addWidget(makeLabel(QStringLiteral("&Most Recent Date:"), m_txtLastServiceDate), 1, 0);
    dateGrid->addWidget(m_txtLastServiceDate, 1, 1);
    // The empty third column takes the spare width, so the date fields stay next to their labels.
    dateGrid->setColumnStretch(2, 1);
    box->addWidget(dates);

    auto* note = new QLabel(QStringLiteral("Understanding what the following options do can be really confusing. "
                                           "Consult the online help by clicking the \"?\" in the upper right hand "
                                           "corner for complete details. "),
                            this);
    note->setObjectName(QStringLiteral("Label10"));
    note->setWordWrap(true);
    // The picture beside the note draws the eye to it.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(picture);
    noteRow->addWidget(note, 1);
    box->addLayout(noteRow);

    // Builds one captioned row of three radio buttons and stores them in the caller's array, which
    // must have room for three.
    auto modes = [this, box](const char* label, const char* prefix, const char* color, QRadioButton** buttons) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(QString::fromLatin1(color)));
        box->addWidget(caption);
        auto* row = new QHBoxLayout;
        // All the radio buttons have the dialog as parent, and Qt makes such siblings exclude one
        // another. A group of its own for each row allows one choice per row.
        auto* group = new QButtonGroup(this);
        // The order must follow TDataMatchReport::Mode, because modeOf returns the button's index
        // as the mode.
        const char* texts[] = {"Always", "Only if Present", "Only if Absent"};
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new QRadioButton(QString::fromLatin1(texts[i]), this);
            // The names count from 1 and the modes from 0: chkIncludeBills3 is the button for mode
            // 2, Only if Absent.
            buttons[i]->setObjectName(QString::fromLatin1(prefix) + QString::number(i + 1));
            // The group's colour on enabled buttons only: a disabled one stays greyed.
            buttons[i]->setStyleSheet(
                QStringLiteral("QRadioButton { color: %1; } QRadioButton:disabled { color: palette(mid); }")
                    .arg(QString::fromLatin1(color)));
            group->addButton(buttons[i]);
            row->addWidget(buttons[i]);
        }
        buttons[0]->setChecked(true);
        row->addStretch(1);
        box->addLayout(row);
    };
    modes("Include Visits to Healthcare Providers::", "chkIncludeProviders", "green", m_providers);
    // Visits offer no choice but Always, so the other two buttons are shown greyed, and answers
    // does not read this row.
    m_providers[1]->setEnabled(false);
    m_providers[2]->setEnabled(false);
    modes("Include Medical Bills:", "chkIncludeBills", "navy", m_bills);
    modes("Include Explanations of Benefits:", "chkIncludeEOB", "purple", m_eobs);
    modes("Include Your Payments:", "chkIncludePayments", "red", m_payments);
}

void TfrmAskDataMatchReport::enableControls()
{
    // Visits are always included, whatever was stored.
    m_providers[0]->setChecked(true);
    // No answer is required, so OK does not depend on the other controls.
    okButton()->setEnabled(true);
}

int TfrmAskDataMatchReport::modeOf(QRadioButton* const buttons[3])
{
    // With no button checked the result is 0, which is Always.
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked())
            return i;
    return 0;
}

// Fills the filters and modes that the SELECT texts and merges work from. The controller is not
// touched, so a caller's choice of database stays in force.
void TfrmAskDataMatchReport::answers(TDataMatchReport& report) const
{
    report.exportFormat = exportFormatBox()->isChecked();
    report.policyID = m_listPolicies->getCurrentItemData();
    report.personID = m_listFamilyMember->getCurrentItemData();
    report.providerID = m_listHealthcareProvider->getCurrentItemData();
    report.firstServiceDate = m_txtFirstServiceDate->getDate();
    report.lastServiceDate = m_txtLastServiceDate->getDate();
    report.billMode = modeOf(m_bills);
    report.eobMode = modeOf(m_eobs);
    report.paymentMode = modeOf(m_payments);
}
