#include "ui/framework/View.h"

#include <QMdiSubWindow>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextEdit>

#include "foundation/Settings.h"
#include "ui/framework/AccessKeys.h"
#include "ui/framework/Screen.h"

namespace {

const QString kWindowSettings = QStringLiteral("Window Settings");

// The program's settings positioned on "Window Settings" for the length of one use.
class PlacementSection {
public:
    PlacementSection() { m_settings.useAlternateKey(kWindowSettings); }
    ~PlacementSection()
    {
        try {
            m_settings.closeAlternateKey();
        } catch (...) {
        }
    }
    TSettings& operator*() { return m_settings; }
    TSettings* operator->() { return &m_settings; }
    bool exists() const { return !m_settings.getValueNames().isEmpty(); }

private:
    TQLRSettings m_settings;
};

// The named controls whose values a dialog keeps, in the order they were made.
QList<QObject*> valueControls(QWidget* form)
{
    QList<QObject*> result;
    for (QObject* child : form->findChildren<QObject*>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The edit inside a combo or spin box is part of that control.
        if (auto* w = qobject_cast<QWidget*>(child); w && w->parentWidget() &&
            (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        result.append(child);
    }
    return result;
}

enum class ValueKind { None, Text, Bool, RadioGroup, ItemIndex, CheckMask };

ValueKind valueKind(QObject* control)
{
    if (qobject_cast<QTextBrowser*>(control))
        return ValueKind::None;
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
        qobject_cast<QTextEdit*>(control))
        return ValueKind::Text;
    // The program's own check box keeps no dialog value.
    if (qobject_cast<QCheckBox*>(control) && !control->inherits("TLiteCheckBox"))
        return ValueKind::Bool;
    if (qobject_cast<QRadioButton*>(control))
        return ValueKind::Bool;
    if (qobject_cast<QButtonGroup*>(control))
        return ValueKind::RadioGroup;
    if (qobject_cast<QComboBox*>(control))
        return ValueKind::ItemIndex;
    if (dynamic_cast<ICheckListTarget*>(control))
        return ValueKind::CheckMask;
    return ValueKind::None;
}

QString textOf(QObject* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(control))
        return e->toPlainText();
    return {};
}

void setTextOf(QObject* control, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(text);
}

int checkedIndex(QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

void setCheckedIndex(QButtonGroup* group, int index)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    if (index >= 0 && index < buttons.size()) {
        buttons.at(index)->setChecked(true);
        return;
    }
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* b : buttons)
        b->setChecked(false);
    group->setExclusive(exclusive);
}

// The ticks of items from 32 on, which the integer mask cannot hold: their indexes.
QString extraTicks(const ICheckListTarget& list)
{
    QStringList ticks;
    for (int i = 32; i < list.checkItemCount(); ++i)
        if (list.isItemChecked(i))
            ticks.append(QString::number(i));
    return ticks.join(QLatin1Char(','));
}

const QString kExtraTicksSuffix = QStringLiteral(".Checked32");

}  // namespace

// --- TView -----------------------------------------------------------------------

TView::TView(QWidget* widget) : m_widget(widget)
{
    failure::guarded<EViewError>(7738, "init", [&] {
        m_dragFromBody = false;
        m_widget->setProperty("quilloryView", true);
        // Alt and a letter reaches what owns the letter in the active window, or nothing.
        TAltKeyGuard::install();
        // Keys typed on after a pop-up closed reach the window that has the keyboard.
        TStrayKeyGuard::install();
        TViewCollection::instance().add(this);
        m_undo = std::make_unique<TUndoStack>(m_widget);
        m_forwardingSuppressed = false;
    });
}

TView::~TView()
{
    m_undo.reset();
    TViewCollection::instance().remove(this);
}

QString TView::name() const
{
    return m_widget->objectName();
}

TView* TView::ofWidget(QObject* widget)
{
    return dynamic_cast<TView*>(widget);
}

TView* TView::enclosing(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (TView* view = ofWidget(w))
            return view;
    return nullptr;
}

int TView::callListener(TViewCommand command, int argument, QObject* sender, const QString& text, int resultIn)
{
    int result = resultIn;
    if (m_listener)
        m_listener(command, argument, result, sender, text);
    return result;
}

void TView::setModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone)
        m_widget->close();
}

bool TView::isSizeable() const
{
    if (qobject_cast<QDialog*>(m_widget))
        return false;
    return m_widget->minimumSize() != m_widget->maximumSize();
}

void TView::forwardChildMessage(const TChildEvent& event)
{
    int code = 0;
    const char* method = "";
    switch (TChildEvent::commandOf(event.type())) {
    case vcChildKeyDown:
        code = 7726;
        method = "CMChildKeyDown";
        break;
    case vcChildKeyUp:
        code = 7727;
        method = "CMChildKeyUp";
        break;
    case vcChildClick:
        code = 7728;
        method = "CMChildClick";
        break;
    case vcChildEnabled:
        code = 7729;
        method = "CMChildEnabled";
        break;
    case vcChildDisabled:
        code = 7730;
        method = "CMChildDisabled";
        break;
    default: return;
    }
    failure::guardedShort<EViewError>(code, method, [&] {
        if ((event.type() == cm::ChildClick || event.type() == cm::ChildKeyUp) && childInputMarksDirty())
            setDirty(true);
        if (m_forwardingSuppressed || !m_controller)
            return;
        // A control freed before its message arrived has nothing left to report.
        QObject* sender = event.sender();
        if (!sender)
            return;
        int result = 0;
        m_controller->viewListener(TViewCommand(TChildEvent::commandOf(event.type())), -1, result, sender, QString());
    });
}

bool TView::handleViewEvent(QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        notePlace();
        return false;
    }
    if (TChildEvent::commandOf(event->type()) >= 0) {
        forwardChildMessage(static_cast<const TChildEvent&>(*event));
        return true;
    }
    return false;
}

bool TView::handleDialogKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape && key != Qt::Key_F1)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Every button of this window hears the key, and the broadcast goes on after one
    // answered; buttons of other views inside this one do not hear it. Which buttons answer
    // is settled before any of them acts, so that one press is one command: Next's click
    // makes Finish the default button, and Finish must not answer the press that showed it.
    const int heard = enter ? Qt::Key_Return : key;
    QList<QPointer<QWidget>> answering;
    for (QWidget* child : m_widget->findChildren<QWidget*>())
        if (auto* target = dynamic_cast<IDialogKeyTarget*>(child);
            target && enclosing(child->parentWidget()) == this && target->answersDialogKey(heard))
            answering.append(child);
    for (const QPointer<QWidget>& target : std::as_const(answering))
        if (target)
            dynamic_cast<IDialogKeyTarget*>(target.data())->dialogKey(heard);
    if (!answering.isEmpty()) {
        event->accept();
        return true;
    }
    // Escape without a Cancel button does not close a view.
    if (key == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return false;
}

void TView::handleStateChange(Qt::WindowStates oldState)
{
    const Qt::WindowStates now = m_widget->windowState();
    if ((now & Qt::WindowMinimized) && !(oldState & Qt::WindowMinimized))
        afterMinimize();
    else if ((now & Qt::WindowMaximized) && !(oldState & Qt::WindowMaximized) && !(now & Qt::WindowMinimized))
        afterMaximize();
    else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
             (oldState & (Qt::WindowMinimized | Qt::WindowMaximized)))
        afterRestore();
}

void TView::handleActivation()
{
    QWidget* main = applicationMainForm();
    if (!main)
        return;
    TViewActivateEvent activate(m_widget);
    QCoreApplication::sendEvent(main, &activate);
}

bool TView::handleMouse(QMouseEvent* event)
{
    // A top-level window moves itself; a window in an MDI area moves its frame.
    QWidget* moved = m_widget->isWindow() ? m_widget : qobject_cast<QMdiSubWindow*>(m_widget->parentWidget());
    if (!m_dragFromBody || !moved || moved->isMinimized() || moved->isMaximized())
        return false;
    const QPoint global = event->globalPosition().toPoint();
    const QPoint origin = moved->isWindow() ? moved->frameGeometry().topLeft() : moved->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        m_dragging = true;
        m_dragOffset = global - origin;
        return true;
    case QEvent::MouseMove:
        if (!m_dragging || !(event->buttons() & Qt::LeftButton))
            return false;
        moved->move(global - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default: return false;
    }
}

// --- placement -----------------------------------------------------------------------

void TView::notePlace()
{
    // Only a framed window in its normal state shows its normal place: the window manager
    // changes a window's state before its size when it maximises it or makes it normal.
    if (!m_widget->isWindow() || !windowplacement::isFramed(m_widget) ||
        (m_widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QMargins frame = m_widget->windowHandle()->frameMargins();
    m_normalPlace = QRect(m_widget->geometry().topLeft() - QPoint(frame.left(), frame.top()), m_widget->size());
}

void TView::storeDimensions()
{
    failure::guardedShort<EViewError>(7732, "storeDimensions", [&] {
        PlacementSection section;
        const QString n = name();
        const bool maximized = m_widget->isMaximized();
        // The corner is the frame's, as the window manager drew it, with the frame margins
        // the window system reports now: the widget's own idea of its frame (pos()) can
        // still be the empty frame it had before the window manager framed it. A maximised
        // window keeps the place it had (or was given) in its normal state, which its
        // maximised frame does not show.
        QRect normal = maximized ? m_widget->normalGeometry() : m_widget->geometry();
        if (maximized && m_normalPlace.isValid()) {
            normal = m_normalPlace;
        } else if (m_widget->isWindow() && m_widget->windowHandle()) {
            const QMargins frame = m_widget->windowHandle()->frameMargins();
            normal.moveTopLeft(normal.topLeft() - QPoint(frame.left(), frame.top()));
        }
        section->writeInteger(n + QStringLiteral(".Top"), normal.top());
        section->writeInteger(n + QStringLiteral(".Left"), normal.left());
        section->writeBool(n + QStringLiteral(".Visible"), m_widget->isVisible());
        section->writeBool(n + QStringLiteral(".Maximized"), maximized);
        if (isSizeable()) {
            section->writeInteger(n + QStringLiteral(".Width"), normal.width());
            section->writeInteger(n + QStringLiteral(".Height"), normal.height());
        }
    });
}

QRect TView::fitToScreen(const QRect& stored, const QRect& available, bool sizeable)
{
    // One axis: the start moved onto the area, then the overflow past its end taken
    // from the start where it can be, else from the length (sizeable) or the start.
    auto fit = [sizeable](int start, int length, int areaStart, int areaLength, int& outStart, int& outLength) {
        start = qMax(start, areaStart);
        const int overflow = start + length - (areaStart + areaLength);
        if (overflow > 0) {
            const int room = start - areaStart;
            if (overflow <= room) {
                start -= overflow;
            } else {
                start = areaStart;
                if (sizeable)
                    length -= overflow - room;
            }
        }
        outStart = start;
        outLength = length;
    };
    int left, width, top, height;
    fit(stored.left(), stored.width(), available.left(), available.width(), left, width);
    fit(stored.top(), stored.height(), available.top(), available.height(), top, height);
    return QRect(left, top, width, height);
}

bool TView::restoreDimensions(Qt::WindowState defaultState)
{
    return failure::guardedShort<EViewError>(7734, "restoreDimensions", [&] {
        PlacementSection section;
        const QString n = name();
        if (!section.exists() || !section->valueExists(n + QStringLiteral(".Top"))) {
            m_widget->setWindowState(defaultState);
            return false;
        }
        bool maximized = false;
        try {
            maximized = section->valueExists(n + QStringLiteral(".Maximized")) &&
                section->readBool(n + QStringLiteral(".Maximized"));
        } catch (const ERegistryException&) {
        }
        if (!maximized && m_widget->isMaximized())
            return true;
        QRect stored(m_widget->pos(), m_widget->size());
        stored.moveTop(section->readInteger(n + QStringLiteral(".Top")));
        stored.moveLeft(section->valueExists(n + QStringLiteral(".Left"))
                            ? section->readInteger(n + QStringLiteral(".Left"))
                            : stored.left());
        if (isSizeable()) {
            if (section->valueExists(n + QStringLiteral(".Width")))
                stored.setWidth(section->readInteger(n + QStringLiteral(".Width")));
            if (section->valueExists(n + QStringLiteral(".Height")))
                stored.setHeight(section->readInteger(n + QStringLiteral(".Height")));
        }
        // Inside the screen the window was on, or the primary one when that screen is gone;
        // the stored corner is the frame's, and the frame takes its part of the room. A
        // window placed before the window system has it (before its first show) is put
        // there by the window manager, frame corner first: that is where a window opens
        // again exactly, and its title bar on the screen.
        const QMargins frame = windowplacement::frameMargins(m_widget);
        const QRect area = TScreen::availableAt(stored.topLeft())
                               .adjusted(0, 0, -(frame.left() + frame.right()), -(frame.top() + frame.bottom()));
        const QRect placed = area.isEmpty() ? stored : fitToScreen(stored, area, isSizeable());
        m_widget->move(placed.topLeft());
        if (isSizeable())
            m_widget->resize(placed.size());
        // A window stored maximised opens maximised over its normal place, which the window
        // manager gives back when the person makes it normal, and which it stores again.
        m_normalPlace = QRect(placed.topLeft(), m_widget->size());
        if (maximized)
            m_widget->setWindowState(Qt::WindowMaximized);
        return true;
    });
}

void TView::storeDimension(const QString& key, int value)
{
    failure::guardedShort<EViewError>(7731, QStringLiteral("storeDimension( ") + key + QStringLiteral(" )"), [&] {
        PlacementSection section;
        section->writeInteger(name() + QLatin1Char('.') + key, value);
    });
}

int TView::restoreDimension(const QString& key)
{
    return failure::guardedShort<EViewError>(7733, QStringLiteral("restoreDimension( ") + key + QStringLiteral(" )"),
                                             [&] {
                                                 PlacementSection section;
                                                 if (!section.exists())
                                                     return -1;
                                                 return section->readInteger(name() + QLatin1Char('.') + key);
                                             });
}

// --- dialog values ---------------------------------------------------------------------

void TView::storeControlValues(TSettings& settings)
{
    const QString prefix = name() + QLatin1Char('.');
    for (QObject* control : valueControls(m_widget)) {
        const QString valueName = prefix + control->objectName();
        switch (valueKind(control)) {
        case ValueKind::Text: settings.writeString(valueName, textOf(control)); break;
        case ValueKind::Bool:
            settings.writeBool(valueName, qobject_cast<QAbstractButton*>(control)->isChecked());
            break;
        case ValueKind::RadioGroup:
            settings.writeInteger(valueName, checkedIndex(qobject_cast<QButtonGroup*>(control)));
            break;
        case ValueKind::ItemIndex:
            settings.writeInteger(valueName, qobject_cast<QComboBox*>(control)->currentIndex());
            break;
        case ValueKind::CheckMask: {
            const auto& list = *dynamic_cast<ICheckListTarget*>(control);
            settings.writeInteger(valueName, getCheckMask(list));
            if (list.checkItemCount() > 32)
                settings.writeString(valueName + kExtraTicksSuffix, extraTicks(list));
            break;
        }
        case ValueKind::None: break;
        }
    }
}

void TView::restoreControlValues(TSettings& settings)
{
    const QString prefix = name() + QLatin1Char('.');
    for (QObject* control : valueControls(m_widget)) {
        const QString valueName = prefix + control->objectName();
        const ValueKind kind = valueKind(control);
        if (kind == ValueKind::None || !settings.valueExists(valueName))
            continue;
        try {
            switch (kind) {
            case ValueKind::Text: setTextOf(control, settings.readString(valueName)); break;
            case ValueKind::Bool:
                qobject_cast<QAbstractButton*>(control)->setChecked(settings.readBool(valueName));
                break;
            case ValueKind::RadioGroup:
                setCheckedIndex(qobject_cast<QButtonGroup*>(control), settings.readInteger(valueName));
                break;
            case ValueKind::ItemIndex: {
                auto* combo = qobject_cast<QComboBox*>(control);
                const int index = settings.readInteger(valueName);
                if (index >= -1 && index < combo->count())
                    combo->setCurrentIndex(index);
                break;
            }
            case ValueKind::CheckMask: {
                auto& list = *dynamic_cast<ICheckListTarget*>(control);
                const quint32 mask = quint32(settings.readInteger(valueName));
                for (int i = 0; i < list.checkItemCount() && i < 32; ++i)
                    list.setItemChecked(i, (mask >> i) & 1u);
                const QString extraName = valueName + kExtraTicksSuffix;
                if (list.checkItemCount() > 32 && settings.valueExists(extraName)) {
                    QList<int> ticked;
                    for (const QString& part :
                         settings.readString(extraName).split(QLatin1Char(','), Qt::SkipEmptyParts))
                        ticked.append(part.trimmed().toInt());
                    for (int i = 32; i < list.checkItemCount(); ++i)
                        list.setItemChecked(i, ticked.contains(i));
                }
                break;
            }
            case ValueKind::None: break;
            }
        } catch (const ERegistryException&) {
            // Unreadable: the control keeps what it shows.
        }
    }
}

int TView::getCheckMask(const ICheckListTarget& list)
{
    quint32 mask = 0;
    for (int i = 0; i < list.checkItemCount() && i < 32; ++i)
        if (list.isItemChecked(i))
            mask |= 1u << i;
    return static_cast<int>(mask);
}

void TView::setCheckMask(int mask, ICheckListTarget& list)
{
    const quint32 bits = static_cast<quint32>(mask);
    for (int i = 0; i < list.checkItemCount(); ++i)
        list.setItemChecked(i, i < 32 && ((bits >> i) & 1u));
}

// --- frame -------------------------------------------------------------------------------

bool TView::modifyStyle(Qt::WindowFlags remove, Qt::WindowFlags add)
{
    return failure::guarded<EViewError>(7739, "modifyStyle", [&] {
        const Qt::WindowFlags old = m_widget->windowFlags();
        const Qt::WindowFlags flags = (old & ~remove) | add;
        if (flags == old)
            return false;
        const bool visible = m_widget->isVisible();
        m_widget->setWindowFlags(flags);
        if (visible)
            m_widget->show();
        return true;
    });
}

void TView::minimize()
{
    m_widget->setWindowState((m_widget->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
}

void TView::maximize()
{
    m_widget->setWindowState((m_widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void TView::restoreWindow()
{
    m_widget->setWindowState(m_widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// --- TViewCollection ----------------------------------------------------------------------

TViewCollection& TViewCollection::instance()
{
    static TViewCollection collection;
    return collection;
}

void TViewCollection::add(TView* view)
{
    for (auto& entry : m_slots)
        if (!entry) {
            entry = view;
            return;
        }
    m_slots.append(view);
}

void TViewCollection::remove(TView* view)
{
    const qsizetype index = m_slots.indexOf(view);
    if (index >= 0)
        m_slots[index] = nullptr;
}

int TViewCollection::getCount() const
{
    int count = 0;
    for (TView* view : m_slots)
        if (view)
            ++count;
    return count;
}
