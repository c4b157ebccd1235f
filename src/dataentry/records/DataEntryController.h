#pragma once
// The controller of the record window of a table: it owns the schema of the record being
// edited, a second schema of the same table that fills the record list, and the window.
// It builds the window's editors from the schema's fields, loads a record under a
// multi-user record lock, saves, resets, deletes and navigates, and answers every
// command the window posts. After each save or delete it tells every other live
// controller that the table changed.
//
// The per-table controllers only choose the schema, the list columns, the user filters,
// the detail table and the window's title (in their constructors).
//
// Units: DataEntryController.cpp (records, commands, modes), DataEntryList.cpp (the
// record list and its user filters), DataEntryDetails.cpp (the detail list and detail
// windows), DataEntryOutput.cpp (the record page and the XML copy).
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/VantrellException.h"
#include "ui/framework/Controller.h"

class QAction;
class QComboBox;
class QLabel;
class QRadioButton;
class QWidget;
class TDataController;
class TDateTimeEdit;
class TDisplayField;
class TGridComboBox;
class TGridListBox;
class TLiteEdit;
class TLookupSchema;
class TLookupSchemaCollection;
class TRealEdit;
class TRecordLockManager;
class TSchema;
class TfrmDataEntryView;

QUILLORY_UNIT_ERROR(EDataEntryControllerError, "TDataEntryController::");

// One detail table of a master window (only the first is shown).
struct TDetailInfo {
    QString tableName;
    std::unique_ptr<TSchema> schema;
    // (detail field, code list of its foreign-key table or none)
    QList<QPair<int, TLookupSchema*>> displayColumns;
    // (master field, detail field)
    QList<QPair<int, int>> links;
};

// One user filter of the record list: a field of the list schema and its controls.
struct TUserFilter {
    enum Kind { fkNone, fkLookup, fkText, fkInteger, fkNumber, fkBoolean, fkDate };
    int field = -1;
    QString caption;
    Kind kind = fkNone;
    // What the list was last loaded with.
    int lastLookup = -1;
    int lastYesNo = 2;  // 2 don't care, 1 yes, 0 no
    double lastFromDate = 0.0;
    double lastToDate = 0.0;
    QString lastFrom;
    QString lastTo;
    QString lastText;
    int lastOperator = 0;
    // The controls (made by buildFilterPanel).
    QPointer<QWidget> row;
    QPointer<QLabel> label;
    QPointer<TGridComboBox> lookup;
    QPointer<QComboBox> operatorBox;
    QPointer<TLiteEdit> text;
    QPointer<TRealEdit> from;
    QPointer<TRealEdit> to;
    QPointer<TDateTimeEdit> fromDate;
    QPointer<TDateTimeEdit> toDate;
    QPointer<QRadioButton> dontCare;
    QPointer<QRadioButton> yes;
    QPointer<QRadioButton> no;
};

class TDataEntryController : public TController {
    Q_OBJECT
public:
    // The modes of a window.
    enum Mode : int { mdNew = 0, mdLoaded = 1, mdAddDetail = 4, mdEditDetail = 5 };
    static constexpr int maxListColumns = 6;
    static constexpr int maxUserFilters = 10;
    static constexpr int maxDetailColumns = 11;

    // The code-list cache and record-lock manager every record window uses (nullptr:
    // the program's own).
    struct TServices {
        TLookupSchemaCollection* lookups = nullptr;
        TRecordLockManager* locks = nullptr;
    };
    static void setServices(const TServices& services);
    static TServices services();
    // Rows of this table were added or changed outside a record window (a wizard's new
    // list item): the record windows' code list of it is read again on its next use.
    static void codeListChanged(const QString& table);

    // Table name -> a new schema of that table, or a new record controller of that table
    // (with its window). The per-table classes install theirs; the defaults make a plain
    // schema from the table's definition and a plain controller on it.
    using TSchemaFactory = std::function<std::unique_ptr<TSchema>(const QString& table, TDataController* controller)>;
    using TControllerFactory = std::function<TDataEntryController*(const QString& table, TDataController* controller)>;
    static void setFactories(TSchemaFactory schemas, TControllerFactory controllers);
    static std::unique_ptr<TSchema> schemaByName(const QString& table, TDataController* controller);
    static TDataEntryController* controllerByName(const QString& table, TDataController* controller);

    // Without a schema: the window is unnamed until setModel.
    TDataEntryController();
    // The window is named after the table ("<table>DataEntryView").
    explicit TDataEntryController(std::unique_ptr<TSchema> schema);
    ~TDataEntryController() override;

    // --- Set-up ---
    void setModel(std::unique_ptr<TSchema> schema);
    void setListSchema(std::unique_ptr<TSchema> schema);
    void setCaption(const QString& text);
    void setTypeface(const QString& name);
    // Remembers and checks the main window's item of this window, then builds the window.
    void setWindowMenuItem(QAction* item);
    void buildView();
    // The main window's request to show a record.
    bool gotoRecord(int id, QObject* sender = nullptr);

    // --- Records ---
    bool restoreFromSchema(int id);
    void refreshView() override;
    bool doStoreToSchema();
    // Why a field's text cannot be saved ("The date "13/45/2024" of Start Date is not a
    // date."): a date that is no day, a text that is no amount or one too large to keep;
    // empty when it can.
    static QString refusalOf(TDisplayField* field);
    bool storeToSchema(bool reuse) override;
    void reset(bool reuse) override;
    void addItem() override;
    bool confirmLeaveRecord(bool reuse);
    void close() override;
    void setMode(int mode);
    void refreshToolbar();
    void refreshTransportButtons();
    void highlightField(int index);
    void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text) override;

    // --- Definitions (per-table constructors) ---
    void addListField(int field);
    void addUserFilter(int field);
    void addUserFilter(int field, const QString& caption);
    void addDetailTable(const QString& tableName);
    void addDetailDisplayColumn(int detailField);

    // --- Record list, filters, detail list ---
    void initListView();
    void refreshListView(bool force);
    void buildFilterPanel();
    void filterChanged();
    void clearFilters();
    void initDetailView();
    void refreshDetailView();
    void editDetailRecord();
    void deleteDetailRecord();

    // --- Output ---
    void defaultPrintSchema();
    void defaultEmitXML();
    // The record as XML, and the HTML table of the record page.
    QString recordXML() const;
    QString recordPageTable(QString* styleSheet = nullptr) const;
    static QString pageTitle();

    // --- State ---
    TfrmDataEntryView* view() const;
    TSchema* schema() const { return m_schema.get(); }
    TSchema* listSchema() const { return m_listSchema.get(); }
    TDataController* dataController() const;
    int mode() const { return m_mode; }
    int readOnlyField() const { return m_readOnlyField; }
    bool isRecordReadOnly() const { return m_recordReadOnly; }
    bool suppressSaveWarnings() const { return m_suppressSaveWarnings; }
    bool autoRefresh() const { return m_autoRefresh; }
    int highlightedField() const { return m_highlightedField; }
    // The record whose lock this window holds; -1 none.
    int lockedRecord() const { return m_lockedId; }
    TDataEntryController* parentController() const { return m_parent; }
    QList<QPair<int, int>> listColumns() const { return m_listColumns; }
    int userFilterCount() const { return static_cast<int>(m_filters.size()); }
    TUserFilter& userFilter(int index) { return *m_filters.at(static_cast<size_t>(index)); }
    int detailTableCount() const { return static_cast<int>(m_details.size()); }
    TDetailInfo* detailTable(int index) const { return m_details.at(static_cast<size_t>(index)).get(); }
    // The detail windows this window opened that are still open.
    QList<TDataEntryController*> detailWindows() const;
    QAction* windowMenuItem() const;
    QString tableName() const;

protected:
    // Hooks of the per-table controllers.
    virtual void addDetailRecordEvent(TDetailInfo& detail);
    virtual bool storeToSchemaEvent();
    virtual void calculateDefaultsEvent();
    virtual void printSchemaEvent();
    virtual void emitXMLEvent();
    virtual void exitFieldEvent(int fieldIndex, const QString& value);

private:
    template <class F>
    decltype(auto) guard(int code, const char* method, F&& body) const
    {
        return failure::guarded<EDataEntryControllerError>(code, method, std::forward<F>(body));
    }
    void createView(const QString& name);
    TRecordLockManager& locks() const;
    TLookupSchemaCollection& lookups() const;
    void releaseLock();
    void navigate(TViewCommand command, int argument);
    void gotoID(int argument);
    void save(int argument);
    void deleteRecord();
    void addDetail();
    void cancel(int argument);
    // Another window's table changed here; without a name, this window's own.
    void broadcastTableChanged(const QString& table = QString());
    void applyUserFilters();
    // The record list shows the field's code by its name (the field has a code list).
    bool listShowsName(int field) const;
    // A list column that shows a field sorts by what the field holds: days by day, numbers
    // by value, texts (and codes shown by their names, `named`) by text.
    static void sortColumnByField(TGridListBox& list, int column, const TSchema& schema, int field, bool named);
    void openDetailWindow(TDataEntryController* child, bool edit, int id);
    // The rows of a detail table that belong to a master record (0 when the detail table
    // has no link to this table).
    int detailRowCount(const TDetailInfo& detail, int masterId) const;
    // Refuses (with a message naming them) to delete a master that still has detail
    // rows, or a record that rows of any table refer to; true when the record may go.
    bool mayDeleteMaster(int masterId) const;
    // Deletes the loaded record. A bill or an EOB takes its match rows along, and a record
    // it was matched to that keeps no other match loses its match date, all in one
    // transaction; the other tables so changed are added to alsoChanged.
    bool deleteLoadedRecord(int id, QStringList& alsoChanged);
    void adoptDetailWindow(TDataEntryController* child);
    // No unsaved edits: the window's dirty flag and "EDITED" cleared.
    void markClean();

    std::unique_ptr<TSchema> m_schema;
    std::unique_ptr<TSchema> m_listSchema;
    QPointer<TfrmDataEntryView> m_view;
    // The main window's frame around the window, when there is a main window.
    QPointer<QWidget> m_frame;
    int m_mode = mdNew;
    int m_readOnlyField = -1;
    bool m_recordReadOnly = false;
    bool m_fieldChanged = false;
    int m_highlightedField = -1;
    bool m_suppressSaveWarnings = false;
    bool m_autoRefresh = true;
    bool m_built = false;
    int m_lockedId = -1;
    QPointer<QAction> m_menuItem;
    QPointer<TDataEntryController> m_parent;
    QList<QPointer<TDataEntryController>> m_children;
    std::vector<std::unique_ptr<TDetailInfo>> m_details;
    QList<QPair<int, int>> m_listColumns;
    std::vector<std::unique_ptr<TUserFilter>> m_filters;
    TServices m_services;
};
