#pragma once
// The numbered commands that views send to their controllers, and the messages that
// the program's controls and services post to their form. A message is a QEvent that
// carries a guarded pointer to the control that sent it (it may be gone when the event
// arrives) and the control's tag.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

class QWidget;

enum TViewCommand : quint8 {
    vcAddDetail = 0,
    vcEditDetail = 1,
    vcDeleteDetail = 2,
    vcDetailClick = 3,
    vcAdd = 4,
    vcClose = 5,
    vcCloseQuery = 6,
    vcSave = 7,
    vcCancel = 8,
    // 9 is unassigned
    vcFieldEnter = 10,
    vcFieldExit = 11,
    vcFieldChange = 12,
    vcDelete = 13,
    vcPrint = 14,
    vcEmitXML = 15,
    vcHelp = 16,
    vcChildKeyDown = 17,
    vcChildKeyUp = 18,
    vcFirstRecord = 19,
    vcPriorRecord = 20,
    vcNextRecord = 21,
    vcLastRecord = 22,
    vcGotoID = 23,
    vcListSelect = 24,
    vcChildClick = 25,
    vcChildEnabled = 26,
    vcChildDisabled = 27,
    vcSuppressSaveWarnings = 28,
    vcTableChanged = 29,
    vcCloseToParent = 30,
    vcClearFilters = 31,
    vcAutoRefresh = 32,
    vcRefresh = 33,
    vcBackStep = 34,
    vcNextStep = 35,
    vcFinish = 36,
    vcViewAsWizard = 37,
    vcFiltersChanged = 38,
    vcCustomSort = 39,
    vcWizardView = 40,
};
inline constexpr int vcHighestCommand = vcWizardView;

// The messages, numbered as the user messages $0591 to $0598 they stand for
// (QEvent::User + the number above the first user message).
namespace cm {
inline constexpr QEvent::Type ChildEnabled = QEvent::Type(QEvent::User + 0x191);  // $0591
inline constexpr QEvent::Type ChildDisabled = QEvent::Type(QEvent::User + 0x192);  // $0592
inline constexpr QEvent::Type ChildClick = QEvent::Type(QEvent::User + 0x193);  // $0593
inline constexpr QEvent::Type ChildKeyUp = QEvent::Type(QEvent::User + 0x194);  // $0594
inline constexpr QEvent::Type ChildKeyDown = QEvent::Type(QEvent::User + 0x195);  // $0595
inline constexpr QEvent::Type UndoChanged = QEvent::Type(QEvent::User + 0x196);  // $0596
inline constexpr QEvent::Type ClipboardChanged = QEvent::Type(QEvent::User + 0x197);  // $0597
inline constexpr QEvent::Type ViewActivate = QEvent::Type(QEvent::User + 0x198);  // $0598
}  // namespace cm

// A message from one of the program's controls to its form: focus gained or lost,
// click, key up, key down.
class TChildEvent : public QEvent {
public:
    TChildEvent(QEvent::Type type, QObject* sender, int tag) : QEvent(type), m_sender(sender), m_tag(tag) {}
    QObject* sender() const { return m_sender.data(); }
    int tag() const { return m_tag; }
    // The view command the base window turns this message into; -1 for another type.
    static int commandOf(QEvent::Type type);

private:
    QPointer<QObject> m_sender;
    int m_tag;
};

// "The clipboard commands changed" and "a view became active", to the main form.
class TClipboardChangedEvent : public QEvent {
public:
    TClipboardChangedEvent() : QEvent(cm::ClipboardChanged) {}
};
class TViewActivateEvent : public QEvent {
public:
    explicit TViewActivateEvent(QObject* view) : QEvent(cm::ViewActivate), m_view(view) {}
    QObject* view() const { return m_view.data(); }

private:
    QPointer<QObject> m_view;
};

// A control's tag: its "tag" property, 0 when it has none.
int controlTag(const QObject* control);
void setControlTag(QObject* control, int tag);

// Posts a child message to the control's form: its top-level window (or MDI child).
void postChildMessage(QWidget* control, QEvent::Type type);

// The application's main form: the one installed, else the first top-level main window.
QWidget* applicationMainForm();
void setApplicationMainForm(QWidget* form);
