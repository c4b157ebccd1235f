#pragma once
// The base window of every view. The shared part (registry, controller link and
// forwarding of the controls' messages, dirty flag, undo list, saved placement and
// dialog values, Default/Cancel/Help keys, drag by the body) lives in TView, a plain
// class that a QWidget, a QDialog or the QMainWindow carries through TViewWidget<Base>.
#include <QDialog>
#include <QKeyEvent>
#include <QList>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <type_traits>

#include "foundation/MessageDlg.h"
#include "foundation/UndoStack.h"
#include "foundation/VantrellException.h"
#include "ui/framework/Controller.h"
#include "ui/framework/ViewCommands.h"

class TSettings;

QUILLORY_UNIT_ERROR(EViewError, "TView::");

// A control that answers the dialog keys Enter, Escape and F1 (the program's buttons).
class IDialogKeyTarget {
public:
    virtual ~IDialogKeyTarget() = default;
    // True when the control, as it stands, answers the key.
    virtual bool answersDialogKey(int key) const = 0;
    // The answer of a control that answered the key; one that an earlier answer to the
    // same press disabled or hid does nothing.
    virtual void dialogKey(int key) = 0;
};

// A list whose items carry check marks, stored as a check mask with the dialog values.
class ICheckListTarget {
public:
    virtual ~ICheckListTarget() = default;
    virtual int checkItemCount() const = 0;
    virtual bool isItemChecked(int index) const = 0;
    virtual void setItemChecked(int index, bool checked) = 0;
};

class TView {
public:
    explicit TView(QWidget* widget);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    QWidget* widget() const { return m_widget; }
    // The view's name: the widget's object name.
    QString name() const;
    // The view a widget is, or the nearest view it stands in; nullptr when none.
    static TView* ofWidget(QObject* widget);
    static TView* enclosing(QWidget* control);

    bool getDragFromBody() const { return m_dragFromBody; }
    void setDragFromBody(bool value) { m_dragFromBody = value; }

    void setController(TController* controller) { m_controller = controller; }
    TController* controller() const { return m_controller.data(); }
    virtual void setViewListener(const TViewListener& listener) { m_listener = listener; }
    const TViewListener& viewListener() const { return m_listener; }
    // Calls the listener when one is set; answers the result (initially resultIn).
    int callListener(TViewCommand command, int argument = -1, QObject* sender = nullptr, const QString& text = {},
                     int resultIn = 0);
    bool isForwardingSuppressed() const { return m_forwardingSuppressed; }
    void setForwardingSuppressed(bool value) { m_forwardingSuppressed = value; }

    virtual void afterMinimize() {}
    virtual void afterMaximize() {}
    virtual void afterRestore() {}
    virtual bool canUndo() const { return m_undo && m_undo->canUndo(); }
    virtual bool canRedo() const { return m_undo && m_undo->canRedo(); }
    virtual bool canPrint() const { return false; }
    virtual bool canFind() const { return false; }
    virtual bool canFindAgain() const { return false; }
    virtual void print() {}
    virtual void enableControls() {}
    virtual void refresh() {}
    virtual bool isDirty() const { return m_dirty; }
    virtual void setDirty(bool value) { m_dirty = value; }
    // A click or key release in one of the program's controls marks the view dirty. A view
    // whose editors report the user's changes themselves answers false: a Tab, a key that
    // chose a menu item or a look-up in a list changes none of its data.
    virtual bool childInputMarksDirty() const { return true; }

    TUndoStack* undoStack() const { return m_undo.get(); }

    // Modal windows end with a modal result (a dialog's done()); other windows close.
    virtual void setModalResult(int result);
    int modalResult() const { return m_modalResult; }

    // Windows whose size the user sets keep their width and height with the placement.
    virtual bool isSizeable() const;

    // Placement in the section "Window Settings" of the program's settings.
    void storeDimensions();
    bool restoreDimensions(Qt::WindowState defaultState);
    bool restoreDimensionsNormal() { return restoreDimensions(Qt::WindowNoState); }
    void storeDimension(const QString& key, int value);
    // -1 when no placement section exists; a missing value raises 7733.
    int restoreDimension(const QString& key);
    // The stored rectangle moved (and, when sizeable, shrunk) into the available area.
    static QRect fitToScreen(const QRect& stored, const QRect& available, bool sizeable);

    // The values of the named controls, under the view's name, "." and the control's.
    void storeControlValues(TSettings& settings);
    // A value that is missing or unreadable leaves its control as it is.
    void restoreControlValues(TSettings& settings);
    // Items 0 to 31, bit i for item i (bit 31 included).
    static int getCheckMask(const ICheckListTarget& list);
    // Item i checked exactly when bit i is set; items from 32 on unchecked.
    static void setCheckMask(int mask, ICheckListTarget& list);

    // Window frame: removes and adds window flags; true when they changed.
    bool modifyStyle(Qt::WindowFlags remove, Qt::WindowFlags add);
    bool hideCaption() { return modifyStyle({}, Qt::FramelessWindowHint); }
    bool showCaption() { return modifyStyle(Qt::FramelessWindowHint, {}); }
    void minimize();
    void maximize();
    void restoreWindow();

    // Turns a child message into its view command for the controller (raises
    // EViewError 7726 to 7730 when the listener raises).
    void forwardChildMessage(const TChildEvent& event);

    // The event plumbing of TViewWidget.
    bool handleViewEvent(QEvent* event);
    bool handleDialogKey(QKeyEvent* event);
    void handleStateChange(Qt::WindowStates oldState);
    void handleActivation();
    bool handleMouse(QMouseEvent* event);

private:
    QWidget* m_widget;
    QPointer<TController> m_controller;
    TViewListener m_listener;
    std::unique_ptr<TUndoStack> m_undo;
    bool m_dragFromBody = false;
    bool m_forwardingSuppressed = false;
    bool m_dirty = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    // The window's place in its normal state: its frame's corner and its inside's size,
    // as restored or as last seen framed (invalid until then). A maximised window stores it.
    QRect m_normalPlace;
    void notePlace();

protected:
    int m_modalResult = mrNone;
};

// The registry of open views.
class TViewCollection {
public:
    static TViewCollection& instance();
    void add(TView* view);
    void remove(TView* view);
    int getCount() const;
    TView* slot(int index) const { return index >= 0 && index < m_slots.size() ? m_slots.at(index) : nullptr; }
    bool contains(const TView* view) const { return view && m_slots.contains(const_cast<TView*>(view)); }

private:
    QList<TView*> m_slots;
};

template <class Base>
class TViewWidget : public Base, public TView {
public:
    explicit TViewWidget(QWidget* parent = nullptr, const QString& name = QString()) : Base(parent), TView(this)
    {
        if (!name.isEmpty())
            this->setObjectName(name);
    }

    void setModalResult(int result) override
    {
        if constexpr (std::is_base_of_v<QDialog, Base>) {
            m_modalResult = result;
            this->done(result);
        } else {
            TView::setModalResult(result);
        }
    }

protected:
    bool event(QEvent* event) override
    {
        if (handleViewEvent(event))
            return true;
        return Base::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (handleDialogKey(event))
            return;
        Base::keyPressEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            handleStateChange(static_cast<QWindowStateChangeEvent*>(event)->oldState());
        else if (event->type() == QEvent::ActivationChange && this->isActiveWindow())
            handleActivation();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!handleMouse(event))
            Base::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!handleMouse(event))
            Base::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!handleMouse(event))
            Base::mouseReleaseEvent(event);
    }
};

using TViewForm = TViewWidget<QWidget>;
using TViewDialog = TViewWidget<QDialog>;
using TViewMainWindow = TViewWidget<QMainWindow>;
