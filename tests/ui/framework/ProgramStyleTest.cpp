#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <memory>
#include <vector>
#include "support/PaintChecks.h"
#include "ui/controls/LiteEdit.h"
#include "ui/framework/ProgramStyle.h"

namespace {

// A form whose every pixel differs from its neighbours', so that the rounded corners of
// the edits' frames lie over a different colour each.
class GradientForm : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient fill(0, 0, width(), height());
        fill.setColorAt(0, QColor(250, 20, 90));
        fill.setColorAt(0.5, QColor(30, 200, 240, 255));
        fill.setColorAt(1, QColor(90, 250, 10));
        p.fillRect(rect(), fill);
    }
};

const QString kTexts[] = {
    QStringLiteral("Dr. Smith - 1001"),
    QString(),
    QStringLiteral("A much longer text than any of these edits shows at once, scrolled"),
    QStringLiteral("\u00c5ngstr\u00f6m \u00c9\u00c8 gjpqy"),
    QStringLiteral("77"),
};

// The pictures on screen of a form of edits in every state an edit shows, after each of
// the texts above replaced theirs, and of two plain edits of one palette repainted inside
// their frames, before and after one of them took the focus; with `plain` each edit
// draws with Fusion alone.
std::vector<QImage> shownAfterEachText(QStyle* plain)
{
    const quillory::test::SteadyCursor steady;
    GradientForm form;
    form.resize(460, 270);
    std::vector<TLiteEdit*> edits;
    const auto place = [&](const QRect& where) {
        auto* edit = new TLiteEdit(&form);
        edit->setGeometry(where);
        if (plain)
            edit->setStyle(plain);
        edits.push_back(edit);
        return edit;
    };
    place({10, 10, 150, 22});
    place({200, 10, 150, 22})->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place({10, 40, 50, 22});  // long texts scroll
    place({200, 40, 150, 22})->setReadOnly(true);
    place({10, 70, 150, 22})->setEnabled(false);
    TLiteEdit* focused = place({200, 70, 150, 22});
    place({10, 100, 150, 22})->setAttribute(Qt::WA_UnderMouse, true);  // hovered
    place({200, 100, 150, 22})->setLayoutDirection(Qt::RightToLeft);
    place({10, 130, 240, 40});  // tall
    place({260, 130, 9, 9});  // smaller than the text
    place({10, 180, 150, 22})->setTextMargins(0, 0, 40, 0);  // the space of buttons at its end
    TLiteEdit* unframed = place({200, 180, 150, 22});
    unframed->setFrame(false);
    TLiteEdit* coloured = place({10, 210, 150, 22});
    coloured->setFocusColor(0x80FF80);
    coloured->setDisabledColor(0x4080FF);
    coloured->setEnabled(false);
    // Plain edits of one palette, one of them focused, repainted inside their frames.
    std::vector<QLineEdit*> plainEdits;
    for (int i = 0; i < 2; ++i) {
        auto* edit = new QLineEdit(&form);
        edit->setGeometry(10 + 200 * i, 236, 150, 22);
        if (plain)
            edit->setStyle(plain);
        plainEdits.push_back(edit);
    }
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    focused->setFocus();
    QApplication::processEvents();

    std::vector<QImage> shown;
    const auto grabShown = [&] {
        for (int round = 0; round < 3; ++round)
            QApplication::processEvents();
        shown.push_back(form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32));
    };
    for (const QString& text : kTexts) {
        for (TLiteEdit* edit : edits)
            edit->replaceText(text, 0);
        grabShown();
    }
    for (QLineEdit* edit : plainEdits) {
        edit->setText(kTexts[0]);
        QApplication::processEvents();
        edit->update(edit->rect().adjusted(1, 1, -1, -1));
    }
    grabShown();
    plainEdits[1]->setFocus();
    QApplication::processEvents();
    for (QLineEdit* edit : plainEdits)
        edit->update(edit->rect().adjusted(1, 1, -1, -1));
    grabShown();
    return shown;
}

}  // namespace

// The inside of an edit's frame copied from a kept picture of its panel is, pixel for
// pixel, what the Fusion style draws there, in every state and size an edit shows and over
// any background; and a text change does copy it.
TEST(ProgramStyleTest, APanelCopiedFromItsPictureIsWhatFusionDraws)
{
    auto* style = qobject_cast<TProgramStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const int copiedBefore = style->panelsCopied();
    const std::vector<QImage> copied = shownAfterEachText(nullptr);
    EXPECT_GT(style->panelsCopied(), copiedBefore);

    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const int copiedByProgram = style->panelsCopied();
    const std::vector<QImage> drawn = shownAfterEachText(fusion.get());
    EXPECT_EQ(style->panelsCopied(), copiedByProgram);  // Fusion alone drew these
    ASSERT_EQ(copied.size(), drawn.size());
    for (size_t i = 0; i < copied.size(); ++i)
        EXPECT_TRUE(copied[i] == drawn[i]) << "step " << i;
}

// A panel painted whole (its frame over the parent's pixels) is always drawn by Fusion:
// the program's style adds nothing to such a paint.
TEST(ProgramStyleTest, AWholePanelIsDrawn)
{
    auto* style = qobject_cast<TProgramStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    GradientForm form;
    form.resize(200, 60);
    auto* edit = new TLiteEdit(&form);
    edit->setGeometry(10, 10, 150, 22);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    const int copied = style->panelsCopied();
    edit->repaint();
    edit->setText(QStringLiteral("whole"));  // a plain edit paints itself whole on a new text
    QApplication::processEvents();
    (void)form.grab();
    EXPECT_EQ(style->panelsCopied(), copied);
}
