#pragma once
// The program's real message box in place of the scripted one, for one test.
#include <QStringList>
#include <QTimer>

#include <functional>

#include "foundation/MessageDlg.h"
#include "ui/framework/MessageDlgWindow.h"

namespace quillory::test {

// The real box installed while this object lives; the presenter before it comes back
// afterwards. Each box that opens is handed to the test's action once its event loop
// runs, and closed with -99 if the action leaves it open for three seconds.
class RealMessageBox {
public:
    RealMessageBox()
    {
        m_before = TfrmMessageDlg::setPresenter(&presenter);
        presenter.beforeRun = [this](TfrmMessageDlgWindow* box) {
            captions.append(box->captionText());
            QTimer::singleShot(0, box, [this, box] {
                if (act)
                    act(box);
            });
            QTimer::singleShot(3000, box, [box] {
                if (box->isVisible())
                    box->done(-99);
            });
        };
    }
    ~RealMessageBox() { TfrmMessageDlg::setPresenter(m_before); }
    RealMessageBox(const RealMessageBox&) = delete;
    RealMessageBox& operator=(const RealMessageBox&) = delete;

    TMessageDlgPresenter presenter;
    QStringList captions;  // of the boxes that opened, in order
    std::function<void(TfrmMessageDlgWindow*)> act;

private:
    IMessagePresenter* m_before;
};

}  // namespace quillory::test
