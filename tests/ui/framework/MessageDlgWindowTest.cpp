// The program's message box: buttons, keys, Copy, help, silencing, status text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/HtmlHelp.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessageBox.h"
#include "support/WidgetPictures.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/LiteStatusBar.h"
#include "ui/framework/MessageDlgWindow.h"
#include "ui/framework/RealMessageBox.h"

namespace {

using quillory::test::RealMessageBox;

// Presses the button that belongs to one mb bit with a real mouse click, so the box answers
// through its normal signal path.
void click(TfrmMessageDlgWindow* box, int bit)
{
    QTest::mouseClick(box->button(bit), Qt::LeftButton);
}

// Sends the key to the widget that has the focus, as a keyboard would, and to the box itself when
// nothing has it. A key the focused widget ignores travels up through its parents to the box.
void key(TfrmMessageDlgWindow* box, Qt::Key k)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, k);
}

TEST(MessageDlgWindowTest, ButtonsAnswerTheirModalResults)
{
    // Runs act on each box while showMessage is still waiting for an answer, and records the
    // captions. Each act therefore has to end by closing its box, or the call would not return.
    RealMessageBox real;
    const struct {
        int buttons;
        int pressed;
        int expected;
    } cases[] = {{mbYesNo, mbYes, mrYes},
                 {mbYesNo, mbNo, mrNo},
                 {mbCancelAbortRetry, mbRetry, mrRetry},
                 {mbCancelAbortRetry, mbAbort, mrAbort},
                 {mbOKCancel, mbCancel, mrCancel},
                 {mbIgnore | mbOK, mbIgnore, mrIgnore}};
    for (const auto& c : cases) {
        real.act = [&](TfrmMessageDlgWindow* box) {
            // The button bits are successive powers of two from mbYes to mbIgnore, so doubling
            // visits each button once. Those outside the requested set must be hidden, not just
            // disabled.
            for (int bit = mbYes; bit <= mbIgnore; bit <<= 1)
                EXPECT_EQ(box->button(bit)->isVisible(), bool(c.buttons & bit)) << c.buttons << " " << bit;
            // The last argument of showMessage is the help topic. With 0 there is neither a Help
            // button nor an offer to silence the box.
            EXPECT_FALSE(box->helpButton()->isVisible());
            EXPECT_FALSE(box->dontShowPanel()->isVisible());
            click(box, c.pressed);
        };
        EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Question?"), mkConfirmation, c.buttons, 0), c.expected);
    }
    EXPECT_EQ(real.captions.first(), QStringLiteral("Confirmation"));
}

TEST(MessageDlgWindowTest, EnterIsOKEscapeIsCancelAndEscapeAloneClosesNothing)
{
    RealMessageBox real;
    real.act = [](TfrmMessageDlgWindow* box) { key(box, Qt::Key_Return); };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Saved."), mkInformation, mbOKCancel, 0), mrOk);
    // Escape answers with the Cancel button, so it needs a box that has one.
    real.act = [](TfrmMessageDlgWindow* box) { key(box, Qt::Key_Escape); };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Go on?"), mkWarning, mbOKCancel, 0), mrCancel);

    // OK only: Escape leaves the box open; OK then closes it.
    real.act = [](TfrmMessageDlgWindow* box) {
        key(box, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible());
        // Escape has left the box open, so this click is what ends showMessage and yields mrOk.
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Note."), mkInformation, mbOK, 0), mrOk);
    // Yes/No: Enter has no default button to press.
    real.act = [](TfrmMessageDlgWindow* box) {
        key(box, Qt::Key_Return);
        EXPECT_TRUE(box->isVisible());
        // Yes and No are equal choices and Enter picks neither, so the answer has to come from a
        // click.
        click(box, mbNo);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Delete?"), mkConfirmation, mbYesNo, 0), mrNo);
}

TEST(MessageDlgWindowTest, TextBodyLinesAndCopy)
{
    // Each carriage return ends a line and two in a row give an empty one, but a break at the very
    // end adds no empty last line: three breaks here, three lines.
    EXPECT_EQ(TfrmMessageDlgWindow::splitLines(QStringLiteral("head\r\rline\r")),
              (QStringList{QStringLiteral("head"), QString(), QStringLiteral("line")}));
    // A carriage return followed by a line feed counts as one break, not two.
    EXPECT_EQ(TfrmMessageDlgWindow::splitLines(QStringLiteral("a\r\nb")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // A line feed alone breaks the line too, rather than running two lines together.
    EXPECT_EQ(TfrmMessageDlgWindow::splitLines(QStringLiteral("a\nb\n\nc")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));

    RealMessageBox real;
    real.act = [](TfrmMessageDlgWindow* box) {
        EXPECT_FALSE(box->htmlShown());
        QTest::mouseClick(box->copyButton(), Qt::LeftButton);
        EXPECT_TRUE(box->isVisible());  // Copy does not close the box
        click(box, mbOK);
    };
    TVantrellException(QStringLiteral("broken"), 1234).show();
    // Copy takes the whole report: the heading, an empty line, then the code before the message,
    // joined with CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("The following exceptions have been reported:\r\n\r\n1234 - broken"));
    EXPECT_EQ(real.captions.first(), QStringLiteral("Error"));
}

TEST(MessageDlgWindowTest, EachKindShowsItsIconAndKindFourTheProgramsOwn)
{
    // The window icon belongs to the whole application, so it is kept here and put back at the end
    // for the tests that follow.
    const QIcon before = QApplication::windowIcon();
    QPixmap own(32, 32);
    // One plain colour, so a single pixel is enough to recognise this icon.
    own.fill(QColor(0x12, 0x34, 0x56));
    QApplication::setWindowIcon(QIcon(own));
    TfrmMessageDlgWindow box;
    // Prepares the same box again for each kind without showing it. An icon left over from an
    // earlier kind would therefore be noticed in the calls that expect none.
    const auto iconOf = [&](int kind) {
        TMessageRequest request;
        request.kind = kind;
        request.text = QStringLiteral("text");
        box.prepare(request, false);
        return box.kindIcon().toImage();
    };
    const QImage program = iconOf(4);
    ASSERT_FALSE(program.isNull());
    EXPECT_EQ(program.size(), QSize(32, 32));
    EXPECT_EQ(program.pixelColor(16, 16), QColor(0x12, 0x34, 0x56));
    for (int kind : {0, 1, 2, 3}) {
        const QImage icon = iconOf(kind);
        EXPECT_FALSE(icon.isNull()) << kind;
        EXPECT_NE(icon, program) << kind;
    }
    // Kinds outside 0 to 4 give no icon at all, rather than the previous one or a default.
    EXPECT_TRUE(iconOf(5).isNull());
    EXPECT_TRUE(iconOf(-1).isNull());
    QApplication::setWindowIcon(before);
}

TEST(MessageDlgWindowTest, HtmlBodyIsShownCopiedAsSourceAndDeleted)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.html"));
    QString html = QStringLiteral("<html><body><h2>Welcome to Quillory</h2>");
    // Sixty paragraphs of about 150 bytes make roughly 9,000 bytes, more than the 8192 that Copy
    // takes. The letters at the end need two bytes each in UTF-8, so bytes and characters do not
    // count alike.
    for (int i = 0; i < 60; ++i)
        html += QStringLiteral(
                    "<p>Paragraph %1 of the welcome page: policies, benefit periods, providers, "
                    "visits, bills, EOBs and payments are kept for every family member. Ä ö ß</p>")
                    .arg(i);
    html += QStringLiteral("</body></html>");
    {
        // The inner block closes the file, and so writes it out completely, before the box reads
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(html.toUtf8());
    }
    RealMessageBox real;
    QString copied;
    real.act = [&](TfrmMessageDlgWindow* box) {
        EXPECT_TRUE(box->htmlShown());
        quillory::test::saveScreen(box, QStringLiteral("message-box-html"));
        QTest::mouseClick(box->copyButton(), Qt::LeftButton);
        copied = QGuiApplication::clipboard()->text();
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showHTMLMessage(QStringLiteral("Welcome"), file, mkInformation, mbOK, 0), mrOk);
    EXPECT_EQ(real.captions.first(), QStringLiteral("Welcome"));
    // The box takes over the page file: once it has been answered, the file is gone.
    EXPECT_FALSE(QFile::exists(file));
    // Copy gives the HTML source, not the rendered text, cut near 8192 bytes. The lower bound
    // leaves a few bytes of play, and a letter cut in half would break the match with the
    // beginning of the source.
    EXPECT_TRUE(html.startsWith(copied));
    EXPECT_LE(copied.toUtf8().size(), 8192);
    EXPECT_GT(copied.toUtf8().size(), 8180);

    // A database-error box right after it shows its report as text.
    real.act = [](TfrmMessageDlgWindow* box) {
        EXPECT_FALSE(box->htmlShown());
        click(box, mbCancel);
    };
    EXPECT_EQ(TfrmMessageDlg::showDatabaseError(QStringLiteral("Error Reading Database"), QStringLiteral("report"),
                                                mkError, mbCancelAbortRetry, 0),
              mrCancel);
}

TEST(MessageDlgWindowTest, HelpButtonShowsWithATopicAndWorksOnlyWithHelpPages)
{
    // Help pages are loaded for the whole program, so any that an earlier test left behind are
    // dropped before the disabled state is checked.
    UnloadHtmlHelp();
    RealMessageBox real;
    real.act = [](TfrmMessageDlgWindow* box) {
        EXPECT_TRUE(box->helpButton()->isVisible());
        EXPECT_FALSE(box->helpButton()->isEnabled());
        EXPECT_FALSE(box->dontShowPanel()->isVisible());  // OK + Cancel: not silenceable
        key(box, Qt::Key_F1);  // a disabled Help button ignores F1
        EXPECT_TRUE(box->isVisible());
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Help?"), mkInformation, mbOKCancel, 3205), mrOk);

    // Collects the pages asked for instead of opening them.
    struct Viewer : IHelpViewer {
        void showPage(QWidget*, const QString& page) override { pages.append(page); }
        QStringList pages;
    } viewer;
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("help")));
    // A topic's page is named after its number, so topic 3205 opens 3205.html.
    for (const char* name : {"help/index.html", "help/3205.html"}) {
        QFile page(data.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    ASSERT_TRUE(LoadHtmlHelp(data.path()));
    // The viewer in use before is kept and put back below. The local one ends with this test, and
    // the program must not go on pointing to it.
    IHelpViewer* before = setHelpViewer(&viewer);
    real.act = [](TfrmMessageDlgWindow* box) {
        EXPECT_TRUE(box->helpButton()->isEnabled());
        key(box, Qt::Key_F1);
        click(box, mbOK);
    };
    TfrmMessageDlg::showMessage(QStringLiteral("Help?"), mkInformation, mbOKCancel, 3205);
    setHelpViewer(before);
    UnloadHtmlHelp();
    // Exactly one page: F1 in the second box. The first box, with Help disabled, came before this
    // viewer was set.
    ASSERT_EQ(viewer.pages.size(), 1);
    EXPECT_TRUE(viewer.pages.first().endsWith(QStringLiteral("3205.html")));
}

TEST(MessageDlgWindowTest, WithNoDatabaseOpenAnOkBoxWithATopicIsShownAndAnswersOK)
{
    // The premise of the test: the program's own data controller has no database open, so a
    // silenced state can be neither looked up nor stored.
    ASSERT_EQ(TDataController::instance()->getStatus(), csClosed);
    RealMessageBox real;
    real.act = [](TfrmMessageDlgWindow* box) {
        EXPECT_TRUE(box->dontShowPanel()->isVisible());
        box->dontShowBox()->setChecked(true);  // nowhere to keep it: no error either
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("First run."), mkInformation, mbOK, 10), mrOk);
    // A single caption means that no second box came up to report the failed storing.
    EXPECT_EQ(real.captions, QStringList{QStringLiteral("Information")});
}

TEST(MessageDlgWindowTest, StatusBarNamesTheKindWhileTheBoxIsOpen)
{
    // Declared before the presenter's owner, and so destroyed after it, because the presenter is
    // given a pointer to this bar.
    TLiteStatusBar bar;
    bar.resize(600, 22);
    bar.addPanel(75);
    bar.setPanelText(0, QStringLiteral("READY!"));
    RealMessageBox real;
    real.presenter.setStatusBar(&bar);
    real.act = [&](TfrmMessageDlgWindow* box) {
        EXPECT_EQ(bar.getPanelText(0), QStringLiteral("STOP"));
        click(box, mbOK);
    };
    TfrmMessageDlg::showMessage(QStringLiteral("Failed."), mkError, mbOK, 0);
    // The text from before the box must come back, not an empty panel.
    EXPECT_EQ(bar.getPanelText(0), QStringLiteral("READY!"));
}

// Silencing on a real database.
class MessageDlgSilencingTest : public quillory::test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, since db and dc are used right below. The table is then
        // created with the text type of the engine under test.
        DatabaseTest::SetUp();
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE PermanentValues ( Identifier %1 PRIMARY KEY, Description %1, "
                                            "DefaultValue %1 )")
                                 .arg(db->textType())));
        // Makes the presenter look up and store silenced boxes in this test's database.
        real.presenter.setDataController(dc.get());
    }
    // Counts the boxes that really appeared, as each adds its caption. A silenced one adds none,
    // although showMessage still answers.
    int shown() const { return static_cast<int>(real.captions.size()); }
    RealMessageBox real;
};

TEST_P(MessageDlgSilencingTest, ACheckedBoxIsStoredAndNotShownAgain)
{
    // The topic is filled with zeros to four digits, and a longer one is kept whole.
    EXPECT_EQ(TMessageDlgPresenter::suppressionKey(10), QStringLiteral("ST.0010"));
    EXPECT_EQ(TMessageDlgPresenter::suppressionKey(12000), QStringLiteral("ST.12000"));

    real.act = [](TfrmMessageDlgWindow* box) {
        box->dontShowBox()->setChecked(true);
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Tip."), mkInformation, mbOK, 3205), mrOk);
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = 'ST.3205'")).toString(),
        QStringLiteral("YES"));
    // Answers mrOk without a box, so act does not run and the count stays at 1.
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Tip."), mkInformation, mbOK, 3205), mrOk);
    EXPECT_EQ(shown(), 1);

    // "yes" does not count; checking it again writes "YES" over it.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE PermanentValues SET Description = 'yes'")));
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Tip."), mkInformation, mbOK, 3205), mrOk);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(
        db->value(QStringLiteral("SELECT Description FROM PermanentValues WHERE Identifier = 'ST.3205'")).toString(),
        QStringLiteral("YES"));
    // Storing the choice again has to change the existing row. Identifier is the primary key, so a
    // second row with the same key would be refused.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM PermanentValues")).toInt(), 1);

    // Boxes with other buttons or no topic are never silenced.
    real.act = [](TfrmMessageDlgWindow* box) { click(box, mbOK); };
    // Topic 3205 is stored as "YES" at this point, yet the box appears because it offers a Cancel
    // as well, and an automatic OK would make that choice for the user.
    TfrmMessageDlg::showMessage(QStringLiteral("Tip."), mkInformation, mbOKCancel, 3205);
    EXPECT_EQ(shown(), 3);
}

TEST_P(MessageDlgSilencingTest, AFailedQueryOrWriteShowsTheBoxWithoutADatabaseError)
{
    // Without the table both steps fail: the lookup before the box is shown and the write after it
    // is answered.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE PermanentValues")));
    real.act = [](TfrmMessageDlgWindow* box) {
        box->dontShowBox()->setChecked(true);
        click(box, mbOK);
    };
    EXPECT_EQ(TfrmMessageDlg::showMessage(QStringLiteral("Tip."), mkInformation, mbOK, 77), mrOk);
    EXPECT_EQ(real.captions, QStringList{QStringLiteral("Information")});  // no error box on top
}

// Runs each silencing test once per engine, since the table's text type and the SQL that stores
// the choice must work on both.
INSTANTIATE_TEST_SUITE_P(Engines, MessageDlgSilencingTest,
                         ::testing::Values(quillory::test::Engine::SQLite, quillory::test::Engine::PostgreSQL),
                         quillory::test::engineParamName);

}  // namespace
