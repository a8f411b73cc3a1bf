// The SDK side of start-up and shutdown, kept in one place: the reactor with one worker,
// the HTTP client's time-outs and buffer size, and stopping the reactor and the SDK's
// processing threads again.
#pragma once

namespace Zyr::SdkRuntime {

// zyr_events_init(1, 0), zyr_client_http_set_params(20000, 60000, 8192), zyr_events_start().
// Failures are logged by the SDK and not acted on here.
void start();

// zyr_events_stop_all(), then zyr_proc_thread_deinit().
void stopEvents();
void stopProcThreads();

}  // namespace Zyr::SdkRuntime
