// How the settings screen's objects run their commands: through the command dispatcher in
// the UI or the system session, the result delivered on the main thread while the
// receiver exists (no error callback: a failure arrives as a result holding "error").
// The runner is process-wide and may be replaced before the objects are made (tests run
// commands through the worker factory this way). Main thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace Zyr::ModuleCommands {

using Result = std::function<void(const QVariant&)>;
using Runner = std::function<void(const QString& command, const QVariantMap& params, bool systemSession,
                                  Result onResult)>;

// Runs `command`; `onResult` (may be empty) runs only while `receiver` exists.
void run(const QString& command, const QVariantMap& params, bool systemSession, QObject* receiver, Result onResult);
// Replaces the runner; an empty one restores the dispatcher.
void setRunner(Runner runner);

}  // namespace Zyr::ModuleCommands
