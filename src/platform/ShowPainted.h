// Showing and raising top-level windows so that they are painted before the call returns.
//
// Qt paints a window only once the window system has exposed it, which arrives as an event; a
// window shown during a long synchronous step (the start-up) would stay blank until the step
// ends. These functions wait for the exposure, handling no user input meanwhile, so nothing else
// can run, then paint the window.
#pragma once

class QWidget;

// Shows the window and paints it (waits at most a second for the exposure).
void ShowPainted(QWidget& window);

// As ShowPainted, with `above` kept over the window: a window shown later would otherwise cover
// it where no window manager stacks them, and it would stay blank once uncovered.
void ShowPaintedBelow(QWidget& window, QWidget& above);

// Raises the window and paints it. Where windows are not composited (X11), a window that was
// covered, by a message box say, is exposed again by an event; this waits briefly for it.
void RaisePainted(QWidget& window);
