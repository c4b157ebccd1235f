// The record list of a record window and its user filters: the list's columns, its
// loading through the list schema's query by example, the filter controls and the
// one-shot filter timer's reload.
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "data/Schema.h"
#include "dataentry/records/DataEntryController.h"
#include "dataentry/records/DataEntryView.h"
#include "foundation/Date.h"
#include "foundation/NumberedTexts.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/GridComboBox.h"
#include "ui/controls/GridListBox.h"
#include "ui/controls/LiteEdit.h"
#include "ui/controls/LiteSpeedButton.h"
#include "ui/controls/RealEdit.h"

namespace {

// Each filter control is 16 pixels high and sits at the top of its row, so 17 leaves a one-pixel
// gap. buildFilterPanel multiplies this height by the number of filters to find how much the panel
// must grow.
constexpr int filterRowHeight = 17;
// Left edge of the first control in a filter row. The caption runs from 4 to 73 (width 75 - 6), so
// it ends two pixels before the control.
constexpr int filterControlLeft = 75;
// An item number that applyUserFilters accepts as a choice without setting a condition on the
// field. The filter then counts as active while the list stays unrestricted by it.
constexpr int noFilterChoice = -999;

// The order is a contract: the box's index goes straight into searchOperatorOf, and
// refreshListView takes index 5 to be the regular expression. A new operator goes at the end, or
// both places change with it.
const QStringList& operatorTexts()
{
    static const QStringList texts{QStringLiteral("IS"),          QStringLiteral("Contains"),
                                   QStringLiteral("Begins With"), QStringLiteral("Is Before"),
                                   QStringLiteral("Is After"),    QStringLiteral("REGEXP")};
    return texts;
}

// The search operator of an operator box's choice.
int searchOperatorOf(int index)
{
    // The index is the position in operatorTexts. Before and After both include the typed value
    // itself. An operator box without a choice has index -1 and falls to soNone.
    switch (index) {
    case 0: return soEqual;
    case 1: return soContains;
    case 2: return soStartsWith;
    case 3: return soLessOrEqual;
    case 4: return soGreaterOrEqual;
    case 5: return soRegExp;
    default: return soNone;
    }
}

// Decides once, when the filter is defined, which controls it gets and how its input is read. The
// foreign key is tested first, so a number column that refers to a code table becomes a lookup,
// not a number range. A type not listed here gives fkNone: its row shows a caption without a
// control.
TUserFilter::Kind kindOf(const TSchema& schema, int field)
{
    if (!schema.getForeignKeyTable(field).isEmpty())
        return TUserFilter::fkLookup;
    switch (schema.getFieldType(field)) {
    case 1:
    case 16:
    case 24: return TUserFilter::fkText;
    case 2:
    case 3:
    case 4:
    case 14: return TUserFilter::fkInteger;
    case 5: return TUserFilter::fkBoolean;
    case 6:
    case 7:
    case 8: return TUserFilter::fkNumber;
    case 9:
    case 11: return TUserFilter::fkDate;
    default: return TUserFilter::fkNone;
    }
}

// dateOf reports an empty edit as 0.0, so a value must be above zero as well as a set date to
// count as a bound.
bool dateSet(TDateTime value)
{
    return TDate::isDateSet(value) && value > 0.0;
}

TDateTime dateOf(TDateTimeEdit* edit)
{
    return edit && !edit->text().trimmed().isEmpty() ? edit->getDate() : 0.0;
}

// Trimmed, so that an edit holding only spaces counts as no bound.
QString numberText(TRealEdit* edit)
{
    return edit ? edit->text().trimmed() : QString();
}

// Gives 1 for Yes, 0 for No and 2 for neither. A filter whose radio buttons have not been built
// also gives 2, so it restricts nothing.
int yesNoOf(const TUserFilter& filter)
{
    if (filter.yes && filter.yes->isChecked())
        return 1;
    if (filter.no && filter.no->isChecked())
        return 0;
    return 2;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Definitions

void TDataEntryController::addListField(int field)
{
    guard(2024, "addListField", [&] {
        // The limit is tested before the append, so a refused field leaves the columns as they
        // were.
        if (m_listColumns.size() >= maxListColumns)
            throw EDataEntryControllerError(QStringLiteral("addListField - too many list columns"), 2024);
        // The second number is the column's proportion, which initListView hands to the list. With
        // 1 for each column they all ask for equal shares.
        m_listColumns.append({field, 1});
    });
}

// Takes the caption from the schema: the field's description, or its name where the description is
// empty. The overload with a caption then does the checks and the adding.
void TDataEntryController::addUserFilter(int field)
{
    guard(2020, "addUserFilter", [&] {
        QString caption = m_schema->getFieldDescription(field);
        if (caption.isEmpty())
            caption = m_schema->getFieldName(field);
        addUserFilter(field, caption);
    });
}

void TDataEntryController::addUserFilter(int field, const QString& caption)
{
    guard(2021, "addUserFilter", [&] {
        // Both checks come before anything is created, so a refused filter leaves m_filters
        // unchanged. The field number is checked here because every later step uses it as an index
        // into the schema without asking again.
        if (static_cast<int>(m_filters.size()) >= maxUserFilters)
            throw EDataEntryControllerError(QStringLiteral("addUserFilter - too many user filters"), 2021);
        if (field < 0 || field >= m_schema->getFieldCount())
            throw EDataEntryControllerError(QStringLiteral("addUserFilter - no such field %1").arg(field), 2021);
        auto filter = std::make_unique<TUserFilter>();
        filter->field = field;
        filter->caption = caption;
        // The kind comes from the record's schema, while the conditions are later set on the list
        // schema under the same field number. The two schemas must therefore number their fields
        // alike.
        filter->kind = kindOf(*m_schema, field);
        m_filters.push_back(std::move(filter));
    });
}

// ---------------------------------------------------------------------------------------
// The list

void TDataEntryController::initListView()
{
    guard(2019, "initListView", [&] {
        // A window without a list schema has no list to set up. refreshListView makes the same
        // test, so both may be called for such a window.
        if (!m_listSchema)
            return;
        // Without columns of its own the list shows fields 0 and 1 in equal shares. This has to be
        // settled before list->loaded, which is told the number of columns.
        if (m_listColumns.isEmpty())
            m_listColumns = {{0, 1}, {1, 1}};
        TGridListBox* list = m_view->list();
        // What the list does once its window has named and placed it (fonts, row height),
        // with its columns and their stored widths; a reload does none of it again (no
        // settings read, no row height laid over every row).
        list->loaded(static_cast<int>(m_listColumns.size()));
        // The column's place in the list is c, its field in the schema is m_listColumns[c].first.
        // The two differ as soon as the columns are not the first fields in order.
        for (int c = 0; c < m_listColumns.size(); ++c) {
            const int field = m_listColumns[c].first;
            list->setColumnHeading(c, m_listSchema->getFieldName(field));
            list->setColumnProportion(c, m_listColumns[c].second);
            sortColumnByField(*list, c, *m_listSchema, field, listShowsName(field));
        }
        // Widths the user left at the last close come back; otherwise the columns
        // share the list's width, also when the window is resized.
        if (!list->getWidthsRestored()) {
            list->setTrackAutoSize(true);
            list->defaultColumnWidths();
        }
        // Forced, so that the first load takes place even while automatic refreshing is off.
        refreshListView(true);
    });
}

// Tells whether a column shows a code's description in place of its number. The list schema's
// field number is also used as the index of the view's field, so the view's fields must be added
// in schema order. A field beyond those the view has shows its raw code, since there is no field
// to ask for a description.
bool TDataEntryController::listShowsName(int field) const
{
    return !m_listSchema->getForeignKeyTable(field).isEmpty() && field < m_view->fields().count();
}

// Picks how a column compares its cells. A named column holds descriptions, so it sorts as text
// although its field is a number. Sorted as text, 10 would come before 9, hence the numeric method
// for plain number fields and the date method for date-time fields.
void TDataEntryController::sortColumnByField(TGridListBox& list, int column, const TSchema& schema, int field,
                                             bool named)
{
    TGridListBox::TSortMethod method = TGridListBox::smAscii;
    if (!named) {
        switch (schema.getFieldType(field)) {
        case ftSmallInt:
        case ftInteger:
        case ftFloat:
        case ftMoney: method = TGridListBox::smNumeric; break;
        case ftDateTime: method = TGridListBox::smDate; break;
        default: break;
        }
    }
    // The method can only be set together with the alignment, so the column's present alignment is
    // passed back unchanged.
    list.setColumnAlignment(column, list.columnInfo(column).alignment, method);
}

// Rebuilds the whole list: it remembers the selection, empties list and schema, sets the filters'
// conditions, reads the rows with the patterns applied, updates the counts and selects again.
// Without force it does nothing while automatic refreshing is off. The user's filter actions pass
// force, since they ask for the reload themselves.
void TDataEntryController::refreshListView(bool force)
{
    guard(2019, "refreshListView", [&] {
        if (!m_listSchema || (!force && !m_autoRefresh))
            return;
        TGridListBox* list = m_view->list();
        // Read before the list is cleared, because the selection goes with the rows. -1 stands for
        // no selection and is refused further down.
        const int selected = list->getHasSelection() ? list->getCurrentItemData() : -1;
        list->clear();
        // The reset must come before applyUserFilters. A lookup filter without a choice does not
        // touch the schema at all, so a condition left from the last load would stay in force.
        m_listSchema->reset();
        applyUserFilters();

        // The list schema adds no condition for a pattern: the rows are matched here.
        QList<QPair<int, QRegularExpression>> patterns;
        for (const auto& filter : m_filters) {
            // Controls are absent until buildFilterPanel has run, so a filter without them is
            // passed over.
            if (filter->kind != TUserFilter::fkText || !filter->operatorBox || !filter->text)
                continue;
            // Index 5 is REGEXP in operatorTexts. An empty pattern would match every row, so it is
            // left out.
            if (filter->operatorBox->currentIndex() != 5 || filter->text->text().isEmpty())
                continue;
            // A pattern is often incomplete while it is being typed: "(ab" has no closing bracket
            // and is not valid. It is then left out, and the list shows its rows without it until
            // the pattern can be compiled.
            QRegularExpression pattern(filter->text->text(), QRegularExpression::CaseInsensitiveOption);
            if (pattern.isValid())
                patterns.append({filter->field, pattern});
        }

        // Only the fields the list shows or matches are read, straight into texts; the
        // Identifier and the codes shown by their descriptions are read as numbers, and
        // each code is named once per reload.
        TSchema& rows = *m_listSchema;
        struct TListColumn {
            // The field number is kept because getLookupValue needs it to name a code.
            int field;
            int at;  // in the row's texts, or for a named code in its numbers
            bool named;  // a code shown by its description
            TNumberedTexts names;  // each code named once per reload
        };
        std::vector<TListColumn> columns;
        QList<int> textFields;
        // Slot 0 of the numbers is the Identifier for each row, whatever the columns are. The
        // named codes therefore start at slot 1.
        QList<int> numberFields{0};
        for (const auto& [field, proportion] : std::as_const(m_listColumns)) {
            (void)proportion;
            // Each column notes its slot before its field is appended, so the size at that moment
            // is the index the field will get. With columns 0 (plain), 3 (named) and 5 (plain),
            // the texts are {0, 5}, the numbers {0, 3}, and the slots are 0, 1 and 1.
            const bool named = listShowsName(field);
            QList<int>& read = named ? numberFields : textFields;
            columns.push_back({field, static_cast<int>(read.size()), named, {}});
            read.append(field);
        }
        // The texts of a row: the shown texts, then the patterns' fields.
        const qsizetype firstPattern = textFields.size();
        // Appended in the order of the patterns, so pattern p finds its text at firstPattern + p.
        // A field that is both shown and matched is read twice, which keeps the two parts
        // independent.
        for (const auto& [field, pattern] : std::as_const(patterns))
            textFields.append(field);
        int shown = 0;
        // Where each shown text of a row lies: in the row read, or among the names.
        std::vector<const QString*> texts(columns.size());
        // The rows are stored as they come; the list takes its size, widths and repaint
        // once, when all are in.
        TGridListUpdate update(*list);
        // Runs once per row read. The pointers in texts lead either into this row's values or into
        // a column's stored names, so they are set anew for each row and used before the callback
        // returns.
        rows.readFieldTexts(textFields, numberFields, [&](const QStringList& values, const std::vector<int>& numbers) {
            // A row must match every pattern; the first miss drops it before any name is looked
            // up. A match anywhere in the text is enough unless the pattern is anchored.
            for (qsizetype p = 0; p < patterns.size(); ++p)
                if (!patterns[p].second.match(values[firstPattern + p]).hasMatch())
                    return;
            for (size_t c = 0; c < columns.size(); ++c) {
                TListColumn& column = columns[c];
                if (!column.named) {
                    texts[c] = &values[column.at];
                    continue;
                }
                // An empty code (the null value) is looked up as code 0.
                const int number = numbers[static_cast<size_t>(column.at)];
                const int code = number == -1 ? 0 : number;
                // Every row takes its code's name: the list's own copies lie near each
                // other in memory, which many rows read far faster than the code list's.
                texts[c] = &column.names.get(code, [&] {
                    const QString name = m_view->getLookupValue(column.field, code);
                    // Built from the characters and the length, the string gets a buffer of its
                    // own. Returning name itself would share the code list's buffer, as QString
                    // copies share their data.
                    return QString(name.constData(), name.size());
                });
            }
            // The Identifier becomes the row's item number. It is what getCurrentItemData returns,
            // and what the selection is restored by.
            list->add(texts.data(), static_cast<int>(texts.size()), numbers[0]);
            ++shown;
        });
        // Ended before the counts and the selection are set, so that both work on the finished
        // list and not on one still being filled.
        update.end();
        TDataController* dc = m_listSchema->dataController();
        // Counts the whole table without any filter, while shown counts the rows that passed. With
        // 200 records and 12 matches the status bar reads "200 Items" and "12 Shown".
        const int total = TLiteQuery::singleLongDC(
            dc, QStringLiteral("SELECT COUNT(*) FROM ") + dc->QTable(m_listSchema->getTableName()));
        m_view->setNumberOfItems(total, shown);
        // The shown record stays selected when it is still listed.
        const int keep = m_lockedId > 0 ? m_lockedId : selected;
        // A locked record takes precedence over the former selection. With neither, keep is not
        // above zero and nothing is selected.
        if (keep > 0)
            list->setCurrentItemData(keep);
        refreshTransportButtons();
    });
}

// Turns the filters' controls into conditions on the list schema: an example value, an operator
// and, for a range, a second value. It needs a list schema that was just reset, which
// refreshListView sees to. active gathers whether a filter is in use and finally decides whether
// the button that clears them can be pressed.
void TDataEntryController::applyUserFilters()
{
    TSchema& schema = *m_listSchema;
    bool active = false;
    for (const auto& holder : m_filters) {
        TUserFilter& filter = *holder;
        const int f = filter.field;
        switch (filter.kind) {
        case TUserFilter::fkLookup: {
            if (!filter.lookup || filter.lookup->getItemIndex() < 0)
                break;
            const int id = filter.lookup->getCurrentItemData();
            // 0 is a valid code and filters like any other. Of the negative numbers only
            // noFilterChoice counts as a choice, and it sets no value.
            if (id >= 0) {
                schema.setFieldValue(f, id);
                active = true;
            } else if (id == noFilterChoice) {
                active = true;
            }
            break;
        }
        case TUserFilter::fkBoolean: {
            const int state = yesNoOf(filter);
            // Don't Care takes the field out of the search, so that rows with either value are
            // listed.
            if (state == 2) {
                schema.setSearchOperator(f, soNone);
                break;
            }
            schema.setFieldValue(f, state == 1);
            schema.setSearchOperator(f, soEqual);
            active = true;
            break;
        }
        case TUserFilter::fkText: {
            if (!filter.text || !filter.operatorBox)
                break;
            schema.setFieldValue(f, filter.text->text());
            // For REGEXP this sets soRegExp, and the matching itself happens in refreshListView.
            // Without a chosen operator it sets soNone, even if a text has been typed.
            schema.setSearchOperator(f, searchOperatorOf(filter.operatorBox->currentIndex()));
            active = true;
            break;
        }
        case TUserFilter::fkInteger:
        case TUserFilter::fkNumber: {
            const QString fromText = numberText(filter.from);
            const QString toText = numberText(filter.to);
            // The texts decide whether a bound exists, not the numbers read from them. A typed 0
            // is therefore a real bound and differs from an empty edit.
            if (fromText.isEmpty() && toText.isEmpty()) {
                schema.setSearchOperator(f, soNone);
                break;
            }
            const double from = TRealEdit::readValue(fromText);
            const double to = TRealEdit::readValue(toText);
            // Gives the field a value of its own type. A whole-number field receives an int, and
            // the cast cuts off a fraction: 12.9 becomes 12.
            const auto setNumber = [&](double value) {
                if (filter.kind == TUserFilter::fkInteger)
                    schema.setFieldValue(f, static_cast<int>(value));
                else
                    schema.setFieldValue(f, value);
            };
            if (!fromText.isEmpty() && !toText.isEmpty()) {
                // The bounds may be typed in either order: from 50 to 10 searches between 10 and
                // 50. The lower one is the field's value, the upper one the separate search value
                // that soBetween needs.
                setNumber(std::min(from, to));
                // The second bound travels as text. 17 significant digits are enough to read back
                // exactly the same double.
                schema.setSearchValue(f, QString::number(std::max(from, to), 'g', 17));
                schema.setSearchOperator(f, soBetween);
            } else if (!fromText.isEmpty()) {
                setNumber(from);
                schema.setSearchOperator(f, soGreaterOrEqual);
            } else {
                setNumber(to);
                schema.setSearchOperator(f, soLessOrEqual);
            }
            active = true;
            break;
        }
        case TUserFilter::fkDate: {
            const TDateTime from = dateOf(filter.fromDate);
            const TDateTime to = dateOf(filter.toDate);
            const bool hasFrom = dateSet(from);
            const bool hasTo = dateSet(to);
            if (!hasFrom && !hasTo) {
                schema.setSearchOperator(f, soNone);
                break;
            }
            // A date-time column may hold the moment of the day a row was written (a
            // letter is filed with it): the last day is taken in whole, to its last second.
            const auto lastSecondOf = [](TDateTime day) {
                // A bound of 5 March becomes 5 March 23:59:59. Left at midnight, it would miss
                // every row written later on that day.
                return toDateTimeSerial(dateOfSerial(day), QTime(23, 59, 59));
            };
            if (hasFrom && hasTo) {
                // As with numbers, the earlier date is the lower bound whichever edit holds it.
                // Only the later one is moved to the end of its day.
                schema.setFieldValueDateTime(f, std::min(from, to));
                schema.setSearchValue(f, QString::number(lastSecondOf(std::max(from, to)), 'g', 17));
                schema.setSearchOperator(f, soBetween);
            } else if (hasFrom) {
                schema.setFieldValueDateTime(f, from);
                schema.setSearchOperator(f, soGreaterOrEqual);
            } else {
                // With only an upper date the field's own value is the bound, so the move to the
                // last second is made on it directly.
                schema.setFieldValueDateTime(f, lastSecondOf(to));
                schema.setSearchOperator(f, soLessOrEqual);
            }
            active = true;
            break;
        }
        case TUserFilter::fkNone: break;
        }
    }
    m_view->setButtonEnabled(TDataEntryButton::ClearFilters, active);
}

// ---------------------------------------------------------------------------------------
// The filter panel

void TDataEntryController::buildFilterPanel()
{
    guard(2045, "buildFilterPanel", [&] {
        // Without filters the panel keeps its height, and no empty space is added below the find
        // edit.
        if (m_filters.empty())
            return;
        QWidget* panel = m_view->filterPanel();
        QVBoxLayout* layout = m_view->filterLayout();
        const int panelWidth = TfrmDataEntryView::leftPanelWidth;
        // Room for a control that fills the row: the 75 pixels left of it and 6 at the right edge
        // are taken off the panel's width.
        const int wide = panelWidth - 81;
        QFont small = m_view->font();
        small.setPointSize(6);
        TDataController* dc = dataController();
        for (const auto& holder : m_filters) {
            TUserFilter& filter = *holder;
            // The row is the parent of its label and controls, so Qt deletes them with it. The
            // pointers kept in the filter do not own them.
            auto* row = new QWidget(panel);
            row->setFixedHeight(filterRowHeight);
            row->setMinimumWidth(panelWidth - 8);
            filter.row = row;
            auto* label = new QLabel(filter.caption, row);
            label->setFont(small);
            label->setGeometry(4, 1, filterControlLeft - 6, 16);
            filter.label = label;
            // Typing restarts the delay instead of reloading, so a word typed quickly causes one
            // reload, not one per letter. A choice from a list is complete at once and calls
            // filterChanged directly.
            const auto restart = [this] { m_view->restartFilterTimer(); };
            switch (filter.kind) {
            case TUserFilter::fkLookup: {
                auto* box = new TGridComboBox(row);
                box->setBorderStyle(TGridComboBox::bsNone);
                box->setGeometry(filterControlLeft, 0, wide, 16);
                box->setLookupTableWithDC(dc, m_schema->getForeignKeyTable(filter.field), QStringLiteral("Identifier"),
                                          true, QStringLiteral("Description"));
                if (TLiteSpeedButton* first = box->getButton(0))
                    first->setToolTip(QStringLiteral("List"));
                connect(box, &TGridComboBox::OnSelectItem, this, [this] { filterChanged(); });
                connect(box, &TGridComboBox::OnThirdButtonClick, this, [this] { filterChanged(); });
                filter.lookup = box;
                break;
            }
            case TUserFilter::fkText: {
                auto* box = new QComboBox(row);
                for (int i = 0; i < operatorTexts().size(); ++i)
                    box->addItem(operatorTexts()[i], i);
                // No operator is chosen at first, which searchOperatorOf maps to soNone.
                box->setCurrentIndex(-1);
                box->setToolTip(QStringLiteral("List"));
                box->setGeometry(filterControlLeft, 0, 105, 16);
                // The activated signal comes only from the user's choice. Setting the index in
                // code, as clearFilters does, does not raise it.
                connect(box, &QComboBox::activated, this, [this] { filterChanged(); });
                auto* edit = new TLiteEdit(row);
                edit->setFrame(false);
                edit->setGeometry(185, 0, 120, 16);
                // Unlike activated, textChanged is raised for changes made in code too. That is
                // why clearFilters has to stop the timer after it has emptied the edits.
                connect(edit, &QLineEdit::textChanged, this, restart);
                filter.operatorBox = box;
                filter.text = edit;
                break;
            }
            case TUserFilter::fkInteger:
            case TUserFilter::fkNumber: {
                // Side 0 is the lower edit and side 1 the upper. They cover 75 to 175 and 200 to
                // 300, with the word between them starting at 180.
                for (int side = 0; side < 2; ++side) {
                    auto* edit = new TRealEdit(row);
                    edit->setFrame(false);
                    if (filter.kind == TUserFilter::fkInteger) {
                        edit->setThousandsSeparator(false);
                        edit->setCurrencySymbol(false);
                        edit->setFloatingDecimalPoint(false);
                        edit->setFixedDecimalPlaces(0);
                    }
                    edit->setGeometry(side == 0 ? filterControlLeft : 200, 0, 100, 16);
                    // Emptied before the signal is connected, so that building the panel does not
                    // start the filter timer.
                    edit->clear();
                    connect(edit, &QLineEdit::textChanged, this, restart);
                    (side == 0 ? filter.from : filter.to) = edit;
                }
                auto* to = new QLabel(QStringLiteral("to"), row);
                to->setGeometry(180, 1, 20, 16);
                break;
            }
            case TUserFilter::fkDate: {
                for (int side = 0; side < 2; ++side) {
                    auto* edit = new TDateTimeEdit(row);
                    edit->setBorderStyle(bsNone);
                    edit->setGeometry(side == 0 ? filterControlLeft : 200, 0, 100, 16);
                    connect(edit, &QLineEdit::textChanged, this, restart);
                    (side == 0 ? filter.fromDate : filter.toDate) = edit;
                }
                auto* to = new QLabel(QStringLiteral("to"), row);
                to->setGeometry(180, 1, 20, 16);
                break;
            }
            case TUserFilter::fkBoolean: {
                // Radio buttons exclude one another among those with the same parent. A widget for
                // each filter keeps the choice of one filter from releasing that of another.
                auto* group = new QWidget(row);
                group->setGeometry(filterControlLeft, 0, wide, 16);
                filter.dontCare = new QRadioButton(QStringLiteral("Don't Care"), group);
                filter.dontCare->setGeometry(0, 0, 120, 16);
                filter.yes = new QRadioButton(QStringLiteral("Yes"), group);
                filter.yes->setGeometry(120, 0, 60, 16);
                filter.no = new QRadioButton(QStringLiteral("No"), group);
                filter.no->setGeometry(180, 0, 60, 16);
                filter.dontCare->setChecked(true);
                break;
            }
            case TUserFilter::fkNone: break;
            }
            layout->addWidget(row);
        }
        // Added to the height the panel already asks for. Three filters add 3 * 17 + 18 = 69
        // pixels.
        panel->setMinimumHeight(panel->minimumHeight() + filterRowHeight * static_cast<int>(m_filters.size()) + 18);
    });
}

void TDataEntryController::filterChanged()
{
    guard(2045, "filterChanged", [&] {
        // A choice can arrive while the delay for typed text is still running. This call reads
        // every filter, so the waiting one is no longer needed.
        m_view->filterTimer()->stop();
        // Compares each control with what this method saw at its last call. Each filter is gone
        // through to the end even after a difference was found, so that all stored values are up
        // to date for the next call.
        bool changed = false;
        for (const auto& holder : m_filters) {
            TUserFilter& f = *holder;
            switch (f.kind) {
            case TUserFilter::fkLookup: {
                const int id = f.lookup && f.lookup->getItemIndex() >= 0 ? f.lookup->getCurrentItemData() : -1;
                changed |= id != f.lastLookup;
                f.lastLookup = id;
                break;
            }
            case TUserFilter::fkText: {
                const QString text = f.text ? f.text->text() : QString();
                const int op = f.operatorBox ? f.operatorBox->currentIndex() : -1;
                changed |= text != f.lastText || op != f.lastOperator;
                f.lastText = text;
                f.lastOperator = op;
                break;
            }
            case TUserFilter::fkBoolean: {
                const int state = yesNoOf(f);
                changed |= state != f.lastYesNo;
                f.lastYesNo = state;
                break;
            }
            case TUserFilter::fkInteger:
            case TUserFilter::fkNumber: {
                const QString from = numberText(f.from);
                const QString to = numberText(f.to);
                // The texts are compared, not their values, so changing 1 to 1.0 counts as a
                // change.
                changed |= from != f.lastFrom || to != f.lastTo;
                f.lastFrom = from;
                f.lastTo = to;
                break;
            }
            case TUserFilter::fkDate: {
                const TDateTime from = dateOf(f.fromDate);
                const TDateTime to = dateOf(f.toDate);
                changed |= from != f.lastFromDate || to != f.lastToDate;
                f.lastFromDate = from;
                f.lastToDate = to;
                break;
            }
            case TUserFilter::fkNone: break;
            }
        }
        // Choosing the same item again, or typing a letter and removing it within the delay,
        // leaves all values equal and saves reading the table again.
        if (changed)
            refreshListView(true);
    });
}

void TDataEntryController::clearFilters()
{
    guard(2045, "clearFilters", [&] {
        m_view->setButtonEnabled(TDataEntryButton::ClearFilters, true);
        for (const auto& holder : m_filters) {
            TUserFilter& f = *holder;
            if (f.lookup && f.lookup->getItemIndex() >= 0)
                f.lookup->setItemIndex(-1);
            if (f.dontCare)
                f.dontCare->setChecked(true);
            // Which of these edits exist depends on the filter's kind, so the null ones are passed
            // over. The common base type lets one loop empty number, date and text edits.
            for (TLiteEdit* edit :
                 {static_cast<TLiteEdit*>(f.from), static_cast<TLiteEdit*>(f.to), static_cast<TLiteEdit*>(f.fromDate),
                  static_cast<TLiteEdit*>(f.toDate), static_cast<TLiteEdit*>(f.text)})
                if (edit)
                    edit->clear();
            if (f.operatorBox)
                f.operatorBox->setCurrentIndex(-1);
        }
        // The reload below is the one the cleared texts asked for.
        m_view->filterTimer()->stop();
        // Forced, because clearing must show the whole list even while automatic refreshing is
        // off.
        refreshListView(true);
    });
}
