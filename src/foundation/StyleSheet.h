#pragma once
// The table of eight named font styles that the main window fills from the display
// typeface settings. The typefaces of the built styles are Windows names; each is shown
// in the installed family that fontconfig picks for it.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TStyle {
public:
    QString name;
    QFont font;
    QColor color;  // the text colour
    QColor backgroundColor = Qt::white;
    int number = 0;  // 1 to 8
};

class TStyleSheet {
public:
    // One built style: its number, name, the typeface as designed, size in points,
    // boldness and whether its colour is the highlight colour (else the window text).
    struct TBuiltStyle {
        int number;
        const char* name;
        const char* typeface;
        int pointSize;
        bool bold;
        bool highlight;
    };
    static const QList<TBuiltStyle>& builtStyles();

    static TStyleSheet& instance();
    TStyleSheet();

    // The style in slot (number and 127); numbers 1 to count() are the styles, and
    // any other slot answers nullptr.
    TStyle* getStyle(int number) const;
    int count() const { return int(m_styles.size()); }
    // Builds the eight styles again with their default fonts and colours.
    void reset();

    // The installed family that stands in for a designed typeface.
    static QString installedFamily(const QString& typeface);

private:
    std::vector<std::unique_ptr<TStyle>> m_styles;
};
