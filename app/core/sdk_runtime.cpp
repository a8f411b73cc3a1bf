// SDK reactor start and stop for the application; see sdk_runtime.h.
#include "app/core/sdk_runtime.h"

#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_events.h"

namespace Zyr::SdkRuntime {

void start()
{
    // One worker with the default connection time-out; the HTTP time-outs end node requests
    // with an error before the node transport's own 90-second wait does.
    zyr_events_init(1, 0);
    zyr_client_http_set_params(20000, 60000, 8192);
    zyr_events_start();
}

void stopEvents()
{
    zyr_events_stop_all();
}

void stopProcThreads()
{
    zyr_proc_thread_deinit();
}

}  // namespace Zyr::SdkRuntime
