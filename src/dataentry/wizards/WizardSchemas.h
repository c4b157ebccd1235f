#pragma once
// What the wizards ask of the tables they read: how many rows a list holds, its only
// row, and positioning on a row by Identifier. A reset schema holds one empty record
// without an Identifier; it never counts as a row.
class TPersonSchema;
class TRelationshipDetailsListSchema;
class TSchema;

// The rows of a schema (its reset record left out).
int wizardRowCount(TSchema& schema);
// The Identifier of the schema's only row; -1 unless it holds exactly one.
int wizardOnlyRow(TSchema& schema);
// Positions the schema on the row with that Identifier; false when there is no schema,
// no Identifier (below 0) or no such row.
bool wizardLocate(TSchema* schema, int identifier);

// The specific relationships narrowed to those of a relationship (below 0: none). With
// exactly one left the person takes it and the answer is true; a specific relationship
// of another relationship is dropped.
bool wizardNarrowRelationshipDetails(TRelationshipDetailsListSchema& details, TPersonSchema& person, int relationship);
// True when the person's specific relationship names a gender (a son, a wife).
bool wizardDetailGivesGender(TRelationshipDetailsListSchema& details, const TPersonSchema& person);
// A person without a gender takes that of the specific relationship, when it names one.
void wizardTakeGenderFromDetail(TRelationshipDetailsListSchema& details, TPersonSchema& person);
