#pragma once
// Access keys in a window of MDI children: the child that has the keyboard answers its own
// access keys first, and the rest of the window (its menu bar above all) only those keys
// that no control of that child claims.
//
// Qt takes an access key of a child's control and the same letter of the menu bar as one
// ambiguous shortcut of the top-level window and hands the key to each owner in turn: a
// button that hears an ambiguous key does not click, and the menu bar opens its menu, so
// Alt+F in a wizard opened the File menu instead of pressing Finish. Here every shortcut
// event is looked at while a child of the area has the keyboard: when a visible, enabled
// control of that child owns the key (a button, or a label with its buddy), that control
// answers as if it alone had the key, and no other owner hears it.
#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>

class QKeySequence;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class TMdiAccessKeys : public QObject {
public:
    // Watches the application's shortcut events for the children of the area; lives as
    // long as the area does.
    explicit TMdiAccessKeys(QMdiArea* area);

    // The child that has the keyboard: the one holding the focus widget, or the active
    // child when no widget of the window has the focus; nullptr when the keyboard is elsewhere.
    QMdiSubWindow* keyboardChild() const;
    // The visible, enabled controls of the child that own the key, in the child's order.
    static QList<QWidget*> owners(QWidget* child, const QKeySequence& key);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QPointer<QMdiArea> m_area;
};

// Alt and a character is an access key in every window of the program, never typing: Qt
// hands the press to what owns the letter in the active window first, and a press that no
// one took goes nowhere. Without this an edit would insert the letter and a drop-down or
// list would pick the first row that begins with it. An open menu and the menu bar keep
// their own handling of the key.
class TAltKeyGuard : public QObject {
public:
    // Watches the application's key presses; one guard for the application, made at the
    // first call (and again for a new application object).
    static void install();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    using QObject::QObject;
};

// A key that the window system gave to a pop-up (a menu, a list or calendar of a field)
// that has closed by the time the key is handled goes where the keyboard is now: the
// person typed on after the key that chose from the pop-up, while the program was still
// busy with that key (or with the work it started). Without this the closed menu took the
// letters as its own and ran its commands, or, when its window was gone already, the
// letters were lost. Likewise a key that the window system gave to a window of the
// program before the keyboard moved to another (a window opened by a command from the
// to-do list: the window manager moves the keyboard a moment after the program asks).
class TStrayKeyGuard : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches the application's key presses and releases; one guard for the application,
    // made at the first call (and again for a new application object).
    static void install();
    // The program gives the window the keyboard (and asks the window manager to activate
    // it): the keys that the window system still gives to the window that had it go to
    // this one, unless a modal window is up, until the person clicks or goes back there.
    static void handOver(QWidget* window);
    ~TStrayKeyGuard() override;

    // A key of the X server for a window that the program no longer has: given to the
    // window that has the keyboard.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    // A key for a closed pop-up or a window that no longer has the keyboard: sent to the
    // widget that has it, or that is about to get it.
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    using QObject::QObject;
};
