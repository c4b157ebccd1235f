#pragma once
// The CSS rules of a hand-built report's own classes, one rule per selector, in the
// order added.
#include <QList>
#include <QString>

#include "platform/Color.h"

struct THTMLStyle {
    QString selector;
    TColor color = clBlack;
    TColor background = clWhite;  // white: none written
    QString family;
    int points = 10;
    bool italic = false;
    bool bold = false;
    int alignment = 0;  // 0 none, 1 right, 2 center
};

class THTMLStyleSheet {
public:
    // Style bits: 1 bold, 2 italic. Answers the rule's index.
    int addStyle(const QString& selector, const QString& family, int alignment, int styleBits, int points);
    int addLeftStyle(const QString& selector, const QString& family, int styleBits, int points);
    void setColor(int index, TColor color);
    void setBackground(int index, TColor background);
    void setColors(int index, TColor color, TColor background);
    int getCount() const { return static_cast<int>(m_styles.size()); }
    // One line per rule, each ended by CR LF.
    QString asString() const;

private:
    QList<THTMLStyle> m_styles;
};
