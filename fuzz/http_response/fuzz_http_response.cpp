// Fuzz target of the HTTP client's reply parsing: status line, headers, fixed-length, chunked
// and until-close bodies, streaming. Every reply must end in exactly one final callback.
// The first byte picks the method, the progress mode and the size of the pieces.
#include <stdint.h>
#include <stdlib.h>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_client_http_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (size < 1) return 0;
    uint8_t l_sel = data[0];
    static const uint32_t l_methods[] = {ZYR_HTTP_METHOD_GET, ZYR_HTTP_METHOD_POST, ZYR_HTTP_METHOD_HEAD, ZYR_HTTP_METHOD_GET};
    static const size_t l_pieces[] = {1, 7, 64, 100000};
    int l_finals = zyr_client_http_replay(data + 1, size - 1, l_pieces[(l_sel >> 3) & 3], l_methods[l_sel & 3], l_sel & 4);
    if (l_finals != 1) abort();
    return 0;
}
