#pragma once
// Small texts that the wizards compose (amounts of their summaries, dates after a
// record's name, telephone numbers as they are kept) and the rule by which their totals
// balance.
#include <QString>

#include "platform/DateTime.h"

#include <optional>

// An amount as the summaries show it: two decimals ("%4.2f") with the system's decimal
// separator.
QString wizardAmount(double value);
// An amount as wizardAmount writes it or a user types it, read with the user's decimal
// mark (so "12,50" under a decimal comma is twelve and a half); an empty text is 0.
double wizardAmountOf(const QString& text);

// The lead and the day of a set date as the date fields show it (" - mm/dd/yyyy" where
// the user's date order is month first); nothing for a date not set.
QString wizardDateSuffix(TDateTime date, const QString& lead = QStringLiteral(" - "));

// Whether a difference of two money totals is below a cent in size either way. Sums of
// amounts carry binary fractions: a difference of exactly one cent never reads as
// 0.00999..., nor one of 0.009 as a cent.
bool wizardWithinACent(double difference);
// An amount in whole cents, as the totals are summed and compared; and back.
qint64 wizardCents(double amount);
double wizardFromCents(qint64 cents);

// A typed telephone number as a wizard keeps it: in the telephone formatter's layout when
// that fits maxLength (below 1: no limit), else as typed (trimmed) so that no digit is
// lost; nothing when even the typed number is longer than maxLength.
std::optional<QString> wizardTelephone(const QString& typed, int maxLength);
// A telephone number as its column keeps it: laid out when that fits the column's
// length, else as typed; never longer than the column.
QString wizardTelephoneFor(const QString& typed, int columnLength);
