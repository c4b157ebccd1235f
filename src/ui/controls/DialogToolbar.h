#pragma once
// The tool bar of the program's small dialogs: OK and Cancel on the left, Help on the
// right, each a speed button with its modal result or help role.
#include <QString>
#include <QStyle>

class QIcon;
class QVBoxLayout;
class QWidget;
class TLiteSpeedButton;

struct TDialogToolbar {
    TLiteSpeedButton* ok = nullptr;
    TLiteSpeedButton* cancel = nullptr;
    TLiteSpeedButton* help = nullptr;
};

// A 30 x 30 speed button with a 20 x 20 icon and its hint.
TLiteSpeedButton* makeToolButton(QWidget* parent, const QString& name, const QString& hint, const QIcon& icon);

// A 30 x 32 speed button of a window's tool bar with the style's standard icon and its
// hint.
TLiteSpeedButton* makeGlyphButton(QWidget* parent, const char* name, QStyle::StandardPixmap glyph, const QString& hint);

// Adds the tool bar as the first row of the dialog's column.
TDialogToolbar addDialogToolbar(QWidget* dialog, QVBoxLayout* column);
