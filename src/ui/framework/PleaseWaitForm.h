#pragma once
// The program's single "Please Wait" window: a message, a progress marquee and a progress
// line, shown on top while a long job runs on the main thread. While the job runs, the
// windows paint, and what the person types, clicks or closes meanwhile waits for the job's
// end (TEventPump): nobody starts a second job or closes the window whose job runs, and
// nothing is lost. It never takes the keyboard: the window the person works in keeps it
// through the job and after it.
#include <QDialog>

#include <functional>

#include "foundation/PleaseWait.h"

class QFrame;
class QLabel;
class QToolButton;
class TMarquee;

class TfrmPleaseWait : public QDialog, public IPleaseWaitForm {
    Q_OBJECT
public:
    // The single window, created on first use and kept until the program ends.
    static TfrmPleaseWait& instance();
    // Makes the single window the one the lower layers show; answers the one before.
    static IPleaseWaitForm* install();
    ~TfrmPleaseWait() override;

    // Shows the message, the progress line of the template ("%d" and its like take the
    // step count) and, for a maximum above 0, a progress bar of that many steps; Cancel
    // is enabled when cancelAllowed. A start inside a running job takes the window over
    // until the matching stop. (A person's click on Cancel is input like any other and
    // reaches the button once the job has ended; no job of the program offers Cancel.)
    void start(const QString& message, const QString& progressTemplate, bool cancelAllowed, int steps) override;
    // One step done; answers true once the user cancelled. A step costs next to nothing:
    // the bar and the progress line move on, and pending events (painting, timers) run,
    // only when kRefreshInterval has passed since they last did, and at the last step of
    // the maximum, so that a job of many short steps is not held up by its window.
    bool step() override;
    // Hides the window (also after a failed job); nothing when no job runs.
    void stop() override;

    // Milliseconds of the monotonic clock between two refreshes of the window during steps.
    static constexpr qint64 kRefreshInterval = 30;
    // The monotonic clock in milliseconds that paces the refreshes; empty: the system's.
    static void setClock(std::function<qint64()> clock);

    bool isCancelled() const { return m_cancelled; }
    int stepCount() const { return m_stepCount; }
    bool running() const { return m_depth > 0; }

    // The progress line of a template for a count: empty for an empty template, the count
    // put in where the template has one integer conversion ("%d", "%5d", "%.3d", "%%" for
    // a percent sign), else the template unchanged.
    static QString progressText(const QString& progressTemplate, int count);

    // The parts, for tests and previews.
    TMarquee* marquee() const { return m_marquee; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* progressLabel() const { return m_progressLine; }
    QToolButton* okButton() const { return m_ok; }
    QToolButton* cancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TfrmPleaseWait();
    // The bar and the progress line show the step count; pending events run.
    void refresh();
    void showProgressText();
    void cancelClicked();

    QLabel* m_message = nullptr;
    QLabel* m_progressLine = nullptr;
    TMarquee* m_marquee = nullptr;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;

    bool m_cancelled = false;
    int m_stepMax = 0;
    int m_stepCount = 0;
    int m_depth = 0;
    QString m_template;
    // When the window was last refreshed, on the clock.
    qint64 m_refreshedAt = 0;
};
