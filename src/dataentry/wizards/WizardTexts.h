#pragma once
// Small texts that the wizards compose: amounts of their summaries and Descriptions
// made of several fields.
#include <QString>

class TSchema;

// An amount as the summaries show it: two decimals ("%4.2f") with the system's decimal
// separator.
QString wizardAmount(double value);
// The text cut to the length of a column of the schema's table, never between the two
// halves of a character.
QString cutToColumn(const QString& text, const TSchema& schema, int field);
