#pragma once
// What the wizards ask of the tables they read: how many rows a list holds, its only
// row, and positioning on a row by Identifier. A reset schema holds one empty record
// without an Identifier; it never counts as a row.
class TSchema;

// The rows of a schema (its reset record left out).
int wizardRowCount(TSchema& schema);
// The Identifier of the schema's only row; -1 unless it holds exactly one.
int wizardOnlyRow(TSchema& schema);
// Positions the schema on the row with that Identifier; false when there is no schema,
// no Identifier (below 0) or no such row.
bool wizardLocate(TSchema* schema, int identifier);
