#pragma once
// A started main window with every wizard installed, for tests that drive the wizard
// windows the way a person does, and the answers such a test gives on a wizard's steps:
// each one typed or clicked into the step's real editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <optional>

#include "dataentry/records/CustomDataEntryControllers.h"
#include "dataentry/wizards/Wizard.h"
#include "dataentry/wizards/WizardCommands.h"
#include "platform/Clock.h"
#include "platform/SystemLocale.h"
#include "shell/Hello.h"
#include "shell/MainWindowFixture.h"
#include "support/ScriptedMessageBox.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/LiteCheckListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteListBox.h"
#include "ui/controls/LiteMemo.h"
#include "ui/controls/RealEdit.h"

namespace quillory::test::wizard_window {

// Types into the editor, which must take the focus; a line edit's text is replaced.
inline void typeInto(QWidget* editor, const QString& value)
{
    ASSERT_TRUE(editor);
    if (QApplication::focusWidget() != editor)
        editor->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    QTest::keyClicks(editor, value);
}

// One answer: what the step shows before it (empty unless said), then what the person does.
struct Answer {
    std::function<void(TfrmWizard&)> act;
    QString before;
};
using Answers = std::map<int, Answer>;

inline Answer text(const QString& value, const QString& before = QString())
{
    return {[value](TfrmWizard& w) { typeInto(w.textEdit(), value); }, before};
}
inline Answer date(const QString& value)
{
    return {[value](TfrmWizard& w) { typeInto(w.dateEdit(), value); }, {}};
}
inline Answer amount(const QString& value)
{
    return {[value](TfrmWizard& w) { typeInto(w.currencyEdit(), value); }, {}};
}
inline Answer memo(const QString& value)
{
    return {[value](TfrmWizard& w) { typeInto(w.memo(), value); }, {}};
}
inline Answer yesNo(bool yes, const QString& before = QString())
{
    return {[yes](TfrmWizard& w) {
                // On the button's circle and caption, not the empty rest of its row.
                QRadioButton* button = yes ? w.yesButton() : w.noButton();
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
                EXPECT_EQ(w.getYesNoValue(), yes);
            },
            before};
}
inline Answer name(const QString& first, const QString& last, const QString& before = QString())
{
    return {[=](TfrmWizard& w) {
                typeInto(w.firstNameEdit(), first);
                QTest::keyClick(w.firstNameEdit(), Qt::Key_Tab);
                typeInto(w.lastNameEdit(), last);
            },
            before};
}
inline Answer address(const QString& street, const QString& city, const QString& state, const QString& zip,
                      const QString& before = QString())
{
    return {[=](TfrmWizard& w) {
                typeInto(w.addressEdit(0), street);
                typeInto(w.addressEdit(2), city);
                typeInto(w.addressEdit(3), state);
                typeInto(w.addressEdit(4), zip);
            },
            before};
}
// A click on the chooser's row of the record.
inline Answer choose(std::function<int()> identifier, const QString& before = QString())
{
    return {[identifier](TfrmWizard& w) {
                TLiteListBox* list = w.chooserList();
                const int id = identifier();
                for (int i = 0; i < list->count(); ++i) {
                    if (list->getItemData(i) != id)
                        continue;
                    list->scrollToItem(list->item(i));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(i)).center());
                    EXPECT_EQ(w.getChooserValue(), id);
                    return;
                }
                ADD_FAILURE() << "no row " << id << " to choose on step " << w.getStepNumber();
            },
            before};
}
inline Answer choose(int identifier, const QString& before = QString())
{
    return choose([identifier] { return identifier; }, before);
}
// Nothing done; the step shows that.
inline Answer keep(const QString& before)
{
    return {[](TfrmWizard&) {}, before};
}
// Ticks the rows of the records, and only those, with a click and the space bar.
inline Answer check(std::function<QList<int>()> identifiers, const QString& before = QString())
{
    return {[identifiers](TfrmWizard& w) {
                TLiteCheckListBox* list = w.checkList();
                const QList<int> wanted = identifiers();
                for (int i = 0; i < list->count(); ++i) {
                    QListWidgetItem* item = list->item(i);
                    const bool tick = wanted.contains(list->getIdentifier(i));
                    if ((item->checkState() == Qt::Checked) == tick)
                        continue;
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
                    QTest::keyClick(list, Qt::Key_Space);
                }
                QList<int> checked = w.getCheckedItems();
                std::sort(checked.begin(), checked.end());
                QList<int> expected = wanted;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(checked, expected);
            },
            before};
}

class WizardWindowFixture : public MainWindowFixture {
protected:
    // The clock at ten on the day given, dates typed month, day, year, and the main window
    // started with every wizard installed. Called from SetUp after MainWindowFixture's.
    void startWithWizards(const QDate& today)
    {
        TClock::setFixed(QDateTime(today, QTime(10, 0)));
        TSystemLocale::setOverride(TSystemLocale{});
        installWizards();
        ASSERT_TRUE(start());
        TCustomControllerManager::instance().useDataController(nullptr);
        messageBox().reset();
    }

    void TearDown() override
    {
        if (TfrmWizard* open = openWizard())
            delete open;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowFixture::TearDown();
        TCustomControllerManager::instance().useDataController(nullptr);
        TClock::setFixed(std::nullopt);
        TSystemLocale::setOverride(std::nullopt);
    }

    TfrmWizard* openWizard() const
    {
        if (!window)
            return nullptr;
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            if (auto* wizard = qobject_cast<TfrmWizard*>(sub->widget()))
                return wizard;
        return nullptr;
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A click on the caption of a welcome-center activity.
    void clickActivity(int activity)
    {
        TfrmHello* hello = window->helloDialog();
        ASSERT_TRUE(hello);
        ASSERT_TRUE(hello->isActivityEnabled(activity)) << activity;
        QTest::mouseClick(hello->row(activity)->caption(), Qt::LeftButton, {}, QPoint(20, 5));
    }

    int value(const QString& sql) { return db->value(sql).toInt(); }
};

}  // namespace quillory::test::wizard_window
