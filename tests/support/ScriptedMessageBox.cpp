#include "support/ScriptedMessageBox.h"

namespace quillory::test {

namespace {

class ResetBetweenTests final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { messageBox().reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { messageBox().reset(); }
};

}  // namespace

ScriptedMessageBox& messageBox()
{
    static ScriptedMessageBox instance;
    return instance;
}

int ScriptedMessageBox::present(const TMessageRequest& request)
{
    m_requests.append(request);
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unscripted message box: " << request.text.toStdString();
        return request.buttons & mbCancel ? mrCancel : mrOk;
    }
    return m_answers.takeFirst();
}

void ScriptedMessageBox::reset()
{
    m_answers.clear();
    m_requests.clear();
}

void ScriptedMessageBoxEnvironment::SetUp()
{
    TfrmMessageDlg::setPresenter(&messageBox());
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBetweenTests);
}

void ScriptedMessageBoxEnvironment::TearDown()
{
    TfrmMessageDlg::setPresenter(nullptr);
}

}  // namespace quillory::test
