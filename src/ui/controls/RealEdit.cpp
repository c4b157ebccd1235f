/*
 * Keeps an amount only as the text on display: there is no separate number, so getValue parses the
 * text anew at each call. Writing runs from setValue through formatValue into the text, and
 * reading runs from the text through readValue to the number parser, both with the current locale.
 * Leaving the field or clicking its button calls reformat, which sends the text through both
 * directions once. The number -1.0 stands for an empty field on the way in and on the way out.
 */
#include "ui/controls/RealEdit.h"

#include <QFocusEvent>

#include "platform/SystemLocale.h"
#include "ui/controls/Calculator.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/NumberText.h"

TRealEdit::TRealEdit(QWidget* parent) : TLiteEdit(parent)
{
    m_button = new TLiteSpeedButton(this);
    m_button->setObjectName(QStringLiteral("btnCalculator"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setToolTip(QStringLiteral("Calculator"));
    m_button->setIcon(editbuttons::calculatorGlyph());
    m_button->setAutoRaise(false);
    connect(m_button, &TLiteSpeedButton::OnClick, this, &TRealEdit::buttonClick);
    // The text keeps clear of the button.
    setTextMargins(0, 0, editbuttons::buttonWidth, 0);
    placeButton();
}

void TRealEdit::setBorderStyle(TBorderStyle style)
{
    failure::guarded<ERealEditError>(6204, "setBorderStyle", [&] {
        m_borderStyle = style;
        setFrame(style == TBorderStyle::bsSingle);
        m_button->setAutoRaise(style == TBorderStyle::bsNone);
        // The button's rectangle depends on the border style as well as on the size, so it is
        // worked out again here and not just on a resize.
        placeButton();
    });
}

void TRealEdit::placeButton()
{
    m_button->setGeometry(editbuttons::lineButtonRect(size(), m_borderStyle));
}

void TRealEdit::resizeEvent(QResizeEvent* event)
{
    TLiteEdit::resizeEvent(event);
    placeButton();
}

QString TRealEdit::formatValue(double value, bool thousands, bool currency, int places)
{
    const TSystemLocale& locale = TSystemLocale::current();
    // Zero places wins over both flags: 1234.5 comes out as "1235", without separator or "$".
    if (places <= 0)
        return numbertext::toUser(numbertext::fixed(value, 0), false, locale);
    if (!thousands && !currency)
        return numbertext::toUser(numbertext::fixed(value, places), false, locale);
    // The grouped and currency forms always show two decimals.
    QString text = numbertext::toUser(numbertext::fixed(value, 2), thousands, locale);
    if (currency) {
        // The "$" goes after the minus sign: "-1,234.50" becomes "-$1,234.50". Position 1 counts
        // on a sign one character long.
        const bool negative = text.startsWith(locale.negativeSign);
        text.insert(negative ? 1 : 0, QLatin1Char('$'));
    }
    return text;
}

double TRealEdit::readValue(const QString& text)
{
    if (text.trimmed().isEmpty())
        return -1.0;
    return numbertext::read(text, TSystemLocale::current());
}

numbertext::TAmountText TRealEdit::checkText(const QString& text, double* value)
{
    double amount = 0.0;
    const numbertext::TAmountText reading = numbertext::readAmount(text, TSystemLocale::current(), amount);
    // For every other reading, too large an amount included, the caller's variable keeps what it
    // held.
    if (value && reading == numbertext::TAmountText::Amount)
        *value = amount;
    return reading;
}

QString TRealEdit::largestText() const
{
    return formatValue(numbertext::kLargestAmount, m_thousands, m_currency, m_places);
}

int TRealEdit::longestTextLength() const
{
    // The negative of the largest amount adds the sign: "-$9,999,999,999,999.99" makes 22
    // characters with the default settings and one-character marks.
    return static_cast<int>(formatValue(-numbertext::kLargestAmount, m_thousands, m_currency, m_places).size());
}

double TRealEdit::getValue() const
{
    return readValue(text());
}

void TRealEdit::setValue(double value)
{
    // An edit that shows the amount already is not painted again.
    if (value == -1.0) {
        replaceText(QString());
        return;
    }
    // Tested after -1.0, so a field with this setting can still be emptied by code.
    if (m_floating)
        return;
    replaceText(formatValue(value, m_thousands, m_currency, m_places));
}

void TRealEdit::reformat()
{
    // Blanks alone get past this test; unless unreadable texts are kept, they read as -1.0 and the
    // field ends up empty.
    if (text().isEmpty())
        return;
    // A text that is no amount stays as typed, for the window to refuse it as it is.
    if (m_keepsUnreadable && checkText(text()) != numbertext::TAmountText::Amount)
        return;
    // The same amount written again in full is no change of it.
    rewriteText([this] { setValue(getValue()); });
}

void TRealEdit::focusOutEvent(QFocusEvent* event)
{
    TLiteEdit::focusOutEvent(event);
    failure::guarded<ERealEditError>(6201, "doExit", [&] {
        // A read-only field is shown as it was given.
        if (m_refreshOnExit && !isReadOnly())
            reformat();
    });
}

void TRealEdit::buttonClick()
{
    failure::guarded<ERealEditError>(6205, "buttonClick", [&] {
        // Runs before the calculator is called, so that it finds the text already rewritten. A
        // read-only or disabled field skips just this step.
        if (!isReadOnly() && isEnabled())
            reformat();
        TfrmCalculator::showForEdit(this);
    });
}
