// SDK reactor start and stop for the application; see sdk_runtime.h.
#include "app/core/sdk_runtime.h"

#include <QDebug>

// The reactor and the HTTP client are not linked into the application yet; start() and
// the stops only say so until they are.
namespace Zyr::SdkRuntime {

void start()
{
    qDebug() << "[SdkRuntime] event reactor not linked yet; starting without it";
}

void stopEvents()
{
}

void stopProcThreads()
{
}

}  // namespace Zyr::SdkRuntime
