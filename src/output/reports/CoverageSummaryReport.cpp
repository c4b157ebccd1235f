/*
 * Builds an HTML page of insurance policies, their benefit periods and the benefit categories
 * under them, after a dialog has asked which policies and periods to include. Control runs from
 * run through ask and execute to writePage, which loops over the policies; writePolicy queries the
 * periods of its policy and writeBenefitsPeriod the categories of its period, so the queries nest
 * three deep, with a fourth for a category's contact. The writers read fields by column number, so
 * the order of columns in a select text and the numbers in its writer must change together. They
 * also share the current page, the current font size and the cell openings that writePage prepares
 * before the first row. Tables are opened in one method and closed in another, as noted where it
 * happens.
 */
#include "output/reports/CoverageSummaryReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/IntList.h"
#include "foundation/Toolbox.h"
#include "output/reports/ReportRoad.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteSpeedButton.h"

namespace {

const QString kCoverageTitle = QStringLiteral("Insurance Coverage Summary");
const QString kCoverageFileBase = QStringLiteral("InsuranceCoverageSummary");
constexpr int kCoverageHelpTopic = 23;
// The tables of facts and of categories: no room between their cells, so that the shading
// of rows and columns stays whole, and room inside every cell, so that the texts of
// neighbouring cells (amounts, headings) never run together.
const QString kCoverageTable = QStringLiteral("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\">");

// A stored number as it reads ("80", "12.5"); empty for NULL.
QString coverageStoredNumber(const QVariant& field)
{
    // A NULL has to be caught before the conversion, or it would not stay apart from a stored 0.
    if (field.isNull() || !field.isValid())
        return QString();
    bool ok = false;
    const double value = field.toDouble(&ok);
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 reads "0.3", and
    // 80.0 reads "80" without a decimal point. A field that is no number is shown as its own text.
    return ok ? QString::number(value, 'g', 15) : field.toString();
}

QString coverageWithSuffix(const QString& text, const QString& suffix)
{
    // The suffix goes on only where there is a text, so a NULL rate gives an empty cell and not a
    // lone "%".
    return text.isEmpty() ? text : text + suffix;
}

}  // namespace

// --- The report ---

void TInsuranceCoverageSummaryReport::run()
{
    auto report = std::make_unique<TInsuranceCoverageSummaryReport>();
    // Cancelling the dialog ends here, before a query is run or a page is made.
    if (report->ask())
        report->execute();
}

bool TInsuranceCoverageSummaryReport::ask()
{
    TfrmAskInsuranceCoverageSummaryReport dialog(TReportRoad::dialogOwner());
    if (!dialog.showDialog())
        return false;
    // The answers are copied out while the dialog still exists. On Cancel the method has returned
    // already, and the fields keep the values they had.
    exportFormat = dialog.exportFormat();
    allPeriods = dialog.allPeriods();
    policyChoice = dialog.policyChoice();
    policyIDs = dialog.policyIDs();
    return true;
}

// Columns 0 to 16 are read by number in writePolicy: 1 is the joined name, 13 IsCurrent, 14 and 15
// the limits, 16 the Identifier. A new column belongs after 16, or the numbers there must move
// too. Both joins are inner, so a policy without a matching person or type is not listed.
QString TInsuranceCoverageSummaryReport::policiesSelect() const
{
    TDataController* dc = TDataController::instance();
    // The text opens a bracket after WHERE that stays open while the conditions are added; the
    // return statement closes it before the ORDER BY.
    QString sql = QStringLiteral("SELECT Policy.Description, ") +
        dc->QConcat({QStringLiteral("Person.FirstName"), QStringLiteral("' '"), QStringLiteral("Person.LastName")}) +
        QStringLiteral(
                      " AS PrimaryInsured, PolicyTypeList.Description, Policy.Carrier, Policy.GroupNumber, "
                      "Policy.IDNumber, Policy.Address1, Policy.Address2, Policy.City, Policy.State, "
                      "Policy.PostalCode, Policy.EMailAddress, Policy.Telephone, Policy.IsCurrent, "
                      "Policy.LifetimeLimit, Policy.AnnualLimit, Policy.Identifier FROM Policy, Person, "
                      "PolicyTypeList WHERE ( ( Policy.PrimaryInsuredID = Person.Identifier ) AND ( Policy.TypeID "
                      "= PolicyTypeList.Identifier ) ");
    // The choice pcAll matches neither branch and so adds no condition. Comparing with "not false"
    // leaves out a policy whose IsCurrent is NULL, because SQL treats that comparison as unknown.
    if (policyChoice == pcActive)
        sql += QStringLiteral("AND ( Policy.IsCurrent <> ") + dc->QBool(false) + QStringLiteral(" ) ");
    else if (policyChoice == pcSelected) {
        // With policies 3 and 7 ticked the condition becomes "AND ( Policy.Identifier IN ( 3, 7 )
        // ) ". An empty IN list is a syntax error on many engines, hence the separate case below.
        QStringList ids;
        for (int id : policyIDs)
            ids << dc->QInt(id);
        // An empty choice names no policy (the dialog does not offer it).
        sql += ids.isEmpty() ? QStringLiteral("AND ( 1 = 0 ) ")
                             : QStringLiteral("AND ( Policy.Identifier IN ( ") + ids.join(QStringLiteral(", ")) +
                QStringLiteral(" ) ) ");
    }
    // The same order on every engine.
    return sql + QStringLiteral(")") + TReportRoad::databaseOrder(QStringLiteral("Policy.Identifier"));
}

// Columns 1 to 11 are read by number in writeBenefitsPeriod, with the Identifier last.
QString TInsuranceCoverageSummaryReport::periodsSelect(int policyID) const
{
    TDataController* dc = TDataController::instance();
    QString sql = QStringLiteral(
                      "SELECT BenefitsPeriod.Description, BenefitsPeriod.StartDate, BenefitsPeriod.EndDate, "
                      "BenefitsPeriod.IsCurrent, BenefitsPeriod.DefaultDeductible, BenefitsPeriod.DefaultCopayRate, "
                      "BenefitsPeriod.DefaultCopayLimit, BenefitsPeriod.DefaultMaxOutOfPocket, "
                      "BenefitsPeriod.DefaultEncounterFee, BenefitsPeriod.DefaultCarryoverPeriod, "
                      "BenefitsPeriod.AnnualLimit, BenefitsPeriod.Identifier FROM BenefitsPeriod WHERE ( "
                      "BenefitsPeriod.PolicyID = ") +
        dc->QInt(policyID) + QStringLiteral(" ) ");
    if (!allPeriods)
        sql += QStringLiteral("AND ( BenefitsPeriod.IsCurrent <> ") + dc->QBool(false) + QStringLiteral(" ) ");
    // Newest start date first; periods that start on the same day follow by falling Identifier, so
    // their order does not change from run to run.
    return sql + QStringLiteral("ORDER BY ") + TReportRoad::orderBy(QStringLiteral("BenefitsPeriod.StartDate"), true) +
        QStringLiteral(", BenefitsPeriod.Identifier DESC");
}

// Columns 0 to 15 are read by number in writeBenefitClass, where 14 is the record for the link and
// 15 the contact. The inner joins drop a detail row whose benefit class or network class has no
// matching entry.
QString TInsuranceCoverageSummaryReport::categoriesSelect(int periodID)
{
    TDataController* dc = TDataController::instance();
    return QStringLiteral(
               "SELECT BenefitClassList.Description, NetworkClassList.Description, BenefitsPeriodDetails.Deductible, "
               "BenefitsPeriodDetails.CopayRate, BenefitsPeriodDetails.CopayLimit, "
               "BenefitsPeriodDetails.MaxOutOfPocket, BenefitsPeriodDetails.EncounterFee, "
               "BenefitsPeriodDetails.SeparateDeductible, BenefitsPeriodDetails.SeparateCopayment, "
               "BenefitsPeriodDetails.SeparateMaxOutOfPocket, BenefitsPeriodDetails.CarryoverDeductiblePeriod, "
               "BenefitsPeriodDetails.SeparateLifetimeLimit, BenefitsPeriodDetails.SeparateAnnualLimit, "
               "BenefitsPeriodDetails.AnnualVisitLimit, BenefitsPeriodDetails.Identifier, "
               "BenefitsPeriodDetails.BenefitContactID FROM BenefitsPeriodDetails, BenefitClassList, "
               "NetworkClassList WHERE ( BenefitsPeriodDetails.BenefitsPeriodID = ") +
        dc->QInt(periodID) +
        QStringLiteral(
               " ) AND ( BenefitsPeriodDetails.BenefitClassID = BenefitClassList.Identifier ) AND ( "
               "BenefitsPeriodDetails.NetworkClassID = NetworkClassList.Identifier ) ORDER BY "
               "BenefitsPeriodDetails.Identifier");
}

// contactLines reads these eight columns by number: 0 and 1 the street, 2 to 4 the place, 5 the
// mail address, 6 and 7 the telephones.
QString TInsuranceCoverageSummaryReport::contactSelect(int contactID)
{
    return QStringLiteral(
               "SELECT Address1, Address2, City, State, PostalCode, EMailAddress, Telephone, "
               "EmergencyTelephone FROM BenefitContact WHERE ( Identifier = ") +
        TDataController::instance()->QInt(contactID) + QStringLiteral(" )");
}

TColor TInsuranceCoverageSummaryReport::combinedColor(TColor rowColor, TColor columnColor)
{
    // White in one colour leaves the other as it is, since a + 255 - 255 = a. Channels 240 and 230
    // give 215, darker than either; 100 and 100 would give -55 and are held at 0.
    auto channel = [](int a, int b) { return std::max(0, a + b - 255); };
    return rgbColor(channel(colorRed(rowColor), colorRed(columnColor)),
                    channel(colorGreen(rowColor), colorGreen(columnColor)),
                    channel(colorBlue(rowColor), colorBlue(columnColor)));
}

QString TInsuranceCoverageSummaryReport::integerText(const QVariant& field)
{
    if (field.isNull() || !field.isValid())
        return QString();
    const int value = fieldAsInteger(field);
    // A negative number counts as "not set" and leaves the cell empty, while 0 is a value and is
    // written as "0".
    return value < 0 ? QString() : QString::number(value);
}

QString TInsuranceCoverageSummaryReport::dateText(const QVariant& field)
{
    return TReportRoad::dateText(field);
}

QString TInsuranceCoverageSummaryReport::yesNoText(const QVariant& field)
{
    // NULL is kept apart from false here: an unknown answer leaves the cell empty instead of
    // claiming "No".
    if (field.isNull() || !field.isValid())
        return QString();
    return fieldAsBoolean(field) ? QStringLiteral("Yes") : QStringLiteral("No");
}

void TInsuranceCoverageSummaryReport::execute()
{
    TReportPage page;
    writePage(page);
    page.show();
}

// Goes the same way as execute up to the last step, where the page is closed instead of shown. The
// name is taken while the page object still exists.
QString TInsuranceCoverageSummaryReport::writeFile()
{
    TReportPage page;
    writePage(page);
    page.close();
    return page.fileName();
}

// The order of steps matters: typefaces and colours first, because makeOpening builds them into
// the cell openings; then the policy query; then the page, which has to be open before the first
// writeLine.
void TInsuranceCoverageSummaryReport::writePage(TReportPage& page)
{
    // The typeface names come from settings and end up inside a quoted attribute, so they are
    // encoded once here and then used as they are.
    m_titlesFace = encoded(TReportRoad::setting(QStringLiteral("ReportTitlesTypeface.Name")));
    m_bodyFace = encoded(TReportRoad::setting(QStringLiteral("ReportBodyTypeface.Name")));
    m_rowColor = TToolbox::sysColorToRGB(TReportRoad::settingInt(QStringLiteral("ReportAlternateRowColor")));
    m_columnColor = TToolbox::sysColorToRGB(TReportRoad::settingInt(QStringLiteral("ReportAlternateColumnColor")));
    // The index holds the kind of cell: bit 0 for a value column, bit 1 for a shaded row, and 4
    // added for font size 3. Index 6 is thus a shaded label cell in size 3. openCell computes the
    // same index, so both must change together.
    for (size_t i = 0; i < m_openings.size(); ++i)
        m_openings[i] = makeOpening((i & 2) != 0, (i & 1) != 0, i < 4 ? 2 : 3);
    // The policies are read before the page opens: a failing statement leaves no page.
    std::unique_ptr<TLiteQuery> policies;
    // With "selected" chosen and no policy named, no query is run and the page holds just its
    // title.
    if (policyChoice != pcSelected || !policyIDs.isEmpty())
        policies = std::make_unique<TLiteQuery>(policiesSelect());
    page.open(kCoverageTitle, kCoverageFileBase);
    // The page belongs to the caller; the pointer is borrowed for this call so that the nested
    // writers can reach it through writeLine.
    m_page = &page;
    m_pageFile = page.fileName();
    writeLine(QStringLiteral("<table align=\"center\"><tr><td><font face=\"") + m_titlesFace +
              QStringLiteral("\" size=\"5\"><b>Insurance Coverage Summary</b></font></td></tr></table>"));
    if (policies)
        for (; !policies->eof(); policies->next())
            writePolicy(*policies);
    // The caller's page goes away soon after this, so the pointer must not outlive the call. A
    // writeLine from outside writePage would find a null pointer.
    m_page = nullptr;
}

void TInsuranceCoverageSummaryReport::writeLine(const QString& line)
{
    m_page->emitLine(line);
}

// Builds the opening tags of one kind of cell from the typeface and colours held in the object.
// writePage calls it for eight combinations, which saves building the same text again for each
// cell.
QString TInsuranceCoverageSummaryReport::makeOpening(bool shaded, bool valueColumn, int fontSize) const
{
    QString cell;
    if (shaded || valueColumn) {
        // Where a shaded row crosses a value column both colours are combined; otherwise the one
        // that applies is used. A cell with neither gets no colour and shows the page behind it.
        const TColor color =
            shaded && valueColumn ? combinedColor(m_rowColor, m_columnColor) : (shaded ? m_rowColor : m_columnColor);
        // The mask keeps 24 bits, so the number has at most six hex digits, and zeros fill up the
        // rest: a value of 255 becomes "0000FF".
        cell = QStringLiteral("<td bgcolor=\"#%1\">")
                   .arg(QString::number(TToolbox::colorToRGB(color) & 0xFFFFFF, 16).toUpper(), 6, QLatin1Char('0'));
    } else
        cell = QStringLiteral("<td>");
    cell += QStringLiteral("<font face=\"") + m_bodyFace + QStringLiteral("\" size=\"") + QString::number(fontSize) +
        QStringLiteral("\">");
    // The bold tag opened here is closed by closeCell, which must be given the same valueColumn.
    if (valueColumn)
        cell += QStringLiteral("<b>");
    return cell;
}

const QString& TInsuranceCoverageSummaryReport::openCell(bool shaded, bool valueColumn) const
{
    // The font size comes from m_fontSize, which each writer sets before its first cell. In size 3
    // a shaded value cell is 4 + 2 + 1 = 7; in size 2 the same cell is 3. The reference points
    // into m_openings, which the next writePage fills anew.
    return m_openings[static_cast<size_t>((m_fontSize == 2 ? 0 : 4) + (shaded ? 2 : 0) + (valueColumn ? 1 : 0))];
}

// Takes raw text; a text that is already encoded would have its "&" encoded a second time. The
// cache is mutable so that const methods such as contactLines can fill it, and it lives as long as
// the report object.
QString TInsuranceCoverageSummaryReport::encoded(const QString& text) const
{
    // Class, network and contact texts come back for every period.
    auto known = m_encoded.constFind(text);
    if (known != m_encoded.cend())
        return *known;
    return *m_encoded.insert(text, TReportRoad::html(text));
}

QString TInsuranceCoverageSummaryReport::money(const QVariant& field)
{
    if (field.isNull() || !field.isValid())
        return QString();
    bool ok = false;
    const double value = field.toDouble(&ok);
    // A value that does not convert to a number cannot serve as a key, so it goes to the formatter
    // directly and is not remembered.
    if (!ok)
        return TToolbox::formatCurrencyField(field);
    // The same amounts come back again and again (limits, fees).
    auto known = m_money.constFind(value);
    if (known != m_money.cend())
        return *known;
    return *m_money.insert(value, TToolbox::formatCurrencyField(field));
}

// Closes the tags in the reverse of the order in which makeOpening opened them, with the bold tag
// just for value columns.
QString TInsuranceCoverageSummaryReport::closeCell(bool valueColumn)
{
    return valueColumn ? QStringLiteral("</b></font></td>") : QStringLiteral("</font></td>");
}

// The texts go into the row unchanged, so callers encode stored values first. That also lets a
// caller pass markup, as writeBenefitsPeriod does with the link on its start date. The second and
// fourth cells are the value columns.
QString TInsuranceCoverageSummaryReport::factRow(bool shaded, const QString& label1, const QString& value1,
                                                 const QString& label2, const QString& value2) const
{
    return QStringLiteral("<tr>") + openCell(shaded, false) + label1 + closeCell(false) + openCell(shaded, true) +
        value1 + closeCell(true) + openCell(shaded, false) + label2 + closeCell(false) + openCell(shaded, true) +
        value2 + closeCell(true) + QStringLiteral("</tr>");
}

// Writes the facts of the policy on the current row and then its periods. The table opened here is
// left open on purpose: the first period adds its rows to it and closes it.
void TInsuranceCoverageSummaryReport::writePolicy(const TLiteQuery& policy)
{
    auto text = [&](int column) { return encoded(policy.asString(column)); };
    const int policyID = policy.asInteger(16);
    // The categories of the policy before leave the size at 2, so it is set back before the first
    // fact row.
    m_fontSize = 3;
    writeLine(QStringLiteral("<table><tr><td>&nbsp;</td></tr></table>"));
    writeLine(kCoverageTable);
    // The link carries the record type and the Identifier, so policy 12 gives "data:Policy/12".
    // The heading spans the four cells that a fact row has.
    writeLine(QStringLiteral("<tr><td align=\"center\" colspan=\"4\"><a title=\"View or Edit this Policy\" "
                             "href=\"data:Policy/") +
              QString::number(policyID) + QStringLiteral("\"><font face=\"") + m_titlesFace +
              QStringLiteral("\" size=\"4\">") + text(0) + QStringLiteral("</font></a></td></tr>"));
    writeLine(factRow(false, QStringLiteral("Carrier:"), text(3), QStringLiteral("Current?"),
                      yesNoText(policy.getField(13))));
    writeLine(factRow(true, QStringLiteral("Primary Insured:"), text(1), QStringLiteral("Policy Type:"), text(2)));
    writeLine(
        factRow(false, QStringLiteral("Group Number:"), text(4), QStringLiteral("Identification Number:"), text(5)));
    writeLine(factRow(true, QStringLiteral("Mailing Address:"), text(6) + QStringLiteral(" ") + text(7),
                      QStringLiteral("EMail Address:"), text(11)));
    writeLine(factRow(false, QStringLiteral("&nbsp;"),
                      text(8) + QStringLiteral(", ") + text(9) + QStringLiteral(" ") + text(10),
                      QStringLiteral("Telephone Nr.:"), text(12)));
    writeLine(factRow(true, QStringLiteral("Lifetime Limit:"), money(policy.getField(14)),
                      QStringLiteral("Annual Limit:"), money(policy.getField(15))));

    TLiteQuery periods(periodsSelect(policyID));
    bool first = true;
    for (; !periods.eof(); periods.next()) {
        writeBenefitsPeriod(periods, first);
        first = false;
    }
    // Still true when the policy has no period to show. Nobody has closed the policy's table then,
    // so it is closed here.
    if (first)
        writeLine(QStringLiteral("</table>"));
}

// The first period continues the table that writePolicy left open; a later one starts a table of
// its own after a blank spacer. Either way the table is closed before the categories begin.
void TInsuranceCoverageSummaryReport::writeBenefitsPeriod(const TLiteQuery& period, bool first)
{
    // Needed from the second period on, because writeBenefitClass of the period before has set the
    // size to 2.
    m_fontSize = 3;
    const int periodID = period.asInteger(11);
    if (!first) {
        writeLine(QStringLiteral("<table><tr><td>&nbsp;</td></tr></table>"));
        writeLine(kCoverageTable);
    }
    writeLine(factRow(false, QStringLiteral("Start Date:"),
                      QStringLiteral("<a title=\"View or Edit this Benefits Period\" href=\"data:BenefitsPeriod/") +
                          QString::number(periodID) + QStringLiteral("\">") + dateText(period.getField(1)) +
                          QStringLiteral("</a>"),
                      QStringLiteral("End Date:"), dateText(period.getField(2))));
    writeLine(factRow(true, QStringLiteral("Current?"), yesNoText(period.getField(3)),
                      QStringLiteral("Plan Deductible:"), money(period.getField(4))));
    // The rate is written as stored, so 12.5 reads "12.5%"; a NULL leaves the cell empty.
    writeLine(factRow(false, QStringLiteral("Copayment Rate:"),
                      coverageWithSuffix(coverageStoredNumber(period.getField(5)), QStringLiteral("%")),
                      QStringLiteral("Copayment Limit:"), money(period.getField(6))));
    writeLine(factRow(true, QStringLiteral("Max. Out of Pocket:"), money(period.getField(7)),
                      QStringLiteral("Encounter Fee:"), money(period.getField(8))));
    writeLine(factRow(false, QStringLiteral("Decuctible Carryover (mos.):"), integerText(period.getField(9)),
                      QStringLiteral("Annual Benefit Limit:"), money(period.getField(10))));
    writeLine(QStringLiteral("</table>"));

    TLiteQuery categories(categoriesSelect(periodID));
    // Counts the categories written so far. writeBenefitClass opens the table and writes the
    // headings at 0, and takes the shading of later rows from whether the count is odd.
    int index = 0;
    for (; !categories.eof(); categories.next())
        writeBenefitClass(categories, index++);
    // A count of 0 means that no category table was opened, so there is nothing to close.
    if (index > 0)
        writeLine(QStringLiteral("</table>"));
}

// Returns finished table rows for the small table inside a category's first cell, and an empty
// text where there is no contact, so the caller can add the result without a test. Each call with
// an Identifier above 0 runs one query.
QString TInsuranceCoverageSummaryReport::contactLines(int contactID) const
{
    if (contactID <= 0)
        return QString();
    TLiteQuery contact(contactSelect(contactID));
    if (contact.eof())
        return QString();
    QString lines;
    auto line = [&](const QString& text) { lines += QStringLiteral("<tr><td>") + text + QStringLiteral("</td></tr>"); };
    for (int column : {0, 1})
        if (!contact.asString(column).isEmpty())
            line(encoded(contact.asString(column)));
    // The city decides whether this line appears: with city, state and postal code present it
    // reads like "Springfield, IL  62701", and without a city the state and postal code are left
    // out as well.
    if (!contact.asString(2).isEmpty())
        line(encoded(contact.asString(2)) + QStringLiteral(", ") + encoded(contact.asString(3)) + QStringLiteral("  ") +
             encoded(contact.asString(4)));
    const QString email = encoded(contact.asString(5));
    if (!email.isEmpty())
        line(QStringLiteral("<a href=\"mailto:") + email + QStringLiteral("\">") + email + QStringLiteral("</a>"));
    if (!contact.asString(6).isEmpty())
        line(QStringLiteral("Telephone: ") + encoded(contact.asString(6)));
    if (!contact.asString(7).isEmpty())
        line(QStringLiteral("Emergency: ") + encoded(contact.asString(7)));
    return lines;
}

// Writes one category as a row of 13 cells, and before the first one also the table opening and
// the heading row. The closing tag of the table is left to writeBenefitsPeriod, which knows when
// the last category is done.
void TInsuranceCoverageSummaryReport::writeBenefitClass(const TLiteQuery& category, int index)
{
    m_fontSize = 2;
    if (index == 0) {
        static const char* const headings[13] = {
            "Benefit Class",        "Deductible",           "Copay Rate",      "Copay Limit",    "Max Out of Pkt",
            "Encounter Fee",        "Limited # of Visits?", "Sep Deductible?", "Sep Copayment?", "Sep Max out of Pkt?",
            "Carryover Deductible", "Sep Lifetime Limit",   "Sep Annual Limit"};
        writeLine(QStringLiteral("<table><tr><td>&nbsp;</td></tr></table>"));
        writeLine(kCoverageTable);
        QString row = QStringLiteral("<tr>");
        // Odd positions are value columns, here and in the rows below, so the coloured stripes run
        // unbroken from the heading down.
        for (int i = 0; i < 13; ++i)
            row += openCell(true, i % 2 == 1) + QString::fromLatin1(headings[i]) + closeCell(i % 2 == 1);
        writeLine(row + QStringLiteral("</tr>"));
    }
    // The heading row is shaded, so the first category (index 0) is plain, the second shaded, and
    // so on in turn.
    const bool shaded = index % 2 == 1;
    // The cells follow the order of the headings, not that of the select: the visit limit is query
    // column 13 but stands seventh. A cell that is added or moved needs the same change in the
    // headings and in both loop limits.
    const QString cells[13] = {
        QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\"><tr><td><a title=\"View or Edit this Benefits "
                       "Period Detail\" href=\"data:BenefitPeriodDetails/") +
            QString::number(category.asInteger(14)) + QStringLiteral("\">") + encoded(category.asString(0)) +
            QStringLiteral("/") + encoded(category.asString(1)) + QStringLiteral("</a></td></tr>") +
            contactLines(category.asInteger(15)) + QStringLiteral("</table>"),
        money(category.getField(2)),
        coverageWithSuffix(integerText(category.getField(3)), QStringLiteral("%")),
        money(category.getField(4)),
        money(category.getField(5)),
        money(category.getField(6)),
        integerText(category.getField(13)),
        yesNoText(category.getField(7)),
        yesNoText(category.getField(8)),
        yesNoText(category.getField(9)),
        coverageWithSuffix(integerText(category.getField(10)), QStringLiteral(" mos.")),
        money(category.getField(11)),
        money(category.getField(12)),
    };
    QString row = QStringLiteral("<tr>");
    for (int i = 0; i < 13; ++i)
        row += openCell(shaded, i % 2 == 1) + cells[i] + closeCell(i % 2 == 1);
    writeLine(row + QStringLiteral("</tr>"));
}

// --- The dialog ---

TfrmAskInsuranceCoverageSummaryReport::TfrmAskInsuranceCoverageSummaryReport(QWidget* owner)
    : TReportDialog(owner, QStringLiteral("frmAskInsuranceCoverageSummaryReport"),
                    QStringLiteral("Insurance Coverage Summary"), kCoverageHelpTopic)
{
    // The base dialog supplies these four controls; the members here are further pointers to them.
    cmdOK = okButton();
    cmdCancel = cancelButton();
    cmdHelp = helpButton();
    chkExportFormat = exportFormatBox();

    auto highlighted = [](QGroupBox* box) {
        box->setStyleSheet(QStringLiteral("QGroupBox { color: palette(highlight); font-weight: bold; }"));
    };
    GroupBox1 = new QGroupBox(QStringLiteral("Include Which Periods on Report?"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    highlighted(GroupBox1);
    auto* periods = new QVBoxLayout(GroupBox1);
    // Created without a parent; adding the radio button to the layout hands it to the group box.
    // Radio buttons of one parent exclude each other, so the period choice and the policy choice
    // stay independent because they sit in two boxes.
    chkCurrentPeriodOnly = new QRadioButton(QStringLiteral("Include Current Benefit Period Only (Recommended)"));
    chkCurrentPeriodOnly->setObjectName(QStringLiteral("chkCurrentPeriodOnly"));
    chkAllPeriods = new QRadioButton(QStringLiteral("Include Current and all past Benefit Periods (Discouraged)"));
    chkAllPeriods->setObjectName(QStringLiteral("chkAllPeriods"));
    for (QRadioButton* radio : {chkCurrentPeriodOnly, chkAllPeriods}) {
        radio->setStyleSheet(QStringLiteral("font-weight: normal; color: palette(window-text);"));
        periods->addWidget(radio);
    }
    chkCurrentPeriodOnly->setChecked(true);
    body()->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Include Which Insurance Policies on Report?"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    highlighted(GroupBox2);
    auto* policies = new QVBoxLayout(GroupBox2);
    chkAllActivePolicies = new QRadioButton(QStringLiteral("Include all Currently Active Policies"));
    chkAllActivePolicies->setObjectName(QStringLiteral("chkAllActivePolicies"));
    chkAllPolicies = new QRadioButton(QStringLiteral("Include Current and all past Policies (Discouraged)"));
    chkAllPolicies->setObjectName(QStringLiteral("chkAllPolicies"));
    chkSelectedPolicies = new QRadioButton(QStringLiteral("Include Policies Selected Below"));
    chkSelectedPolicies->setObjectName(QStringLiteral("chkSelectedPolicies"));
    for (QRadioButton* radio : {chkAllActivePolicies, chkAllPolicies, chkSelectedPolicies}) {
        radio->setStyleSheet(QStringLiteral("font-weight: normal; color: palette(window-text);"));
        policies->addWidget(radio);
    }
    // Set before the toggled signals are connected, so enableControls is not called while
    // listPolicies is still null.
    chkAllActivePolicies->setChecked(true);
    listPolicies = new TLiteCheckListBox(GroupBox2);
    listPolicies->setObjectName(QStringLiteral("listPolicies"));
    listPolicies->setStyleSheet(QStringLiteral("font-weight: normal;"));
    listPolicies->setMinimumHeight(110);
    // Ticking or clearing a policy can change whether OK is allowed, so each click on a box checks
    // it again.
    connect(listPolicies, &TLiteCheckListBox::OnClickCheck, this, [this](int) { enableControls(); });
    policies->addWidget(listPolicies);
    // Connected last, when the list that enableControls works on exists. A change of choice
    // toggles two buttons and so calls it twice, which does no harm as it derives the state
    // afresh.
    for (QRadioButton* radio : {chkAllActivePolicies, chkAllPolicies, chkSelectedPolicies})
        connect(radio, &QRadioButton::toggled, this, [this](bool) { chkSelectedPoliciesClick(); });
    body()->addWidget(GroupBox2);
}

bool TfrmAskInsuranceCoverageSummaryReport::showDialog()
{
    // The list is emptied and filled from the Policy table before the base class shows the dialog,
    // so a second showing starts from the policies as they are then.
    listPolicies->clear();
    listPolicies->setLookupTable(QStringLiteral("Policy"));
    return TReportDialog::showDialog();
}

void TfrmAskInsuranceCoverageSummaryReport::enableControls()
{
    const bool selected = chkSelectedPolicies->isChecked();
    // Disabled, the list shows its texts in the grey text colour.
    listPolicies->setEnabled(selected);
    // A choice of the ticked policies without a tick would name no policy at all.
    cmdOK->setEnabled(!selected || listPolicies->getCheckedCount() > 0);
}

bool TfrmAskInsuranceCoverageSummaryReport::exportFormat() const
{
    return chkExportFormat->isChecked();
}

bool TfrmAskInsuranceCoverageSummaryReport::allPeriods() const
{
    return chkAllPeriods->isChecked();
}

int TfrmAskInsuranceCoverageSummaryReport::policyChoice() const
{
    if (chkAllActivePolicies->isChecked())
        return TInsuranceCoverageSummaryReport::pcActive;
    if (chkAllPolicies->isChecked())
        return TInsuranceCoverageSummaryReport::pcAll;
    // The radio buttons exclude each other and one is checked from the start, so when the first
    // two are off the third is on.
    return TInsuranceCoverageSummaryReport::pcSelected;
}

// Collects the ticked rows in list order whatever radio button is chosen, so the result counts
// just together with pcSelected; policiesSelect ignores it for the other choices.
QList<int> TfrmAskInsuranceCoverageSummaryReport::policyIDs() const
{
    QList<int> ids;
    for (int i = 0; i < listPolicies->count(); ++i)
        if (listPolicies->getChecked(i))
            ids.append(listPolicies->getIdentifier(i));
    return ids;
}
