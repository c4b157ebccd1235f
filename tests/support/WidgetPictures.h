#pragma once
// Pictures of widgets in tests: golden PNGs in a folder below tests/ (rewritten
// instead of compared when QUILLORY_UPDATE_GOLDEN is set), and screen shots for a person
// to look at, saved into the folder named by QUILLORY_SCREENS.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace quillory::test {

// The failure of a comparison: which picture, how much differs and where (the rectangle
// around every differing pixel); the actual picture is kept in the temporary folder.
inline ::testing::AssertionResult pictureDiffers(const QImage& actual, const QString& name, const QString& goldenFile,
                                                 const QString& how, const QRect& where)
{
    const QString kept = QDir::temp().filePath(name + QStringLiteral(".actual.png"));
    actual.save(kept, "PNG");
    return ::testing::AssertionFailure()
        << name.toStdString() << " (golden " << goldenFile.toStdString() << "): " << how.toStdString() << ", within x "
        << where.left() << ".." << where.right() << ", y " << where.top() << ".." << where.bottom()
        << " of " << actual.width() << "x" << actual.height() << "; actual picture " << kept.toStdString();
}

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
    QRect where;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = golden.pixel(x, y);
            const int delta = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (delta > tolerance) {
                if (differing++ == 0)
                    first = QStringLiteral("(%1, %2): %3 instead of %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16);
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing > maxDiffering)
        return pictureDiffers(image, name, path, QStringLiteral("%1 pixels differ, first %2").arg(differing).arg(first),
                              where);
    return ::testing::AssertionSuccess();
}

// A rendered picture (a PDF page drawn by pdftoppm, say) against its golden file: at most
// `maxShare` of its pixels may differ clearly (antialiased text edges move by a pixel from
// one renderer version to the next).
inline ::testing::AssertionResult matchesGoldenFile(const QImage& picture, const QString& goldenFile,
                                                    double maxShare)
{
    const QString name = QFileInfo(goldenFile).completeBaseName();
    const QImage golden(goldenFile);
    if (golden.isNull())
        return ::testing::AssertionFailure()
            << "no golden picture " << goldenFile.toStdString() << " (run with QUILLORY_UPDATE_GOLDEN=1 to write it)";
    if (picture.isNull() || picture.size() != golden.size())
        return ::testing::AssertionFailure()
            << name.toStdString() << ": size " << picture.width() << "x" << picture.height() << ", golden "
            << golden.width() << "x" << golden.height();
    const QImage x = picture.convertToFormat(QImage::Format_RGB32), y = golden.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    QRect where;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                std::abs(qBlue(p[col]) - qBlue(q[col]));
            if (d > 96) {
                ++differing;
                where |= QRect(col, row, 1, 1);
            }
        }
    }
    const double share = double(differing) / double(x.width() * x.height());
    if (share >= maxShare)
        return pictureDiffers(picture, name, goldenFile,
                              QStringLiteral("%1 % of the pixels differ (limit %2 %)")
                                  .arg(share * 100, 0, 'f', 3)
                                  .arg(maxShare * 100, 0, 'f', 3),
                              where);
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
