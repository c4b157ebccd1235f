#pragma once
// Plain helpers for texts, numbers, durations, telephone numbers, calendar arithmetic,
// time texts and SQL text escaping.
#include <QString>

#include "foundation/VantrellException.h"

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

// Calendar arithmetic (Gregorian rule).
bool isLeapYear(int year);
int daysInMonth(int month, int year);
int dayOfYear(int year, int month, int day);
// A two-digit year made four-digit in a hundred-year window: through 2049 the window is
// 1950..2049; later it is centred on the current year (current year - 50 .. + 49).
int expandTwoDigitYear(int twoDigitYear);

// Time texts in layouts 0..8; any other layout gives an empty text.
QString formatTime(int hour, int minute, int second, int layout);
