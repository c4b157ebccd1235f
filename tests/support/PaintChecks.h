#pragma once
// Helpers for tests that compare what widgets show on screen with a fresh paint of them.
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QStyleHints>

namespace quillory::test {

// Holds the text cursor still while it lives: a blinking cursor would make two pictures
// of one moment differ.
struct SteadyCursor {
    int flash = QGuiApplication::styleHints()->cursorFlashTime();
    SteadyCursor() { QGuiApplication::styleHints()->setCursorFlashTime(0); }
    ~SteadyCursor() { QGuiApplication::styleHints()->setCursorFlashTime(flash); }
    SteadyCursor(const SteadyCursor&) = delete;
    SteadyCursor& operator=(const SteadyCursor&) = delete;
};

// Joins the regions a widget it filters is asked to paint.
class PaintedRegion : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

// Counts the paint events a widget it filters receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace quillory::test
