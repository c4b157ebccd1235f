#include "support/ScriptedMessageBox.h"

#include <QLocale>

#include "platform/Clock.h"
#include "platform/SystemLocale.h"

namespace quillory::test {

namespace {

// Every test starts with the seams as the program has them: no scripted answers left,
// the real clock and the machine's locale. So a test that stops early leaves nothing
// set for the next one.
void resetSeams()
{
    messageBox().reset();
    TClock::setFixed(std::nullopt);
    TSystemLocale::setOverride(std::nullopt);
    QLocale::setDefault(QLocale::system());
}

class ResetBetweenTests final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetSeams(); }
    void OnTestEnd(const ::testing::TestInfo&) override { resetSeams(); }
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
