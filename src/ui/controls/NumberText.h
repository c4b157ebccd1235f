#pragma once
// Number texts of the numeric edit and the calculator. Internal texts are in one fixed
// form ("-1234.5", "1.5E-7") that reads back exactly; what the user sees uses the
// user's decimal mark, thousands separator and minus sign, and reads back exactly too.
#include <QString>

struct TSystemLocale;

namespace numbertext {

// The value rounded half away from zero (on its 15-digit decimal form, so 1.005 gives
// 1.01 as it reads) to `places` decimals: "-1234.50". No sign on a zero result.
QString fixed(double value, int places);

// At most `precision` significant digits, without trailing zeros, in exponent form
// ("1.5E-7", "1E20") when the exponent is below -4 or at least the precision.
QString general(double value, int precision);

// A text of the fixed form shown in the user's way: decimal mark, minus sign and,
// when `grouping`, the thousands separator.
QString toUser(const QString& text, bool grouping, const TSystemLocale& locale);

// Reads a number as a user may have typed or seen it: the user's decimal mark and
// thousands separator, "." as decimal mark where it is not the thousands separator, a
// minus sign anywhere or parentheses around the amount for a negative value, a "$" or
// blanks anywhere, an exponent ("E-7"). A separator that is not followed by a group of
// exactly three digits, in a text without a decimal mark after it, is the decimal mark
// ("1234.5" under a decimal comma). A text without digits reads as 0.
double read(const QString& text, const TSystemLocale& locale);

// Reads a text of the fixed form; false when it is not one (empty, "Error").
bool readFixed(const QString& text, double& value);

// What a money or number field's text is.
enum class TAmountText {
    Empty,  // nothing but blanks: no amount given
    Amount,  // an amount, kept to the cent
    TooLarge,  // an amount beyond the largest one kept to the cent
    NotAnAmount,  // anything else ("abc", "12a.50", "12 34", "12.3.4")
};

// The largest amount kept to the cent: fifteen digits, two of them cents, which every
// engine and a double hold exactly.
inline constexpr double kLargestAmount = 9999999999999.99;

// Reads a text as an amount written the way people write amounts: digits with at most one
// decimal mark, grouped in threes or not at all, in the user's way ("1.234,56" under a
// decimal comma), in the program's own ("$1,234.56") or with the marks the other way
// round ("12,50"); a "$" or the locale's currency sign before or after the number, a minus
// sign before it or parentheses around it, blanks at either end, an exponent ("1.5E-7",
// as the calculator writes small numbers). A text that reads in none of these ways, or
// whose reading is not the one `read` gives it, is no amount. `value` gets an amount's
// value, which is the one `read` gives.
TAmountText readAmount(const QString& text, const TSystemLocale& locale, double& value);

}  // namespace numbertext
