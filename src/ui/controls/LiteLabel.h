#pragma once
// Labels, static text and panel that let the mouse through to the window beneath (so
// a window dragged by its body can be dragged by them too); the label can show a
// focus highlight.
#include <QFrame>
#include <QLabel>
#include <utility>
#include <vector>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

QUILLORY_UNIT_ERROR(ELiteLabelError, "TLiteLabel::");

// A designed text as a label shows it: its line breaks, written CR, CR LF or LF, become
// the label's own (LF).
QString designedLines(const QString& text);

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

// A word-wrapped text. Every layout pass asks its height for the width offered, and each
// answer lays the whole text out again; the answers for the widths asked last are kept
// until the text or anything else that shapes it changes.
class TWrappedLabel : public TLiteLabel {
    Q_OBJECT
public:
    explicit TWrappedLabel(const QString& caption, QWidget* parent = nullptr);
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    struct TShape {
        QString text;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        bool operator==(const TShape& other) const = default;
    };
    mutable TShape m_shape;
    mutable std::vector<std::pair<int, int>> m_heights;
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
