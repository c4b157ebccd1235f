// The record controller: construction, the window's editors, loading under a record
// lock, saving, resetting, deleting, navigating and the command table.
#include "dataentry/records/DataEntryController.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <optional>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/LookupSchema.h"
#include "data/RecordLockManager.h"
#include "data/Schema.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Date.h"
#include "foundation/MessageDlg.h"
#include "foundation/MousePointer.h"
#include "schemas/engine/SchemaCatalog.h"
#include "schemas/engine/TableSchema.h"
#include "shell/Main.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/RealEdit.h"

namespace {

TDataEntryController::TServices& installedServices()
{
    static TDataEntryController::TServices services;
    return services;
}

TDataEntryController::TSchemaFactory& schemaFactory()
{
    static TDataEntryController::TSchemaFactory factory;
    return factory;
}

TDataEntryController::TControllerFactory& controllerFactory()
{
    static TDataEntryController::TControllerFactory factory;
    return factory;
}

const QString lockConflictCaption = QStringLiteral("Record Lock Conflict");

// The hourglass for the length of a piece of work made of several statements: every
// statement asks for the busy cursor, and each change of the cursor lets the window
// repaint; held around the whole, the cursor changes (and the window repaints) once.
// A short piece of work (loading one record) also holds back the pending events while it
// runs: the window is painted once, by the event loop, when the record is shown.
class TBusyCursor {
public:
    enum TEvents { LetEventsRun, HoldEvents };
    explicit TBusyCursor(TEvents events = LetEventsRun)
    {
        if (events == HoldEvents)
            m_events.emplace();
        TMousePointer::instance().push(crHourGlass);
    }
    ~TBusyCursor() { release(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
    // Before a message: the user answers it with the normal pointer.
    void release()
    {
        if (m_held)
            TMousePointer::instance().pop();
        m_held = false;
        m_events.reset();
    }

private:
    bool m_held = true;
    std::optional<THeldEvents> m_events;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Services and factories

void TDataEntryController::setServices(const TServices& services)
{
    installedServices() = services;
}

TDataEntryController::TServices TDataEntryController::services()
{
    return installedServices();
}

void TDataEntryController::codeListChanged(const QString& table)
{
    TLookupSchemaCollection* lookups = installedServices().lookups;
    (lookups ? *lookups : TLookupSchemaCollection::instance()).tableChanged(table);
}

void TDataEntryController::setFactories(TSchemaFactory schemas, TControllerFactory controllers)
{
    schemaFactory() = std::move(schemas);
    controllerFactory() = std::move(controllers);
}

std::unique_ptr<TSchema> TDataEntryController::schemaByName(const QString& table, TDataController* controller)
{
    if (schemaFactory())
        return schemaFactory()(table, controller);
    const TTableDefinition* definition = TSchemaCatalog::find(table);
    if (!definition)
        throw std::runtime_error(
            (QStringLiteral("createSchemaByName: What the heck is ") + table + QStringLiteral("???")).toStdString());
    return std::make_unique<TTableSchema>(*definition, controller);
}

TDataEntryController* TDataEntryController::controllerByName(const QString& table, TDataController* controller)
{
    if (controllerFactory())
        return controllerFactory()(table, controller);
    auto* made = new TDataEntryController(schemaByName(table, controller));
    made->setListSchema(schemaByName(table, controller));
    made->setCaption(table);
    return made;
}

// ---------------------------------------------------------------------------------------
// Construction

TDataEntryController::TDataEntryController() : m_services(installedServices())
{
    createView(QString());
}

TDataEntryController::TDataEntryController(std::unique_ptr<TSchema> schema) : m_services(installedServices())
{
    const QString table = schema ? schema->getTableName() : QString();
    setModel(std::move(schema));
    createView(table.isEmpty() ? QString() : table + QStringLiteral("DataEntryView"));
}

void TDataEntryController::createView(const QString& name)
{
    // A second window of a table (a detail window, say) needs a name of its own; the
    // placement stays that of the table's window.
    QString unique = name;
    if (!unique.isEmpty()) {
        const auto taken = [](const QString& candidate) {
            TControllerCollection& all = TControllerCollection::instance();
            for (int i = 0; i < all.slotCount(); ++i) {
                auto* other = qobject_cast<TDataEntryController*>(all.slot(i));
                if (other && other->view() && other->view()->objectName() == candidate)
                    return true;
            }
            return false;
        };
        for (int n = 2; taken(unique); ++n)
            unique = name + QStringLiteral("_%1").arg(n);
    }
    m_view = new TfrmDataEntryView(nullptr, unique);
    m_view->setDataController(dataController());
    m_view->setLookupCollection(&lookups());
    m_view->setViewListener(listener());
    // A window closed without its controller takes the controller with it.
    connect(m_view, &QObject::destroyed, this, [this] { deleteLater(); });
    if (TfrmMain* main = TfrmMain::instance())
        m_frame = main->addMdiChild(m_view);
}

TfrmDataEntryView* TDataEntryController::view() const
{
    return m_view;
}

QAction* TDataEntryController::windowMenuItem() const
{
    return m_menuItem;
}

TDataEntryController::~TDataEntryController()
{
    try {
        guard(2042, "destroy", [&] {
            releaseLock();
            if (m_parent)
                m_parent->m_children.removeAll(QPointer<TDataEntryController>(this));
            for (const QPointer<TDataEntryController>& child : std::as_const(m_children))
                if (child)
                    child->m_parent = nullptr;
            if (m_menuItem)
                m_menuItem->setChecked(false);
            if (m_view) {
                disconnect(m_view, nullptr, this, nullptr);
                m_view->setViewListener({});
                m_view->hide();
                m_view->deleteLater();
            }
        });
    } catch (...) {
        // A window that goes must not take the program with it.
    }
}

TDataController* TDataEntryController::dataController() const
{
    return m_schema ? m_schema->dataController() : nullptr;
}

TRecordLockManager& TDataEntryController::locks() const
{
    return m_services.locks ? *m_services.locks : TRecordLockManager::instance();
}

TLookupSchemaCollection& TDataEntryController::lookups() const
{
    return m_services.lookups ? *m_services.lookups : TLookupSchemaCollection::instance();
}

QString TDataEntryController::tableName() const
{
    return m_schema ? m_schema->getTableName() : QString();
}

void TDataEntryController::setModel(std::unique_ptr<TSchema> schema)
{
    guard(2034, "setModel", [&] {
        if (schema && !schema->canSelect())
            throw EDataEntryControllerError(
                QStringLiteral("You do not have read access to table ") + schema->getTableName(), 2033);
        // A model taken while a record is shown gives up that record's lock.
        releaseLock();
        m_schema = std::move(schema);
        if (m_view)
            m_view->setDataController(dataController());
    });
}

void TDataEntryController::setListSchema(std::unique_ptr<TSchema> schema)
{
    m_listSchema = std::move(schema);
}

void TDataEntryController::setCaption(const QString& text)
{
    guard(2035, "setCaption", [&] {
        QString caption = text;
        if (m_schema && !m_schema->canInsert() && !m_schema->canUpdate())
            caption += QStringLiteral(" - READ ONLY");
        m_view->setWindowTitle(caption);
        m_view->setListCaption(text);
    });
}

void TDataEntryController::setTypeface(const QString& name)
{
    m_view->setTypeface(name);
}

void TDataEntryController::setWindowMenuItem(QAction* item)
{
    m_menuItem = item;
    if (item) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    buildView();
}

void TDataEntryController::buildView()
{
    try {
        TBusyCursor busy;
        TfrmDataEntryView& v = *m_view;
        v.rightPanel()->hide();
        for (int i = 0; i < m_schema->getFieldCount(); ++i) {
            const QString name = m_schema->getFieldName(i);
            if (name.toUpper() == QStringLiteral("READONLY"))
                m_readOnlyField = i;
            QString caption = m_schema->getFieldDescription(i);
            if (caption.isEmpty())
                caption = name;
            const int type = m_schema->getFieldType(i);
            const QString foreign = m_schema->getForeignKeyTable(i);
            const QString preset = m_schema->getPresetValue(i);
            if (m_schema->isPrimaryKey(i) || caption == QStringLiteral("@@"))
                v.addHiddenField(name, type);
            else if (!preset.isEmpty())
                foreign.isEmpty() ? v.addReadOnlyField(caption, type, preset)
                                  : v.addReadOnlyLookupField(caption, type, foreign, preset);
            else if (!foreign.isEmpty())
                v.addLookupField(caption, foreign);
            else
                v.addField(caption, type, 0, m_schema->isFieldRequired(i), m_schema->getFieldLength(i));
        }
        v.initDisplay();
        refreshToolbar();
        initListView();
        initDetailView();
        markClean();
        v.rightPanel()->show();
        buildFilterPanel();
        m_built = true;
        // A new record: the field values and the defaults.
        refreshView();
        v.setDirty(false);
        setMode(mdNew);
        v.show();
        if (m_frame)
            m_frame->show();
    } catch (const TVantrellException& e) {
        e.show();
    }
}

bool TDataEntryController::gotoRecord(int id, QObject* sender)
{
    (void)sender;
    return guard(2027, "gotoRecord", [&] {
        // Unsaved edits are asked about whether or not the list shows a selection: a
        // record link or the main window must never overwrite them silently.
        if (!confirmLeaveRecord(false))
            return false;
        if (!restoreFromSchema(id))
            return false;
        m_view->list()->setCurrentItemData(id);
        refreshTransportButtons();
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Records

void TDataEntryController::releaseLock()
{
    if (m_lockedId > 0 && m_schema) {
        const int id = m_lockedId;
        m_lockedId = -1;
        locks().unlockRecord(m_schema->getTableName(), id);
    }
}

bool TDataEntryController::restoreFromSchema(int id)
{
    return guard(2027, "restoreFromSchema", [&] {
        TBusyCursor busy(TBusyCursor::HoldEvents);
        const QString table = m_schema->getTableName();
        // The new record is locked before the shown one is let go, so that a refused lock
        // leaves the user on a record that is still locked.
        const bool alreadyHeld = id == m_lockedId;
        // A lock held on the shown record moves to the new one (one statement); the lock
        // of the shown record goes only with a granted lock.
        const auto lockNew = [&] {
            if (m_lockedId <= 0)
                return locks().lockRecord(table, id);
            if (!locks().moveLock(table, m_lockedId, id))
                return false;
            m_lockedId = -1;
            return true;
        };
        if (!alreadyHeld && !lockNew()) {
            QString holder = locks().holderName();
            if (holder.isEmpty())
                holder = QStringLiteral("(unknown)");
            // Edits the user chose to discard do not stay on screen as if they were kept.
            if (m_view->isDirty()) {
                refreshView();
                markClean();
            }
            busy.release();
            TfrmMessageDlg::showMessageWithCaption(
                lockConflictCaption,
                QStringLiteral("The record that you are trying to review is locked by another user, ") + holder +
                    QStringLiteral(". It is also possible that you are editing this record yourself in another "
                                   "window."),
                mkWarning, mbOK, 0);
            return false;
        }
        if (!alreadyHeld)
            releaseLock();
        m_lockedId = id;
        m_schema->reset();
        m_schema->setFieldValue(0, id);
        m_schema->restore();
        if (m_schema->getRecordCount() == 0 || m_schema->getCurrentIdentifier() != id) {
            // The row is gone (another user deleted it): nothing to hold or show, and the
            // list, read again, no longer offers it.
            releaseLock();
            addItem();
            refreshListView(false);
            busy.release();
            TfrmMessageDlg::showMessage(QStringLiteral("No such ID Number."), mkWarning, mbOK, 0);
            return false;
        }
        m_recordReadOnly = m_readOnlyField >= 0 &&
            (m_schema->getFieldValue(m_readOnlyField).toLower() == QStringLiteral("true") ||
             m_schema->getFieldValue(m_readOnlyField) == QStringLiteral("1"));
        refreshView();
        refreshTransportButtons();
        refreshDetailView();
        markClean();
        m_view->setIdentifier(id);
        setMode(mdLoaded);
        return true;
    });
}

void TDataEntryController::markClean()
{
    m_view->setDirty(false);
    m_view->setStatusDirty(false);
    // The next change shows "EDITED" again, also one made without entering a field
    // (a day picked from a field's calendar, an amount from its calculator).
    m_fieldChanged = false;
}

void TDataEntryController::refreshView()
{
    guard(2028, "refreshView", [&] {
        m_view->setReadOnly(m_recordReadOnly);
        TDisplayFieldCollection& fields = m_view->fields();
        const int count = std::min(fields.count(), m_schema->getFieldCount());
        for (int i = 0; i < count; ++i)
            fields.getField(i)->setValue(m_schema->getFieldValue(i));
    });
}

QString TDataEntryController::refusalOf(TDisplayField* field)
{
    if (field->isDisplayOnly() || field->isHidden())
        return QString();
    if (field->dateEdit()) {
        const QString text = field->asString();
        if (text.trimmed().isEmpty() || TDate::valueOf(text) != TDate::invalidDate())
            return QString();
        return QStringLiteral("The date \"") + text + QStringLiteral("\" of ") + field->caption() +
            QStringLiteral(" is not a date.");
    }
    if (const TRealEdit* edit = field->realEdit()) {
        const QString text = edit->text();
        const QString start = QStringLiteral("The amount \"") + text + QStringLiteral("\" of ") + field->caption();
        switch (TRealEdit::checkText(text)) {
        case numbertext::TAmountText::Empty:
        case numbertext::TAmountText::Amount: return QString();
        case numbertext::TAmountText::TooLarge:
            return start + QStringLiteral(" is larger than the largest amount kept, ") + edit->largestText() +
                QLatin1Char('.');
        case numbertext::TAmountText::NotAnAmount: return start + QStringLiteral(" is not an amount.");
        }
    }
    return QString();
}

bool TDataEntryController::doStoreToSchema()
{
    return guard(2029, "doStoreToSchema", [&] {
        TDisplayFieldCollection& fields = m_view->fields();
        const int count = std::min(fields.count(), m_schema->getFieldCount());
        // A date that cannot be read would be stored as no date over the stored one, and
        // a text that is no amount as some other amount: nothing is saved, and the text
        // stays for the user to mend.
        for (int i = 0; i < count; ++i) {
            const QString refusal = refusalOf(fields.getField(i));
            if (refusal.isEmpty())
                continue;
            TfrmMessageDlg::showMessage(refusal + QStringLiteral(" Please correct it; nothing was saved."), mkWarning,
                                        mbOK, 0);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            TDisplayField* field = fields.getField(i);
            const QString text = field->asString();
            // A date editor shows and edits the day only: while it still shows the day
            // the field holds, the field keeps its time of day (a letter's moment of
            // filing) instead of being cut back to midnight.
            if (field->dateEdit() && !text.trimmed().isEmpty() &&
                TDate::valueOf(text) == TDate::valueOf(m_schema->getFieldValue(i)))
                continue;
            m_schema->setFieldValue(i, text);
        }
        if (!storeToSchemaEvent())
            return false;
        // A failed statement keeps the edits on screen, the window dirty and the record's
        // marks, so that the user can mend and save again.
        if (!m_schema->store())
            return false;
        markClean();
        return true;
    });
}

bool TDataEntryController::storeToSchema(bool reuse)
{
    return guard(2030, "storeToSchema", [&] {
        if (!doStoreToSchema())
            return false;
        // The saved record is left: its lock goes.
        releaseLock();
        refreshListView(false);
        refreshDetailView();
        reset(reuse);
        broadcastTableChanged();
        return true;
    });
}

void TDataEntryController::reset(bool reuse)
{
    guard(2043, "reset", [&] {
        if (reuse) {
            // The entered values become a new record, which Save inserts as it stands.
            m_schema->reuse();
            m_schema->markForStore();
        } else
            m_schema->reset();
        calculateDefaultsEvent();
        refreshView();
        refreshDetailView();
        markClean();
        m_view->setIdentifier(-1);
    });
}

void TDataEntryController::addItem()
{
    guard(2044, "addItem", [&] {
        releaseLock();
        reset(false);
        m_recordReadOnly = false;
        m_view->setReadOnly(false);
        setMode(mdNew);
    });
}

bool TDataEntryController::confirmLeaveRecord(bool reuse)
{
    return guard(2039, "confirmLeaveRecord", [&] {
        if (!m_view->isDirty())
            return true;
        const int answer = m_suppressSaveWarnings
            ? int(mrYes)
            : TfrmMessageDlg::showMessage(QStringLiteral("You have unsaved edits. Save them first?"), mkConfirmation,
                                          mbYes | mbNo | mbCancel, 0);
        if (answer == mrYes)
            return storeToSchema(reuse);  // a failed save stays on the record
        return answer == mrNo;
    });
}

void TDataEntryController::close()
{
    guard(2031, "close", [&] {
        releaseLock();
        if (m_menuItem)
            m_menuItem->setChecked(false);
        if (m_parent) {
            int result = -1;
            m_parent->viewListener(vcCloseToParent, -1, result, this, QString());
        }
        if (m_view) {
            m_view->setViewListener({});
            m_view->hide();
        }
        deleteLater();
    });
}

void TDataEntryController::broadcastTableChanged(const QString& table)
{
    TControllerCollection::instance().broadcastExceptSender(vcTableChanged, -1, this,
                                                            table.isEmpty() ? m_schema->getTableName() : table);
}

// ---------------------------------------------------------------------------------------
// Modes and toolbar

void TDataEntryController::setMode(int mode)
{
    guard(2016, "setMode", [&] {
        using B = TDataEntryButton;
        m_mode = mode;
        TfrmDataEntryView& v = *m_view;
        v.setStatus(mode, -1);
        const bool detail = mode == mdAddDetail || mode == mdEditDetail;
        const bool known = mode == mdNew || mode == mdLoaded || detail;
        v.setButtonEnabled(B::Add, mode == mdNew || (mode == mdLoaded && m_schema->canInsert()));
        v.setButtonEnabled(B::Save,
                           !m_recordReadOnly &&
                               (mode == mdNew || mode == mdLoaded || mode == mdAddDetail ||
                                (mode == mdEditDetail && (m_schema->canInsert() || m_schema->canUpdate()))));
        v.setButtonEnabled(B::Cancel, known);
        v.setButtonEnabled(B::Delete, !m_recordReadOnly && mode == mdLoaded && m_schema->canDelete());
        v.setButtonEnabled(B::Print, mode == mdLoaded || mode == mdEditDetail);
        v.setButtonEnabled(B::CopyXML, mode == mdLoaded || mode == mdEditDetail);
        v.setButtonEnabled(B::SuppressSaveWarnings, known);
        refreshTransportButtons();
        v.setLeftPanelVisible(!detail);
        v.recalcWidth();
    });
}

void TDataEntryController::refreshToolbar()
{
    guard(2032, "refreshToolbar", [&] {
        m_view->setButtonEnabled(TDataEntryButton::Save, m_view->isDirty());
        m_view->setButtonEnabled(TDataEntryButton::Cancel, m_view->isDirty());
    });
}

void TDataEntryController::refreshTransportButtons()
{
    guard(2026, "refreshTransportButtons", [&] {
        using B = TDataEntryButton;
        const bool listSide = m_mode == mdNew || m_mode == mdLoaded;
        TGridListBox* list = m_view->list();
        const bool rows = list->itemCount() > 0;
        const bool selected = list->getHasSelection();
        m_view->setButtonEnabled(B::First, listSide && rows && !(selected && list->isFirst()));
        m_view->setButtonEnabled(B::Prior, listSide && rows && !(selected && list->isFirst()));
        m_view->setButtonEnabled(B::Next, listSide && rows && !(selected && list->isLast()));
        m_view->setButtonEnabled(B::Last, listSide && rows && !(selected && list->isLast()));
    });
}

void TDataEntryController::highlightField(int index)
{
    guard(2036, "highlightField", [&] {
        TDisplayFieldCollection& fields = m_view->fields();
        if (m_highlightedField >= 0 && m_highlightedField < fields.count())
            fields.getField(m_highlightedField)->setHighlighted(false);
        if (index >= 0 && index < fields.count())
            fields.getField(index)->setHighlighted(true);
        m_highlightedField = index;
    });
}

// ---------------------------------------------------------------------------------------
// Commands

void TDataEntryController::save(int argument)
{
    const bool reuse = argument == -1;
    const bool detail = m_mode == mdAddDetail || m_mode == mdEditDetail;
    // The lock goes with a successful save only; a failed one keeps the user on the
    // locked record with the edits.
    if (storeToSchema(reuse) && detail)
        close();
}

void TDataEntryController::deleteRecord()
{
    // A master with detail rows stays: deleting it would leave those rows pointing at
    // nothing. The count is taken again after the question, as rows may have come since.
    const int id = m_schema->getCurrentIdentifier();
    // A detail window still open would save its row for a master that is gone.
    if (!detailWindows().isEmpty()) {
        TfrmMessageDlg::showMessage(QStringLiteral("This record cannot be deleted while its detail windows are "
                                                   "open. Close them first; nothing was deleted."),
                                    mkWarning, mbOK, 0);
        return;
    }
    if (!mayDeleteMaster(id))
        return;
    if (TfrmMessageDlg::showMessage(QStringLiteral("Are you sure you want to delete the current record?"),
                                    mkConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    if (!mayDeleteMaster(id))
        return;
    QStringList alsoChanged;
    if (!deleteLoadedRecord(id, alsoChanged))
        return;  // the data layer told the user why; the record stays shown and locked
    releaseLock();
    broadcastTableChanged();
    for (const QString& table : std::as_const(alsoChanged))
        broadcastTableChanged(table);
    addItem();
    refreshListView(false);
}

namespace {

// A bill and an EOB matched to each other are tied by a row of MedicalBillToEOB, and each
// carries the day of the match in its DateMatched.
struct MatchSide {
    const char* table;
    const char* ownColumn;  // the record's column in MedicalBillToEOB
    const char* partnerColumn;
    const char* partnerTable;
};

constexpr MatchSide kMatchSides[] = {
    {"MedicalBill", "MedicalBillID", "ExplanationOfBenefitsID", "ExplanationOfBenefits"},
    {"ExplanationOfBenefits", "ExplanationOfBenefitsID", "MedicalBillID", "MedicalBill"},
};

const MatchSide* matchSideOf(const QString& table)
{
    for (const MatchSide& side : kMatchSides)
        if (table.compare(QLatin1String(side.table), Qt::CaseInsensitive) == 0)
            return &side;
    return nullptr;
}

}  // namespace

bool TDataEntryController::deleteLoadedRecord(int id, QStringList& alsoChanged)
{
    const MatchSide* side = matchSideOf(m_schema->getTableName());
    if (!side || id <= 0)
        return m_schema->deleteByID();
    // A match row left behind would point at nothing, and the record on its other side
    // would stay dated as matched, so that it is never offered for matching again.
    TDataController* dc = dataController();
    const QString own = QString::fromLatin1(side->ownColumn);
    const QString partnerColumn = QString::fromLatin1(side->partnerColumn);
    QList<int> partners;
    const bool stored = dc->storeInTransaction([&] {
        for (TLiteQuery rows(dc,
                             QStringLiteral("SELECT ") + partnerColumn +
                                 QStringLiteral(" FROM MedicalBillToEOB WHERE ") + own + QStringLiteral(" = ") +
                                 dc->QInt(id));
             rows.isOpen() && !rows.eof(); rows.next())
            partners.append(rows.asInteger(0));
        // actionQuery answers true when the statement failed.
        if (!m_schema->deleteByID() ||
            dc->actionQuery(QStringLiteral("DELETE FROM MedicalBillToEOB WHERE ") + own + QStringLiteral(" = ") +
                            dc->QInt(id)))
            return false;
        for (const int partner : std::as_const(partners)) {
            const int left = TLiteQuery::singleLongDC(dc,
                                                      QStringLiteral("SELECT COUNT(*) FROM MedicalBillToEOB WHERE ") +
                                                          partnerColumn + QStringLiteral(" = ") + dc->QInt(partner));
            if (left <= 0 &&
                dc->actionQuery(QStringLiteral("UPDATE ") + QString::fromLatin1(side->partnerTable) +
                                QStringLiteral(" SET DateMatched = NULL WHERE Identifier = ") + dc->QInt(partner)))
                return false;
        }
        return true;
    });
    if (!stored)
        return false;
    if (!partners.isEmpty())
        alsoChanged << QStringLiteral("MedicalBillToEOB") << QString::fromLatin1(side->partnerTable);
    return true;
}

void TDataEntryController::navigate(TViewCommand command, int argument)
{
    TGridListBox* list = m_view->list();
    if (command == vcListSelect) {
        if (list->getCurrentItemData() <= 0 || list->getCurrentItemData() == m_lockedId)
            return;
        const int wanted = list->getCurrentItemData();
        if (!confirmLeaveRecord(argument != 0)) {
            if (m_lockedId > 0)
                list->setCurrentItemData(m_lockedId);
            return;
        }
        // A save may have reloaded the list.
        list->setCurrentItemData(wanted);
        if (!restoreFromSchema(wanted) && m_lockedId > 0)
            list->setCurrentItemData(m_lockedId);
        refreshTransportButtons();
        return;
    }
    if (list->itemCount() <= 0 || !confirmLeaveRecord(argument != 0))
        return;
    const int before = m_lockedId;
    switch (command) {
    case vcFirstRecord: list->first(); break;
    case vcPriorRecord:
        if (!list->getHasSelection())
            list->first();
        else
            list->prior();
        break;
    case vcNextRecord:
        if (!list->getHasSelection())
            list->first();
        else
            list->next();
        break;
    case vcLastRecord: list->last(); break;
    default: break;
    }
    const int id = list->getCurrentItemData();
    // A refused record leaves the list on the record still shown; a row found gone
    // leaves an empty new record, which no row stands for.
    if (id > 0 && !restoreFromSchema(id) && m_lockedId > 0 && m_lockedId == before)
        list->setCurrentItemData(before);
    refreshTransportButtons();
}

void TDataEntryController::gotoID(int argument)
{
    // A cancelled dialog (or no number) goes nowhere: the record and its edits stay,
    // unasked.
    if (argument <= 0 || !confirmLeaveRecord(argument != 0))
        return;
    TGridListBox* list = m_view->list();
    if (!list->setCurrentItemData(argument)) {
        TfrmMessageDlg::showMessage(QStringLiteral("No such ID Number."), mkWarning, mbOK, 0);
        return;
    }
    // A refused record leaves the list on the record still shown.
    if (!restoreFromSchema(argument) && m_lockedId > 0)
        list->setCurrentItemData(m_lockedId);
    refreshTransportButtons();
}

void TDataEntryController::cancel(int argument)
{
    if (!confirmLeaveRecord(argument != 0))
        return;
    if (m_mode == mdAddDetail || m_mode == mdEditDetail) {
        close();
        return;
    }
    // The edits are given up. A loaded record is read again as it is stored (its lock
    // stays with this window); a new record starts empty again.
    if (m_mode == mdLoaded && m_lockedId > 0) {
        restoreFromSchema(m_lockedId);
        refreshTransportButtons();
        return;
    }
    addItem();
}

void TDataEntryController::addDetail()
{
    if (m_details.empty())
        return;
    if (m_view->isDirty() || m_schema->getCurrentIdentifier() <= 0) {
        // The detail rows need the master's Identifier: the master is stored first.
        if (!doStoreToSchema())
            return;
        const int id = m_schema->getCurrentIdentifier();
        if (id > 0 && m_lockedId != id && locks().lockRecord(m_schema->getTableName(), id)) {
            releaseLock();
            m_lockedId = id;
        }
        m_view->setIdentifier(id);
        setMode(mdLoaded);
        refreshListView(false);
        m_view->list()->setCurrentItemData(id);
        broadcastTableChanged();
    }
    addDetailRecordEvent(*m_details.front());
}

void TDataEntryController::viewListener(TViewCommand command, int argument, int& result, QObject* sender,
                                        const QString& text)
{
    (void)sender;
    guard(2039, "viewListener", [&] {
        switch (command) {
        case vcAddDetail: addDetail(); break;
        case vcEditDetail: editDetailRecord(); break;
        case vcDeleteDetail: deleteDetailRecord(); break;
        case vcDetailClick: {
            const bool selected = m_view->listDetails()->getHasSelection();
            m_view->setButtonEnabled(TDataEntryButton::EditDetail, selected);
            m_view->setButtonEnabled(TDataEntryButton::DeleteDetail, selected);
            break;
        }
        case vcAdd:
            if (confirmLeaveRecord(argument != 0))
                addItem();
            break;
        case vcCloseQuery:
            if (confirmLeaveRecord(argument != 0)) {
                result = -1;
                close();
            } else {
                result = 0;
            }
            break;
        case vcSave: save(argument); break;
        case vcCancel: cancel(argument); break;
        case vcFieldEnter:
            highlightField(argument);
            m_fieldChanged = false;
            break;
        case vcFieldExit: exitFieldEvent(argument, text); break;
        case vcFieldChange:
            if (!m_fieldChanged) {
                m_fieldChanged = true;
                m_view->setStatusDirty(true);
            }
            break;
        case vcDelete: deleteRecord(); break;
        case vcPrint: printSchemaEvent(); break;
        case vcEmitXML: emitXMLEvent(); break;
        case vcHelp:
            TfrmMessageDlg::showMessage(QStringLiteral("Help is currently unavailable"), mkInformation, mbOK, 0);
            break;
        case vcFirstRecord:
        case vcPriorRecord:
        case vcNextRecord:
        case vcLastRecord:
        case vcListSelect: navigate(command, argument); break;
        case vcGotoID: gotoID(argument); break;
        case vcSuppressSaveWarnings:
            if (argument == 1)
                m_suppressSaveWarnings = true;
            else if (argument == 2)
                m_suppressSaveWarnings = false;
            break;
        case vcTableChanged: refreshListView(false); break;
        case vcCloseToParent: refreshDetailView(); break;
        case vcClearFilters: clearFilters(); break;
        case vcAutoRefresh: m_autoRefresh = argument != 0; break;
        case vcRefresh: refreshListView(true); break;
        case vcFiltersChanged: filterChanged(); break;
        default: break;
        }
    });
}

// ---------------------------------------------------------------------------------------
// Hooks

bool TDataEntryController::storeToSchemaEvent()
{
    return true;
}

void TDataEntryController::calculateDefaultsEvent() {}

void TDataEntryController::printSchemaEvent()
{
    guard(2004, "printSchemaEvent", [&] { defaultPrintSchema(); });
}

void TDataEntryController::emitXMLEvent()
{
    guard(2005, "emitXMLEvent", [&] { defaultEmitXML(); });
}

void TDataEntryController::exitFieldEvent(int fieldIndex, const QString& value)
{
    (void)fieldIndex;
    (void)value;
}

QList<TDataEntryController*> TDataEntryController::detailWindows() const
{
    QList<TDataEntryController*> open;
    for (const QPointer<TDataEntryController>& child : m_children)
        if (child)
            open.append(child.data());
    return open;
}
