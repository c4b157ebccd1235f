/*
 * Posts a child message for each click and each focus change, the latter after Qt's own handling.
 * The caption constructor delegates to the plain one, so both connect the click, which setChecked
 * does not trigger.
 */
#include "ui/controls/LiteCheckBox.h"

#include "ui/framework/ViewCommands.h"

TLiteCheckBox::TLiteCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::clicked, this, [this] { postChildMessage(this, cm::ChildClick); });
}

TLiteCheckBox::TLiteCheckBox(const QString& caption, QWidget* parent) : TLiteCheckBox(parent)
{
    setText(caption);
}

void TLiteCheckBox::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    postChildMessage(this, cm::ChildEnabled);
}

void TLiteCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    postChildMessage(this, cm::ChildDisabled);
}
