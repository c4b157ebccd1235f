#pragma once
// What the record window tests share: a listener that records the commands the window
// posts (the controls' own focus and click messages left out), and a window with one
// field of every kind.
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "dataentry/records/DataEntryView.h"
#include "ui/framework/Controller.h"

namespace quillory::test {

struct TPostedCommand {
    int command;
    int argument;
    QString text;
    bool operator==(const TPostedCommand& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TPostedCommand& c)
{
    return out << "{" << c.command << ", " << c.argument << ", \"" << c.text.toStdString() << "\"}";
}

class CommandRecorder {
public:
    // The result the listener answers to every command.
    int answer = 0;
    // Runs for every recorded command (after it was recorded).
    std::function<void(const TPostedCommand&, int& result)> onCommand;
    QList<TPostedCommand> commands;

    TViewListener listener()
    {
        return [this](TViewCommand command, int argument, int& result, QObject*, const QString& text) {
            // The controls' focus, key and click messages are the base window's business.
            if (command == vcChildKeyDown || command == vcChildKeyUp || command == vcChildClick ||
                command == vcChildEnabled || command == vcChildDisabled)
                return;
            commands.append({int(command), argument, text});
            result = answer;
            if (onCommand)
                onCommand(commands.last(), result);
        };
    }
    QList<int> codes() const
    {
        QList<int> all;
        for (const TPostedCommand& c : commands)
            all.append(c.command);
        return all;
    }
    void clear() { commands.clear(); }
};

// Indexes of the fields that makeEveryKind adds.
enum EveryKind {
    ekIdentifier,
    ekName,
    ekNotes,
    ekAge,
    ekActive,
    ekAmount,
    ekFee,
    ekBorn,
    ekGender,
    ekPolicy,
    ekMemo,
    ekCount
};

// A window with a hidden key, text fields, an integer, a check box, money and currency,
// a date, a lookup field, a read-only link and a memo.
inline void addEveryKind(TfrmDataEntryView& view)
{
    view.addHiddenField(QStringLiteral("Identifier"), dftInteger);
    view.addField(QStringLiteral("Last Name"), dftWideText, 0, true, 50);
    view.addField(QStringLiteral("Doctor & Nurse"), dftText, 0, false, 10);
    view.addField(QStringLiteral("Age"), dftInteger, 0, false, 0);
    view.addField(QStringLiteral("Active"), dftBoolean, 0, false, 0);
    view.addField(QStringLiteral("Amount Billed"), dftMoney, 0, false, 0);
    view.addField(QStringLiteral("Office Fee"), dftCurrency, 0, false, 0);
    view.addField(QStringLiteral("Date of Birth"), dftDateTime, 0, false, 0);
    view.addLookupFieldWithRows(
        QStringLiteral("Gender"),
        {{1, QStringLiteral("Female")}, {2, QStringLiteral("Male")}, {3, QStringLiteral("Prefer not to say")}});
    TDisplayField* policy = view.addReadOnlyField(QStringLiteral("Policy"), dftInteger, QStringLiteral("7"));
    policy->setDisplayValue(QStringLiteral("Acme Health - PPO"));
    view.addField(QStringLiteral("Notes"), dftMemo, 0, false, 0);
}

}  // namespace quillory::test
