#include "ui/web/PageHost.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWidget>

namespace pagehost {

void prepare(QWidget* window)
{
    // The context that the program's OpenGL drawing shares, made at the application's
    // start where OpenGL works.
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!window || !shared || !shared->isValid())
        return;
    // A hidden OpenGL child is what tells the toolkit to give the window an OpenGL native
    // window; it never draws.
    auto* surface = new QOpenGLWidget(window);
    surface->setObjectName(QStringLiteral("pageHostSurface"));
    surface->hide();
}

}  // namespace pagehost
