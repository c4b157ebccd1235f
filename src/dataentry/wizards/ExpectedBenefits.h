#pragma once
// The estimate of what a stored bill costs the household under its policy's current
// benefits period, shown right after the bill is recorded.

// Shows, modally, the expected benefits of the stored bill with this Identifier.
void showExpectedBenefits(int billIdentifier);
