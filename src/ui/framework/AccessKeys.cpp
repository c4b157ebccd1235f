#include "ui/framework/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWindow>

#include <memory>

namespace {

// The access key a control owns, as Qt grabs it for the control: a button's shortcut (its
// caption's marked letter), a label's marked letter when it has a buddy.
QKeySequence accessKeyOf(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->shortcut();
    if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
        return QKeySequence::mnemonic(label->text());
    return {};
}

// The control that takes the keyboard for an owner of a key: a label's buddy, else the owner.
QWidget* focusTarget(QWidget* owner)
{
    if (auto* label = qobject_cast<QLabel*>(owner))
        return label->buddy();
    return owner;
}

// What the key does to its only owner: a label gives the keyboard to its buddy, and a
// button (or a label's button buddy) is clicked.
void press(QWidget* owner)
{
    if (qobject_cast<QLabel*>(owner)) {
        owner = focusTarget(owner);
        if (owner->focusPolicy() != Qt::NoFocus)
            owner->setFocus(Qt::ShortcutFocusReason);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(owner))
        button->animateClick();
}

// Several owners in the child: the keyboard goes round them, one owner a press, clicking none.
void focusNext(const QList<QWidget*>& owners)
{
    const QWidget* focused = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < owners.size(); ++i)
        if (focusTarget(owners.at(i)) == focused)
            at = i;
    QWidget* next = focusTarget(owners.at((at + 1) % owners.size()));
    if (next->focusPolicy() != Qt::NoFocus)
        next->setFocus(Qt::ShortcutFocusReason);
}

}  // namespace

TMdiAccessKeys::TMdiAccessKeys(QMdiArea* area) : QObject(area), m_area(area)
{
    qApp->installEventFilter(this);
}

QMdiSubWindow* TMdiAccessKeys::keyboardChild() const
{
    if (!m_area)
        return nullptr;
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return m_area->window()->isActiveWindow() ? m_area->activeSubWindow() : nullptr;
    for (QWidget* widget = focused; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(widget))
            return child->mdiArea() == m_area ? child : nullptr;
    return nullptr;
}

QList<QWidget*> TMdiAccessKeys::owners(QWidget* child, const QKeySequence& key)
{
    QList<QWidget*> found;
    if (key.isEmpty())
        return found;
    for (QWidget* control : child->findChildren<QWidget*>())
        if (control->isVisible() && control->isEnabled() && accessKeyOf(control) == key)
            found.append(control);
    return found;
}

bool TMdiAccessKeys::eventFilter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Shortcut)
        return false;
    const auto* shortcut = static_cast<const QShortcutEvent*>(event);
    QMdiSubWindow* child = keyboardChild();
    if (!child)
        return false;
    // A key that the child's control alone owns reaches it as Qt sends it.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!shortcut->isAmbiguous() && widget && (widget == child || child->isAncestorOf(widget)))
        return false;
    const QList<QWidget*> found = owners(child, shortcut->key());
    if (found.isEmpty())
        return false;
    if (found.size() == 1)
        press(found.first());
    else
        focusNext(found);
    return true;
}

void TAltKeyGuard::install()
{
    static QPointer<TAltKeyGuard> guard;
    if (guard || !qApp)
        return;
    guard = new TAltKeyGuard(qApp);
    qApp->installEventFilter(guard);
}

bool TAltKeyGuard::eventFilter(QObject* receiver, QEvent* event)
{
    // The event is looked at before the object it goes to, which can be an item the page
    // engine is taking down (it sends keys to its items while they go).
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier))
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.front().isPrint() || !receiver->isWidgetType())
        return false;
    if (qobject_cast<QMenu*>(receiver) || qobject_cast<QMenuBar*>(receiver))
        return false;
    event->accept();
    return true;
}

void TStrayKeyGuard::install()
{
    static QPointer<TStrayKeyGuard> guard;
    if (guard || !qApp)
        return;
    guard = new TStrayKeyGuard(qApp);
    qApp->installEventFilter(guard);
    qApp->installNativeEventFilter(guard);
}

TStrayKeyGuard::~TStrayKeyGuard()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool TStrayKeyGuard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // The head of an X key event as the X protocol lays it out (xcb_key_press_event_t).
    struct XKeyEventHead {
        quint8 responseType;
        quint8 keyCode;
        quint16 sequence;
        quint32 time;
        quint32 root;
        quint32 window;  // the window the X server gave the key to
    };
    constexpr quint8 kKeyPress = 2;
    constexpr quint8 kKeyRelease = 3;
    auto* key = static_cast<XKeyEventHead*>(message);
    const quint8 type = key->responseType & 0x7f;
    if (type != kKeyPress && type != kKeyRelease)
        return false;
    QWindow* keyboard = QGuiApplication::focusWindow();
    if (!keyboard || !keyboard->handle())
        return false;
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == key->window)
            return false;
    // The window is gone (a pop-up menu's, closed since): Qt would drop the key.
    key->window = static_cast<quint32>(keyboard->winId());
    return false;
}

namespace {

// The window the program took the keyboard from for another, until the window system has
// delivered what it still had for the first.
struct TKeyboardHandOver {
    QPointer<QWidget> from;
    QPointer<QWidget> to;
};

TKeyboardHandOver& handOverInProgress()
{
    static TKeyboardHandOver handOver;
    return handOver;
}

}  // namespace

void TStrayKeyGuard::handOver(QWidget* window)
{
    QWidget* active = QApplication::activeWindow();
    handOverInProgress() = active && window && active != window ? TKeyboardHandOver{active, window}
                                                                : TKeyboardHandOver{};
}

bool TStrayKeyGuard::eventFilter(QObject* receiver, QEvent* event)
{
    // The event is looked at before the object it goes to (see TAltKeyGuard).
    TKeyboardHandOver& handOver = handOverInProgress();
    if (handOver.from &&
        ((event->type() == QEvent::MouseButtonPress && event->spontaneous()) ||
         (event->type() == QEvent::WindowActivate && receiver == handOver.from) || !handOver.to ||
         !handOver.to->isVisible()))
        handOver = {};  // the person went elsewhere, or back
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous() ||
        !receiver->isWidgetType())
        return false;
    const QWidget* aimed = static_cast<QWidget*>(receiver)->window();
    const bool popup = aimed->windowType() == Qt::Popup;
    if (popup && aimed->isVisible())
        return false;
    QWidget* keyboard = nullptr;
    if (handOver.from && aimed == handOver.from && !QApplication::activeModalWidget()) {
        // A key the window system gave the window the keyboard was taken from.
        keyboard = handOver.to;
    } else if (popup) {
        // A key for a pop-up that has closed.
        keyboard = QApplication::activeWindow();
        if (keyboard == aimed)
            keyboard = nullptr;
    } else {
        return false;
    }
    if (keyboard) {
        // Sent, not spontaneous: the shortcuts of the window that has the keyboard come
        // first, as for a key typed there.
        const std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(keyboard->focusWidget() ? keyboard->focusWidget() : keyboard, copy.get());
    }
    return true;
}
