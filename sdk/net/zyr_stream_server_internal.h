// The listener's reader of one request, apart from its sockets so that it can be fuzzed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "sdk/io/zyr_http_header.h"

struct zyr_stream_server_request {
    std::string method, target;  // the target without its leading "/"
    zyr_http_header_t *headers = nullptr;
    std::string body;
    size_t head_size = 0;  // the request line and headers with their closing empty line
    zyr_stream_server_request() = default;
    zyr_stream_server_request(const zyr_stream_server_request &) = delete;
    zyr_stream_server_request &operator=(const zyr_stream_server_request &) = delete;
    ~zyr_stream_server_request() { zyr_http_header_remove_all(&headers); }
};

// Reads the request held in the first a_size bytes of a_in: 0 once it is whole (a_out filled);
// 1 while more bytes are needed; otherwise the HTTP status of its refusal (400, 413, 431) with
// *a_why naming it. Reads no further than the header block's bound and the request's bound.
int zyr_stream_server_request_read(const char *a_in, size_t a_size, zyr_stream_server_request *a_out,
                                   const char **a_why);

// The value of "name=value" among the comma-separated pairs of a query: false when it is not
// there.
bool zyr_stream_server_param(const std::string &a_query, const char *a_name, std::string *a_out);
// The same, as a decimal number of at most 10 digits and at most a_max.
bool zyr_stream_server_param_uint(const std::string &a_query, const char *a_name, uint64_t a_max, uint64_t *a_out);
