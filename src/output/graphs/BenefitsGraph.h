#pragma once
// What the benefits graphs share: the answers of their filter dialog, the SQL and the
// subtitles of those answers, and the one-page landscape PDF document that is written
// into the report folder after the graph settings and handed to the user's PDF reader.
#include <QString>
#include <QStringList>

#include "foundation/Date.h"
#include "foundation/VantrellException.h"
#include "platform/DateTime.h"

class TDataController;
class TGraph;

QUILLORY_UNIT_ERROR(EBenefitsGraphError, "TBenefitsGraph::");

// The dialog's answers: an Identifier is -1 when not chosen, a date the null date.
struct TBenefitsGraphFilter {
    int providerID = -1;
    int personID = -1;
    int benefitClassID = -1;
    int networkClassID = -1;
    TDateTime firstServiceDate = TDate::nullDate();
    TDateTime lastServiceDate = TDate::nullDate();
};

class TBenefitsGraph {
public:
    TBenefitsGraph() = delete;

    // The FROM list and WHERE text of a table (MedicalBill or ExplanationOfBenefits)
    // under the filter and the further conditions: what follows "FROM ".
    static QString filterSql(const QString& table, const TBenefitsGraphFilter& filter,
                             const TDataController& controller, const QStringList& moreConditions = {});
    // The subtitle lines of the filter (empty lines left out).
    static QStringList describeFilter(const TBenefitsGraphFilter& filter);

    // Puts the graph (its series filled) on a landscape page of a new document: author,
    // fill, explosion and typefaces after the settings, the title and the filter's
    // subtitles. Drawn in the mode of TGraph::emitPDF and written as a new file of the
    // report folder named after fileBase; a failure leaves no file. Answers its path.
    static QString write(TGraph& graph, const QString& title, const QString& creator, const QString& fileBase,
                         const TBenefitsGraphFilter& filter, int mode, TDataController* controller = nullptr);
    // Hands the file to the user's PDF reader; a reader that does not start is told.
    static void open(const QString& path);
    // Tells that the choices leave nothing to draw.
    static void tellNoData();

    // The reader error's text with what the system said when the reader did not start.
    static QString readerErrorText(const QString& systemText);
    // The same, with the place where the graph was saved.
    static QString readerErrorText(const QString& systemText, const QString& path);
};
