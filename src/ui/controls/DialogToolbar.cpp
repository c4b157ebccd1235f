/*
 * Builds tool bar buttons for dialogs and windows. The two make functions each return one
 * configured button owned by its Qt parent, and addDialogToolbar uses the first of them for a
 * whole row and hands back plain pointers, which stay valid only as long as the dialog keeps that
 * row.
 */
#include "ui/controls/DialogToolbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/controls/LiteSpeedButton.h"
#include "ui/framework/View.h"

TLiteSpeedButton* makeToolButton(QWidget* parent, const QString& name, const QString& hint, const QIcon& icon)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(30, 30);
    return button;
}

TLiteSpeedButton* makeGlyphButton(QWidget* parent, const char* name, QStyle::StandardPixmap glyph, const QString& hint)
{
    auto* button = new TLiteSpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The icon comes from the parent's style, so the parent may not be null.
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    button->setFixedSize(30, 32);
    return button;
}

TDialogToolbar addDialogToolbar(QWidget* dialog, QVBoxLayout* column)
{
    auto* toolbar = new QWidget(dialog);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* buttons = new QHBoxLayout(toolbar);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    QStyle* style = dialog->style();
    TDialogToolbar bar;
    bar.ok = makeToolButton(toolbar, QStringLiteral("cmdOK"), QStringLiteral("OK!"),
                            style->standardIcon(QStyle::SP_DialogOkButton));
    bar.ok->setModalResult(mrOk);
    bar.cancel = makeToolButton(toolbar, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                style->standardIcon(QStyle::SP_DialogCancelButton));
    bar.cancel->setModalResult(mrCancel);
    bar.help = makeToolButton(toolbar, QStringLiteral("cmdHelp"), QStringLiteral("HELP!"),
                              style->standardIcon(QStyle::SP_MessageBoxQuestion));
    bar.help->setHelp(true);
    buttons->addWidget(bar.ok);
    buttons->addWidget(bar.cancel);
    // The stretch takes all spare width, which keeps Help at the right edge however wide the
    // dialog gets.
    buttons->addStretch(1);
    buttons->addWidget(bar.help);
    // The row is appended, so it comes first only when the column is still empty at the call.
    column->addWidget(toolbar);
    return bar;
}
