#pragma once
// The tool bar and dialog button: an auto-raised button that takes no focus, answers
// the dialog keys (Default: Enter, Cancel: Escape, Help: F1), ends its modal window
// with its ModalResult, and first takes the focus from the focused control so that
// the control's exit handling runs before the button's action.
#include <QToolButton>

#include "foundation/VantrellException.h"
#include "ui/framework/View.h"

QUILLORY_UNIT_ERROR(ELiteSpeedButtonError, "TLiteSpeedButton::");

class TLiteSpeedButton : public QToolButton, public IDialogKeyTarget {
    Q_OBJECT
public:
    explicit TLiteSpeedButton(QWidget* parent = nullptr);

    bool getDefault() const { return m_default; }
    bool getCancel() const { return m_cancel; }
    bool getHelp() const { return m_help; }
    int getModalResult() const { return m_modalResult; }
    bool getUnfocus() const { return m_unfocus; }
    // Default, Cancel and Help exclude each other.
    void setDefault(bool value);
    void setCancel(bool value);
    void setHelp(bool value);
    // mrOk makes the button Default, mrCancel Cancel; any other value clears both.
    void setModalResult(int value);
    void setUnfocus(bool value) { m_unfocus = value; }

    bool answersDialogKey(int key) const override;
    void dialogKey(int key) override;

signals:
    // The button's action (after the focus was taken and before the modal result).
    void OnClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // A button that takes the keyboard is pressed by Return as by Space.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void handleClick();
    void takeFocus();
    void endForm();

    bool m_default = false;
    bool m_cancel = false;
    bool m_help = false;
    int m_modalResult = 0;
    bool m_unfocus = true;
};
