#pragma once
// A face taller and wider than the test run's own: Noto Sans, as many desktops have it
// (Debian's fonts-noto-core, which ./test.sh installs). While a TallFont lives, the
// program's own font is Noto Sans 9 pt and the classic faces that the program names
// read in Noto Sans too, as on such a desktop where they are not installed. Texts laid
// out for the run's own font that do not grow with their font show cut in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QString>
#include <QStringList>

namespace quillory::test {

class TallFont {
public:
    static constexpr const char* family = "Noto Sans";

    TallFont() : m_font(QApplication::font())
    {
        for (const char* file : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/") +
                                                             QString::fromLatin1(file));
            EXPECT_GE(id, 0) << file << " (Debian's fonts-noto-core)";
            m_ids << id;
        }
        for (const QString& classic : classics())
            QFont::insertSubstitution(classic, QString::fromLatin1(family));
        QApplication::setFont(QFont(QString::fromLatin1(family), 9));
    }
    ~TallFont()
    {
        QApplication::setFont(m_font);
        for (const QString& classic : classics())
            QFont::removeSubstitutions(classic);
        for (int id : m_ids)
            QFontDatabase::removeApplicationFont(id);
    }
    TallFont(const TallFont&) = delete;
    TallFont& operator=(const TallFont&) = delete;

private:
    static QStringList classics()
    {
        return {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"), QStringLiteral("Verdana"),
                QStringLiteral("Arial")};
    }

    QFont m_font;
    QList<int> m_ids;
};

// The label shows its whole text: a wrapped label is as high as its lines need at its
// width, any other as wide and as high as its text.
inline ::testing::AssertionResult showsWholeText(const QLabel* label)
{
    const QSize hint = label->sizeHint();
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : hint.height();
    if (label->height() >= needed && (label->wordWrap() || label->width() >= hint.width()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << label->text().toStdString() << "\" in " << label->width() << "x"
                                         << label->height() << ", needs "
                                         << (label->wordWrap() ? label->width() : hint.width()) << "x" << needed;
}

}  // namespace quillory::test
