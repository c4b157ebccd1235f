/*
 * Turns a fixed table of designs into live style objects. The constructor calls reset, which walks
 * the table, asks TFontFiles for an installed family and takes the text colours from the
 * application's palette. getStyle then finds a style by its position in m_styles.
 */
#include "foundation/StyleSheet.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/FontFiles.h"

const QList<TStyleSheet::TBuiltStyle>& TStyleSheet::builtStyles()
{
    // The rows must stay in the order of their numbers from 1, because getStyle goes by position
    // and not by the number field.
    static const QList<TBuiltStyle> styles = {
        {1, "Display Normal", "MS Sans Serif", 8, false, false},
        {2, "Display Small", "Small Fonts", 6, false, false},
        {3, "Display Highlight", "MS Sans Serif", 8, false, true},
        {4, "Display Large", "MS Sans Serif", 8, true, true},
        {5, "Print Normal", "Arial", 10, false, false},
        {6, "Print Small", "Arial", 8, false, false},
        {7, "Print Highlight", "Arial", 10, false, true},
        {8, "Print Large", "Arial", 14, true, true},
    };
    return styles;
}

TStyleSheet& TStyleSheet::instance()
{
    static TStyleSheet sheet;
    return sheet;
}

TStyleSheet::TStyleSheet()
{
    reset();
}

QString TStyleSheet::installedFamily(const QString& typeface)
{
    return TFontFiles::resolveFamily(typeface);
}

void TStyleSheet::reset()
{
    const QPalette palette = QGuiApplication::palette();
    // Frees the old styles, so a pointer taken from getStyle earlier must not be used after a
    // reset.
    m_styles.clear();
    for (const TBuiltStyle& built : builtStyles()) {
        auto style = std::make_unique<TStyle>();
        style->name = QString::fromLatin1(built.name);
        style->font = QFont(installedFamily(QString::fromLatin1(built.typeface)), built.pointSize,
                            built.bold ? QFont::Bold : QFont::Normal);
        style->color = palette.color(QPalette::Active, built.highlight ? QPalette::Highlight : QPalette::WindowText);
        style->backgroundColor = Qt::white;
        style->number = built.number;
        m_styles.push_back(std::move(style));
    }
}

TStyle* TStyleSheet::getStyle(int number) const
{
    // The mask keeps the low seven bits: 129 finds style 1, while 0 and 128 give slot 0 and so
    // nullptr.
    const int slot = number & 127;
    return slot >= 1 && slot <= count() ? m_styles[std::size_t(slot - 1)].get() : nullptr;
}
