#pragma once
// A strip of index-letter buttons ("#" and "A" to "Z") right-aligned in its width; a
// click reports the button's caption, which a record window hands to its list to jump
// to the first entry at or after that letter.
#include <QFrame>
#include <QList>
#include <QString>

#include "foundation/VantrellException.h"

class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(ERolodexError, "TRolodex::");

class TRolodex : public QFrame {
    Q_OBJECT
public:
    static constexpr int buttonCount = 27;

    // Makes its buttons at once (a strip built in code is complete when constructed).
    explicit TRolodex(QWidget* parent = nullptr);
    ~TRolodex() override;

    bool getFlat() const { return m_flat; }
    // Stores the value and sets every existing button's look.
    void setFlat(bool value);

    // Makes the 27 buttons (nothing when they exist); raises ERolodexError 6500/6501.
    void createButtons();
    // Places the buttons, right-aligned in the strip's width.
    void arrangeButtons();
    bool isCreated() const { return m_created; }
    int getButtonCount() const { return buttonCount; }
    TLiteSpeedButton* button(int index) const;
    // The caption of button i: "#" for 0, else the letter 64 + i.
    static QString captionOf(int index);

signals:
    // A button was clicked: the rolodex and the button's caption.
    void OnButtonClick(TRolodex* sender, const QString& which);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buttonClick(TLiteSpeedButton* button);

    bool m_created = false;
    bool m_flat = true;
    QList<TLiteSpeedButton*> m_buttons;
};
