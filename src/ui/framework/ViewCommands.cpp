/*
 * Carries notices from a control to the form around it as queued events, and maps the child event
 * types to view command numbers. postChildMessage() finds the form, reads the control's tag and
 * queues a TChildEvent; commandOf() gives whoever receives it the matching command. The main form
 * is kept apart from this, in a guarded pointer.
 */
#include "ui/framework/ViewCommands.h"

#include <QApplication>
#include <QMainWindow>
#include <QVariant>
#include <QWidget>

namespace {
QPointer<QWidget> g_mainForm;
}

int TChildEvent::commandOf(QEvent::Type type)
{
    if (type == cm::ChildEnabled)
        return vcChildEnabled;
    if (type == cm::ChildDisabled)
        return vcChildDisabled;
    if (type == cm::ChildClick)
        return vcChildClick;
    if (type == cm::ChildKeyUp)
        return vcChildKeyUp;
    if (type == cm::ChildKeyDown)
        return vcChildKeyDown;
    return -1;
}

int controlTag(const QObject* control)
{
    return control ? control->property("tag").toInt() : 0;
}

void setControlTag(QObject* control, int tag)
{
    if (control)
        control->setProperty("tag", tag);
}

void postChildMessage(QWidget* control, QEvent::Type type)
{
    if (!control)
        return;
    // The nearest enclosing form: walking up, the first window (an MDI child's widget
    // counts as the form, not the subwindow frame around it).
    QWidget* form = control->window();
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w->property("quilloryView").toBool()) {
            form = w;
            break;
        }
        if (w->isWindow())
            break;
    }
    // Still equal when the control is itself a window with no view above it; it would only be
    // posting to itself.
    if (form == control)
        return;
    QCoreApplication::postEvent(form, new TChildEvent(type, control, controlTag(control)));
}

QWidget* applicationMainForm()
{
    // Reads null once the installed form is destroyed, and the search below takes over.
    if (g_mainForm)
        return g_mainForm;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

void setApplicationMainForm(QWidget* form)
{
    g_mainForm = form;
}
