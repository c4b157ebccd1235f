#pragma once
// The twelve named date ranges relative to today ("Current Month" .. "Last Twelve
// Months"): their dates, and the name of a range whose two dates match one exactly. The
// date-range picker lists them; report headings name a range with them.
#include <QString>
#include <QStringList>

#include "platform/DateTime.h"

class TDateRangeTable {
public:
    TDateRangeTable() = delete;

    static constexpr int rangeCount = 12;

    // The names in range-number order; they are also the picker's list items.
    static const QStringList& rangeNames();
    // The dates of range 0..11 for today (an open bound is the null date); nothing is
    // written for any other number.
    static void computeRange(int range, TDateTime& from, TDateTime& to);
    // The name of the first range whose dates equal both values exactly; empty for none.
    static QString describeRange(TDateTime from, TDateTime to);
};
