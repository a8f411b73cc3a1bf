// The command framework's entry points as the application shell uses them: command
// requests and their dispatch, the registrar, the router, the approval bridge, the
// worker pool's main-thread hand-off and the transaction queue.
//
// Each part has its own header; this one gathers them for the shell and declares nothing of
// its own: each part's header says which of its functions run on the main thread, and asserts it.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>

class ZyrManagerProvider;
