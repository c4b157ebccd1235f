#pragma once
// The program's money and number field: shows its value formatted (by default as
// "$#,##0.00" with the user's separators), reads back what it shows and what a user
// types, reformats itself when left, and opens the calculator from its button.
#include "ui/controls/EditButtons.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/NumberText.h"

class TLiteSpeedButton;

QUILLORY_UNIT_ERROR(ERealEditError, "TRealEdit::");

class TRealEdit : public TLiteEdit {
    Q_OBJECT
public:
    explicit TRealEdit(QWidget* parent = nullptr);

    bool getThousandsSeparator() const { return m_thousands; }
    void setThousandsSeparator(bool value) { m_thousands = value; }
    bool getCurrencySymbol() const { return m_currency; }
    void setCurrencySymbol(bool value) { m_currency = value; }
    // When on, setValue leaves the text as it is.
    bool getFloatingDecimalPoint() const { return m_floating; }
    void setFloatingDecimalPoint(bool value) { m_floating = value; }
    int getFixedDecimalPlaces() const { return m_places; }
    void setFixedDecimalPlaces(int value) { m_places = value; }
    bool getValidateOnExit() const { return m_validateOnExit; }
    void setValidateOnExit(bool value) { m_validateOnExit = value; }
    bool getRefreshOnExit() const { return m_refreshOnExit; }
    void setRefreshOnExit(bool value) { m_refreshOnExit = value; }
    // A text that is no amount is written again as the number read from it when the field
    // is left, unless the field keeps it as typed for the window to refuse it.
    bool getKeepsUnreadable() const { return m_keepsUnreadable; }
    void setKeepsUnreadable(bool value) { m_keepsUnreadable = value; }
    TBorderStyle getBorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);

    // -1.0 for an empty text; else the text read as the user's number (0 when it
    // holds no digits).
    double getValue() const;
    // The formatted value; -1.0 empties the field.
    void setValue(double value);
    // A non-empty text is written again as its value.
    void reformat();
    // The calculator button's click: the calculator opens below the field.
    void buttonClick();
    TLiteSpeedButton* button() const { return m_button; }

    // The text setValue writes for these settings (not for -1.0).
    static QString formatValue(double value, bool thousands, bool currency, int places);
    // What getValue reads from a text.
    static double readValue(const QString& text);
    // What a text is as an amount in the user's locale (numbertext::readAmount); an
    // amount's value goes to `value`.
    static numbertext::TAmountText checkText(const QString& text, double* value = nullptr);
    // The largest amount the field keeps, as it writes it.
    QString largestText() const;
    // The length of the longest text setValue writes for an amount the field keeps.
    int longestTextLength() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeButton();

    bool m_thousands = true;
    bool m_currency = true;
    bool m_floating = false;
    int m_places = 2;
    bool m_validateOnExit = true;
    bool m_refreshOnExit = true;
    bool m_keepsUnreadable = false;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    TLiteSpeedButton* m_button = nullptr;
};
