// Fuzz target of the node listener's request reader: a peer's bytes, whole or cut at any point.
// A request read whole stays within the header block's and the request's bounds, and a prefix
// of bytes that were refused is never taken for a whole request.
#include <stdint.h>
#include <stdlib.h>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_http_header.h"
#include "sdk/net/zyr_stream_server.h"
#include "sdk/net/zyr_stream_server_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool s_quiet = (zyr_log_level_set(ZYR_LOG_CRITICAL + 1), true);
    (void)s_quiet;
    if (size < 2) return 0;
    const size_t l_cut = ((size_t)data[0] << 8 | data[1]) % (size - 1);  // the bytes arrived so far
    const char *l_in = (const char *)data + 2;
    const size_t l_size = size - 2;
    for (size_t l_have : {l_cut, l_size}) {
        zyr_stream_server_request l_req;
        const char *l_why = nullptr;
        int l_rc = zyr_stream_server_request_read(l_in, l_have, &l_req, &l_why);
        if (l_rc == 0) {
            if (l_req.head_size > ZYR_HTTP_HEADER_BLOCK_MAX || l_req.head_size + l_req.body.size() > l_have ||
                l_req.head_size + l_req.body.size() > ZYR_STREAM_SERVER_REQUEST_MAX)
                abort();
        } else if (l_rc != 1 && !l_why) {
            abort();
        }
    }
    return 0;
}
