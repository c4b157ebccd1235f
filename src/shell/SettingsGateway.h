#pragma once
// The program's settings, one row each in the table PermanentValues: read as text,
// written as text or through the typed writers (Booleans "YES"/"NO", integers "%d" with
// -1 as NULL, dates "mm/dd/yyyy" with NULL for no date). Machine-readable values are
// written in the C locale whatever the user's locale is.
#include <QFont>
#include <QString>

#include "platform/DateTime.h"

class TDataController;

class TSettingsGateway {
public:
    // Works through the given controller; nullptr: the program's controller.
    explicit TSettingsGateway(TDataController* controller = nullptr);

    // The value; else the row's DefaultValue; else the built-in default. The key
    // "ReportFolder" always reads as an existing folder ending in "/".
    QString getPermanentValue(const QString& key) const;
    // Stores the value (an empty one as NULL), inserting the row when the key has none.
    // False when the statement failed (the data controller has already shown why).
    bool setPermanentValue(const QString& key, const QString& value) const;
    bool setPermanentValueBool(const QString& key, bool value) const;
    // -1 stores NULL.
    bool setPermanentValueInt(const QString& key, int value) const;
    // A date that is not set stores NULL.
    bool setPermanentValueDate(const QString& key, TDateTime value) const;

    // The display typeface settings into the styles of the style sheet.
    void initStyles() const;

    // The program's own default of a key: the report folder for "ReportFolder", else
    // the empty text.
    static QString builtInPermanentValue(const QString& key);
    // Where reports and letters go when none is chosen: the user's documents folder +
    // "/Quillory/", made when it is missing.
    static QString defaultReportFolder();
    // The folder with a trailing "/" when it exists, else the default report folder.
    static QString normalizeReportFolder(const QString& folder);
    // Bold for a "B", italic for an "I" anywhere in the text (case matters).
    struct TTypefaceStyle {
        bool bold = false;
        bool italic = false;
    };
    static TTypefaceStyle typefaceStyle(const QString& treatment);

    // The registry value AutomaticLogin of the program's settings; true when missing.
    static bool getAutomaticLogin();
    static void setAutomaticLogin(bool value);

private:
    TDataController* controller() const;

    TDataController* m_controller;
};
