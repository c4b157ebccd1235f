#include "shell/ToDoList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/EventPump.h"
#include "foundation/HtmlHelp.h"
#include "foundation/MessageDlg.h"
#include "foundation/Toolbox.h"
#include "schemas/household/PolicySchema.h"
#include "schemas/lists/BenefitClassListSchema.h"
#include "schemas/lists/NetworkClassListSchema.h"
#include "shell/TableWindows.h"
#include "ui/controls/DialogToolbar.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/Screen.h"

namespace {

// A date read from the benefit check's rows: NULL is the date-time origin.
TDateTime toDoDate(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0.0 : fieldAsDateTime(field);
}

// A number read from the benefit check's rows: NULL is 0.
int toDoNumber(const TLiteQuery& query, int column)
{
    const QVariant field = query.getField(column);
    return field.isNull() ? 0 : fieldAsInteger(field);
}

QString toDoLongDate(TDateTime date)
{
    return TDate(date).asFormattedString(QStringLiteral("mmmm d, yyyy"));
}

// The descriptions of one table for the benefit check's details: the data entry's shared
// copy of the table when the check runs on the program's controller, else a copy read now.
template <class S>
class TToDoDescriptions {
public:
    TToDoDescriptions(const QString& table, TDataController* dc)
    {
        if (dc == TDataController::instance())
            m_schema = dynamic_cast<S*>(TTableWindows::instance().sharedSchema(table));
        if (!m_schema) {
            m_own = std::make_unique<S>(dc);
            m_own->restore();
            m_schema = m_own.get();
        }
    }

    // The Description of the row with that Identifier; none when there is no such row.
    std::optional<QString> of(int id)
    {
        if (!m_schema->locate(0, id))
            return std::nullopt;
        return m_schema->getDescription();
    }

private:
    S* m_schema = nullptr;
    std::unique_ptr<S> m_own;
};

// The condition that leaves out the records that meet one of the terms. A record with a
// NULL in its combination is always kept: NULL reads as 0, which the terms do not see.
QString outsideTerms(const QStringList& terms, const QString& policy, const QString& benefitClass,
                     const QString& network)
{
    if (terms.isEmpty())
        return QString();
    return QStringLiteral(" AND NOT ( ") + policy + QStringLiteral(" IS NOT NULL AND ") + benefitClass +
        QStringLiteral(" IS NOT NULL AND ") + network + QStringLiteral(" IS NOT NULL AND ( ") +
        terms.join(QStringLiteral(" OR ")) + QStringLiteral(" ) )");
}

// One severity icon: a 16 x 16 badge with a sign.
QIcon toDoBadge(int severity)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    switch (severity) {
    case 0:  // a note: a blue disc with an "i"
        painter.setPen(QPen(QColor(20, 70, 150), 1));
        painter.setBrush(QColor(60, 120, 210));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("i"));
        break;
    case 1: {  // a warning: an amber triangle with a "!"
        QPainterPath triangle;
        triangle.moveTo(8, 1);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(150, 100, 0), 1));
        painter.setBrush(QColor(250, 190, 30));
        painter.drawPath(triangle);
        painter.setPen(Qt::black);
        font.setPixelSize(10);
        painter.setFont(font);
        painter.drawText(QRect(0, 4, 16, 11), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    default:  // must be completed: a red disc with a "!"
        painter.setPen(QPen(QColor(130, 0, 0), 1));
        painter.setBrush(QColor(210, 30, 30));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    return QIcon(picture);
}

}  // namespace

// --- The controller ---

TToDoController::TToDoController(IToDoHost* host, TDataController* dc, QWidget* owner, QAction* menuItem,
                                 bool takeKeyboard)
    : TController(owner), m_host(host), m_dc(dc ? dc : TDataController::instance())
{
    auto* window = new TfrmToDoList(host, owner, menuItem);
    m_view = window;
    window->setController(this);
    // Visible from the start, so that the loading caption shows while the checks run; the
    // window manager is told whether to give it the keyboard as it shows.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !takeKeyboard);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (load() < 0) {
        // Nothing to do: the window goes at once, and so does this controller.
        delete m_view.data();
        deleteLater();
        return;
    }
    window->raise();
    if (takeKeyboard)
        window->activateWindow();
}

TToDoController::~TToDoController()
{
    delete m_view.data();
}

QString TToDoController::appendListItem(const QString& list, const QString& item)
{
    return list.isEmpty() ? item : list + QStringLiteral(", ") + item;
}

bool TToDoController::setting(const char* key) const
{
    return TToolbox::toBoolean(m_host->getPermanentValue(QString::fromLatin1(key)));
}

int TToDoController::count(const QString& select) const
{
    return TLiteQuery::singleLongDC(m_dc, select);
}

QString TToDoController::falseLiteral() const
{
    return m_dc->QBool(false);
}

int TToDoController::actionOf(int index) const
{
    return index >= 0 && index < itemCount() ? m_actions.at(static_cast<size_t>(index)) : -1;
}

void TToDoController::addItem(const QString& text, int severity, int action)
{
    addItemWithDetails(text, QString::fromLatin1(kNoDetails), severity, action);
}

void TToDoController::addItemWithDetails(const QString& text, const QString& details, int severity, int action)
{
    if (severity > m_maxSeverity)
        m_maxSeverity = severity;
    m_details.append(details);
    m_actions.push_back(action);
    if (m_view && !m_view->isBeingDestroyed())
        m_view->list()->addItem(text, severity);
}

int TToDoController::load()
{
    TfrmToDoList* window = m_view.data();
    m_loading = true;
    m_loadFailed = false;
    m_maxSeverity = -1;
    if (window) {
        window->cmdCancel()->setEnabled(false);
        window->cmdReload()->setEnabled(false);
        window->cmdDoTask()->setEnabled(false);
        window->setWindowTitle(QString::fromLatin1(kLoadingCaption));
        // Once, so that the window shows its loading caption while the checks run.
        TEventPump::runPending();
        window = m_view.data();
    }
    m_details.clear();
    m_actions.clear();
    if (window) {
        window->txtDetails()->clear();
        window->list()->clear();
    }
    try {
        failure::guarded<EToDoListError>(0, "load", [&] {
            // With the welcome center on, it leads the user through the household's rows.
            if (!setting("ShowHelloDialog")) {
                checkPreferences();
                checkFamilyMembers();
                checkPolicies();
            }
            checkOpenLetters();
            checkUnmatchedBillsAndEOBs();
            checkDefinedBenefits();
            checkVisitLinks();
            checkUnreimbursedPayments();
        });
    } catch (...) {
        m_loadFailed = true;
        reportFailure(std::current_exception());
    }
    m_loading = false;
    window = m_view.data();
    if (window) {
        if (m_loadFailed) {
            window->setWindowTitle(QString::fromLatin1(kIncompleteCaption));
        } else {
            switch (m_maxSeverity) {
            case 0: window->setWindowTitle(QStringLiteral("To Do List")); break;
            case 1: window->setWindowTitle(QStringLiteral("To Do List - Warnings")); break;
            case 2: window->setWindowTitle(QStringLiteral("To Do List - Please Complete Before Proceeding")); break;
            default: break;
            }
        }
        window->cmdCancel()->setEnabled(true);
        window->cmdReload()->setEnabled(true);
        window->enableControls();
    }
    return m_loadFailed ? 0 : m_maxSeverity;
}

void TToDoController::reportFailure(const std::exception_ptr& error)
{
    // What was listed stays; the caption tells that the list is incomplete.
    try {
        std::rethrow_exception(error);
    } catch (const TVantrellException& e) {
        e.show();
    } catch (const std::exception& e) {
        TfrmMessageDlg::showMessage(exceptionMessage(e), mkError, mbOK, 0);
    } catch (...) {
        TfrmMessageDlg::showMessage(QStringLiteral("The to-do list could not be completed."), mkError, mbOK, 0);
    }
}

int TToDoController::viewNotify(int code)
{
    TfrmToDoList* window = m_view.data();
    switch (code) {
    case tnRowClicked:
        if (window) {
            const int row = window->list()->currentRow();
            if (row >= 0 && row < m_details.size() && window->list()->item(row)->isSelected())
                window->txtDetails()->setPlainText(m_details.at(row));
        }
        break;
    case tnDoTask: doTask(); break;
    case tnRefresh:
        if (!m_loading)
            load();
        break;
    case tnClose: close(); break;
    default: break;
    }
    return 1;
}

void TToDoController::viewListener(TViewCommand command, int, int&, QObject*, const QString& text)
{
    if (command != vcTableChanged || text.compare(QLatin1String("PermanentValues"), Qt::CaseInsensitive) != 0 ||
        m_reloadPending)
        return;
    // Not inside the store that announced it (a wizard's Finish, the Preferences window's
    // OK): when it is over.
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPending = false;
        if (!m_view || m_loading)
            return;
        // Nothing left to do: the window goes, as when it opened with nothing to do.
        if (load() < 0 && m_view)
            close();
    });
}

void TToDoController::doTask()
{
    TfrmToDoList* window = m_view.data();
    if (!window)
        return;
    const int row = window->list()->currentRow();
    if (row < 0 || !window->list()->item(row)->isSelected())
        return;
    switch (actionOf(row)) {
    case taPreferences: m_host->showPreferences(); break;
    case taAddFamilyMember: m_host->addFamilyMember(false); break;
    case taShowFamilyMembers: m_host->showFamilyMembers(); break;
    case taAddPolicy: m_host->addInsurancePolicy(); break;
    case taMatchBillToEOB: m_host->matchBillToEOB(); break;
    case taOpenLetters: m_host->manageOpenLetters(); break;
    default: break;
    }
}

void TToDoController::close()
{
    if (m_view)
        m_view->close();
    else
        deleteLater();
}

// --- The checks ---

void TToDoController::checkPreferences()
{
    // The user's name and address; a key counts as missing when it holds no value.
    static const std::pair<const char*, const char*> keys[] = {
        {"Address", "Address"},    {"City", "City"},           {"FirstName", "First Name"},
        {"LastName", "Last Name"}, {"PostalCode", "ZIP Code"}, {"State", "State"},
    };
    QStringList filled;
    {
        TLiteQuery rows(m_dc, QStringLiteral("SELECT Identifier, Description, DefaultValue FROM PermanentValues"));
        for (; !rows.eof(); rows.next())
            if (!rows.asString(1).trimmed().isEmpty() || !rows.asString(2).trimmed().isEmpty())
                filled.append(rows.asString(0));
    }
    QString missing;
    for (const auto& [key, label] : keys)
        if (!filled.contains(QString::fromLatin1(key), Qt::CaseSensitive))
            missing = appendListItem(missing, QString::fromLatin1(label));
    if (!missing.isEmpty())
        addItem(QStringLiteral("Enter Preferences for ") + missing, 1, taPreferences);
}

void TToDoController::checkFamilyMembers()
{
    // Person 1 is the placeholder row, not a family member.
    if (count(QStringLiteral("SELECT COUNT(*) FROM Person WHERE Identifier <> 1")) < 1)
        addItem(QStringLiteral("You must have at least one Family Member defined."), 2, taAddFamilyMember);
}

void TToDoController::checkPolicies()
{
    if (count(QStringLiteral("SELECT COUNT(*) FROM Policy")) < 1) {
        addItem(QStringLiteral("You must have at least one Insurance Policy defined."), 2, taAddPolicy);
        return;
    }
    if (count(QStringLiteral("SELECT COUNT(*) FROM Policy WHERE IsCurrent <> ") + falseLiteral()) < 1) {
        addItem(QStringLiteral("You must have at least one CURRENT Insurance Policy defined."), 2, taAddPolicy);
        return;
    }
    QList<std::pair<int, QString>> current;
    {
        QString select =
            QStringLiteral("SELECT Identifier, Description FROM Policy WHERE IsCurrent <> ") + falseLiteral();
        if (m_dc->getDialect() != sdAccess)
            select += QStringLiteral(" ORDER BY Identifier");
        TLiteQuery rows(m_dc, select);
        for (; !rows.eof(); rows.next())
            current.append({rows.asInteger(0), rows.asString(1)});
    }
    for (const auto& [id, description] : current)
        checkBenefitsPeriods(id, description);
}

void TToDoController::checkBenefitsPeriods(int policyID, const QString& description)
{
    const int periods =
        count(QStringLiteral("SELECT COUNT(*) FROM BenefitsPeriod WHERE ( PolicyID = ") + m_dc->QInt(policyID) +
              QStringLiteral(" ) AND ( IsCurrent <> ") + falseLiteral() + QStringLiteral(" )"));
    const QString quoted = QLatin1Char('"') + description + QLatin1Char('"');
    if (periods < 1)
        addItem(QStringLiteral("You must have one Current Benefits Period for Policy ") + quoted, 2, taBenefitsPeriod);
    else if (periods > 1)
        addItem(QStringLiteral("You have more than one Current Benefits Period for Policy ") + quoted, 2,
                taBenefitsPeriod);
}

void TToDoController::checkOpenLetters()
{
    const int letters = count(QStringLiteral("SELECT COUNT(*) FROM Correspondence WHERE ( IsOpen <> ") +
                              falseLiteral() + QStringLiteral(" )"));
    if (letters > 0)
        addItem(QStringLiteral("You have %1 open (unresolved) Letters").arg(letters), 0, taOpenLetters);
}

void TToDoController::checkUnmatchedBillsAndEOBs()
{
    const int bills = count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE DateMatched IS NULL"));
    if (bills > 1)
        addItem(QStringLiteral("You have %1 Medical Bills that are not matched to Explanations of Benefits").arg(bills),
                0, taMatchBillToEOB);
    else if (bills == 1)
        addItem(QStringLiteral("You have 1 Medical Bill that is not matched to an Explanation of Benefits"), 0,
                taMatchBillToEOB);
    const int eobs = count(QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits WHERE DateMatched IS NULL"));
    if (eobs > 1)
        addItem(QStringLiteral("You have %1 Explanations of Benefits that are not matched to Medical Bills").arg(eobs),
                0, taMatchBillToEOB);
    else if (eobs == 1)
        addItem(QStringLiteral("You have 1 Explanation of Benefits that is not matched to a Medical Bill"), 0,
                taMatchBillToEOB);
}

void TToDoController::checkVisitLinks()
{
    if (setting("MatchBillToVisit")) {
        const int bills = count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE MedicalVisitID IS NULL"));
        if (bills == 1)
            addItem(QStringLiteral("You have 1 Medical Bill that is not matched to a Medical Visit."), 0,
                    taBillToVisit);
        else if (bills > 1)
            addItem(QStringLiteral("You have %1 Medical Bills that are not matched to Medical Visits.").arg(bills), 0,
                    taBillToVisit);
    }
    if (setting("MatchEOBToVisit")) {
        const int eobs =
            count(QStringLiteral("SELECT COUNT(*) FROM ExplanationOfBenefits WHERE MedicalVisitID IS NULL"));
        if (eobs == 1)
            addItem(QStringLiteral("You have 1 EOB that is not matched to a Medical Visit."), 0, taEOBToVisit);
        else if (eobs > 1)
            addItem(QStringLiteral("You have %1 EOB's that are not matched to Medical Visits.").arg(eobs), 0,
                    taEOBToVisit);
    }
}

void TToDoController::checkUnreimbursedPayments()
{
    const int payments =
        count(QStringLiteral("SELECT COUNT(*) FROM Payment WHERE ( PaymentTypeID = 6 ) AND ( ClaimID IS NULL )"));
    if (payments > 0)
        addItem(QStringLiteral("You have %1 unreimbursed payments for which you should submit claims").arg(payments), 0,
                taUnreimbursedPayments);
}

// --- The benefit-definition check ---

void TToDoController::checkDefinedBenefits()
{
    m_undefined.clear();
    m_undefinedByKey.clear();
    if (setting("QuickCheckDefinedBenefits"))
        quickCheck();
    else
        fullCheck();
    if (m_undefined.empty())
        return;
    TToDoDescriptions<TPolicySchema> policies(QStringLiteral("Policy"), m_dc);
    TToDoDescriptions<TBenefitClassListSchema> classes(QStringLiteral("BenefitClassList"), m_dc);
    TToDoDescriptions<TNetworkClassListSchema> networks(QStringLiteral("NetworkClassList"), m_dc);
    for (const TUndefinedBenefit& entry : m_undefined)
        addItemWithDetails(QStringLiteral("A benefit is used on a medical bill, EOB or visit but is not defined."),
                           undefinedBenefitDetails(entry, policies.of(entry.policyID), classes.of(entry.benefitClassID),
                                                   networks.of(entry.networkClassID)),
                           1, taUndefinedBenefit);
}

QString TToDoController::undefinedBenefitDetails(const TUndefinedBenefit& entry, const std::optional<QString>& policy,
                                                 const std::optional<QString>& benefitClass,
                                                 const std::optional<QString>& networkClass)
{
    QString text;
    if (policy)
        text += QStringLiteral("Policy \"") + *policy + QStringLiteral("\" ");
    if (benefitClass)
        text += QStringLiteral("does not have Benefit ") + *benefitClass;
    if (networkClass)
        text += QStringLiteral(", ") + *networkClass + QLatin1Char(' ');
    if (entry.firstDate != entry.lastDate)
        text += QStringLiteral("defined for the benefits period(s) containing the date range ") +
            toDoLongDate(entry.firstDate) + QStringLiteral(" through ") + toDoLongDate(entry.lastDate) +
            QStringLiteral(". ");
    else
        text += QStringLiteral("defined for the benefits period containing the date ") + toDoLongDate(entry.firstDate) +
            QStringLiteral(". ");
    text += QStringLiteral("This applies to information found in at least one");
    QStringList uses;
    if (entry.usedOnBill)
        uses.append(QStringLiteral(" Medical Bill"));
    if (entry.usedOnEOB)
        uses.append(QStringLiteral(" Explanation of Benefits"));
    if (entry.usedOnVisit)
        uses.append(QStringLiteral(" Medical Visit"));
    return text + uses.join(QLatin1Char(','));
}

void TToDoController::quickCheck()
{
    loadBenefitPeriods(true);
    collectUsedBenefits();
}

void TToDoController::fullCheck()
{
    loadBenefitPeriods(false);
    collectUsedBenefits();
}

void TToDoController::loadBenefitPeriods(bool currentOnly)
{
    m_cutOffDate = TDate::today();
    QString select = QStringLiteral(
        "SELECT BenefitsPeriod.StartDate, BenefitsPeriod.EndDate, BenefitsPeriod.IsCurrent, BenefitsPeriod.PolicyID, "
        "BenefitsPeriodDetails.BenefitClassID, BenefitsPeriodDetails.NetworkClassID FROM BenefitsPeriod, "
        "BenefitsPeriodDetails WHERE ( BenefitsPeriod.Identifier = BenefitsPeriodDetails.BenefitsPeriodID )");
    if (currentOnly)
        select += QStringLiteral("AND ( BenefitsPeriod.IsCurrent <> ") + falseLiteral() + QStringLiteral(" )");
    m_periods.clear();
    m_periodsByKey.clear();
    TLiteQuery rows(m_dc, select);
    for (; !rows.eof(); rows.next()) {
        TBenefitPeriodEntry entry;
        const bool noStart = rows.getField(0).isNull();
        entry.startDate = toDoDate(rows, 0);
        entry.endDate = toDoDate(rows, 1);
        entry.isCurrent = rows.asBoolean(2);
        entry.policyID = toDoNumber(rows, 3);
        entry.benefitClassID = toDoNumber(rows, 4);
        entry.networkClassID = toDoNumber(rows, 5);
        if (currentOnly && !noStart && entry.startDate < m_cutOffDate)
            m_cutOffDate = entry.startDate;
        m_periodsByKey[{entry.policyID, entry.benefitClassID, entry.networkClassID}].push_back(m_periods.size());
        m_periods.push_back(entry);
    }
}

std::vector<TToDoController::TDefinedGroup> TToDoController::definedGroups() const
{
    // A current period defines its categories on every date from its start on. Of each
    // combination, the earliest such start; when it is not after the cut-off day, every
    // record of the combination that the cut-off lets through is defined.
    std::map<TBenefitKey, TDateTime> from;
    for (const TBenefitPeriodEntry& entry : m_periods) {
        if (!entry.isCurrent)
            continue;
        const TBenefitKey key{entry.policyID, entry.benefitClassID, entry.networkClassID};
        const auto found = from.find(key);
        if (found == from.end())
            from.emplace(key, entry.startDate);
        else if (entry.startDate < found->second)
            found->second = entry.startDate;
    }
    // The cut-off is compared by its day; a later start counts from the first whole day
    // that it covers.
    const TDateTime cutOffDay = std::floor(m_cutOffDate);
    // Policy, network class and the day from which on -> the benefit classes (ascending,
    // as the keys are ordered).
    std::map<std::tuple<int, int, TDateTime>, std::vector<int>> classes;
    for (const auto& [key, start] : from) {
        const auto& [policyID, benefitClassID, networkClassID] = key;
        const TDateTime day = start <= cutOffDay ? cutOffDay : std::ceil(start);
        classes[{policyID, networkClassID, day}].push_back(benefitClassID);
    }
    // The network classes of a policy with the same benefit classes from the same day go
    // into one group.
    std::map<std::tuple<int, TDateTime, std::vector<int>>, std::vector<int>> networks;
    for (auto& [group, benefitClasses] : classes) {
        const auto& [policyID, networkClassID, day] = group;
        networks[{policyID, day, std::move(benefitClasses)}].push_back(networkClassID);
    }
    std::vector<TDefinedGroup> groups;
    for (auto& [group, networkClasses] : networks) {
        auto& [policyID, day, benefitClasses] = group;
        groups.push_back({policyID, day, std::move(networkClasses), std::move(benefitClasses)});
    }
    return groups;
}

QStringList TToDoController::definedThroughout(const std::vector<TDefinedGroup>& groups, const QString& policy,
                                               const QString& benefitClass, const QString& network,
                                               const QString& date) const
{
    // Each combination is in one group only, so no record meets two terms.
    const TDateTime cutOffDay = std::floor(m_cutOffDate);
    QStringList terms;
    for (const TDefinedGroup& group : groups) {
        QString term = QStringLiteral("( ") + policy + QStringLiteral(" = ") + m_dc->QInt(group.policyID) +
            QStringLiteral(" AND ") + network + QStringLiteral(" IN ( ") + numberList(group.networkClasses) +
            QStringLiteral(" ) AND ") + benefitClass + QStringLiteral(" IN ( ") + numberList(group.benefitClasses) +
            QStringLiteral(" )");
        if (group.day > cutOffDay)
            term += QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + m_dc->QDate(group.day);
        terms.append(term + QStringLiteral(" )"));
    }
    return terms;
}

namespace {

// The conditions on `column` met by the values outside `values` (ascending) and by NULL:
// below the first, between two neighbours, above the last. Each is a range of an index
// on that column, so the values outside are found without passing those inside. There is
// no range between two neighbouring whole numbers: a value between them reads as one of
// them, and the records are told apart by the whole numbers that they read as.
QStringList outsideValues(const QString& column, const std::vector<int>& values, const TDataController& dc)
{
    QStringList ranges{column + QStringLiteral(" IS NULL"),
                       column + QStringLiteral(" < ") + dc.QInt(values.front())};
    for (size_t at = 1; at < values.size(); ++at)
        if (values[at] - values[at - 1] > 1)
            ranges.append(column + QStringLiteral(" > ") + dc.QInt(values[at - 1]) + QStringLiteral(" AND ") + column +
                          QStringLiteral(" < ") + dc.QInt(values[at]));
    ranges.append(column + QStringLiteral(" > ") + dc.QInt(values.back()));
    return ranges;
}

}  // namespace

QString TToDoController::numberList(const std::vector<int>& numbers) const
{
    QStringList list;
    for (const int number : numbers)
        list.append(m_dc->QInt(number));
    return list.join(QStringLiteral(", "));
}

bool TToDoController::billsDefinedThroughout(const std::vector<TDefinedGroup>& groups) const
{
    // A bill reaches its benefit through its provider account. The bills from the cut-off
    // on are passed once along the service-date index. Of a policy that defines most of
    // the listed classes, each bill's account is looked up in the few accounts outside its
    // benefits, a set made once from the class index; of the other policies, each bill's
    // account is looked up by its key (a set of their many accounts would cost more to
    // make than the look-ups of their bills).
    const TDateTime cutOffDay = std::floor(m_cutOffDate);
    std::map<int, std::vector<const TDefinedGroup*>> byPolicy;
    for (const TDefinedGroup& group : groups)
        byPolicy[group.policyID].push_back(&group);
    double listed = 0;
    {
        TLiteQuery row(m_dc, QStringLiteral("SELECT ( SELECT COUNT(*) FROM BenefitClassList ) * ( SELECT COUNT(*) "
                                            "FROM NetworkClassList )"));
        listed = row.eof() ? 0.0 : toDoNumber(row, 0);
    }
    QStringList defined;
    for (const auto& [policyID, own] : byPolicy) {
        const QString policy = QStringLiteral("( PolicyID = ") + m_dc->QInt(policyID);
        const auto since = [&](TDateTime day) {
            return day > cutOffDay ? QStringLiteral(" AND ServiceDate >= ") + m_dc->QDate(day) : QString();
        };
        double inside = 0;
        for (const TDefinedGroup* group : own)
            inside += static_cast<double>(group->networkClasses.size() * group->benefitClasses.size());
        // The accounts outside can be named only when the policy's benefits share their day.
        const bool oneDay = std::all_of(own.begin(), own.end(),
                                        [&own](const TDefinedGroup* group) { return group->day == own.front()->day; });
        if (!oneDay || inside * 2 <= listed) {
            // Each bill's account is looked up by its key.
            for (const TDefinedGroup* group : own)
                defined.append(policy + since(group->day) +
                               QStringLiteral(" AND EXISTS ( SELECT 1 FROM HealthcareProviderAccount WHERE Identifier = "
                                              "MedicalBill.ProviderAccountID AND NetworkClassID IN ( ") +
                               numberList(group->networkClasses) + QStringLiteral(" ) AND BenefitClassID IN ( ") +
                               numberList(group->benefitClasses) + QStringLiteral(" ) ) )"));
            continue;
        }
        // The accounts outside: ranges of the class index around the defined classes.
        std::vector<int> networks;
        for (const TDefinedGroup* group : own)
            networks.insert(networks.end(), group->networkClasses.begin(), group->networkClasses.end());
        std::sort(networks.begin(), networks.end());
        QStringList ranges = outsideValues(QStringLiteral("NetworkClassID"), networks, *m_dc);
        for (const TDefinedGroup* group : own)
            for (const int network : group->networkClasses)
                for (const QString& range :
                     outsideValues(QStringLiteral("BenefitClassID"), group->benefitClasses, *m_dc))
                    ranges.append(QStringLiteral("NetworkClassID = ") + m_dc->QInt(network) + QStringLiteral(" AND ") +
                                  range);
        // A bill whose account is missing is not examined, so it may count as defined here.
        defined.append(policy + since(own.front()->day) +
                       QStringLiteral(" AND ProviderAccountID NOT IN ( SELECT Identifier FROM HealthcareProviderAccount "
                                      "WHERE ( ") +
                       ranges.join(QStringLiteral(" ) OR ( ")) + QStringLiteral(" ) ) )"));
    }
    // The bills left: a bill without a policy, of another policy, before its benefit's day
    // or of an account outside its policy's benefits (or missing) among them.
    return count(QStringLiteral("SELECT COUNT(*) FROM MedicalBill WHERE ( ServiceDate >= ") +
                 m_dc->QDate(m_cutOffDate) +
                 QStringLiteral(" ) AND ProviderAccountID IS NOT NULL AND NOT ( PolicyID IS NOT NULL AND ( ") +
                 defined.join(QStringLiteral(" OR ")) + QStringLiteral(" ) )")) == 0;
}

void TToDoController::collectUsedBenefits()
{
    // The three reads: the record's table (with the provider account for bills), its
    // combination's columns and its date.
    struct TBenefitRead {
        int kind;
        const char* tables;
        const char* join;  // nullptr: the record carries its combination itself
        const char* policy;
        const char* benefitClass;
        const char* network;
        const char* date;
    };
    static const TBenefitRead reads[] = {
        {buVisit, "MedicalVisit", nullptr, "PolicyID", "BenefitClassID", "NetworkClassID", "DateOfVisit"},
        {buEOB, "ExplanationOfBenefits", nullptr, "PolicyID", "BenefitClassID", "NetworkClassID", "DateOfService"},
        {buBill, "MedicalBill, HealthcareProviderAccount",
         " AND ( MedicalBill.ProviderAccountID = HealthcareProviderAccount.Identifier )", "MedicalBill.PolicyID",
         "HealthcareProviderAccount.BenefitClassID", "HealthcareProviderAccount.NetworkClassID",
         "MedicalBill.ServiceDate"},
    };
    // Where the engine subtracts counts in one statement and the benefit indexes are there, a
    // table is not read at all when its indexes show every record from the cut-off on to be
    // defined throughout. From today on there are few records, and reading them costs less
    // than counting.
    const bool subtractCounts = m_cutOffDate < TDate::today() && !m_periods.empty();
    const TBenefitIndexes indexes = subtractCounts ? benefitIndexes() : TBenefitIndexes{};
    const std::vector<TDefinedGroup> groups = definedGroups();
    const QString from = m_dc->QDate(m_cutOffDate);
    for (const TBenefitRead& read : reads) {
        const QString policy = QString::fromLatin1(read.policy);
        const QString benefitClass = QString::fromLatin1(read.benefitClass);
        const QString network = QString::fromLatin1(read.network);
        const QString date = QString::fromLatin1(read.date);
        const QString tables = QString::fromLatin1(read.tables);
        const QStringList terms = definedThroughout(groups, policy, benefitClass, network, date);
        if (!read.join && indexes.records && !terms.isEmpty()) {
            const QString all = QStringLiteral("SELECT COUNT(*) FROM ") + tables + QStringLiteral(" WHERE ( ") + date +
                QStringLiteral(" >= ") + from + QStringLiteral(" )");
            QString remaining = QStringLiteral("SELECT ( ") + all + QStringLiteral(" )");
            for (const QString& term : terms)
                remaining += QStringLiteral(" - ( ") + all + QStringLiteral(" AND ") + term + QStringLiteral(" )");
            if (count(remaining) == 0)
                continue;
        }
        if (read.join && indexes.bills && !groups.empty() && billsDefinedThroughout(groups))
            continue;
        // The records of the combinations defined throughout are left to the engine; only
        // the others are read and checked one by one.
        const QString select = QStringLiteral("SELECT ") + policy + QStringLiteral(", ") + benefitClass +
            QStringLiteral(", ") + network + QStringLiteral(", ") + date + QStringLiteral(" FROM ") + tables +
            QStringLiteral(" WHERE ( ") + date + QStringLiteral(" >= ") + from + QStringLiteral(" )") +
            (read.join ? QString::fromLatin1(read.join) : QString()) +
            outsideTerms(terms, policy, benefitClass, network);
        TLiteQuery rows(m_dc, select);
        for (; !rows.eof(); rows.next()) {
            const int policyID = toDoNumber(rows, 0);
            const int benefitClassID = toDoNumber(rows, 1);
            const int networkClassID = toDoNumber(rows, 2);
            const TDateTime used = toDoDate(rows, 3);
            if (!isBenefitDefined(policyID, benefitClassID, used, networkClassID))
                addUndefinedBenefit(policyID, benefitClassID, read.kind, used, networkClassID);
        }
    }
}

TToDoController::TBenefitIndexes TToDoController::benefitIndexes() const
{
    // A database made before these indexes were part of the tables lacks them; its
    // records are read as they always were.
    const QStringList records{QStringLiteral("MedicalVisit_PolicyID"), QStringLiteral("ExplanationOfBenefits_PolicyID")};
    const QStringList bills{QStringLiteral("HealthcareProviderAccount_NetworkClassID")};
    QString select;
    switch (m_dc->getDialect()) {
    case sdSQLite:
        select = QStringLiteral("SELECT name FROM sqlite_master WHERE type = ") + m_dc->Q(QStringLiteral("index")) +
            QStringLiteral(" AND name IN ( ");
        break;
    case sdPostgreSQL: select = QStringLiteral("SELECT indexname FROM pg_indexes WHERE indexname IN ( "); break;
    default: return {};
    }
    // PostgreSQL keeps the names in lower case.
    const bool lower = m_dc->getDialect() == sdPostgreSQL;
    QStringList names;
    for (const QString& name : records + bills)
        names.append(m_dc->Q(lower ? name.toLower() : name));
    QSet<QString> found;
    {
        TLiteQuery rows(m_dc, select + names.join(QStringLiteral(", ")) + QStringLiteral(" )"));
        for (; !rows.eof(); rows.next())
            found.insert(rows.asString(0).toLower());
    }
    const auto all = [&found](const QStringList& wanted) {
        return std::all_of(wanted.begin(), wanted.end(),
                           [&found](const QString& name) { return found.contains(name.toLower()); });
    };
    return {all(records), all(bills)};
}

bool TToDoController::isBenefitDefined(int policyID, int benefitClassID, TDateTime date, int networkClassID) const
{
    const auto found = m_periodsByKey.find({policyID, benefitClassID, networkClassID});
    if (found == m_periodsByKey.end())
        return false;
    for (const size_t index : found->second) {
        const TBenefitPeriodEntry& entry = m_periods.at(index);
        if (entry.startDate <= date && (entry.isCurrent || entry.endDate >= date))
            return true;
    }
    return false;
}

void TToDoController::addUndefinedBenefit(int policyID, int benefitClassID, int kind, TDateTime date,
                                          int networkClassID)
{
    auto flag = [kind](TUndefinedBenefit& entry) {
        switch (kind) {
        case buBill: entry.usedOnBill = true; break;
        case buEOB: entry.usedOnEOB = true; break;
        case buVisit: entry.usedOnVisit = true; break;
        default: break;
        }
    };
    const TBenefitKey key{policyID, benefitClassID, networkClassID};
    const auto found = m_undefinedByKey.find(key);
    if (found != m_undefinedByKey.end()) {
        TUndefinedBenefit& entry = m_undefined.at(found->second);
        if (date < entry.firstDate)
            entry.firstDate = date;
        if (date > entry.lastDate)
            entry.lastDate = date;
        flag(entry);
        return;
    }
    m_undefinedByKey.emplace(key, m_undefined.size());
    TUndefinedBenefit entry;
    entry.firstDate = entry.lastDate = date;
    entry.policyID = policyID;
    entry.benefitClassID = benefitClassID;
    entry.networkClassID = networkClassID;
    flag(entry);
    m_undefined.push_back(entry);
}

// --- The window ---

TfrmToDoList::TfrmToDoList(IToDoHost* host, QWidget* owner, QAction* menuItem)
    : TViewForm(owner, QStringLiteral("frmToDoList")), m_host(host), m_menuItem(menuItem)
{
    // A tool window of its owner, the main window: it stays above the main window but
    // never above the program's message boxes and dialogs (no stay-on-top hint, which
    // would lift it over every other window of the desktop).
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(TToDoController::kLoadingCaption));
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    resize(437, 244);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(32);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(0);
    m_cancel = makeGlyphButton(toolbar, "cmdCancel", QStyle::SP_DialogCloseButton, QStringLiteral("Close"));
    m_reload = makeGlyphButton(toolbar, "cmdReload", QStyle::SP_BrowserReload, QStringLiteral("Refresh List"));
    m_doTask = makeGlyphButton(toolbar, "cmdDoTask", QStyle::SP_DialogApplyButton, QStringLiteral("Do Task!"));
    m_help = makeGlyphButton(toolbar, "cmdHelp", QStyle::SP_MessageBoxQuestion, QStringLiteral("HELP!"));
    m_help->setHelp(true);
    m_doTask->setEnabled(false);
    tools->addWidget(m_cancel);
    tools->addWidget(m_reload);
    tools->addWidget(m_doTask);
    tools->addStretch();
    tools->addWidget(m_help);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setHandleWidth(4);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: black; }"));
    m_list = new TLiteListBox(m_splitter);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(16, 16));
    m_list->setUniformItemSizes(true);
    m_list->setImageList(severityIcons());
    m_list->setTrackMouse(true);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { height: 16px; }"));
    m_list->setMinimumHeight(16);
    m_details = new QPlainTextEdit(m_splitter);
    m_details->setObjectName(QStringLiteral("txtDetails"));
    m_details->setFrameShape(QFrame::NoFrame);
    m_details->setReadOnly(true);
    m_details->setFocusPolicy(Qt::NoFocus);
    // The user may give the list nearly all of the window.
    m_details->setMinimumHeight(8);
    QPalette yellow = m_details->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 160));
    yellow.setColor(QPalette::Text, Qt::black);
    m_details->setPalette(yellow);
    m_splitter->addWidget(m_list);
    m_splitter->addWidget(m_details);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({100, 108});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_splitter, 1);

    // FormCreate: help only where the help pages are.
    m_help->setEnabled(helpAvailable());

    QObject::connect(m_cancel, &TLiteSpeedButton::OnClick, this, [this] { notify(tnClose); });
    QObject::connect(m_reload, &TLiteSpeedButton::OnClick, this, [this] { notify(tnRefresh); });
    QObject::connect(m_doTask, &TLiteSpeedButton::OnClick, this, [this] { notify(tnDoTask); });
    QObject::connect(m_help, &TLiteSpeedButton::OnClick, this, [this] {
        if (m_host)
            m_host->helpContext(kHelpTopic);
    });
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        enableControls();
        notify(tnRowClicked);
    });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { notify(tnDoTask); });
}

TfrmToDoList::~TfrmToDoList()
{
    m_destroying = true;
    setMenuItemChecked(false);
}

QList<QIcon> TfrmToDoList::severityIcons()
{
    return {toDoBadge(0), toDoBadge(1), toDoBadge(2)};
}

void TfrmToDoList::notify(int code)
{
    if (TController* controller = this->controller())
        controller->viewNotify(code);
}

void TfrmToDoList::setMenuItemChecked(bool checked)
{
    if (m_menuItem)
        m_menuItem->setChecked(checked);
}

void TfrmToDoList::enableControls()
{
    const int row = m_list->currentRow();
    m_doTask->setEnabled(row >= 0 && m_list->item(row)->isSelected());
}

int TfrmToDoList::listHeight() const
{
    return m_splitter->sizes().value(0);
}

void TfrmToDoList::setListHeight(int height)
{
    if (QLayout* own = layout())
        own->activate();
    const int total = m_splitter->height() - m_splitter->handleWidth();
    m_splitter->setSizes({height, std::max(0, total - height)});
}

void TfrmToDoList::FormShow()
{
    if (restoreDimensionsNormal()) {
        int height = -1;
        try {
            height = restoreDimension(QStringLiteral("List.Height"));
        } catch (const TVantrellException&) {
            height = -1;  // not stored
        }
        setListHeight(std::max(height, 16));
    } else {
        resize(560, 180);
        move(TScreen::availableAt(pos()).topLeft());
        setListHeight(80);
    }
}

void TfrmToDoList::FormCloseQuery()
{
    storeDimensions();
    storeDimension(QStringLiteral("List.Height"), listHeight());
}

void TfrmToDoList::setVisible(bool visible)
{
    // Placed before the window system has the window, so that the window manager puts
    // the frame where it was stored.
    if (visible && !m_placed) {
        m_placed = true;
        FormShow();
    }
    TViewForm::setVisible(visible);
}

void TfrmToDoList::showEvent(QShowEvent* event)
{
    TViewForm::showEvent(event);
    setMenuItemChecked(true);
}

void TfrmToDoList::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    event->accept();
    setMenuItemChecked(false);
    // FormClose: the controller goes, and this window with it.
    if (TController* controller = this->controller())
        controller->deleteLater();
    else
        deleteLater();
}
