#pragma once
// The program's clock. Everything that asks for "now" or "today" asks here, so tests can
// fix the time.
#include <QDate>
#include <QDateTime>

#include <optional>

class TClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes the clock at a local time (nullopt: the real clock again).
    static void setFixed(std::optional<QDateTime> fixed);
};
