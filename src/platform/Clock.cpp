/*
 * Gives the current local time, or the one process-wide fixed time for as long as one is set.
 */
#include "platform/Clock.h"

namespace {
std::optional<QDateTime>& fixedTime()
{
    static std::optional<QDateTime> value;
    return value;
}
}  // namespace

QDateTime TClock::now()
{
    return fixedTime() ? *fixedTime() : QDateTime::currentDateTime();
}

void TClock::setFixed(std::optional<QDateTime> fixed)
{
    fixedTime() = std::move(fixed);
}
