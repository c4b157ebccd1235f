#pragma once
// The centred title and subtitle block of a hand-built report with its two style
// rules (classes Title and Subtitle). Title and subtitles are encoded here.
#include <QString>
#include <QStringList>

#include "foundation/VantrellException.h"
#include "platform/DateTime.h"

QUILLORY_UNIT_ERROR(EHTMLTitlesError, "THTMLTitles::");

class THTMLTitles {
public:
    static constexpr int MaxSubtitles = 11;

    void setTitle(const QString& title) { m_title = title; }
    QString getTitle() const { return m_title; }
    // The twelfth raises 4300.
    void addSubtitle(const QString& text);
    // As the report writer's: caption + phrase (named range first); nothing when unset.
    void addDateRangeSubtitle(const QString& caption, TDateTime from, TDateTime to);
    const QStringList& subtitles() const { return m_subtitles; }
    void setTypefaces(const QString& titleFamily, const QString& subtitleFamily);
    // The family lists of the codes 1..15; another code gives an empty family.
    void setTypefaceCodes(int titleCode, int subtitleCode);

    QString getStyleSheet() const;
    QString asHTML() const;

private:
    QString rule(const QString& name) const;

    QString m_title;
    QStringList m_subtitles;
    QString m_titleFamily;
    QString m_subtitleFamily;
};
