#pragma once
// The desktop's helper programs (xdg-open, xdg-email) that hand a document, an address or
// a message to the user's own programs. One runs with an argument list, never through a
// shell, and is watched while it hands its work on: it tells by its exit code whether a
// program took the work, and by its error output why not, which the user is then shown.
#include <QString>
#include <QStringList>

#include <utility>

// Whether a helper (or whatever stands in for one) handed the work on, and, when it did
// not, what the system said.
struct TDesktopAnswer {
    TDesktopAnswer(bool handed, QString said = {}) : handedOver(handed), systemText(std::move(said)) {}
    bool handedOver;
    QString systemText;
};

class TDesktopHelper {
public:
    TDesktopHelper() = delete;

    // Runs the helper program found on PATH. A helper that ends with exit code 0 has
    // handed the work on; one that still runs after kHandOverMs runs the program it
    // started in its own place (a web browser or mail program that was not yet running),
    // which counts as handed on, and it is left to end by itself. Otherwise the answer
    // holds what the helper wrote to its error output or, when it wrote nothing, what
    // became of it (not found, not started, stopped, its exit code and that code's
    // meaning).
    static TDesktopAnswer run(const QString& program, const QStringList& arguments);

    static constexpr int kHandOverMs = 4000;
};
