#pragma once
// Fonts and text layout need a QGuiApplication. The host creates its own (with a window system) before anything
// draws; everywhere else (tests, the headless runner) the first font or measurement creates one on the
// offscreen platform.

// Creates a QGuiApplication on the offscreen platform unless one exists. Main thread only. Aborts when a
// non-GUI QCoreApplication already exists (fonts cannot load without the GUI platform).
void ensureGuiApplication();
