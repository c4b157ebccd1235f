#pragma once
// A modal runner for tests: instead of exec() it shows the dialog, hands it to the
// test's script (which drives it with key and mouse events) and answers the result the
// dialog ended with (or the one the script returns when the dialog is still open).
#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>
#include <optional>

#include "ui/framework/ModalRunner.h"

namespace quillory::test {

class ScriptedModalRunner final : public IModalRunner {
public:
    // The script answers the modal result to use when it leaves the dialog open.
    using Script = std::function<int(QDialog&)>;

    explicit ScriptedModalRunner(Script script) : m_script(std::move(script)), m_before(IModalRunner::install(this)) {}
    ~ScriptedModalRunner() override { IModalRunner::install(m_before); }
    ScriptedModalRunner(const ScriptedModalRunner&) = delete;
    ScriptedModalRunner& operator=(const ScriptedModalRunner&) = delete;

    int run(QDialog& dialog) override
    {
        ++m_runs;
        dialog.setResult(0);
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        QCoreApplication::processEvents();
        const int answer = m_script(dialog);
        QCoreApplication::processEvents();
        if (dialog.isVisible()) {
            dialog.done(answer);
            return answer;
        }
        return dialog.result();
    }
    int runs() const { return m_runs; }

private:
    Script m_script;
    IModalRunner* m_before;
    int m_runs = 0;
};

}  // namespace quillory::test
