#pragma once
// Small helpers shared by the tests.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>

#include <stdexcept>

// Texts in test failures, readable.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quillory::test {

// Runs the call and answers the exception of class E that it raised; a call that raises
// nothing fails the test.
template <class E, class F>
E raised(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "nothing raised";
    throw std::logic_error("nothing raised");
}

// A command-line tool's run (pdftotext, qpdf and the like): its exit code (-1 when it did
// not start or crashed) and its output and error output together.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForStarted(10000)) {
        result.output = program + QStringLiteral(" is not installed");
        return result;
    }
    process.waitForFinished(60000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Counts the events of one type that reach it.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type = QEvent::User) : m_type(type) {}
    bool event(QEvent* e) override
    {
        if (e->type() == m_type) {
            ++delivered;
            return true;
        }
        return QObject::event(e);
    }
    int delivered = 0;

private:
    QEvent::Type m_type;
};

}  // namespace quillory::test
