// Every window of the program whole on the screen it opens on, from 800 x 600 up: the
// main window's frame, every wizard's buttons and every dialog's controls inside the area
// the window manager leaves the program's windows, and the designed sizes wherever there
// is room for them. Each suite runs on the screen its instantiation names (ctest gives it
// that screen; by hand: scripts/x-session.sh --screen 800x600 ...).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "dataentry/records/AskIDNumber.h"
#include "dataentry/wizards/EOBDetails.h"
#include "dataentry/wizards/ExpectedBenefits.h"
#include "dataentry/wizards/MedicalBillDetails.h"
#include "dataentry/wizards/PaymentDetails.h"
#include "dataentry/wizards/Wizard.h"
#include "desktop/XDesktop.h"
#include "foundation/Settings.h"
#include "shell/Hello.h"
#include "shell/ToDoList.h"
#include "support/HouseholdDatabase.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/DateRangePicker.h"
#include "ui/controls/Notepad.h"
#include "ui/framework/ModalRunner.h"
#include "ui/login/Login.h"

using namespace quillory::test;
using namespace quillory::test::x11;

namespace {

// The screen that the running test's instantiation names ("Screen800x600/..."); empty for
// a suite that names none.
QSize screenOfSuite()
{
    const QString suite = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_suite()->name());
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Screen(\\d+)x(\\d+)/")).match(suite);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// The rectangle of a widget on the screen.
QRect onScreen(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// What a person reads or uses in a dialog: its buttons, fields, lists, labels and groups.
bool isControl(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    // The parts of a compound control (the edit of a combo box) are that control.
    for (const QWidget* above = widget->parentWidget(); above && !above->isWindow(); above = above->parentWidget())
        if (qobject_cast<const QComboBox*>(above) || qobject_cast<const QAbstractItemView*>(above))
            return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
        qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
        qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QGroupBox*>(widget) ||
        (qobject_cast<const QLabel*>(widget) && !static_cast<const QLabel*>(widget)->text().isEmpty());
}

}  // namespace

class X11WholeOnScreenTest : public XMainWindowTest {
protected:
    void SetUp() override
    {
        screen = screenOfSuite();
        ASSERT_TRUE(screen.isValid()) << "instantiate the suite as Screen<width>x<height>";
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        // Run by hand on another screen: the suites of the other sizes wait for theirs.
        if (qEnvironmentVariable("QUILLORY_X_SCREEN") != size)
            GTEST_SKIP() << "runs on a screen of " << size.toStdString() << ": scripts/x-session.sh --screen "
                         << size.toStdString();
        XMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), screen);
        area = workArea();
        ASSERT_FALSE(area.isEmpty());
    }

    // The frame margins the window manager gives the main window.
    QMargins mainFrameMargins() const
    {
        const QRect frame = frameOnScreen(window.get());
        const QRect inside = onScreen(window.get());
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    }

    // The main window's frame as the window manager draws it and as Qt knows it, once
    // both are the frame expected (the program fits a window to the screen once the window
    // manager has framed it).
    void expectMainFrame(const QRect& expected)
    {
        const bool reached = QTest::qWaitFor([&] {
            return frameOnScreen(window.get()) == expected && window->windowHandle()->frameGeometry() == expected;
        });
        EXPECT_TRUE(reached) << "frame " << frameOnScreen(window.get()) << " (as Qt knows it "
                             << window->windowHandle()->frameGeometry() << "), expected " << expected;
    }

    void expectInsideTheWorkArea(const QRect& rect, const std::string& what) const
    {
        EXPECT_TRUE(area.contains(rect)) << what << " at " << rect << ", the work area " << area;
    }

    // The placement that a session on another screen left.
    static void storePlacement(const QRect& frameCornerAndSize)
    {
        TQLRSettings settings;
        settings.useAlternateKey(QStringLiteral("Window Settings"));
        settings.writeInteger(QStringLiteral("frmMain.Left"), frameCornerAndSize.left());
        settings.writeInteger(QStringLiteral("frmMain.Top"), frameCornerAndSize.top());
        settings.writeInteger(QStringLiteral("frmMain.Width"), frameCornerAndSize.width());
        settings.writeInteger(QStringLiteral("frmMain.Height"), frameCornerAndSize.height());
        settings.writeBool(QStringLiteral("frmMain.Maximized"), false);
        settings.writeBool(QStringLiteral("frmMain.Visible"), true);
        settings.closeAlternateKey();
    }

    // A household to enter things for.
    void addHousehold()
    {
        for (const QString& row : smallHouseholdRows())
            ASSERT_TRUE(db->exec(row)) << row.toStdString();
    }

    // The wizard that the main window shows, once it is shown.
    TfrmWizard* shownWizard() const
    {
        TfrmWizard* wizard = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            for (QMdiSubWindow* child : window->mdiArea()->subWindowList())
                if (auto* found = qobject_cast<TfrmWizard*>(child->widget()); found && found->isVisible())
                    wizard = found;
            return wizard != nullptr;
        });
        return shown && QTest::qWaitForWindowExposed(wizard) ? wizard : nullptr;
    }

    // A wizard keeps its designed height where the main window's area has room for it.
    void expectDesignedHeightWhereRoom(const TfrmWizard* wizard, const std::string& name) const
    {
        const QMargins frame = wizard->parentWidget()->contentsMargins();
        if (window->mdiArea()->viewport()->height() >= 509 + frame.top() + frame.bottom()) {
            EXPECT_EQ(wizard->height(), 509) << name;
        }
    }

    // The wizard's buttons show whole, inside the part of the main window's area that the
    // person sees, on the screen.
    void expectButtonsWhole(TfrmWizard* wizard, const std::string& name) const
    {
        const QRect visible = onScreen(window->mdiArea()->viewport());
        std::string cut;
        for (QAbstractButton* button :
             {wizard->backButton(), wizard->nextButton(), wizard->finishButton(), wizard->cancelButton(),
              wizard->indexButton(), wizard->formViewButton(), wizard->wizardViewButton()})
            if (!showsWhole(button) || !visible.contains(onScreen(button)) || !area.contains(onScreen(button)))
                cut += " " + button->text().remove(QLatin1Char('&')).toStdString();
        EXPECT_EQ(cut, "") << name << ": buttons cut off in a wizard at " << onScreen(wizard)
                           << ", the area it shows in " << visible << ", the work area " << area;
    }

    // Starts the program as a person does and closes its to-do list, which would lie over
    // the windows looked at; false when the start fails.
    bool startShownWithoutTheToDoList()
    {
        if (!startShown())
            return false;
        if (window->toDoController() && window->toDoController()->view())
            window->toDoController()->view()->close();
        return true;
    }

    // The check of a dialog that withNewDialog runs: every control within reach.
    std::function<void(QWidget*)> withinReach(const char* name) const
    {
        return [this, name](QWidget* dialog) { expectEveryControlWithinReach(dialog, name); };
    }

    // Every control of the dialog, or of the window in the main window's area, can be
    // brought into view as a person does it (its page's tab clicked, its page scrolled to
    // it) and then shows whole, inside the work area (and inside the part of the main
    // window's area that the person sees).
    void expectEveryControlWithinReach(QWidget* dialog, const std::string& name) const
    {
        const bool inTheArea = !dialog->isWindow();
        const QRect reach = inTheArea ? onScreen(window->mdiArea()->viewport()).intersected(area) : area;
        if (inTheArea) {
            const QRect frame = onScreen(dialog->parentWidget());
            EXPECT_TRUE(reach.contains(frame)) << name << ": frame at " << frame << ", the part of the area shown "
                                               << onScreen(window->mdiArea()->viewport()) << ", the work area " << area;
        } else {
            expectInsideTheWorkArea(frameOnScreen(dialog), name + ": frame");
        }
        const auto expectControlsShown = [&](const std::string& where) {
            saveDesktop(QStringLiteral("%1_%2%3_%4x%5")
                            .arg(inTheArea ? QStringLiteral("Window") : QStringLiteral("Dialog"),
                                 QString::fromStdString(name), QString::fromStdString(where))
                            .remove(QLatin1Char(' '))
                            .arg(screen.width())
                            .arg(screen.height()));
            std::string cut;
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                if (!isControl(control) || !control->isVisibleTo(dialog) || control->window() != dialog->window())
                    continue;
                for (QWidget* above = control->parentWidget(); above && above != dialog; above = above->parentWidget())
                    if (auto* scroll = qobject_cast<QScrollArea*>(above);
                        scroll && scroll->widget() && scroll->widget()->isAncestorOf(control))
                        scroll->ensureWidgetVisible(control, 0, 0);
                if (!showsWhole(control) || !reach.contains(onScreen(control))) {
                    QString text = control->objectName();
                    if (const auto* button = qobject_cast<const QAbstractButton*>(control); text.isEmpty() && button)
                        text = button->text();
                    if (const auto* label = qobject_cast<const QLabel*>(control); text.isEmpty() && label)
                        text = label->text().left(30);
                    if (const auto* group = qobject_cast<const QGroupBox*>(control); text.isEmpty() && group)
                        text = group->title();
                    cut += std::string(" ") + control->metaObject()->className() + " \"" + text.toStdString() +
                        "\" at " + (::testing::Message() << onScreen(control)).GetString() + ";";
                }
            }
            EXPECT_EQ(cut, "") << name << where << ": controls cut off or out of reach " << reach << " in a window at "
                               << onScreen(dialog);
        };
        const QList<QTabWidget*> tabs = dialog->findChildren<QTabWidget*>();
        if (tabs.isEmpty()) {
            expectControlsShown({});
            return;
        }
        for (QTabWidget* pages : tabs)
            for (int page = 0; page < pages->count(); ++page) {
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
                ASSERT_EQ(pages->currentIndex(), page);
                // The page as the person sees it: laid out for the room it has, its scroll
                // bars shown or hidden (each step posts the next).
                for (int step = 0; step < 8; ++step)
                    QCoreApplication::sendPostedEvents();
                expectControlsShown(" page " + pages->tabText(page).toStdString());
            }
    }

    // The window that opened in the main window's area since `before` listed its windows,
    // once it shows; null when none opened.
    QMdiSubWindow* newChild(const QList<QMdiSubWindow*>& before) const
    {
        QMdiSubWindow* opened = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QMdiSubWindow* child : window->mdiArea()->subWindowList())
                if (!before.contains(child) && child->isVisible() && child->widget() && child->widget()->isVisible())
                    opened = child;
            return opened != nullptr;
        });
        // Laid out for the room it was given.
        for (int step = 0; step < 8; ++step)
            QCoreApplication::sendPostedEvents();
        return opened;
    }

    // A designed size: of the window's inside, or of the whole window, its frame included.
    struct DesignedSize {
        QSize size;
        bool withFrame = false;
    };

    // The window in the main window's area is whole in the part of the area that the
    // person sees, with every control within reach, and keeps its designed size where the
    // area has room for it.
    void expectWholeInTheArea(QMdiSubWindow* child, const DesignedSize& designed, const std::string& name) const
    {
        SCOPED_TRACE(name);
        QWidget* shown = child->widget();
        const QSize room = window->mdiArea()->viewport()->size();
        const QSize around = child->size() - shown->size();
        const QSize needed = designed.withFrame ? designed.size : designed.size + around;
        if (needed.width() <= room.width() && needed.height() <= room.height()) {
            EXPECT_EQ(designed.withFrame ? child->size() : shown->size(), designed.size)
                << "where the area " << QRect(QPoint(), room) << " has room";
        }
        expectEveryControlWithinReach(shown, name);
    }

    QSize screen;
    QRect area;
};

// The first start: the designed size, centred, where the screen has room for it; on a
// smaller screen the frame fills the work area, its title bar on the screen. The
// preferences wizard that the first start opens shows its buttons in it.
TEST_P(X11WholeOnScreenTest, TheMainWindowOpensWholeAtTheFirstStart)
{
    messageBox().answer(mrOk);  // the welcome page
    ASSERT_TRUE(startShown());
    const QMargins margins = mainFrameMargins();
    const QSize designed = QSize(TfrmMain::kInitialWidth, TfrmMain::kInitialHeight).grownBy(margins);
    expectMainFrame(windowplacement::centredIn(designed, area));
    EXPECT_FALSE(window->isMaximized());
    TfrmWizard* wizard = shownWizard();
    ASSERT_NE(wizard, nullptr);
    // Once the main window has its frame, the wizard in it is whole.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return onScreen(window->mdiArea()->viewport()).contains(onScreen(wizard->cancelButton())); }));
    expectButtonsWhole(wizard, "preferences wizard");
    expectDesignedHeightWhereRoom(wizard, "preferences wizard");
    saveDesktop(QStringLiteral("FirstStart_%1x%2").arg(screen.width()).arg(screen.height()));
    messageBox().answer(mrYes);  // the wizard cancelled as the program ends
}

// A place the person left on a larger screen (or one that is gone) opens whole on this
// one: moved onto it, and made smaller only by what the screen lacks.
TEST_P(X11WholeOnScreenTest, APlaceLeftOnAnotherScreenOpensWhole)
{
    markLaterStart();
    // Frame corner and inside size as the session left them.
    const QRect left[] = {QRect(240, 60, 1000, 700), QRect(420, 150, 820, 560), QRect(1500, 900, 600, 400),
                          QRect(-300, -40, 700, 500)};
    for (const QRect& stored : left) {
        SCOPED_TRACE(::testing::Message() << "stored " << stored);
        storePlacement(stored);
        ASSERT_TRUE(startShown());
        const QRect storedFrame(stored.topLeft(), stored.size().grownBy(mainFrameMargins()));
        expectMainFrame(windowplacement::fitInto(storedFrame, area, QSize(0, 0)));
        ASSERT_TRUE(closeByHand(window.get()));
        window.reset();
    }
}

// Every wizard, in its steps and in its form view, shows its buttons in the main window.
TEST_P(X11WholeOnScreenTest, EveryWizardShowsItsButtons)
{
    markLaterStart();
    addHousehold();
    ASSERT_TRUE(startShownWithoutTheToDoList());
    const char* const wizards[] = {"AddaCase1",
                                   "EnteranExplanationofBenefits1",
                                   "RecordaVisittoaHealthcareProvider1",
                                   "BeginanewBenefitsPeriod1",
                                   "AddaBenefitCategorytoanInsurancePolicy1",
                                   "AddanewFamilyMember1",
                                   "AddanewInsurancePolicy1",
                                   "RecordaPaymenttoaHealthcareProvider1",
                                   "AddanewHealthcareProvider1",
                                   "RecordaHealthcareProvidersBill1",
                                   "PreferencesWizard1"};
    for (const char* item : wizards) {
        const std::string name = item;
        SCOPED_TRACE(name);
        window->action(QString::fromLatin1(item))->trigger();
        TfrmWizard* wizard = shownWizard();
        ASSERT_NE(wizard, nullptr);
        expectDesignedHeightWhereRoom(wizard, name);
        saveDesktop(
            QStringLiteral("Wizard_%1_%2x%3").arg(QString::fromLatin1(item)).arg(screen.width()).arg(screen.height()));
        expectButtonsWhole(wizard, name);
        QTest::mouseClick(wizard->formViewButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->wizardViewButton()->isEnabled(); }));
        expectButtonsWhole(wizard, name + " (form view)");
        // Cancelled as a person does, with Yes to the question.
        const QPointer<TfrmWizard> open(wizard);
        messageBox().answer(mrYes);
        QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Screen800x600, X11WholeOnScreenTest, ::testing::Values(Engine::SQLite), engineParamName);
INSTANTIATE_TEST_SUITE_P(Screen1024x768, X11WholeOnScreenTest, ::testing::Values(Engine::SQLite), engineParamName);
INSTANTIATE_TEST_SUITE_P(Screen1280x800, X11WholeOnScreenTest, ::testing::Values(Engine::SQLite), engineParamName);

// Every dialog shows every control within reach on the screen: the login, the preferences,
// the options of every report, graph and letter, and the program's other dialogs.
TEST_P(X11WholeOnScreenTest, EveryDialogShowsEveryControl)
{
    markLaterStart();
    addHousehold();
    ASSERT_TRUE(startShownWithoutTheToDoList());
    withNewDialog(
        [&] {
            TfrmLogin login(window.get(), &secrets);
            login.execute();
        },
        withinReach("login"), "login");
    const char* const commands[] = {
        "Preferences1",
        "AboutQuillory1",
        "Calculator1",
        "BenefitsDisposition1",
        "BenefitsHistory1",
        "ListofHealthcareProviders1",
        "PaymentsYouveMade1",
        "Reimbursements1",
        "CorrespondenceHistory1",
        "MatchVisitsBillsEOBsandPayments1",
        "SingleVisitDetail1",
        "SingleCaseDetail1",
        "InsuranceCoverageSummary1",
        "BalanceSheetforaProvider1",
        "aboutaBill1",
        "payingaBill1",
        "requestingreimbursement1",
        "MatchFamilyMemberstoHealthcarePlans1",
        "MatchaMedicalBilltoanExplanationofBenefits1",
    };
    for (const char* command : commands) {
        // Closing some of them asks first.
        messageBox().answer(mrYes);
        withNewDialog([&] { window->action(QString::fromLatin1(command))->trigger(); }, withinReach(command), command);
        messageBox().reset();
    }
    // The preferences keep their designed size where the screen has room for it.
    messageBox().answer(mrYes);
    withNewDialog([&] { window->action(QStringLiteral("Preferences1"))->trigger(); },
                  [&](QWidget* dialog) {
                      const QSize designed(620, 660);
                      if (designed.grownBy(mainFrameMargins()).height() <= area.height()) {
                          EXPECT_EQ(dialog->size(), designed);
                      } else {
                          EXPECT_EQ(dialog->width(), designed.width());
                      }
                  },
                  "preferences' size");
}

// The windows that fields, record windows and wizards open show every control too: the
// bill's, the explanation of benefits' and the payment's line items, the notepad, the
// record number, the date range and the colour pickers, and a bill's estimated benefits.
TEST_P(X11WholeOnScreenTest, TheDialogsOfFieldsAndWizardsShowEveryControl)
{
    markLaterStart();
    addHousehold();
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO MedicalBill ( Identifier, Description, ProviderAccountID, PersonID, PolicyID, MedicalVisitID, "
        "TotalAmount ) VALUES ( 2, 'Smith Clinic - 03/01/2026', 2, 2, 2, 2, 500 )")));
    ASSERT_TRUE(startShownWithoutTheToDoList());
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"bill line items",
         [&] {
             TfrmMedicalBillDetails editor(window.get());
             TBillLineItems lines;
             editor.editLines(lines);
         }},
        {"EOB line items",
         [&] {
             TfrmEOBDetails editor(window.get());
             TEOBDetailList details;
             editor.execute(details);
         }},
        {"payment breakdown",
         [&] {
             TfrmPaymentDetails editor(window.get());
             editor.showPaymentTypes();
             IModalRunner::current().run(editor);
         }},
        {"notepad", [&] { TfrmNotepad(window.get()).execute(); }},
        {"record number", [&] { askIDNumber(window.get()); }},
        {"date range", [&] { TfrmDateRangePicker(window.get()).execute(); }},
        {"colour", [&] { TfrmColorPicker(window.get()).execute(); }},
        {"estimated benefits", [&] { showExpectedBenefits(2); }},
    };
    for (const auto& [name, open] : dialogs) {
        // Closing some of them asks first.
        messageBox().answer(mrYes);
        withNewDialog(open, withinReach(name), name);
        messageBox().reset();
    }
}

// The windows that open in the main window's area (beside the wizards and the record
// windows): the welcome center, at the start and from the View menu, the information
// finder, the SQL monitor and the help pages, each whole where the person sees the area,
// every control within reach, and at its designed size where the area has room.
TEST_P(X11WholeOnScreenTest, EveryWindowInTheMainWindowsAreaShowsEveryControl)
{
    markLaterStart();
    addHousehold();
    ASSERT_TRUE(loadHelp());
    ASSERT_TRUE(db->exec(
        QStringLiteral("UPDATE PermanentValues SET Description = 'YES' WHERE Identifier = 'ShowHelloDialog'")));
    const DesignedSize helloSize{QSize(800, 507)};
    ASSERT_TRUE(startShownWithoutTheToDoList());
    {
        // The welcome center that the start opened, once the main window has its place.
        ASSERT_NE(window->helloDialog(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return area.contains(frameOnScreen(window.get())) &&
                window->windowHandle()->frameGeometry() == frameOnScreen(window.get());
        })) << frameOnScreen(window.get());
        auto* child = qobject_cast<QMdiSubWindow*>(window->helloDialog()->parentWidget());
        ASSERT_NE(child, nullptr);
        // The area's last change of size has reached its windows.
        (void)QTest::qWaitFor([&] { return onScreen(window->mdiArea()->viewport()).contains(onScreen(child)); }, 1000);
        expectWholeInTheArea(child, helloSize, "welcome center at the start");
        child->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->helloDialog(); }));
    }
    const struct {
        const char* command;
        DesignedSize designed;
    } windows[] = {
        {"WelcomeCenter1", helloSize},
        {"InformationFinder1", {QSize(870, 628)}},
        {"SQLMonitor1", {QSize(685, 557), true}},
        {"Contents1", {QSize(787, 492), true}},
    };
    for (const auto& [command, designed] : windows) {
        const QList<QMdiSubWindow*> before = window->mdiArea()->subWindowList();
        window->action(QString::fromLatin1(command))->trigger();
        QMdiSubWindow* child = newChild(before);
        ASSERT_NE(child, nullptr) << command;
        expectWholeInTheArea(child, designed, command);
        const QPointer<QMdiSubWindow> open(child);
        child->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); })) << command;
    }
}
