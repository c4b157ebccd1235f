#include "ui/controls/LiteComboBox.h"

#include <QRegularExpression>

#include "data/DataController.h"
#include "data/LiteQuery.h"
#include "ui/framework/ViewCommands.h"

bool isPlainSqlName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

TLiteComboBox::TLiteComboBox(QWidget* parent) : QComboBox(parent)
{
    try {
        setEditable(false);
        connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
            failure::guarded<ELiteComboBoxError>(5002, "click", [&] { postChildMessage(this, cm::ChildClick); });
        });
        showColor(clWindow);
    } catch (const TVantrellException& e) {
        throw ELiteComboBoxError(e.trace(), 5005, QStringLiteral("ctor"));
    } catch (const std::exception& e) {
        throw ELiteComboBoxError(QStringLiteral("ctor - ") + exceptionMessage(e), 5006);
    }
}

void TLiteComboBox::showColor(TColor color)
{
    m_shownColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(color));
    p.setColor(QPalette::Button, toQColor(color == clWindow ? clBtnFace : color));
    setPalette(p);
}

void TLiteComboBox::clear()
{
    failure::guarded<ELiteComboBoxError>(5003, "clear", [&] { QComboBox::clear(); });
}

void TLiteComboBox::addItem(const QString& text, const QString& secondText, int itemData)
{
    QComboBox::addItem(text);
    const int index = count() - 1;
    setItemData(index, itemData, ItemDataRole);
    setItemData(index, secondText, SecondTextRole);
}

int TLiteComboBox::getItemData(int index) const
{
    return index >= 0 && index < count() ? itemData(index, ItemDataRole).toInt() : -1;
}

QString TLiteComboBox::getSecondText(int index) const
{
    return index >= 0 && index < count() ? itemData(index, SecondTextRole).toString() : QString();
}

int TLiteComboBox::getCurrentItemData() const
{
    return getItemData(currentIndex());
}

void TLiteComboBox::setLookupTable(const QString& table)
{
    setLookupTableWith(table, QStringLiteral("Identifier"), QStringLiteral("Description"));
}

void TLiteComboBox::setLookupTableWith(const QString& table, const QString& keyColumn, const QString& textColumn)
{
    setLookupTableWithDC(nullptr, table, keyColumn, textColumn);
}

void TLiteComboBox::setLookupTableWithDC(TDataController* controller, const QString& table, const QString& keyColumn,
                                         const QString& textColumn)
{
    failure::guarded<ELiteComboBoxError>(5001, "setLookupTableWith", [&] {
        for (const QString& name : {table, keyColumn, textColumn})
            if (!isPlainSqlName(name))
                throw ELiteComboBoxError(QStringLiteral("setLookupTableWith - not a table or column name: ") + name,
                                         5001);
        const QString select =
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY Description").arg(keyColumn, textColumn, table);
        TLiteQuery query(controller ? controller : TDataController::instance(), select);
        if (!query.isOpen())
            return;
        while (!query.eof()) {
            addItem(query.asString(1), query.asString(1), query.asInteger(0));
            query.next();
        }
    });
}

void TLiteComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    postChildMessage(this, cm::ChildEnabled);
    showColor(m_focusColor);
}

void TLiteComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    postChildMessage(this, cm::ChildDisabled);
    showColor(clWindow);
}
