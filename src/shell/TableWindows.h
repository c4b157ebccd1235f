#pragma once
// What the main window needs of the record windows of the tables, which the data-entry
// part of the program supplies: the controller of one table's record window, a factory
// that makes one by the table's window name, and the shared, already-read schema of a
// table. The data entry installs both at start-up; until then the table windows are
// out of reach and the services read their own copies.
//
// Also the program's record links: "data:" + a table name + "/" + an Identifier, which
// report pages write so that a click brings the user to the record.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class TController;
class TSchema;

// The controller of one table's record window.
class ITableWindow {
public:
    virtual ~ITableWindow() = default;
    // The typeface of the window's editors (DisplayNormalTypeface.Name).
    virtual void setTypeface(const QString& name) = 0;
    // The View menu item of the window: checked from now on while the window is open,
    // cleared when it closes.
    virtual void setWindowMenuItem(QAction* item) = 0;
    // Leaves the present record (asking about unsaved edits) and loads the record with
    // that Identifier, selecting it in the window's list.
    virtual void gotoRecord(int id, QObject* sender) = 0;
    // The controller it is: its listener takes the close request (vcCloseQuery, -1), and
    // its lifetime is the window's.
    virtual TController* controller() = 0;
};

// One window name of the factory: the View menu item it checks, and whether it gets the
// display typeface.
struct TTableWindowRow {
    const char* name;  // upper case
    const char* menuItem;
    bool typeface;
};

class TTableWindows : public QObject {
    Q_OBJECT
public:
    // Window name (upper case) -> a new controller that has built and shown its window;
    // nullptr when the name has no window.
    using TFactory = std::function<ITableWindow*(const QString& name)>;
    // Table name -> the shared, already-read schema of that table; nullptr when none.
    using TSchemaSource = std::function<TSchema*(const QString& tableName)>;

    static TTableWindows& instance();

    // The 37 window names in the order they are compared.
    static const QList<TTableWindowRow>& rows();
    // The row of a window name (exact comparison); nullptr when unknown.
    static const TTableWindowRow* find(const QString& upperName);

    void setFactory(TFactory factory);
    bool hasFactory() const { return static_cast<bool>(m_factory); }
    // A new window of the name; nullptr without a factory or when the name has none.
    ITableWindow* create(const QString& name) const;

    void setSchemaSource(TSchemaSource source);
    bool hasSchemaSource() const { return static_cast<bool>(m_schemaSource); }
    // The shared schema of a table; nullptr when there is no source or it has none.
    TSchema* sharedSchema(const QString& tableName) const;

signals:
    // The factory came or went: the commands that open table windows follow it.
    void factoryChanged();

private:
    TTableWindows() = default;
    TFactory m_factory;
    TSchemaSource m_schemaSource;
};

// The longest table or identifier part of a record link.
constexpr int kDataLinkPartLength = 64;

// Splits a record link "data:" + table + "/" + Identifier. Leaves both outputs untouched
// when the link is not one; leaves `id` untouched when the identifier part is missing,
// holds no number in the integer range, or is too long.
void parseDataLink(const QString& link, QString& table, int& id);
