#pragma once
// The program's one-line edit: coloured while focused or disabled, reports focus and
// keys to its form, re-checks the Edit commands on focus changes, records its text in
// undo lists when it gains the focus, stirs the random generator on every key, can
// refuse typed characters (the key-press lock), and holds tabs and line breaks as the
// blanks it shows them as.
#include <QLineEdit>

#include <functional>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

class TUndoStack;

QUILLORY_UNIT_ERROR(ELiteEditError, "TLiteEdit::");

inline constexpr TColor clFocusYellow = 0xC0FFFF;

class TLiteEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TLiteEdit(QWidget* parent = nullptr);

    TColor getFocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color);
    TColor getDisabledColor() const { return m_disabledColor; }
    void setDisabledColor(TColor color);
    // Also sets the colour.
    void setEnabled(bool value);

    TUndoStack* getUndoStack() const { return m_undoStack; }
    void setUndoStack(TUndoStack* stack) { m_undoStack = stack; }
    bool getKeyPressLock() const { return m_keyPressLock; }
    void setKeyPressLock(bool value) { m_keyPressLock = value; }

    // Shows `text` as setText does (no undo or redo left, not modified, nothing selected)
    // with the cursor at `cursor` (-1: at the end). An edit that shows that text already,
    // with nothing to undo or redo, is left as it is, so that it is not painted again.
    void replaceText(const QString& text, int cursor = -1);

    // -1 for an empty text, else the text as an integer ("$" or "#" for hexadecimal).
    int getLongint() const;
    // The colour the edit shows now.
    TColor shownColor() const { return m_shownColor; }

signals:
    // The text changed, whoever changed it, except when the edit wrote its own text again
    // in its usual form (an amount or a day rewritten when the edit is left): a window
    // counts this as an edit of the field, unless it wrote the text itself.
    void OnChange();

protected:
    // Runs `write` as the edit's own rewrite of the text it shows: no OnChange.
    void rewriteText(const std::function<void()>& write);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showColor(TColor color);
    // The part of the edit its text is drawn in, inside the frame and the text margins.
    QRect textArea() const;

    TColor m_focusColor = clFocusYellow;
    TColor m_disabledColor = clBtnFace;
    TColor m_shownColor = clWindow;
    TUndoStack* m_undoStack = nullptr;
    bool m_keyPressLock = false;
    bool m_rewriting = false;  // rewriteText is writing the text
    bool m_settingText = false;  // replaceText is setting a text, holding back paints
    bool m_wholePaint = false;  // something besides the text changed meanwhile
};
