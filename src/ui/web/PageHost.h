#pragma once
// The top-level window that page windows open in. The page engine draws its views through
// OpenGL, and a window that takes such a view must draw through OpenGL as a whole: the
// toolkit makes a window that does not a new native window the moment the first view is
// put in it, and the window system then forgets what it knew of the old one (maximised,
// its place, the windows that stay above it).
class QWidget;

namespace pagehost {

// Readies a top-level window, before it first shows, to take page windows: it draws
// through OpenGL from its first showing and keeps its native window for good. Nothing
// where OpenGL does not work (the page engine cannot draw there either).
void prepare(QWidget* window);

}  // namespace pagehost
