#pragma once
// Pairs a medical bill with the explanation of benefits that covers it.

// The window as the menu opens it: nothing chosen yet.
void showMatchBillToEOB();

// The window right after a new record was stored: pickMode 0 for a bill, 1 for an
// explanation of benefits; the record is chosen in the first step. Answers whether a
// match was stored.
bool matchNewRecord(int pickMode, int identifier);
