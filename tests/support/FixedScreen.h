#pragma once
// The desktop a window test runs on: one screen whose usable area the test chooses, and the
// window keeper that places the windows on it, each for the length of a scope.
#include <QPoint>
#include <QRect>

#include "ui/framework/Screen.h"

namespace quillory::test {

class FixedScreen final : public IScreen {
public:
    explicit FixedScreen(const QRect& area) : m_area(area) { TScreen::setScreen(this); }
    ~FixedScreen() override { TScreen::setScreen(nullptr); }
    FixedScreen(const FixedScreen&) = delete;
    FixedScreen& operator=(const FixedScreen&) = delete;
    QRect availableGeometry(const QPoint&) const override { return m_area; }

private:
    QRect m_area;
};

struct KeeperInstalled {
    KeeperInstalled() { TWindowKeeper::install(); }
    ~KeeperInstalled() { TWindowKeeper::uninstall(); }
    KeeperInstalled(const KeeperInstalled&) = delete;
    KeeperInstalled& operator=(const KeeperInstalled&) = delete;
};

}  // namespace quillory::test
