// Work that the first picture of the window need not wait for (the update check, the wallet
// migration) waits for it instead: the start-up arms the gate before the interface loads,
// the main window's first frame opens it, and a fallback delay opens it when no frame comes
// (a window that never shows, a failed load). Without an armed gate (tests, tools) waiting
// work runs at once. Main thread only.
//
// ZYR_STARTUP_PROBE=<CLOCK_MONOTONIC nanoseconds taken just before the program was started>
// makes the program print "startup-probe first-frame-us=<N> rss-kb=<N>" to standard error at
// its first frame and quit; bench/startup times the start this way.
#pragma once

#include <QObject>

#include <functional>

class QQuickWindow;

namespace ZyrFirstFrame {

// A window is about to load; tasks from now on wait for its first frame.
void arm(int fallbackMs = 5000);

// Runs `task` when the gate opens, or at once when it is not armed or already open; dropped
// when `context` is destroyed first.
void whenShown(QObject* context, std::function<void()> task);

// The loaded main window, or nullptr when the load produced none (which opens the gate).
void watch(QQuickWindow* window);

// True once the gate has opened (or was never armed).
bool isOpen();

// Back to the unarmed state (tests).
void reset();

}  // namespace ZyrFirstFrame
