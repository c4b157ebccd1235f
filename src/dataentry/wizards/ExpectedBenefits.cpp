#include "dataentry/wizards/ExpectedBenefits.h"

void showExpectedBenefits(int billIdentifier)
{
    static_cast<void>(billIdentifier);
}
