#pragma once
// Mouse-wheel forwarding: the grids do not scroll on a wheel turn by
// themselves; the main window hands every wheel turn that reaches it to the
// grid that has the focus, one row per turn. The turn then goes on to the
// window's own handling. The forwarding watches every wheel turn over a
// widget of the frame's window (a filter of the program's events, owned by
// the frame and registered with filtriProgramma, never with the
// application), so a turn reaches the focused grid wherever the pointer is.
class QWidget;
class slxGrid;

// Starts forwarding for the window `frame` (not in development mode: the
// caller decides). Calling it again for the same window does nothing.
void hookWheel(QWidget *frame);
// Stops forwarding for `frame`; nothing when it was not hooked.
void unhookWheel(QWidget *frame);
// The grid that owns the focused widget, or nullptr.
slxGrid *focusedGrid();
