#pragma once
// Labels, static text and panel that let the mouse through to the window beneath (so
// a window dragged by its body can be dragged by them too); the label can show a
// focus highlight.
#include <QFrame>
#include <QLabel>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

QUILLORY_UNIT_ERROR(ELiteLabelError, "TLiteLabel::");

class TLiteLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLiteLabel(QWidget* parent = nullptr);
    explicit TLiteLabel(const QString& caption, QWidget* parent = nullptr);

    TColor getColor() const { return m_color; }
    // Also remembered as the normal colour.
    void setColor(TColor color);
    TColor getFocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color);
    bool getFocused() const { return m_focused; }
    void setFocused(bool value);
    // The colour shown now.
    TColor shownColor() const { return m_focused ? m_focusColor : m_color; }

private:
    void paintColor();

    TColor m_color = clBtnFace;
    TColor m_focusColor = 0xC0FFFF;
    bool m_focused = false;
    bool m_colorSet = false;
};

class TLiteStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TLiteStaticText(QWidget* parent = nullptr);
};

class TLitePanel : public QFrame {
    Q_OBJECT
public:
    explicit TLitePanel(QWidget* parent = nullptr);
};
