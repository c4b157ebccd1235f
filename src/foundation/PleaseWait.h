#pragma once
// The "Please Wait" window shown while a long job runs on the main thread (loading a
// long code list, scanning the font files). The window is a control of the user
// interface; it installs itself here, so that the lower layers can show it without
// knowing it. Until one is installed nothing is shown.
#include <QString>

class IPleaseWaitForm {
public:
    virtual ~IPleaseWaitForm() = default;
    // Shows the message; the progress line follows the template ("%d" takes the step
    // count); steps above 0 show a progress bar of that many steps.
    virtual void start(const QString& message, const QString& progressTemplate, bool cancelAllowed, int steps) = 0;
    // One step done; true when the user asked to cancel.
    virtual bool step() = 0;
    // Hides the window (also when the job failed).
    virtual void stop() = 0;
};

class TPleaseWait {
public:
    TPleaseWait() = delete;
    // The installed window, or nullptr.
    static IPleaseWaitForm* form();
    // Installs the window (nullptr: none); answers the one installed before.
    static IPleaseWaitForm* setForm(IPleaseWaitForm* form);
};
