#pragma once
// Small texts that the wizards compose: amounts of their summaries.
#include <QString>

// An amount as the summaries show it: two decimals ("%4.2f") with the system's decimal
// separator.
QString wizardAmount(double value);
