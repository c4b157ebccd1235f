#include "data/KeyGenerator.h"

#include "data/DataController.h"
#include "data/LiteQuery.h"

bool TKeyGenerator::insertWithNewKey(TDataController* controller, const QString& table, const QString& keyColumn,
                                     const std::function<QString(int)>& makeInsert, int* key)
{
    return failure::guardedNoted<EDataControllerError, EDataControllerAccessViolation>(3018, "insertWithNewKey", [&] {
        constexpr int kAttempts = 10;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const int next = TLiteQuery::autoNumberDC(controller, table, keyColumn);
            const TActionResult result = controller->actionQueryDetecting(makeInsert(next));
            if (result == TActionResult::Succeeded) {
                if (key)
                    *key = next;
                return false;
            }
            if (result == TActionResult::Failed)
                return true;
        }
        // Still colliding: one last attempt that reports its error like any other.
        const int next = TLiteQuery::autoNumberDC(controller, table, keyColumn);
        const bool failed = controller->actionQuery(makeInsert(next));
        if (!failed && key)
            *key = next;
        return failed;
    });
}
