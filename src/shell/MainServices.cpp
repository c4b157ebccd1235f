// The main window's record windows and record links, and the small services that the
// wizards, reports, letters and graphs ask of it.
#include <QAction>
#include <QDate>

#include <memory>
#include <stdexcept>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "schemas/household/PersonSchema.h"
#include "schemas/providers/HealthcareProviderAccountSchema.h"
#include "schemas/providers/HealthcareProviderSchema.h"
#include "shell/Main.h"
#include "ui/web/Browser.h"

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The shared copy of a table that the data entry keeps, else a copy read now for the
// caller (kept in `own`).
template <class S>
S* tableSchema(const QString& table, std::unique_ptr<S>& own, TDataController* controller)
{
    if (TSchema* shared = TTableWindows::instance().sharedSchema(table)) {
        if (auto* typed = dynamic_cast<S*>(shared))
            return typed;
        fail(QStringLiteral("The shared schema of ") + table + QStringLiteral(" is not one of that table."));
    }
    own = std::make_unique<S>(controller);
    own->restore();
    return own.get();
}

// The anniversary of the anchor's month and day in a year; 29 February stands on 28
// February in common years.
QDate anniversary(int year, const QDate& anchor)
{
    const int days = QDate(year, anchor.month(), 1).daysInMonth();
    return QDate(year, anchor.month(), std::min(anchor.day(), days));
}

// The first day of the yearly period in which the date lies.
QDate periodStart(TDateTime date, TDateTime anchor)
{
    if (!TDate::isDateSet(date) || !TDate::isDateSet(anchor) || !isCalendarSerial(date) || !isCalendarSerial(anchor))
        fail(QStringLiteral("The period needs a date and an anchor date."));
    const QDate day = fromDateTimeSerial(date).date();
    const QDate anchorDay = fromDateTimeSerial(anchor).date();
    // A date at or after an anniversary's 00:00 belongs to the period that it starts.
    const QDate thisYear = anniversary(day.year(), anchorDay);
    QDate start = day >= thisYear ? thisYear : anniversary(day.year() - 1, anchorDay);
    // The periods are counted from the anchor on: a date before the anchor falls in the
    // period just before it, however far back it lies.
    if (day < anniversary(anchorDay.year(), anchorDay))
        start = anniversary(anchorDay.year() - 1, anchorDay);
    if (!start.isValid())
        fail(QStringLiteral("The date lies outside the calendar."));
    return start;
}

}  // namespace

// --- Record windows ---

void TfrmMain::openDataEntryController(const QString& name, int id)
{
    mainGuarded("openDataEntryController", [&] {
        const QString upper = name.toUpper();
        const TTableWindowRow* row = TTableWindows::find(upper);
        if (!row)
            fail(QStringLiteral("openDataEntryController: What the heck is ") + name + QStringLiteral("???"));
        QAction* item = action(QString::fromLatin1(row->menuItem));
        TTableWindowRef& ref = m_tableWindows[upper];
        if (item->isChecked()) {
            if (ref.controller && ref.window) {
                if (id < 1) {
                    int result = -1;
                    ref.controller->viewListener(vcCloseQuery, -1, result, this, QString());
                } else {
                    ref.window->gotoRecord(id, this);
                }
                return;
            }
            // The mark outlived its window: the window is not open.
            item->setChecked(false);
        }
        ITableWindow* window = TTableWindows::instance().create(upper);
        if (!window)
            fail(QStringLiteral("The window of ") + name + QStringLiteral(" is not available."));
        ref.window = window;
        ref.controller = window->controller();
        if (row->typeface)
            window->setTypeface(getPermanentValue(QStringLiteral("DisplayNormalTypeface.Name")));
        window->setWindowMenuItem(item);
        if (id >= 1)
            window->gotoRecord(id, this);
    });
}

void TfrmMain::showFamilyMembers()
{
    openDataEntryController(QStringLiteral("PERSON"), 0);
}

void TfrmMain::tableWindowCommand(const QString& itemName, const QString& windowName)
{
    try {
        if (itemName == QLatin1String("FamilyMemberts1"))
            showFamilyMembers();
        else
            openDataEntryController(windowName, 0);
    } catch (...) {
        exceptionHandler(this, std::current_exception());
    }
}

void TfrmMain::navigationHandler(TfrmBrowser* browser, const QString& link)
{
    mainGuarded("navigationHandler", [&] {
        if (link.startsWith(QLatin1String("http:"))) {
            if (browser)
                browser->openLocation(link);
            return;
        }
        QString table;
        int id = 0;
        parseDataLink(link, table, id);
        table = table.toUpper();
        if (table.isEmpty())
            return;
        // A record link never closes a window: without a record (no identifier, 0, or the
        // -1 of a NULL key) it opens the table's window, or leaves an open one as it is.
        const TTableWindowRow* row = TTableWindows::find(table);
        if (id < 1 && row && action(QString::fromLatin1(row->menuItem))->isChecked() &&
            m_tableWindows.value(table).controller)
            return;
        openDataEntryController(table, id);
    });
}

TLinkHandler TfrmMain::linkHandler()
{
    return [](TfrmBrowser* browser, const QString& link) {
        TfrmMain* window = instance();
        if (!window)
            return;
        try {
            window->navigationHandler(browser, link);
        } catch (...) {
            window->exceptionHandler(browser, std::current_exception());
        }
    };
}

// --- Services ---

int TfrmMain::getFamilyMemberNameFormat()
{
    return mainGuarded("getFamilyMemberNameFormat", [&] {
        std::unique_ptr<TPersonSchema> own;
        TPersonSchema* people = tableSchema(QStringLiteral("Person"), own, dataController());
        // Person 1 is the placeholder of "no family member", not one of the family.
        int members = 0;
        for (bool more = people->first(); more && !people->eof(); more = people->next())
            if (people->getIdentifier() != 1)
                ++members;
        if (members <= 1)
            return 0;
        bool first = true;
        QString lastName;
        for (bool more = people->first(); more && !people->eof(); more = people->next()) {
            if (people->getIdentifier() == 1)
                continue;
            if (first) {
                lastName = people->getLastName();
                first = false;
            } else if (people->getLastName() != lastName) {
                return 2;
            }
        }
        return 1;
    });
}

TDateTime TfrmMain::getBenefitsPeriodStartDate(TDateTime date, TDateTime anchor)
{
    return mainGuarded("getBenefitsPeriodStartDate", [&] { return toDateTimeSerial(periodStart(date, anchor)); });
}

TDateTime TfrmMain::getBenefitsPeriodEndDate(TDateTime date, TDateTime anchor)
{
    return mainGuarded("getBenefitsPeriodEndDate", [&] {
        const QDate start = periodStart(date, anchor);
        const QDate anchorDay = fromDateTimeSerial(anchor).date();
        const QDate end = anniversary(start.year() + 1, anchorDay).addDays(-1);
        if (!end.isValid())
            fail(QStringLiteral("The date lies outside the calendar."));
        return toDateTimeSerial(end);
    });
}

bool TfrmMain::findHealthcareProviderAccount(THealthcareProviderAccountSchema& accounts, int personID, int providerID)
{
    return mainGuarded("findHealthcareProviderAccount", [&] {
        for (bool more = accounts.first(); more && !accounts.eof(); more = accounts.next())
            if (accounts.getHealthcareProviderID() == providerID && accounts.getPersonID() == personID)
                return true;
        return false;
    });
}

bool TfrmMain::findHealthcareProvider(THealthcareProviderSchema& providers, int accountID)
{
    return mainGuarded("findHealthcareProvider", [&] {
        TDataController* dc = providers.dataController() ? providers.dataController() : dataController();
        const QString select =
            QStringLiteral(
                "SELECT HealthcareProvider.Identifier FROM HealthcareProvider, HealthcareProviderAccount "
                "WHERE ( ( HealthcareProviderAccount.Identifier = ") +
            dc->QInt(accountID) + QStringLiteral(" ) ") +
            QStringLiteral("AND ( HealthcareProviderAccount.HealthcareProviderID = HealthcareProvider.Identifier ) )");
        // No row means no such account: nothing is looked for then.
        TLiteQuery query(dc, select);
        if (!query.isOpen() || query.eof())
            return false;
        const int providerID = query.asInteger(0);
        if (providerID < 0)
            return false;
        return providers.locate(THealthcareProviderSchema::fIdentifier, providerID);
    });
}

QString TfrmMain::getProviderAccountInList(int providerID)
{
    return mainGuarded("getProviderAccountInList", [&] {
        std::unique_ptr<THealthcareProviderAccountSchema> own;
        THealthcareProviderAccountSchema* accounts =
            tableSchema(QStringLiteral("HealthcareProviderAccount"), own, dataController());
        QStringList identifiers;
        for (bool more = accounts->first(); more && !accounts->eof(); more = accounts->next())
            if (accounts->getHealthcareProviderID() == providerID)
                identifiers << QString::asprintf("%d", accounts->getIdentifier());
        if (identifiers.isEmpty())
            return QString();
        return QStringLiteral("( ") + identifiers.join(QStringLiteral(", ")) + QStringLiteral(" )");
    });
}

int TfrmMain::getGraphFillMode(const QString& text)
{
    static const QList<QString> codes = {
        QStringLiteral("color.sequential"),     QStringLiteral("color.random"),     QStringLiteral("color.programmed"),
        QStringLiteral("grayscale.sequential"), QStringLiteral("grayscale.random"),
    };
    const qsizetype code = codes.indexOf(text);
    return code < 0 ? 5 : static_cast<int>(code);
}
