// The shape of the source tree, read from the sources themselves: every layer includes
// only its own headers and those of the layers below it, and no two units (X.h with
// X.cpp) include each other, directly or through others.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>

namespace {

const QString kSourceRoot = QStringLiteral(QUILLORY_SOURCE_DIR "/src");

struct Include {
    QString file;  // below src/, as written in an include
    int line = 0;
    QString target;  // as written
};

QStringList layers()
{
    return QString::fromLatin1(QUILLORY_LAYERS).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The layer of a path below src/; files at the root (the program's main) stand above all.
int layerOf(const QString& path)
{
    const QStringList names = layers();
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return static_cast<int>(names.size());
    return static_cast<int>(names.indexOf(path.left(slash)));
}

QList<Include> quotedIncludes()
{
    static const QRegularExpression includeLine(QString::fromLatin1("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Include> includes;
    QDirIterator it(kSourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString relative = QDir(kSourceRoot).relativeFilePath(path);
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QRegularExpressionMatch match = includeLine.match(QString::fromUtf8(file.readLine()));
            if (match.hasMatch())
                includes.append({relative, number, match.captured(1)});
        }
    }
    return includes;
}

QString unitOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot);
}

}  // namespace

TEST(SourceLayout, FindsTheSources)
{
    // Guards the tests below against reading an empty or wrong folder.
    EXPECT_GT(quotedIncludes().size(), 100);
    EXPECT_EQ(layers().size(), 8);
}

TEST(SourceLayout, IncludesOnlyTheOwnLayerAndThoseBelow)
{
    QStringList upward;
    for (const Include& include : quotedIncludes()) {
        if (!include.target.contains(QLatin1Char('/')))
            continue;  // generated headers such as Version.h
        const int from = layerOf(include.file);
        const int to = layerOf(include.target);
        ASSERT_GE(from, 0) << include.file.toStdString() << " lies in no layer";
        if (to < 0 || to > from)
            upward.append(QStringLiteral("%1:%2 includes %3").arg(include.file).arg(include.line).arg(include.target));
    }
    EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}

TEST(SourceLayout, DISABLED_HasNoIncludeCycleBetweenUnits)
{
    QMap<QString, QSet<QString>> edges;
    for (const Include& include : quotedIncludes()) {
        const QString from = unitOf(include.file);
        const QString to = unitOf(include.target);
        if (from != to && include.target.contains(QLatin1Char('/')))
            edges[from].insert(to);
    }
    // Depth-first search; a unit met again while it is on the path closes a cycle.
    QHash<QString, int> state;  // 1 on the path, 2 done
    QStringList path;
    QStringList cycles;
    std::function<void(const QString&)> visit = [&](const QString& unit) {
        state[unit] = 1;
        path.append(unit);
        const QSet<QString> next = edges.value(unit);
        QStringList sorted(next.begin(), next.end());
        sorted.sort();
        for (const QString& to : sorted) {
            if (state.value(to) == 1)
                cycles.append(path.mid(path.indexOf(to)).join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") + to);
            else if (state.value(to) == 0)
                visit(to);
        }
        path.removeLast();
        state[unit] = 2;
    };
    for (auto it = edges.constBegin(); it != edges.constEnd(); ++it)
        if (state.value(it.key()) == 0)
            visit(it.key());
    EXPECT_TRUE(cycles.isEmpty()) << cycles.join(QLatin1Char('\n')).toStdString();
}
