/*
 * Keeps a slot list of the live controllers and passes commands to them. A controller enters the
 * list in its constructor and leaves it in its destructor, and both broadcasts go through walk,
 * which calls each receiver's viewListener directly. The slots hold QPointers and are emptied, not
 * erased, so a controller may come or go while a walk is running.
 */
#include "ui/framework/Controller.h"

#include <exception>

TController::TController(QObject* parent) : QObject(parent)
{
    TControllerCollection::instance().add(this);
}

TController::~TController()
{
    try {
        failure::guarded<EControllerCollectionError>(2803, "dtor",
                                                     [&] { TControllerCollection::instance().remove(this); });
    } catch (const std::exception& e) {
        // A destructor raises nothing further; the failure is noted for the developer.
        qWarning("%s", e.what());
    }
}

void TController::viewListener(TViewCommand command, int argument, int& result, QObject* sender, const QString& text)
{
    (void)command;
    (void)argument;
    (void)result;
    (void)sender;
    (void)text;
}

TViewListener TController::listener()
{
    // The lambda holds a QPointer, not this, because a view may keep the listener longer than the
    // controller lives; result then keeps the value the caller gave it.
    QPointer<TController> self(this);
    return [self](TViewCommand command, int argument, int& result, QObject* sender, const QString& text) {
        if (self)
            self->viewListener(command, argument, result, sender, text);
    };
}

TControllerCollection& TControllerCollection::instance()
{
    static TControllerCollection collection;
    return collection;
}

void TControllerCollection::add(TController* controller)
{
    if (!controller)
        return;
    // Freed slots are reused first, so a new controller can land before older ones: with slots A,
    // empty, C it becomes the second and is called before C.
    for (auto& entry : m_slots)
        if (entry.isNull()) {
            entry = controller;
            return;
        }
    m_slots.append(controller);
}

void TControllerCollection::remove(TController* controller)
{
    if (!controller)
        return;
    for (auto& entry : m_slots)
        if (entry.data() == controller) {
            // The slot stays as an empty place, since erasing it would shift the later ones and
            // make a running walk skip a controller.
            entry.clear();
            return;
        }
}

int TControllerCollection::getCount() const
{
    int count = 0;
    for (const auto& entry : m_slots)
        if (!entry.isNull())
            ++count;
    return count;
}

TController* TControllerCollection::slot(int index) const
{
    return index >= 0 && index < m_slots.size() ? m_slots.at(index).data() : nullptr;
}

bool TControllerCollection::contains(const TController* controller) const
{
    // Freed slots hold null, so a null argument has to be refused or it would match one of them.
    for (const auto& entry : m_slots)
        if (controller && entry.data() == controller)
            return true;
    return false;
}

void TControllerCollection::broadcast(TViewCommand command, int argument, QObject* sender, const QString& text)
{
    walk(2800, command, argument, sender, nullptr, text);
}

void TControllerCollection::broadcastExceptSender(TViewCommand command, int argument, TController* sender,
                                                  const QString& text)
{
    walk(2802, command, argument, nullptr, sender, text);
}

void TControllerCollection::walk(int code, TViewCommand command, int argument, QObject* sender, const TController* skip,
                                 const QString& text)
{
    // Each slot is read when the walk reaches it: a controller freed meanwhile is not
    // called, one registered into a later slot is. Every receiver is called, also after
    // one raised, so that none keeps stale data; the first failure is reported after.
    std::exception_ptr first;
    // One result is handed from receiver to receiver, each seeing what the one before left in it,
    // and is dropped at the end.
    int result = 0;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        TController* receiver = m_slots.at(i).data();
        if (!receiver || (skip && receiver == skip))
            continue;
        try {
            receiver->viewListener(command, argument, result, sender, text);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        failure::guarded<EControllerCollectionError>(code, "broadcast", [&] { std::rethrow_exception(first); });
}
