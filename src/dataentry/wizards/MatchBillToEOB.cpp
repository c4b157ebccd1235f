#include "dataentry/wizards/MatchBillToEOB.h"

void showMatchBillToEOB() {}

bool matchNewRecord(int pickMode, int identifier)
{
    static_cast<void>(pickMode);
    static_cast<void>(identifier);
    return false;
}
