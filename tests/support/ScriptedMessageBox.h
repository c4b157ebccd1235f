#pragma once
// A message box for tests: answers come from a script, every call is recorded, and a
// call that nobody scripted fails the running test.
#include <gtest/gtest.h>

#include <QList>

#include "foundation/MessageDlg.h"

namespace quillory::test {

class ScriptedMessageBox final : public IMessagePresenter {
public:
    int present(const TMessageRequest& request) override;

    // Queues the modal result of the next call.
    void answer(int modalResult) { m_answers.append(modalResult); }
    const QList<TMessageRequest>& requests() const { return m_requests; }
    void reset();

private:
    QList<int> m_answers;
    QList<TMessageRequest> m_requests;
};

// The scripted box of the running test program.
ScriptedMessageBox& messageBox();

// Installs the scripted box for the whole run; before and after every test it clears
// the box and puts the clock and the locale back to the real ones.
class ScriptedMessageBoxEnvironment final : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace quillory::test
