#pragma once
// The program's multi-line memo: coloured while focused or disabled, reports focus to
// its form, records its text in the view's undo list on focus, and opens its text in
// the notepad window from a small button in its bottom-right corner.
#include <QPlainTextEdit>

#include "foundation/VantrellException.h"
#include "platform/Color.h"
#include "ui/controls/EditButtons.h"

class TLiteSpeedButton;
class TfrmNotepad;

QUILLORY_UNIT_ERROR(ELiteMemoError, "TLiteMemo::");

class TLiteMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLiteMemo(QWidget* parent = nullptr);

    TColor getFocusColor() const { return m_focusColor; }
    void setFocusColor(TColor color) { m_focusColor = color; }
    TColor getDisabledColor() const { return m_disabledColor; }
    void setDisabledColor(TColor color);
    TBorderStyle getBorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    // The colour the memo shows now.
    TColor shownColor() const { return m_shownColor; }

    // The notepad: the text is edited in a large window and taken back with OK. A
    // read-only or disabled memo is shown there, never changed.
    void buttonClick();
    TLiteSpeedButton* button() const { return m_button; }
    // The notepad window while it is open (tests drive it).
    TfrmNotepad* notepad() const { return m_notepad; }

signals:
    void notepadOpened(TfrmNotepad* notepad);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showColor(TColor color);
    void placeButton();

    TColor m_focusColor = 0xC0FFFF;
    TColor m_disabledColor = clBtnFace;
    TColor m_shownColor = clWindow;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    TLiteSpeedButton* m_button = nullptr;
    TfrmNotepad* m_notepad = nullptr;
};
