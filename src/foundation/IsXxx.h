#pragma once
// Plain helpers for texts, numbers, durations, telephone numbers, calendar arithmetic,
// time texts and SQL text escaping.
#include <QString>

#include "foundation/VantrellException.h"
#include "platform/Color.h"

class QPainter;
class QWidget;

QUILLORY_UNIT_ERROR(EIsXXXError, "IsXXX::");

class EStringTooLongException : public EIsXXXError {
public:
    using EIsXXXError::EIsXXXError;
    // name + " - string too long"
    static EStringTooLongException CreateTooLong(const QString& name, int code)
    {
        return EStringTooLongException(name + QStringLiteral(" - string too long"), code);
    }
};

// Blanks are space, tab, line feed, carriage return and the zero character.
// The text without leading and trailing blanks; blanks between words stay as they are.
QString trim(const QString& text);
// The digits of the text, in order; more than 31 raise EStringTooLongException 4905.
QString trimDigits(const QString& text);

// Minutes as "h:mm" (":mm" below an hour; empty for 0 or less).
QString durationToString(int minutes);
// "1:30", "1.30", "1 : 30" and "90" are 90 minutes; -1 when the text is not a duration.
int durationFromString(const QString& text);

// "555-1234", "(555) 123-4567", "(555) 123-4567 [89]"; other digit counts unformatted.
// A leading 1 (the long-distance prefix) is dropped.
QString formatTelephone(const QString& text);

// Digits with at most one sign before the first digit.
bool isInteger(const QString& text);
// As isInteger, with at most one decimal point.
bool isReal(const QString& text);
// isReal of the trimmed text without "," and "$".
bool isCurrency(const QString& text);

// Whole characters. A character beyond the basic plane takes two code units (a surrogate
// pair); half of one is no text any engine can read.
// The text with every unpaired surrogate replaced by U+FFFD; whole pairs stay.
QString wellFormedText(const QString& text);
// At most count code units from start (count < 0: to the end), never half a character:
// a start inside a pair moves past it, an end inside a pair moves before it.
QString wholeCharacters(const QString& text, qsizetype start, qsizetype count = -1);

// Upper case letter by letter, as the engines' own UPPER does: a letter never becomes
// two ("ß" stays "ß", where a full mapping would give "SS" and a search would never find
// the text it was given).
QString upperCaseLetters(const QString& text);

// SQL text escaping.
QString doubleDoubleQuotes(const QString& text);
QString doubleSingleQuotes(const QString& text);
// Every "|" becomes "/".
QString substitutePipeCharacter(const QString& text);

// The colour moved toward a grey level (-1: the colour's own brightness) by weight/256.
TColor blendToGray(TColor color, int level, int weight);
// The standard icon identifiers.
enum TStandardIcon {
    IDI_APPLICATION = 32512,
    IDI_HAND = 32513,
    IDI_QUESTION = 32514,
    IDI_EXCLAMATION = 32515,
    IDI_ASTERISK = 32516,
    IDI_WINLOGO = 32517,
    IDI_SHIELD = 32518,
    IDI_ERROR = IDI_HAND,
    IDI_WARNING = IDI_EXCLAMATION,
    IDI_INFORMATION = IDI_ASTERISK,
};
// The size a standard icon is drawn at.
constexpr int kSystemIconSize = 32;
// Draws a standard icon at (x, y) at its own size; an unknown identifier draws nothing.
void drawSystemIcon(QPainter* canvas, int x, int y, int iconId);
// The window that holds the control; null for no control.
QWidget* parentFormHandle(QWidget* control);
// True when the path, or an entry matching the wildcard pattern, exists.
bool pathExists(const QString& pathOrPattern);

// Calendar arithmetic (Gregorian rule).
bool isLeapYear(int year);
int daysInMonth(int month, int year);
int dayOfYear(int year, int month, int day);
// A two-digit year made four-digit in a hundred-year window: through 2049 the window is
// 1950..2049; later it is centred on the current year (current year - 50 .. + 49).
int expandTwoDigitYear(int twoDigitYear);

// Time texts in layouts 0..8; any other layout gives an empty text.
QString formatTime(int hour, int minute, int second, int layout);
