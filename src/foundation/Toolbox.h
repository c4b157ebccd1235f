#pragma once
// Class functions used across the program: conversions of typed or stored texts,
// substrings with fixed limits, money texts, colour names and arithmetic, HTML helpers,
// file-name helpers and the page setup kept around printing.
#include <QChar>
#include <QSqlField>
#include <QString>
#include <QVariant>

#include <string>

#include "foundation/VantrellException.h"
#include "platform/Color.h"
#include "platform/DateTime.h"

// The toolbox's error class. Besides the coded constructor of every unit's class it has
// the plain form of the substring limit: the message as it stands, code 0.
class EToolboxError : public TVantrellException {
public:
    static QString prefix() { return QStringLiteral("TToolbox::"); }
    EToolboxError(const QString& message, int code) : TVantrellException(prefix() + message, code) {}
    static EToolboxError plain(const QString& message) { return EToolboxError(QStringList(), message); }

private:
    EToolboxError(const QStringList& noTrace, const QString& message) : TVantrellException(noTrace, message) {}
};

// The page setup as it was before the program changed it for a print.
struct TBrowserPageSetup {
    QString header = QStringLiteral("&w&bPage &p of &P");
    QString footer = QStringLiteral("&u&b&d");
    double marginTop = 0.75;
    double marginLeft = 0.75;
    double marginBottom = 0.75;
    double marginRight = 0.75;
};

class TToolbox {
public:
    TToolbox() = delete;

    // --- Conversions (they never raise: unreadable characters are skipped) ---
    // Decimal digits; "-" anywhere makes it negative; "$" or "#" switches to hexadecimal
    // (upper-case A..F). Another character ends the reading once the value is above 0.
    static int toInteger(const QString& text);
    // As toInteger, decimal only.
    static int leadingInteger(const QString& text);
    // Whole part, "." and fraction; "-" anywhere makes it negative, and so do parentheses
    // around the digits, as formatCurrency shows a negative amount; others skipped.
    static double toReal(const QString& text);
    // toReal of only the digits, ".", "-" and parentheses of the text.
    static double toRealFromText(const QString& text);
    // "Y"/"T" true, "N"/"F" false, else toInteger <> 0; empty false.
    static bool toBoolean(const QString& text);
    // The date the text spells, read as the date value reads a text; empty or unreadable: the null date.
    static TDateTime toDateTime(const QString& text);
    static bool isDigit(QChar c);
    static bool isLetter(QChar c);
    static bool isWhitespace(QChar c);
    static QChar upCase(QChar c);

    // --- Substrings and texts ---
    // Lengths count UTF-16 code units; a cut never splits a character in two (it is
    // left out whole), so a result may be one unit shorter than asked.
    // The first n characters (n < 0: all); more than 255 raises 7400.
    static QString left(const QString& text, int n);
    // The last n characters.
    static QString right(const QString& text, int n);
    // count characters after skipping start (count < 0: to the end); more than 32768 raises.
    static QString mid(const QString& text, int start, int count);
    // mid, also copied into the caller's buffer.
    static QString midToBuffer(const QString& text, int start, int count, QString& buffer);
    // Money text: "" for -1, " - 0 - " for about zero, " 1,234.50 ", "(2.00)", with the
    // user's thousands separator and decimal mark (" 1.234,50 " under a decimal comma).
    static QString formatCurrency(double value);
    // formatCurrency of the value; NULL gives an empty text.
    static QString formatCurrencyField(const QVariant& value);
    // The number formatCurrencyField writes for a field that is not NULL: its value, or
    // what its text reads as when it holds no number.
    static double currencyFieldValue(const QVariant& value);
    static QString formatCurrencyField(const QSqlField& field);
    // formatCurrency of the value written at out (room for kCurrencyRoom characters), for
    // rows that put the amount straight into a longer text: the count of characters
    // written, or -1 when the value takes the general way (formatCurrency), as a value
    // that is not a number or whose cents lie about a half away from the value does.
    static constexpr int kCurrencyRoom = 42;
    static int putCurrency(char16_t* out, double value);
    static QString HTMLEncode(const QString& text);
    // QString::number(value, 'f', 2): the amounts of report rows, most of them written
    // without the general conversion.
    static QString fixedTwoDecimals(double value);
    // The same text written at out (room for kFixedTwoDecimalsRoom characters) where it
    // can be made from the whole hundredths: its length, or -1 where only the general
    // conversion gives it (fixedTwoDecimals then makes it that way).
    static constexpr int kFixedTwoDecimalsRoom = 32;
    static int putFixedTwoDecimals(char16_t* out, double value);
    // The same as bytes (the text is ASCII).
    static int putFixedTwoDecimals(char* out, double value);
    // The decimal digits of a number as QString::number writes them, at out (room for
    // kIntegerRoom characters): their count.
    static constexpr int kIntegerRoom = 20;
    static int putInteger(char16_t* out, qlonglong number);
    static int putInteger(char* out, qlonglong number);
    // HTMLEncode(text) added to the end of out.
    static void appendHTMLEncoded(std::u16string& out, QStringView text);
    // HTMLEncode(text) written at out, which needs room for six characters per character
    // of text (characters past the encoded form may be overwritten within that room);
    // returns where the encoded form ends.
    static char16_t* putHTMLEncoded(char16_t* out, QStringView text);
    // The UTF-8 bytes of HTMLEncode(text) and of text, as QString::toUtf8 makes them (a
    // lone surrogate becomes "?"), written at out, which needs kUtf8Room(text's length)
    // bytes (bytes past the written form may be overwritten within that room); returns
    // where the written form ends.
    static constexpr size_t kUtf8Room(qsizetype length) { return 6 * static_cast<size_t>(length) + 8; }
    static char* putHTMLEncodedUtf8(char* out, QStringView text);
    static char* putUtf8(char* out, QStringView text);
    // The same added to the end of out.
    static void appendHTMLEncodedUtf8(std::string& out, QStringView text);
    static void appendUtf8(std::string& out, QStringView text);
    // "Mon, 14 Dec 2026 13:05:09 GMT" of a local date-time.
    static QString rtf1123Date(TDateTime localTime);
    static bool isValidEmailAddress(const QString& text);
    // Years between two dates, 29 Februaries left out.
    static double yearsBetween(TDateTime a, TDateTime b);
    // The number of 29 Februaries from the earlier date to the later one.
    static int leapDaysBetween(TDateTime later, TDateTime earlier);
    // "between ... and ...", "only on ...", "on or after ...", named ranges first.
    static QString dateRangePhrase(const QString& prefix, TDateTime start, TDateTime end);

    // --- Colours and HTML fonts ---
    static QString colorName(TColor color);
    // Red and blue bytes swapped (for HTML colour texts).
    static TColor colorToRGB(TColor color);
    // A system colour resolved to its current value; others unchanged.
    static TColor sysColorToRGB(TColor color);
    static TColor blendColors(TColor a, TColor b, double percent);
    static TColor shadeColor(TColor color, double percent);
    static int colorDistance(TColor a, TColor b);
    // The CSS family list of typeface codes 1..15; an empty text for other codes.
    static QString fontFamilyList(int typefaceCode);
    // HTML font size 1..7 of a point size.
    static int htmlFontSize(int points);
    // Style bits: 2 bold, 4 italic.
    static QString htmlStyleTags(int styleBits, bool opening);

    // --- Files and page setup ---
    static QString baseFileName(const QString& path);
    static int countFiles(const QString& pattern);
    // "report.html", "report (2).html".
    static QString uniqueFileName(const QString& name, const QString& extension, int n);
    // Erases the file; raises EInOutError when it cannot (a missing file included).
    static void deleteFile(const QString& path);
    // Saves the stored page setup, then stores the given margins with empty header and footer.
    static void readPageSetup(double top, double left, double bottom, double right);
    // Stores the saved page setup again.
    static void writePageSetup();
    // The page setup saved by the last readPageSetup.
    static const TBrowserPageSetup& savedPageSetup();
    // The page setup stored now (what a print uses); the initial values when none is stored.
    static TBrowserPageSetup storedPageSetup();
};
