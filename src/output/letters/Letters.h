#pragma once
// The letters' entry points: what the main window's letter commands and the wizards
// call to write a letter.

// Writes the letter to the provider of a medical bill that disputes it. The letter lives
// as long as the browser window that shows it.
void writeBillLetter(int billIdentifier);
// "... disputing a Bill ...": the user picks the bill, then the letter is written.
void disputeBill();
// Writes the letter that goes with a payment of a medical bill to its provider.
void writePaymentLetter(int billIdentifier);
// "... paying a Bill ...": the user picks the bill, then the letter is written.
void payBill();
// "... requesting reimbursement ...": the claim-letter dialog, then one claim letter per
// policy of the ticked payments (or only the claims, when nothing is to be printed).
void writeClaimLetter();
// The start-up step that lets the main window's letter commands write the letters.
void installLetters();
