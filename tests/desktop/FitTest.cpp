// What fits in the program's windows on a real screen: a record window opened in a small
// main window keeps every field within the user's reach.
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include "dataentry/records/DataEntryView.h"
#include "desktop/XDesktop.h"
#include "shell/TableWindows.h"
#include "shell/ToDoList.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteStatusBar.h"

using namespace quillory::test;
using namespace quillory::test::x11;

class X11FitTest : public XMainWindowTest {
protected:
    // A later start, without its to-do list.
    void startWithoutToDoList()
    {
        markLaterStart();
        ASSERT_TRUE(startShown());
        if (window->toDoController() && window->toDoController()->view())
            window->toDoController()->view()->close();
    }

    // The record window that the View menu's item opens, once shown.
    TfrmDataEntryView* openRecordWindow(const char* item)
    {
        window->action(QString::fromLatin1(item))->trigger();
        TfrmDataEntryView* view = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            for (QMdiSubWindow* frame : window->mdiArea()->subWindowList())
                if (auto* found = qobject_cast<TfrmDataEntryView*>(frame->widget()); found && found->isVisible())
                    view = found;
            return view != nullptr;
        });
        // Shown, and its fields laid out for the room its frame found in the area.
        const bool settled = shown && QTest::qWaitForWindowExposed(view) &&
            QTest::qWaitFor([&] { return view->fields().pageHeight() == view->tabClientHeight() - 10; });
        return settled ? view : nullptr;
    }

    // Every field of every page can be brought into view, as the user does it: the page's
    // tab clicked, the page scrolled to the field. The status bar shows whole.
    static void expectEveryFieldWithinReach(TfrmDataEntryView* view, const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(showsWhole(view->statusBar())) << "status bar";
        EXPECT_TRUE(showsWhole(view->pages()->tabBar())) << "tabs";
        QTabWidget* pages = view->pages();
        for (int p = 0; p < pages->count(); ++p) {
            if (!pages->isTabVisible(p))
                continue;
            pages->setCurrentIndex(p);
            TDisplayFieldCollection& fields = view->fields();
            for (int i = 0; i < fields.count(); ++i) {
                TDisplayField* field = fields.getField(i);
                for (QWidget* control : field->controls()) {
                    if (!control || control->isHidden() || !pages->widget(p)->isAncestorOf(control))
                        continue;
                    // The user scrolls the page until the whole field shows.
                    if (auto* scroll = qobject_cast<QScrollArea*>(pages->widget(p)); scroll && scroll->widget()) {
                        const QRect at(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
                        scroll->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1,
                                              at.height() / 2 + 1);
                    }
                    EXPECT_TRUE(showsWhole(control))
                        << "page " << p + 1 << ": " << control->objectName().toStdString() << " at "
                        << QRect(control->mapTo(view, QPoint(0, 0)), control->size()) << " in a window of "
                        << QRect(QPoint(0, 0), view->size()) << ", its frame " << view->parentWidget()->geometry()
                        << " in an area of " << view->parentWidget()->parentWidget()->rect();
                }
            }
        }
    }
};

TEST_P(X11FitTest, InASmallMainWindowEveryFieldOfARecordWindowIsWithinReach)
{
    startWithoutToDoList();
    for (const QSize size : {QSize(800, 600), QSize(1024, 700)}) {
        ASSERT_TRUE(placeByHand(window.get(), QRect(QPoint(60, 40), size))) << frameOnScreen(window.get());
        for (const TTableWindowRow& row : TTableWindows::rows()) {
            const QString name =
                QStringLiteral("%1_%2x%3").arg(QString::fromLatin1(row.name)).arg(size.width()).arg(size.height());
            TfrmDataEntryView* view = openRecordWindow(row.menuItem);
            ASSERT_NE(view, nullptr) << name.toStdString();
            saveScreen(window.get(), QStringLiteral("RecordWindow_") + name);
            expectEveryFieldWithinReach(view, name);
            window->action(QString::fromLatin1(row.menuItem))->trigger();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->mdiArea()->subWindowList().isEmpty(); }))
                << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, X11FitTest, ::testing::Values(Engine::SQLite), engineParamName);
