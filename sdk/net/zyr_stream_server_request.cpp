// The listener's reader of one request and of its query (see zyr_stream_server_internal.h).
#include "sdk/net/zyr_stream_server_internal.h"

#include <string.h>
#include <strings.h>
#include <stdlib.h>

#include <algorithm>

#include "sdk/net/zyr_stream_server_places.h"

// Parses a request from the buffer's start at each call: finds the empty line, splits the request
// line, reads the headers, settles the body's length, then copies the body. An answer of 1 for a
// missing body comes after method, target and headers are set, so a_out counts only on 0. The two
// query readers share no state with it; the numeric one gets its text from the other.
int zyr_stream_server_request_read(const char *a_in, size_t a_size, zyr_stream_server_request *a_out,
                                   const char **a_why) {
    const char *l_end = (const char *)memmem(a_in, std::min<size_t>(a_size, ZYR_HTTP_HEADER_BLOCK_MAX), "\r\n\r\n", 4);
    if (!l_end) {
        // Below the bound the empty line may still arrive; at the bound no further byte could
        // help.
        if (a_size < ZYR_HTTP_HEADER_BLOCK_MAX) return 1;
        *a_why = "a request of too long a header";
        return 431;
    }
    const size_t l_head = (size_t)(l_end - a_in) + 4;
    const char *l_line_end = (const char *)memmem(a_in, l_head, "\r\n", 2);
    std::string l_line(a_in, (size_t)(l_line_end - a_in));
    size_t l_sp1 = l_line.find(' '), l_sp2 = l_sp1 == std::string::npos ? l_sp1 : l_line.find(' ', l_sp1 + 1);
    if (l_sp2 == std::string::npos || l_line.compare(l_sp2 + 1, 7, "HTTP/1.") != 0 || l_line[l_sp1 + 1] != '/') {
        *a_why = "a malformed request line";
        return 400;
    }
    a_out->method = l_line.substr(0, l_sp1);
    // For "POST /enc_init/x HTTP/1.1" the spaces are at 4 and 16, so 10 characters from 6 give
    // "enc_init/x".
    a_out->target = l_line.substr(l_sp1 + 2, l_sp2 - l_sp1 - 2);
    const char *l_block = l_line_end + 2;
    if (zyr_http_header_parse_block(l_block, (size_t)(a_in + l_head - l_block), &a_out->headers) < 0) {
        *a_why = "a malformed header block";
        return 400;
    }
    size_t l_body_size = 0;
    bool l_length_seen = false;
    for (zyr_http_header_t *h = a_out->headers; h; h = h->next) {
        if (!strcasecmp(h->name, "Transfer-Encoding")) {
            *a_why = "a request of a transfer coding";
            return 400;
        }
        if (strcasecmp(h->name, "Content-Length")) continue;
        char *l_num_end = nullptr;
        unsigned long long l_len = strtoull(h->value, &l_num_end, 10);
        // A second length is refused even when equal, so the body's end is never a choice between
        // two.
        if (l_length_seen || !*h->value || *l_num_end || h->value[0] == '-') {
            *a_why = "a request of a malformed length";
            return 400;
        }
        // A number too big for strtoull comes back as its maximum and is refused here too.
        if (l_len > ZYR_STREAM_SERVER_REQUEST_MAX - l_head) {
            *a_why = "a request too long";
            return 413;
        }
        l_body_size = (size_t)l_len;
        l_length_seen = true;
    }
    if (a_size < l_head + l_body_size) return 1;
    a_out->head_size = l_head;
    a_out->body.assign(a_in + l_head, l_body_size);
    return 0;
}

bool zyr_stream_server_param(const std::string &a_query, const char *a_name, std::string *a_out) {
    size_t l_pos = 0;
    std::string l_name = std::string(a_name) + "=";
    // A position equal to the size is still valid for compare; the step past the last pair ends
    // the loop.
    while (l_pos <= a_query.size()) {
        size_t l_end = a_query.find(',', l_pos);
        if (l_end == std::string::npos) l_end = a_query.size();
        if (a_query.compare(l_pos, l_name.size(), l_name) == 0 && l_pos + l_name.size() <= l_end) {
            *a_out = a_query.substr(l_pos + l_name.size(), l_end - l_pos - l_name.size());
            return true;
        }
        l_pos = l_end + 1;
    }
    return false;
}

bool zyr_stream_server_param_uint(const std::string &a_query, const char *a_name, uint64_t a_max, uint64_t *a_out) {
    std::string l_text;
    // Ten digits make at most 9999999999, so the sum below can't overflow 64 bits.
    if (!zyr_stream_server_param(a_query, a_name, &l_text) || l_text.empty() || l_text.size() > 10) return false;
    uint64_t l_val = 0;
    for (char c : l_text) {
        if (c < '0' || c > '9') return false;
        l_val = l_val * 10 + (uint64_t)(c - '0');
    }
    if (l_val > a_max) return false;
    *a_out = l_val;
    return true;
}

