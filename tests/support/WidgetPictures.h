#pragma once
// Pictures of widgets in tests: golden PNGs in a folder below tests/ (rewritten
// instead of compared when QUILLORY_UPDATE_GOLDEN is set), and screen shots for a person
// to look at, saved into the folder named by QUILLORY_SCREENS.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace quillory::test {

// A golden picture's file: <folder below tests/>/<name>.png.
inline QString goldenPath(const QString& name, const QString& folder)
{
    return QStringLiteral(QUILLORY_SOURCE_DIR "/tests/") + folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

// The picture against its golden file: every pixel's channels within `tolerance`, and
// at most `maxDiffering` pixels beyond it (0 and 0: exact).
inline ::testing::AssertionResult matchesGolden(const QImage& picture, const QString& name, int tolerance = 0,
                                                int maxDiffering = 0,
                                                const QString& folder = QStringLiteral("ui/framework/golden"))
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QString path = goldenPath(name, folder);
    if (qEnvironmentVariableIsSet("QUILLORY_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    QImage golden(path);
    if (golden.isNull())
        return ::testing::AssertionFailure()
            << "no golden picture " << path.toStdString() << " (run with QUILLORY_UPDATE_GOLDEN=1 to write it)";
    golden = golden.convertToFormat(QImage::Format_ARGB32);
    if (golden.size() != image.size())
        return ::testing::AssertionFailure()
            << name.toStdString() << ": size " << image.width() << "x" << image.height() << ", golden "
            << golden.width() << "x" << golden.height();
    int differing = 0;
    QString first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = golden.pixel(x, y);
            const int delta = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (delta > tolerance) {
                if (differing++ == 0)
                    first = QStringLiteral("(%1, %2): %3 instead of %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16);
            }
        }
    }
    if (differing > maxDiffering) {
        image.save(QDir::temp().filePath(name + QStringLiteral(".actual.png")), "PNG");
        return ::testing::AssertionFailure() << name.toStdString() << ": " << differing << " pixels differ, first "
                                             << first.toStdString() << " (actual picture in the temporary folder)";
    }
    return ::testing::AssertionSuccess();
}

// Saves the widget's picture as <name>.png into the QUILLORY_SCREENS folder, when set.
inline void saveScreen(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENS");
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

}  // namespace quillory::test
