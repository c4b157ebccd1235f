// The two samples of the preferences dialog: a small report and the opening of a letter,
// drawn with the dialog's current choices into the report folder and shown on their pages.
// Every text of the user's is encoded where it enters the page; typeface names go into
// the style block as CSS strings.
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

#include "data/LiteQuery.h"
#include "foundation/Date.h"
#include "foundation/Toolbox.h"
#include "shell/Preferences.h"
#include "shell/SettingsGateway.h"
#include "shell/TypefacePanel.h"
#include "ui/controls/LiteCheckBox.h"
#include "ui/controls/LiteComboBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/web/Css.h"
#include "ui/web/HTMLReport.h"
#include "ui/web/HTTP.h"

namespace {

// Field texts are joined with their fixed parts first and encoded once as a whole. Encoding a
// finished string again would turn the "&" of its entities into text, so "A & B" would appear as
// "A &amp; B" on the page.
QString encoded(const QString& text)
{
    return TToolbox::HTMLEncode(text);
}

// A font tag of the sample letter: the face as an encoded attribute value.
QString fontTag(const QString& face)
{
    return QStringLiteral("<font face=\"") + encoded(face) + QStringLiteral("\" size=\"2\" color=\"Black\">");
}

// Opens a sample page: the page writer makes its files exclusively, so the sample of
// the last refresh goes first.
bool openSample(THTTP& page, const QString& title, const QString& folder, const QString& name)
{
    // The result of the removal is not looked at: on a first run there is no file to remove, and a
    // file that stays in the way shows up as a failed init.
    QFile::remove(folder + name + QStringLiteral(".html"));
    return page.init(title, QString(), folder + name);
}

// Shows the written page in the browser control, reloading it when it is already shown.
void showSample(QTextBrowser* browser, const QString& file)
{
    // The samples keep the same file name from one refresh to the next, so after the first showing
    // the address usually equals the current source. The page has changed on disk but not in name,
    // which is why that case asks for a reload.
    const QUrl url = QUrl::fromLocalFile(file);
    if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url, QTextDocument::HtmlResource);
}

// Being noreturn, it lets the callers go straight on to writing the page after their check,
// without a return of their own.
[[noreturn]] void sampleFailed(const QString& file)
{
    throw EPreferencesError(QStringLiteral("The sample page ") + file + QStringLiteral(" could not be written."), 0);
}

}  // namespace

// The value is joined directly with the page name, so it has to end with a separator: "/reports/"
// gives "/reports/SampleReport.html".
QString TfrmPreferences::storedReportFolder() const
{
    return TSettingsGateway(controller()).getPermanentValue(QStringLiteral("ReportFolder"));
}

void TfrmPreferences::refreshSampleReport()
{
    // While the flag is set nothing is read from the controls and no file is touched.
    if (m_loading)
        return;
    failure::guarded<EPreferencesError>(0, "refreshSampleReport", [&] {
        const QString folder = storedReportFolder();
        // Declared outside the inner block because the path must outlive the page writer, which is
        // gone before the browser opens the file.
        QString written;
        {
            THTTP page;
            THTMLReport report(&page);
            report.setTitle(QStringLiteral("Example - Benefit Classes"));
            report.setAlternateRowStyle(0, 8, 0, ShapeAlternateRows->property("fillColor").toInt(), clDefault, 0, 0);
            report.setAlternateColumnColor(ShapeAlternateColumns->property("fillColor").toInt());
            // The position in the list is itself the count: the first entry gives 0, the second 1.
            report.setAlternateRowCount(listAlternateRowCount->currentIndex());
            // The two typefaces are taken only as a pair. If either name is empty, the other is
            // ignored too and the typeface codes are used.
            if (!txtTitlesTypeface->typefaceName().isEmpty() && !txtBodyTypeface->typefaceName().isEmpty())
                report.setTypefaces(txtTitlesTypeface->typefaceName(), txtBodyTypeface->typefaceName());
            else
                report.setTypefaceCodes(9, 0);
            // The slider's middle is shifted to zero: position 5 gives 0, position 3 gives -2 and
            // position 7 gives 2.
            report.setRelativeTextSize(trackReportRelativeTextSize->value() - 5);
            TLiteQuery query(
                controller(),
                QStringLiteral("SELECT Identifier, Description FROM BenefitClassList ORDER BY Description"));
            // Checked before openSample removes the old page, so a failed query leaves the sample
            // of the last refresh on disk.
            if (!query.isOpen())
                throw EPreferencesError(QStringLiteral("The benefit classes could not be read."), 0);
            report.setQuery(&query);
            report.setColumnCaption(0, QStringLiteral("ID"));
            report.setColumnCaption(1, QStringLiteral("Description"));
            // The style sheet is taken from the report only after its colours, typefaces, text
            // size and columns are set, and is handed over before the page is opened.
            page.appendStyle(report.getStyleSheet());
            if (!openSample(page, QStringLiteral("[local://] Example Report"), folder, QStringLiteral("SampleReport")))
                sampleFailed(folder + QStringLiteral("SampleReport.html"));
            page.emitLine(QStringLiteral("<table align=\"center\"><tr><td>"));
            page.emitLine(report.asHTMLString(0));
            page.emitLine(QStringLiteral("</td></tr></table>"));
            // The page is finished before its file name is taken and before the block ends; the
            // browser is given the file only after that.
            page.done(THTTP::smNone);
            written = page.getOutputFileName();
        }
        showSample(WebBrowser, written);
    });
}

// Builds the letter from top to bottom as rows of one table: letterhead, addressee, date, sender's
// address if there was no letterhead, then the greeting. Each part depends only on its own check
// boxes, apart from that address.
void TfrmPreferences::refreshSampleLetter()
{
    if (m_loading)
        return;
    failure::guarded<EPreferencesError>(0, "refreshSampleLetter", [&] {
        const QString folder = storedReportFolder();
        const QString head = fontTag(txtLetterHeadTypeface->typefaceName());
        const QString body = fontTag(txtLetterBodyTypeface->typefaceName());
        const QString endFont = QStringLiteral("</font>");
        // Puts the content in as it stands, since it carries tags; user text must be encoded
        // before it gets here.
        const auto row = [](const QString& content) {
            return QStringLiteral("<tr><td>") + content + QStringLiteral("</td></tr>");
        };
        const QString spacer = row(QStringLiteral("&nbsp;"));
        // Already encoded, and used either in the letterhead or below the date, so neither place
        // encodes it again. City "Springfield", state "IL" and ZIP code "62701" give "Springfield,
        // IL 62701".
        const QString cityLine = encoded(txtCity->text() + QStringLiteral(", ") + txtState->text() +
                                         QStringLiteral(" ") + txtZipCode->text());
        QString written;
        {
            THTTP page;
            const int leading = TToolbox::toInteger(txtAddresseeLeading->text());
            if (leading > 0)
                page.appendStyle(
                    QStringLiteral("  P.LEADING { font-family: \"Times New Roman\", \"serif\"; font-size: ") +
                    QString::number(leading) + QStringLiteral("pt; }"));
            if (!openSample(page, QStringLiteral("Example Letter"), folder, QStringLiteral("SampleLetter")))
                sampleFailed(folder + QStringLiteral("SampleLetter.html"));
            page.emitLine(QStringLiteral("<table align=\"left\" cellspacing=\"0\" cellpadding=\"0\">"));

            if (chkIncludeLetterhead->isChecked()) {
                const int phones = int(chkIncludeHomePhone->isChecked()) + int(chkIncludeWorkPhone->isChecked()) +
                    int(chkIncludeCellPhone->isChecked());
                // A single number needs no label. With home and mobile checked the count is 2 and
                // both lines are labelled; with work alone it is 1 and the bare number is printed.
                // The e-mail address does not count.
                const bool labels = phones >= 2;
                page.emitLine(QStringLiteral("<tr><td>"));
                // The letterhead is a table of its own inside one cell, so it can be centred while
                // the rest of the letter stays at the left.
                page.emitLine(QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">"));
                // Unlike row, this writes to the page at once, so the order of the calls is the
                // order of the lines.
                const auto headRow = [&](const QString& content) {
                    page.emitLine(QStringLiteral("<tr><td align=\"center\">") + head + content + endFont +
                                  QStringLiteral("</td></tr>"));
                };
                headRow(encoded(txtFirstName->text() + QStringLiteral(" ") + txtLastName->text()));
                headRow(encoded(txtAddress->text()));
                headRow(cityLine);
                if (chkIncludeHomePhone->isChecked())
                    headRow(encoded((labels ? QStringLiteral("Home Phone: ") : QString()) + txtHomePhone->text()));
                if (chkIncludeWorkPhone->isChecked())
                    headRow(encoded((labels ? QStringLiteral("Work Phone: ") : QString()) + txtWorkPhone->text()));
                if (chkIncludeCellPhone->isChecked())
                    headRow(encoded((labels ? QStringLiteral("Mobile Phone: ") : QString()) + txtCellPhone->text()));
                if (chkIncludeEMail->isChecked())
                    headRow(encoded(txtEMail->text()));
                page.emitLine(QStringLiteral("</table>"));
                page.emitLine(QStringLiteral("</td></tr>"));
            }

            if (chkPrintAddressee->isChecked()) {
                if (leading > 0)
                    page.emitLine(row(QStringLiteral("<p class=\"LEADING\">&nbsp;</p>")));
                page.emitLine(spacer);
                page.emitLine(row(body + QStringLiteral("Dr. John Smith and Associates") + endFont));
                page.emitLine(row(body + QStringLiteral("123 Green Flower Street") + endFont));
                page.emitLine(row(body + QStringLiteral("Chicago, IL  60601-1234") + endFont));
                if (chkPrintAddresseeBarcode->isChecked()) {
                    // The delimiter goes on both sides of the digits, in the barcode typeface: "*"
                    // gives "*606011234122*". An empty one leaves the digits alone.
                    const QString delimiter = encoded(txtBarcodeDelimiter->text());
                    page.emitLine(row(fontTag(txtBarcodeFont->typefaceName()) + delimiter +
                                      QStringLiteral("606011234122") + delimiter + endFont));
                }
            }

            page.emitLine(spacer);
            page.emitLine(
                row(body + encoded(TDate(TDate::today()).asFormattedString(QStringLiteral("mmmm d, yyyy"))) + endFont));
            // The sender's address appears exactly once: here in the body typeface, or above in
            // the letterhead.
            if (!chkIncludeLetterhead->isChecked()) {
                page.emitLine(row(body + encoded(txtAddress->text()) + endFont));
                page.emitLine(row(body + cityLine + endFont));
            }
            page.emitLine(spacer);
            page.emitLine(row(body + QStringLiteral("Dear Dr. Smith,") + endFont));
            page.emitLine(spacer);
            page.emitLine(row(body + QStringLiteral("Regarding the bill that you sent me for services rendered on...") +
                              endFont));
            page.emitLine(QStringLiteral("</table>"));
            page.done(THTTP::smNone);
            written = page.getOutputFileName();
        }
        showSample(browserLetter, written);
    });
}
