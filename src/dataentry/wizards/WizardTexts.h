#pragma once
// Small texts that the wizards compose: amounts of their summaries and telephone numbers
// as they are kept.
#include <QString>

#include <optional>

// An amount as the summaries show it: two decimals ("%4.2f") with the system's decimal
// separator.
QString wizardAmount(double value);

// A typed telephone number as a wizard keeps it: in the telephone formatter's layout when
// that fits maxLength (below 1: no limit), else as typed (trimmed) so that no digit is
// lost; nothing when even the typed number is longer than maxLength.
std::optional<QString> wizardTelephone(const QString& typed, int maxLength);
