#pragma once
// The animated busy cursor: a turning yin-yang drawn in sixteen frames, eight of the
// busy set and eight of the background set (an arrow with a small yin-yang). A 500 ms
// timer moves the screen cursor to the next frame of the set in use.
#include <QCursor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QTimer>

class TYinYang : public QObject {
public:
    // Cursor numbers of the frames: 8 to 15 the busy set, 16 to 23 the background set;
    // 0 is the default cursor.
    static constexpr int FirstBusyFrame = 8;
    static constexpr int FirstBackgroundFrame = 16;
    static constexpr int FrameCount = 8;

    // The program's busy cursor, created (and running) on first use; it lives as long
    // as the application object.
    static TYinYang& instance();
    explicit TYinYang(QObject* parent = nullptr);
    ~TYinYang() override;

    // Stops the animation and shows the default cursor.
    void pause();
    // Animates again when the busy level is above 0.
    void resume();
    bool isPaused() const { return m_paused; }
    int busyLevel() const { return m_busyLevel; }
    const QTimer& timer() const { return m_timer; }

    // One tick: the next frame of the set in use; from a cursor outside that set, its
    // first frame.
    void advance();
    // The cursor number shown now (0: the default).
    int currentCursor() const { return m_current; }
    // The cursor of a number 8 to 23.
    QCursor frameCursor(int number) const;
    // Draws one frame (0 to 7) of a set.
    static QPixmap drawFrame(int frame, bool background);

private:
    void show(int number);

    QTimer m_timer;
    bool m_paused = false;
    int m_busyLevel = 0;
    int m_current = 0;
    bool m_overrideSet = false;
    QList<QCursor> m_cursors;  // cursor numbers 8 to 23
};
