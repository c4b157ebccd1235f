#pragma once
// The base of every controller and the registry of the live ones. A view reports what
// the user did through its controller's listener; after a store or delete a controller
// broadcasts vcTableChanged with the table's name to every other live controller.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "foundation/VantrellException.h"
#include "ui/framework/ViewCommands.h"

QUILLORY_UNIT_ERROR(EControllerCollectionError, "TControllerCollection::");

// The listener a view calls: command, argument, result (by reference), sender, text.
using TViewListener =
    std::function<void(TViewCommand command, int argument, int& result, QObject* sender, const QString& text)>;

class TController : public QObject {
    Q_OBJECT
public:
    // Registers the controller in the collection.
    explicit TController(QObject* parent = nullptr);
    // Leaves the collection.
    ~TController() override;

    virtual void activate() {}
    virtual void deactivate() {}
    // The plain integer channel of the to-do list and finder windows.
    virtual int viewNotify(int code)
    {
        (void)code;
        return 0;
    }
    // Ignores every command and leaves the result untouched.
    virtual void viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text);
    virtual void refreshView() {}
    virtual bool storeToSchema(bool reuse)
    {
        (void)reuse;
        return false;
    }
    virtual void print() {}
    virtual void reset(bool reuse) { (void)reuse; }
    virtual void close() {}
    virtual void addItem() {}

    // A listener bound to this controller's viewListener; it does nothing once the
    // controller is gone.
    TViewListener listener();
};

class TControllerCollection {
public:
    static TControllerCollection& instance();

    // Into the lowest free slot; the slots grow when all are taken.
    void add(TController* controller);
    // Clears the first slot holding the controller.
    void remove(TController* controller);
    int getCount() const;
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    TController* slot(int index) const;
    bool contains(const TController* controller) const;

    // Calls every registered controller's listener in slot order. A receiver that
    // raises does not stop the walk; the first failure is raised afterwards (2800).
    void broadcast(TViewCommand command, int argument, QObject* sender, const QString& text);
    // The same without the sending controller's slot; every receiver gets no sender (2802).
    void broadcastExceptSender(TViewCommand command, int argument, TController* sender, const QString& text);

private:
    TControllerCollection() = default;
    void walk(int code, TViewCommand command, int argument, QObject* sender, const TController* skip,
              const QString& text);

    QList<QPointer<TController>> m_slots;
};
