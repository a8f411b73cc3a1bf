// The program's start-up sequence and single-instance guard.
//
// qMain brings up, in a fixed order on the main thread: the web view, the toolkit
// attributes and style, the GUI application, the single-instance guard, the logger, the
// SDK reactor, the settings migration, the application object and the QML engine; it then runs the event loop and
// hands the end of the process to the staged shutdown.
//
// The guard is an exclusive lock on a file inside the wallet's folder ("<name>.instance.lock"),
// so every name of that folder reaches it; the kernel releases it when the holder ends, also
// by a crash, so a dead instance never blocks the next start.
#pragma once

#include <QString>

int qMain(int argc, char** argv);

// True when this process is the only instance (and now holds the lock); false after the
// warning "The application '%1' is already running." was shown (on standard error, and in
// a message box where a user can see one).
bool SingleApplicationTest(const QString& name);

// The lock file SingleApplicationTest uses for a name.
QString singleInstanceLockPath(const QString& name);

namespace Zyr {
// Keeps the graphics drivers' shader caches off for this process and what it starts: Mesa's
// (MESA_SHADER_CACHE_DISABLE, and MESA_GLSL_CACHE_DISABLE for older releases, with
// MESA_SHADER_CACHE_DIR dropped) and the NVIDIA driver's (__GL_SHADER_DISK_CACHE). They would
// be written under ~/.cache, outside the data folder, by the first window drawn with OpenGL,
// a refusal's message box included (as root with another user's XDG_CACHE_HOME, root-owned in
// that user's home). Called first in qMain, before any application object.
void keepShaderCachesOff();

// The shutdown handler "Stop Application Services": stops the SDK reactor and processing
// threads and the application's services, then ends the process at once with the
// shutdown's exit code (a failure code of the event loop is kept).
void stopApplicationServices();
}  // namespace Zyr
