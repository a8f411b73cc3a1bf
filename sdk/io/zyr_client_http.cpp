/*
 * HTTP/1.1 client on the reactor.
 *
 * A request is an event socket on one worker plus this module's record, owned by the socket:
 * the socket's delete callback gives the final word on an unfinished request and frees the
 * record. The done flag guarantees at most one final callback; every path that ends a request
 * either calls one or hands the request on to a redirect. Timers name their connection by the
 * socket's uuid, so a timer that fires after the connection is gone does nothing. Each request
 * has two: the connect timer that becomes the idle read timer, and the deadline timer.
 *
 * Replies are read strictly: a status line first (interim 1xx replies skipped), header values
 * kept whole or refused, one Content-Length value, Transfer-Encoding "chunked" alone, and a
 * chunk framing error ends the request; nothing malformed is ever delivered as a response.
 *
 * Bodies: fixed length (received into one buffer of exactly that size), chunked (decoded), or
 * until the peer closes; at most 10 MiB in every mode. An async request with a progress callback
 * streams large or binary bodies to it instead of collecting them.
 */
#include "sdk/io/zyr_client_http.h"

#include <ctype.h>
#include <errno.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events_internal.h"

#define LOG_TAG "zyr_client_http"

namespace {

// These two timeouts and the threshold below are plain variables without a lock, while worker
// threads read them in the middle of requests. Set them through zyr_client_http_set_params before
// requests start. A timeout of 0 or less selects the built-in value in s_connect_timeout or
// s_read_timeout.
int64_t s_client_timeout_ms = 0;
int64_t s_client_timeout_read_after_connect_ms = 0;
// In bytes, and compared with ">": a Content-Length of exactly 1048576 is still collected into one
// buffer, 1048577 is streamed. The value matters just for async requests that have a progress
// callback.
uint64_t s_streaming_threshold = 1048576;
// Atomic so that zyr_client_http_set_deadline can be called while workers start requests. Relaxed
// order is enough, since no other data is published together with this number.
std::atomic<int64_t> s_deadline_ms{0};  // 0: the default

// Indexed by the request's method value, so the order must match the GET, POST and HEAD constants.
// ZYR_HTTP_METHOD_OTHER has no entry here: code that indexes the table has to rule it out first,
// as s_send_http_request does with its switch and s_follow_redirect with its bound of 3.
const char *const l_methods[] = {"GET", "POST", "HEAD"};

// Monotonic time, so a change of the wall clock neither ends a request early nor prolongs it. A
// value means something just in relation to others from this clock, such as last_read_ms and
// deadline_ms. Example: 12 s and 345678901 ns give 12 * 1000 + 345 = 12345.
int64_t s_now_ms() {
    struct timespec l_ts;
    clock_gettime(CLOCK_MONOTONIC, &l_ts);
    return (int64_t)l_ts.tv_sec * 1000 + l_ts.tv_nsec / 1000000;
}

// Time allowed from binding the socket to its worker until the connection is up; 20 seconds when
// no positive value was set.
int64_t s_connect_timeout() { return s_client_timeout_ms > 0 ? s_client_timeout_ms : 20000; }
// Longest accepted silence after connecting, 60 seconds by default. It is used twice, as the
// interval of the repeating idle timer and as the limit that last_read_ms is compared with, so
// both uses have to come from this one function.
int64_t s_read_timeout() {
    return s_client_timeout_read_after_connect_ms > 0 ? s_client_timeout_read_after_connect_ms : 60000;
}

// A duration, not a point in time. s_client_http_create_and_connect adds it to the current time
// once, when a request starts; redirects then inherit that sum instead of calling this again.
int64_t s_deadline() {
    int64_t l_ms = s_deadline_ms.load(std::memory_order_relaxed);
    return l_ms > 0 ? l_ms : ZYR_CLIENT_HTTP_DEADLINE_DEFAULT_MS;
}

// Packs the uuid itself into the timer's pointer argument. Nothing is allocated, so nothing has to
// be freed when a timer is dropped, and a late timer holds no pointer into a freed request.
// s_timer_request makes the reverse cast.
void *s_uuid_arg(uint64_t a_uuid) { return (void *)(uintptr_t)a_uuid; }

// Text set of the request builder: printable ASCII plus TAB, LF, FF and CR.
bool s_is_text(const uint8_t *a_data, size_t a_size) {
    // An empty body passes the loop untouched and counts as text.
    for (size_t i = 0; i < a_size; i++) {
        uint8_t c = a_data[i];
        // Bytes from 0x80 up fail the test, so a body with UTF-8 letters outside ASCII counts as
        // binary, as does one with a single NUL.
        if (!((c >= 32 && c <= 126) || c == 9 || c == 10 || c == 12 || c == 13)) return false;
    }
    return true;
}

// A field that goes into the request line or a header must not be able to start a new line.
bool s_field_ok(const char *a_text) {
    // A null pointer passes, because the path, content type and cookie are optional; the host is
    // tested for null separately by the caller.
    for (const char *p = a_text; p && *p; p++)
        if (*p == '\r' || *p == '\n') return false;
    return true;
}

// Custom header text: complete "Name: value\r\n" lines, and no empty line (which would end the
// header block early and smuggle the rest in as a body or another request).
bool s_custom_headers_ok(const char *a_text) {
    if (!a_text || !*a_text) return true;
    const char *p = a_text;
    // Each round checks one line and moves p past its CR LF, so the text is accepted only if the
    // last line is terminated too. "A: 1\r\nB: 2\r\n" passes in two rounds; "A: 1\r\nB: 2" fails
    // in the second, where the Cookie header or the blank line would otherwise be glued to "B: 2".
    while (*p) {
        const char *l_eol = strstr(p, "\r\n");
        // l_eol == p is the empty line that would close the header block.
        if (!l_eol || l_eol == p) return false;
        // strstr found the first CR LF pair, so what this loop can still meet is a CR or LF
        // standing alone, which some servers take as a line end.
        for (const char *q = p; q < l_eol; q++)
            if (*q == '\r' || *q == '\n') return false;
        // The colon must be inside this very line, hence memchr with the line's length instead of
        // a search through the rest of the text. A line that starts with the colon has no name and
        // is refused as well.
        if (!memchr(p, ':', (size_t)(l_eol - p)) || *p == ':') return false;
        p = l_eol + 2;
    }
    return true;
}

bool s_is_async(zyr_client_http_t *a_http);
// Gives the async context, or null for a request with plain callbacks, whose callbacks_arg belongs
// to the user and must not be cast. The context is freed by the final async callback, so the
// pointer may be followed only while done is not set.
zyr_client_http_async_ctx_t *s_async_ctx(zyr_client_http_t *a_http) {
    return s_is_async(a_http) ? (zyr_client_http_async_ctx_t *)a_http->callbacks_arg : nullptr;
}

// done is set before the callback runs, so a callback that comes back into this module finds the
// request finished and no second final call can follow. For an async request the callback frees
// the context; callers read what they need from it beforehand.
void s_deliver_error(zyr_client_http_t *a_http, int a_error) {
    if (a_http->done) return;
    a_http->done = 1;
    if (a_http->error_callback) a_http->error_callback(a_error, a_http->callbacks_arg);
}

// Success counterpart of s_deliver_error, under the same done flag. The body and the header list
// stay owned by the request and are freed with it, so a receiver that wants them later has to copy
// them. The full callback wins when both are set, and it is the one that also gets the headers.
void s_deliver_response(zyr_client_http_t *a_http, void *a_body, size_t a_size) {
    if (a_http->done) return;
    a_http->done = 1;
    if (a_http->response_callback_full)
        a_http->response_callback_full(a_body, a_size, a_http->response_headers, a_http->callbacks_arg,
                                       (http_status_code)a_http->status_code);
    else if (a_http->response_callback)
        a_http->response_callback(a_body, a_size, a_http->callbacks_arg, (http_status_code)a_http->status_code);
}

// Ends the request with an error and closes its socket.
void s_fail(zyr_client_http_t *a_http, zyr_events_socket_t *a_es, int a_error) {
    // The final callback runs first, while socket and record both exist. The flag merely asks the
    // reactor to close: when this returns, a_es is still there, and s_es_delete later finds done
    // set and frees the record without a second report.
    s_deliver_error(a_http, a_error);
    a_es->flags |= ZYR_ES_FLAG_CLOSE;
}

// Ends a request whose body was collected. The state becomes COMPLETE before delivery, so that
// data arriving between this call and the actual close is recognised in s_http_read and thrown
// away. The connection is closed even if the peer would keep it open.
void s_finalize_response(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    a_http->parse_state = ZYR_HTTP_PARSE_COMPLETE;
    s_deliver_response(a_http, a_http->response, a_http->response_size);
    a_es->flags |= ZYR_ES_FLAG_CLOSE;
}

// A streamed body ends with the final callback too, without bytes: they went to the progress
// callback.
void s_finalize_streamed(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    a_http->parse_state = ZYR_HTTP_PARSE_COMPLETE;
    s_deliver_response(a_http, nullptr, 0);
    a_es->flags |= ZYR_ES_FLAG_CLOSE;
}

// Does nothing for plain requests or without a progress callback. It is not tied to stream mode: a
// reply that is being collected reports its pieces here too, and its final callback still gets the
// whole body. The total is (size_t)-1 while the length is unknown. The callback's return value is
// not used.
void s_progress(zyr_client_http_t *a_http, void *a_data, size_t a_size, size_t a_total) {
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_http);
    if (l_ctx && l_ctx->progress_callback) l_ctx->progress_callback(a_data, a_size, a_total, l_ctx->callbacks_arg);
}

// Clears both pointers, which makes a second call harmless. A timer callback that ends its own
// request sets its pointer to null first, so that the timer now running is not deleted from here.
void s_timer_stop(zyr_client_http_t *a_http) {
    if (a_http->timer) zyr_timerfd_delete_unsafe(a_http->timer);
    if (a_http->deadline_timer) zyr_timerfd_delete_unsafe(a_http->deadline_timer);
    a_http->timer = a_http->deadline_timer = nullptr;
}

// Frees the record and what it owns. Timers go first, while their pointers are still readable. The
// async context is deliberately left alone: it belongs to the final callback, to the request a
// redirect handed it to, or to zyr_client_http_close_unsafe.
void s_client_http_delete(zyr_client_http_t *a_http) {
    s_timer_stop(a_http);
    zyr_http_header_remove_all(&a_http->response_headers);
    free(a_http->request);
    free(a_http->request_content_type);
    free(a_http->path);
    free(a_http->cookie);
    free(a_http->request_custom_headers);
    free(a_http->response);
    free(a_http);
}

// ---------------------------------------------------------------------------------------------
// Async adapters

void s_async_response_callback(void *a_body, size_t a_size, zyr_http_header_t *a_headers, void *a_arg,
                               http_status_code a_status) {
    // Final success call of an async request: it passes the result on with the user's own argument
    // and then frees the context. The context outlives redirects, so this may run for a later
    // connection than the one first opened.
    zyr_client_http_async_ctx_t *l_ctx = (zyr_client_http_async_ctx_t *)a_arg;
    if (l_ctx->response_callback_full)
        l_ctx->response_callback_full(a_body, a_size, a_headers, l_ctx->callbacks_arg, a_status);
    else if (l_ctx->response_callback)
        l_ctx->response_callback(a_body, a_size, l_ctx->callbacks_arg, a_status);
    free(l_ctx);
}

void s_async_error_callback(int a_error, void *a_arg) {
    zyr_client_http_async_ctx_t *l_ctx = (zyr_client_http_async_ctx_t *)a_arg;
    // The user's error callback is optional, the free is not: this runs even when nobody listens,
    // otherwise the context would leak.
    if (l_ctx->error_callback) l_ctx->error_callback(a_error, l_ctx->callbacks_arg);
    free(l_ctx);
}

// The error callback's address serves as the mark of an async request. Code that stores a context
// in callbacks_arg therefore has to install s_async_error_callback with it, or s_async_ctx would
// not recognise the context.
bool s_is_async(zyr_client_http_t *a_http) { return a_http->error_callback == s_async_error_callback; }

// ---------------------------------------------------------------------------------------------
// Sending

void s_send_http_request(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    // Builds the whole request in one string and queues it with a single write. Called once the
    // connection is up, and again on the same socket when a same-origin redirect can reuse it.
    if (!a_http || !a_es) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments in s_send_http_request");
        return;
    }
    std::string l_hdrs;
    const char *l_custom = a_http->request_custom_headers ? a_http->request_custom_headers : "";
    switch (a_http->method) {
    case ZYR_HTTP_METHOD_POST:
        // Content-Length is written for a POST even when the body is empty, as "Content-Length:
        // 0", so the server does not wait for one. The content type is left out when the caller
        // gave none.
        if (a_http->request_content_type) l_hdrs += std::string("Content-Type: ") + a_http->request_content_type + "\r\n";
        l_hdrs += "Content-Length: " + std::to_string(a_http->request_size) + "\r\n";
        break;
    case ZYR_HTTP_METHOD_GET:
    case ZYR_HTTP_METHOD_HEAD:
        l_hdrs += "User-Agent: Mozilla\r\n";
        break;
    default:
        log_it(ZYR_LOG_ERROR, "Invalid request type! Probably yet unimplemented");
        return;
    }
    // Goes in as it is: s_custom_headers_ok has already made sure that the text consists of
    // complete lines, so the Cookie line and the closing blank line can follow directly.
    l_hdrs += l_custom;
    if (a_http->cookie) l_hdrs += std::string("Cookie: ") + a_http->cookie + "\r\n";

    // The port belongs in Host whenever it is not the scheme's default.
    std::string l_host = a_http->uplink_addr;
    // A colon inside the address can only come from an IPv6 literal, and without brackets its last
    // group could not be told from a port. Address ::1 with port 8080 over plain HTTP becomes
    // "[::1]:8080"; with port 80 it is just "[::1]".
    if (strchr(a_http->uplink_addr, ':')) l_host = "[" + l_host + "]";  // IPv6 literal
    if (a_http->uplink_port != (a_http->is_over_ssl ? 443 : 80)) l_host += ":" + std::to_string(a_http->uplink_port);

    // The table access is within bounds because the switch above has returned for other methods.
    const char *l_method = l_methods[a_http->method];
    const char *l_path = a_http->path ? a_http->path : "";
    // Both the pointer and a size above 0 are needed; from here on the branches can use the body
    // without further tests.
    bool l_has_body = a_http->request && a_http->request_size;
    std::string l_msg;
    l_msg.reserve(256 + l_hdrs.size() + a_http->request_size);
    if (!l_has_body || s_is_text(a_http->request, a_http->request_size)) {
        // For a method other than POST a text body is sent as the query string. GET with path
        // "list" and body "a=1" gives "GET /list?a=1 HTTP/1.1". The slash is written here, which
        // is why the stored path has none in front.
        bool l_query = l_has_body && a_http->method != ZYR_HTTP_METHOD_POST;
        l_msg.append(l_method).append(" /").append(l_path);
        if (l_query) l_msg.append("?").append((const char *)a_http->request, a_http->request_size);
        l_msg.append(" HTTP/1.1\r\nHost: ").append(l_host).append("\r\n").append(l_hdrs).append("\r\n");
        if (l_has_body && !l_query) l_msg.append((const char *)a_http->request, a_http->request_size);
    } else if (a_http->method == ZYR_HTTP_METHOD_GET) {
        l_msg.append("GET /").append(l_path).append("?");
        l_msg.append((const char *)a_http->request, a_http->request_size);
        l_msg.append(" HTTP/1.1\r\nHost: ").append(l_host).append("\r\n").append(l_hdrs).append("\r\n");
    } else {
        l_msg.append(l_method).append(" /").append(l_path);
        l_msg.append(" HTTP/1.1\r\nHost: ").append(l_host).append("\r\n").append(l_hdrs).append("\r\n");
        l_msg.append((const char *)a_http->request, a_http->request_size);
    }
    if (l_msg.size() >= 2147483647u) {
        log_it(ZYR_LOG_ERROR, "Header buffer overflow in s_send_http_request");
        return;
    }
    zyr_events_socket_write_unsafe(a_es, l_msg.data(), l_msg.size());
}

// ---------------------------------------------------------------------------------------------
// Timers

// The request a timer names by its socket's uuid, when the socket still lives on this worker.
zyr_client_http_t *s_timer_request(void *a_arg, zyr_events_socket_t **a_es) {
    // The context searched is that of the calling worker, so this has to run on the worker that
    // owns the socket. The timers do, being started on a_es->worker.
    zyr_worker_t *l_worker = zyr_worker_get_current();
    if (!l_worker) {
        log_it(ZYR_LOG_ERROR, "l_woker is NULL");
        return nullptr;
    }
    *a_es = zyr_context_find(l_worker->context, (uint64_t)(uintptr_t)a_arg);
    // Null means the connection is gone, or its record has been detached from it. The timer
    // callbacks then return false and do not repeat.
    return *a_es ? (zyr_client_http_t *)(*a_es)->callbacks.arg : nullptr;
}

// Ends a request whose time ran out and closes its socket at once.
void s_time_out(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    // The error goes out before the socket is removed, because removing it runs s_es_delete, which
    // would otherwise report the request as a lost connection. After the last call both a_http and
    // a_es are gone; callers must return without touching either.
    s_deliver_error(a_http, ZYR_NET_ETIMEDOUT);
    a_http->timed_out = 1;
    log_it(ZYR_LOG_INFO, "Close %s sock %d type %d by timeout", a_es->remote_addr_str, a_es->socket, a_es->type);
    zyr_events_socket_remove_and_delete_unsafe(a_es, false);
}

bool s_timer_timeout_check(void *a_arg) {
    zyr_events_socket_t *l_es = nullptr;
    zyr_client_http_t *l_http = s_timer_request(a_arg, &l_es);
    if (!l_http) return false;
    // Must come before s_time_out, whose cleanup would otherwise delete the timer that is calling
    // this function.
    l_http->timer = nullptr;  // this one-shot timer ends with this call
    if (l_http->connected) return false;
    log_it(ZYR_LOG_WARNING, "Connecting timeout for request http://%s:%u/%s, possible network problems or host is down",
           l_http->uplink_addr, l_http->uplink_port, l_http->path ? l_http->path : "");
    s_time_out(l_http, l_es);
    return false;
}

// Runs once per read timeout and compares with the last arrival instead of being restarted on each
// read. Silence can therefore last almost two intervals. With 60000 ms and the last data 10000 ms
// after connecting, the check at 60000 sees 50000 and goes on; the one at 120000 sees 110000 and
// ends the request.
bool s_timer_timeout_after_connected_check(void *a_arg) {
    zyr_events_socket_t *l_es = nullptr;
    zyr_client_http_t *l_http = s_timer_request(a_arg, &l_es);
    if (!l_http) return false;
    // last_read_ms is 0 until something has been read, as the record starts zeroed. A peer that
    // sends nothing after the connect is thus normally timed out at the first check.
    if (s_now_ms() - l_http->last_read_ms < s_read_timeout()) return true;
    log_it(ZYR_LOG_WARNING,
           "Timeout for reading after connect for request http://%s:%u/%s, possible uplink is on heavy load or DPI between you",
           l_http->uplink_addr, l_http->uplink_port, l_http->path ? l_http->path : "");
    l_http->timer = nullptr;
    // Read here and not after s_time_out: the error callback run from there frees the context.
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(l_http);
    if (l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING)
        log_it(ZYR_LOG_WARNING, "Streaming timeout after %llu bytes received", (unsigned long long)l_ctx->bytes_streamed);
    s_time_out(l_http, l_es);
    return false;
}

// The overall deadline: the idle timer alone would let a peer that sends a byte now and then
// hold a request for ever.
bool s_timer_deadline_check(void *a_arg) {
    zyr_events_socket_t *l_es = nullptr;
    zyr_client_http_t *l_http = s_timer_request(a_arg, &l_es);
    if (!l_http) return false;
    // Same reason as in the connect check: the running timer must not be deleted by the cleanup it
    // starts. The other timer of the request is still set and is stopped there.
    l_http->deadline_timer = nullptr;
    log_it(ZYR_LOG_WARNING, "Deadline passed for request http://%s:%u/%s", l_http->uplink_addr, l_http->uplink_port,
           l_http->path ? l_http->path : "");
    s_time_out(l_http, l_es);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Response parsing

// The status code of a status line "HTTP/x.y NNN reason", or -1. Only 100..599 are codes.
int s_extract_http_code(const char *a_buf, size_t a_size) {
    // Ten bytes are needed before the search below may look at offsets 5 to 8 without leaving the
    // buffer.
    if (a_size < 10 || strncmp(a_buf, "HTTP/", 5) != 0) return -1;
    // Finds the blank after the version. In "HTTP/1.1 200 OK" it stands at offset 8, in a version
    // without a minor number such as "HTTP/2 200" at offset 6.
    const char *l_space = (const char *)memchr(a_buf + 5, ' ', 4);
    if (!l_space) return -1;
    // Blank, three digits and the character after them must lie inside the header block. With the
    // blank at offset 8 that takes 13 bytes.
    if ((size_t)(l_space - a_buf) + 5 > a_size) return -1;
    int l_code = 0;
    for (int i = 1; i <= 3; i++) {
        char c = l_space[i];
        if (c < '0' || c > '9') return -1;
        l_code = l_code * 10 + (c - '0');
    }
    // The fourth character tells 200 from 2000. A CR is accepted as well, because a status line
    // may end without a reason text.
    if (l_space[4] != ' ' && l_space[4] != '\r') return -1;  // exactly three digits
    return l_code >= 100 && l_code <= 599 ? l_code : -1;
}

// Reads the header lines between a_line and a_end into the request's list. False for a line
// holding a NUL or a bare CR or LF, or a name or value too long to be kept whole: a cut value
// would be read as another one (a long Content-Length as a short one).
bool s_read_header_lines(zyr_client_http_t *a_http, const char *a_line, const char *a_end) {
    while (a_line < a_end) {
        // a_end lies behind the blank line, so the last round finds a line of just CR LF; its
        // l_len is 2 and it is skipped below.
        const char *l_eol = (const char *)memmem(a_line, (size_t)(a_end - a_line), "\r\n", 2);
        if (!l_eol) return false;
        size_t l_len = (size_t)(l_eol - a_line) + 2;
        for (const char *q = a_line; q < l_eol; q++)
            if (*q == '\0' || *q == '\r' || *q == '\n') {
                log_it(ZYR_LOG_ERROR, "Control character in a reply header line");
                return false;
            }
        // One byte larger than the sizes tested below, which leaves room for a text that is just
        // too long to show its excess length instead of looking like one that fits.
        char l_name[ZYR_HTTP_HEADER_NAME_SIZE + 1], l_value[ZYR_HTTP_HEADER_VALUE_SIZE + 1];
        // A line the parser rejects is passed over without an error. The strict part is that an
        // accepted name or value must be whole, which the length test checks before the pair goes
        // on the list.
        if (l_len > 2 && zyr_http_header_parse_line(a_line, l_len, l_name, sizeof(l_name), l_value, sizeof(l_value)) == 0) {
            if (strlen(l_name) >= ZYR_HTTP_HEADER_NAME_SIZE || strlen(l_value) >= ZYR_HTTP_HEADER_VALUE_SIZE) {
                log_it(ZYR_LOG_ERROR, "Reply header \"%.32s\" is too long", l_name);
                return false;
            }
            if (!zyr_http_header_add(&a_http->response_headers, l_name, l_value)) return false;
        }
        a_line = l_eol + 2;
    }
    return true;
}

// A decimal length: digits only, no sign, no blanks, no overflow.
bool s_parse_length(const char *a_text, uint64_t *a_out) {
    if (!*a_text) return false;
    uint64_t l_value = 0;
    // Multiplies up digit by digit, and the limit is tested before the step so that the arithmetic
    // itself cannot wrap. For 18446744073709551615 the last step has l_value 1844674407370955161
    // and digit 5, and the limit is that same number: accepted. With a final digit of 6 the limit
    // is one lower and the text is refused.
    for (const char *p = a_text; *p; p++) {
        if (*p < '0' || *p > '9') return false;
        uint64_t l_digit = (uint64_t)(*p - '0');
        if (l_value > (UINT64_MAX - l_digit) / 10) return false;
        l_value = l_value * 10 + l_digit;
    }
    *a_out = l_value;
    return true;
}

// Takes the body framing from the reply headers. -1 when they are malformed or disagree: a
// second Content-Length with another value, or a transfer coding other than chunked alone
// (nothing else can be decoded here, and a substring match would take "notchunked" as chunked).
int s_read_framing(zyr_client_http_t *a_http) {
    // Resets the framing first, since after a redirect on the same connection the record has
    // already been through one reply.
    a_http->is_chunked = a_http->waiting_size_line = a_http->in_trailer = 0;
    a_http->content_length = 0;
    a_http->content_length_present = false;
    bool l_chunked = false, l_has_length = false;
    uint64_t l_length = 0;
    for (zyr_http_header_t *l_hdr = a_http->response_headers; l_hdr; l_hdr = l_hdr->next) {
        if (!strcasecmp(l_hdr->name, "Transfer-Encoding")) {
            // Compares the whole value, so "gzip, chunked" is refused, and so is a second
            // Transfer-Encoding line, even if it says "chunked" again.
            if (l_chunked || strcasecmp(l_hdr->value, "chunked") != 0) {
                log_it(ZYR_LOG_ERROR, "Unsupported Transfer-Encoding \"%s\"", l_hdr->value);
                return -1;
            }
            l_chunked = true;
        } else if (!strcasecmp(l_hdr->name, "Content-Length")) {
            uint64_t l_value = 0;
            // Two Content-Length lines of 40 are accepted as one; 40 and 41 are not. The check
            // also runs when the reply is chunked, so a malformed length ends the request even
            // where it would not be used.
            if (!s_parse_length(l_hdr->value, &l_value) || (l_has_length && l_value != l_length)) {
                log_it(ZYR_LOG_ERROR, "Invalid or conflicting Content-Length \"%s\"", l_hdr->value);
                return -1;
            }
            l_has_length = true;
            l_length = l_value;
        }
    }
    // Chunked framing wins over a length. The Content-Length lines are then taken off the list in
    // a loop, as there may be several, so that a receiver of the headers does not see a length
    // that played no part in reading the body.
    if (l_chunked) {
        a_http->is_chunked = 1;
        a_http->waiting_size_line = 1;
        if (l_has_length && l_length)
            log_it(ZYR_LOG_WARNING, "Ignoring conflicting Content-Length=%llu because Transfer-Encoding: chunked",
                   (unsigned long long)l_length);
        while (zyr_http_header_t *l_cl = zyr_http_header_find(a_http->response_headers, "Content-Length"))
            zyr_http_header_remove(&a_http->response_headers, l_cl);
    } else if (l_has_length) {
        // content_length_present keeps an announced length of 0 apart from no length at all: the
        // first means an empty body, the second a body that lasts until the peer closes.
        a_http->content_length = l_length;
        a_http->content_length_present = true;
    }
    return 0;
}

// Result of s_redirect_target. The strings are copies, so the target stays valid after the reply
// headers it was read from have been freed.
struct redirect_target {
    std::string host;
    uint16_t port;
    bool tls;
    std::string path;  // with its leading '/'
    bool same_origin;  // same scheme, host and port as the request
};

// Reads a Location value against the request's origin. Returns 0, or the error that refuses the
// redirect: an empty or over-long host, an invalid port (never guessed or cut), a path with a
// blank or a control character, https to
// plain http, or a request body that would go to another origin (node request bodies can hold
// passwords). The caller drops the cookie and custom headers when the origin changes.
int s_redirect_target(const char *a_host, uint16_t a_port, bool a_tls, bool a_has_body, const char *a_loc,
                      redirect_target *a_t) {
    *a_t = {a_host, a_port, a_tls, "", true};
    const char *p = nullptr;
    if (!strncasecmp(a_loc, "http://", 7)) {
        p = a_loc + 7;
        a_t->port = 80;
        a_t->tls = false;
    } else if (!strncasecmp(a_loc, "https://", 8)) {
        p = a_loc + 8;
        a_t->port = 443;
        a_t->tls = true;
    }
    if (!p) {
        // A value without a leading slash is put under the root, so "next" becomes "/next"
        // whatever the current path is.
        a_t->path = a_loc[0] == '/' ? a_loc : std::string("/") + a_loc;
    } else {
        // The host ends at the first colon or slash. A bracketed IPv6 literal ends at its first
        // inner colon, and what follows then fails as a port unless it has the form of one.
        size_t l_host_len = strcspn(p, ":/");
        if (!l_host_len || l_host_len > ZYR_CLIENT_HTTP_HOST_MAX) {
            log_it(ZYR_LOG_WARNING, "Empty or too long host name in redirect URL (%zu characters)", l_host_len);
            return ZYR_HTTP_ERR_REDIRECT_INVALID;
        }
        a_t->host.assign(p, l_host_len);
        p += l_host_len;
        if (*p == ':') {
            // Steps over the colon and counts the digits. The sum below stops after six, which
            // cannot overflow, and more than five are refused anyway. "h:8080/x" gives 8080 and
            // leaves p at "/x"; "h:/x", "h:0/", "h:65536/" and "h:80x" are refused.
            size_t l_digits = strspn(++p, "0123456789");
            unsigned long l_port = 0;
            for (size_t i = 0; i < l_digits && i < 6; i++) l_port = l_port * 10 + (unsigned long)(p[i] - '0');
            if (!l_digits || l_digits > 5 || l_port < 1 || l_port > 65535 || (p[l_digits] && p[l_digits] != '/')) {
                log_it(ZYR_LOG_WARNING, "Invalid port in redirect URL");
                return ZYR_HTTP_ERR_REDIRECT_INVALID;
            }
            a_t->port = (uint16_t)l_port;
            p += l_digits;
        }
        // A URL that ends after the host or port has no path, and the request line needs one.
        a_t->path = *p == '/' ? p : "/";
    }
    // unsigned char matters: with a signed char, bytes from 0x80 up would be negative and be
    // refused as if they were control characters.
    for (unsigned char c : a_t->path)
        if (c <= ' ' || c == 0x7f) {  // would break the request line
            log_it(ZYR_LOG_WARNING, "Invalid path in redirect URL");
            return ZYR_HTTP_ERR_REDIRECT_INVALID;
        }
    // The host is compared letter by letter, case included. Another spelling of the same name
    // therefore counts as another origin, which costs the cookie and a body but hands nothing on
    // by mistake.
    a_t->same_origin = a_t->host == a_host && a_t->port == a_port && a_t->tls == a_tls;
    // Tested before the body rule, so a redirect that breaks both is reported as a downgrade.
    if (a_tls && !a_t->tls) {
        log_it(ZYR_LOG_WARNING, "Refused redirect from https to plain http");
        return ZYR_HTTP_ERR_TLS_DOWNGRADE;
    }
    if (!a_t->same_origin && a_has_body) {
        log_it(ZYR_LOG_WARNING, "Refused to resend the request body to another origin (%s:%u)", a_t->host.c_str(),
               a_t->port);
        return ZYR_HTTP_ERR_REDIRECT_BODY;
    }
    return 0;
}

int s_client_http_create_and_connect(zyr_worker_t *a_worker, const char *a_host, uint16_t a_port, const char *a_method,
                                     const char *a_content_type, const char *a_path, const void *a_request,
                                     size_t a_request_size, const char *a_cookie,
                                     zyr_client_http_response_cb_t a_response_cb,
                                     zyr_client_http_full_response_cb_t a_full_response_cb,
                                     zyr_client_http_error_cb_t a_error_cb, void *a_arg, const char *a_custom_headers,
                                     bool a_follow_redirects, uint8_t a_redirect_count, bool a_tls,
                                     int64_t a_deadline_ms, uint64_t *a_uuid_out);

// Follows the redirect of a 3xx reply whose headers are parsed (a_hdr_len bytes of the input).
// The request is ended, or handed on to a new connection, or sent again on this one.
void s_follow_redirect(zyr_client_http_t *a_http, zyr_events_socket_t *a_es, zyr_http_header_t *a_loc,
                       size_t a_hdr_len) {
    log_it(ZYR_LOG_INFO, "Redirect to: %s", a_loc->value);
    // Counts redirects already followed. The number travels along the chain, both on a reused
    // connection and through the context to a new one, so switching between the two does not start
    // it afresh.
    if (a_http->redirect_count >= ZYR_CLIENT_HTTP_MAX_REDIRECTS) {
        log_it(ZYR_LOG_WARNING, "Maximum redirects (%d) exceeded, stopping redirect chain", ZYR_CLIENT_HTTP_MAX_REDIRECTS);
        s_fail(a_http, a_es, ZYR_HTTP_ERR_TOO_MANY_REDIRECTS);
        return;
    }
    redirect_target l_t;
    int l_err = s_redirect_target(a_http->uplink_addr, a_http->uplink_port, a_http->is_over_ssl != 0,
                                  a_http->request && a_http->request_size, a_loc->value, &l_t);
    if (l_err) {
        s_fail(a_http, a_es, l_err);
        return;
    }
    zyr_http_header_t *l_conn = zyr_http_header_find(a_http->response_headers, "Connection");
    // The connection can carry the next request only if the peer keeps it open and the
    // redirect's own body is already here to be dropped.
    bool l_reusable = !(l_conn && strcasestr(l_conn->value, "close")) && a_http->content_length_present &&
                      a_http->content_length <= a_es->buf_in_size - a_hdr_len;
    if (l_t.same_origin && l_reusable) {
        // a_loc points into the header list that is removed a few lines below, so it may be used
        // only up to there. The new path comes from the copy in l_t.
        log_it(ZYR_LOG_INFO, "Reusing connection for redirect to: %s", a_loc->value);
        // Puts the record back to the state of a request that has not been answered. The timers
        // are left as they are, so the deadline goes on running for the chain as a whole.
        a_http->response_size = 0;
        a_http->content_length = 0;
        a_http->content_length_present = false;
        a_http->parse_state = ZYR_HTTP_PARSE_HEADERS;
        a_http->status_code = 0;
        a_http->is_chunked = a_http->waiting_size_line = a_http->in_trailer = 0;
        a_http->current_chunk_size = a_http->current_chunk_read = 0;
        // Drops the redirect's headers and body together. The length test above made sure that the
        // body is completely here; a rest arriving later would be read as the start of the next
        // reply and fail the status line check.
        zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
        zyr_http_header_remove_all(&a_http->response_headers);
        free(a_http->path);
        // l_t.path starts with '/', while the record keeps its path without one.
        a_http->path = strdup(l_t.path.c_str() + 1);
        a_http->redirect_count++;
        s_send_http_request(a_http, a_es);
        return;
    }
    log_it(ZYR_LOG_INFO, "Need new connection for redirect to: %s:%u (SSL: %s)", l_t.host.c_str(), l_t.port,
           l_t.tls ? "yes" : "no");
    // Only marks the old socket. It and its record stay alive to the end of this function, which
    // matters because the new request is built from the strings stored in that record.
    a_es->flags |= ZYR_ES_FLAG_CLOSE;
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_http);
    if (l_ctx) {
        // The context moves on to the next reply, whose size and kind are unknown: the count
        // restarts, and the stream mode has to be decided again from the new headers.
        l_ctx->bytes_streamed = 0;
        l_ctx->stream_mode = ZYR_HTTP_STREAM_MODE_UNDECIDED;
    } else {
        l_ctx = (zyr_client_http_async_ctx_t *)calloc(1, sizeof(*l_ctx));
        if (!l_ctx) {
            log_it(ZYR_LOG_ERROR, "Failed to allocate redirect context");
            s_deliver_error(a_http, ZYR_NET_ENOMEM);
            return;
        }
        l_ctx->response_callback_full = a_http->response_callback_full;
        l_ctx->response_callback = a_http->response_callback;
        l_ctx->error_callback = a_http->error_callback;
        l_ctx->callbacks_arg = a_http->callbacks_arg;
    }
    // Set without a final callback, and before the new connection is tried. From here s_es_delete
    // frees the old record silently, and the context is no longer its business.
    a_http->done = 1;  // handed on: nothing more is reported for this request
    l_ctx->redirect_count = a_http->redirect_count + 1;
    if (l_ctx->redirect_count > ZYR_CLIENT_HTTP_MAX_REDIRECTS) {
        log_it(ZYR_LOG_WARNING, "Async request: Maximum redirects (%d) exceeded, stopping redirect chain",
               ZYR_CLIENT_HTTP_MAX_REDIRECTS);
        s_async_error_callback(ZYR_HTTP_ERR_TOO_MANY_REDIRECTS, l_ctx);
        return;
    }
    // The started callback is called again for each redirect that needs a new connection, but not
    // for one that reuses the old one.
    if (l_ctx->started_callback) l_ctx->started_callback(l_ctx->callbacks_arg);
    // The same origin keeps following (the old connection just could not carry the next
    // request) with everything the request had; another origin answers for itself and gets
    // neither the cookie nor the custom headers (credentials among them).
    bool l_same = l_t.same_origin;
    // l_same also fills the argument that allows further redirects: a redirect sent by another
    // origin is not followed but delivered as the reply. deadline_ms is passed as a point in time,
    // so a chain of redirects shares one deadline. The uuid is not asked for, and callers get no
    // handle to the new connection from here.
    int l_rc = s_client_http_create_and_connect(
        a_es->worker, l_t.host.c_str(), l_t.port, l_methods[a_http->method < 3 ? a_http->method : 0],
        a_http->request_content_type, l_t.path.c_str(), a_http->request, a_http->request_size,
        l_same ? a_http->cookie : nullptr, nullptr, s_async_response_callback, s_async_error_callback, l_ctx,
        l_same ? a_http->request_custom_headers : nullptr, l_same, l_ctx->redirect_count, l_t.tls, a_http->deadline_ms,
        nullptr);
    // On failure the function above has called nobody and left the context alone, so the error has
    // to be reported, and the context freed, here.
    if (l_rc) s_async_error_callback(l_rc, l_ctx);
}

// Returns 1 when the headers are parsed, 0 to wait for more data (or when the request was
// ended or handed on by a redirect), -1 when the response is malformed.
int s_http_parse_headers_from_buf_in(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    for (;;) {  // once more after each interim (1xx) reply
        // Fetched anew in each round, since the shrink after an interim reply changes the input
        // buffer.
        const char *l_buf = (const char *)a_es->buf_in;
        size_t l_size = a_es->buf_in_size;
        // A reply starts with its status line; anything before it means the stream is not
        // what it should be (and skipping it would read a body as a reply).
        if (memcmp(l_buf, "HTTP/", std::min<size_t>(l_size, 5)) != 0) {
            log_it(ZYR_LOG_ERROR, "Reply does not start with a status line");
            return -1;
        }
        if (l_size < 5) return 0;
        // Nothing is consumed until the blank line is here. While it is missing, the block stays
        // in the buffer and is searched again from its start on the next read.
        const char *l_end = (const char *)memmem(l_buf, l_size, "\r\n\r\n", 4);
        size_t l_hdr_len = l_end ? (size_t)(l_end - l_buf) + 4 : 0;
        if (!l_end || l_hdr_len > ZYR_CLIENT_HTTP_HEADERS_MAX) {
            // Catches a complete block that is too large and also one that has outgrown the limit
            // without ending, so a peer cannot go on sending headers for good.
            if (l_end || l_size > ZYR_CLIENT_HTTP_HEADERS_MAX) {
                log_it(ZYR_LOG_ERROR, "HTTP headers exceed maximum size limit (%zu > %u bytes)", l_end ? l_hdr_len : l_size,
                       ZYR_CLIENT_HTTP_HEADERS_MAX);
                return -1;
            }
            return 0;
        }
        int l_code = s_extract_http_code(l_buf, l_hdr_len);
        if (l_code < 0) {
            log_it(ZYR_LOG_ERROR, "Failed to parse status code");
            return -1;
        }
        if (l_code < 200) {  // an interim reply: the final one follows
            log_it(ZYR_LOG_DEBUG, "Skipped interim reply %d", l_code);
            // Removes just the interim reply, since the final one may already follow in the same
            // buffer. The record is untouched, so the next round starts like the first.
            zyr_events_socket_shrink_buf_in(a_es, l_hdr_len);
            continue;
        }
        a_http->status_code = (uint32_t)l_code;
        zyr_http_header_remove_all(&a_http->response_headers);
        // The search cannot fail: the block ends with CR LF CR LF, so it contains at least one
        // line end. Adding 2 leads to the first header line.
        const char *l_first = (const char *)memmem(l_buf, l_hdr_len, "\r\n", 2) + 2;
        if (!s_read_header_lines(a_http, l_first, l_buf + l_hdr_len) || s_read_framing(a_http) < 0) return -1;

        // Checked after the framing, because s_follow_redirect needs the reply's length to judge
        // whether the connection can be reused. A 3xx without a usable Location goes on below and
        // is delivered as an ordinary reply.
        if (l_code >= 300 && l_code <= 399 && a_http->follow_redirects) {
            zyr_http_header_t *l_loc = zyr_http_header_find(a_http->response_headers, "Location");
            if (l_loc && l_loc->value_len >= ZYR_CLIENT_HTTP_LOCATION_MAX - 1) {
                log_it(ZYR_LOG_WARNING, "Location header too long (%llu bytes), ignoring redirect",
                       (unsigned long long)l_loc->value_len);
            } else if (l_loc && l_loc->value_len) {
                s_follow_redirect(a_http, a_es, l_loc, l_hdr_len);
                return 0;
            }
        }

        // Stream mode: decided once, for an async request with a progress callback.
        zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_http);
        // Decided before the body buffer is allocated, since s_http_read allocates none for a
        // streamed reply. A reply without a length has content_length 0 here, so it is streamed
        // only when it is chunked or has one of the listed types.
        if (l_ctx && l_ctx->progress_callback && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_UNDECIDED) {
            bool l_stream = a_http->is_chunked || a_http->content_length > s_streaming_threshold;
            zyr_http_header_t *l_ct = zyr_http_header_find(a_http->response_headers, "Content-Type");
            // Looked for anywhere in the value without regard to case, so "video/" covers
            // "video/mp4", and parameters after the type do no harm.
            static const char *const l_binary[] = {"application/octet-stream", "application/zip", "application/gzip",
                                                   "application/pdf", "video/", "audio/", "image/"};
            for (const char *l_type : l_binary)
                if (l_ct && strcasestr(l_ct->value, l_type)) l_stream = true;
            l_ctx->stream_mode = l_stream ? ZYR_HTTP_STREAM_MODE_STREAMING : ZYR_HTTP_STREAM_MODE_ACCUMULATE;
        }
        // Leaves the first body bytes at the front of the buffer. The redirect path above needs
        // them together with the headers, so this may not be moved up.
        zyr_events_socket_shrink_buf_in(a_es, l_hdr_len);
        a_http->parse_state = ZYR_HTTP_PARSE_BODY;
        return 1;
    }
}

// Makes room for a_need more bytes in the response buffer: a body without a length starts at
// 8192 bytes and grows once, to the 10 MiB limit.
bool s_ensure_room(zyr_client_http_t *a_http, uint64_t a_need) {
    // response_size_max leaves out the terminating NUL, for which the allocations keep one byte
    // extra. Example: 8000 bytes held and 500 more give 8500, above 8192, so the buffer grows;
    // 8000 and 192 still fit.
    if (a_http->response_size + a_need <= a_http->response_size_max) return true;
    if (a_http->response_size_max > ZYR_CLIENT_HTTP_RESPONSE_INITIAL) {
        log_it(ZYR_LOG_ERROR, "Buffer already expanded once (%llu bytes), no further expansion allowed",
               (unsigned long long)a_http->response_size_max);
        return false;
    }
    // Goes through l_new so that the old buffer stays owned by the record, and is freed with it,
    // when realloc fails.
    uint8_t *l_new = (uint8_t *)realloc(a_http->response, ZYR_CLIENT_HTTP_RESPONSE_MAX + 1);
    if (!l_new) {
        log_it(ZYR_LOG_ERROR, "Can't expand response buffer from %llu to %u bytes",
               (unsigned long long)a_http->response_size_max, ZYR_CLIENT_HTTP_RESPONSE_MAX);
        return false;
    }
    a_http->response = l_new;
    a_http->response_size_max = ZYR_CLIENT_HTTP_RESPONSE_MAX;
    a_http->response[a_http->response_size] = 0;
    // Tested again, because the larger buffer may be too small for a_need as well.
    return a_http->response_size + a_need <= a_http->response_size_max;
}

// Adds decoded chunk bytes to the collected body. The NUL behind the data is not counted in
// response_size; it lets a receiver treat a text body as a C string.
bool s_append_body(zyr_client_http_t *a_http, const uint8_t *a_data, size_t a_size) {
    if (!s_ensure_room(a_http, a_size)) return false;
    memcpy(a_http->response + a_http->response_size, a_data, a_size);
    a_http->response_size += a_size;
    a_http->response[a_http->response_size] = 0;
    return true;
}

void s_read_plain(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    // May be 0 when the headers arrived without body bytes. The copies are then empty, and a
    // progress callback is called with size 0.
    size_t l_avail = a_es->buf_in_size;
    if (a_http->content_length_present) {
        // Exactly the announced bytes; whatever follows is not ours.
        size_t l_take = (size_t)std::min<uint64_t>(l_avail, a_http->content_length - a_http->response_size);
        // Needs no call to s_ensure_room: s_http_read allocated the buffer for the announced
        // length, and l_take is cut to what is still missing. With 100 announced, 60 held and 50
        // arrived, 40 are taken and 10 dropped.
        memcpy(a_http->response + a_http->response_size, a_es->buf_in, l_take);
        a_http->response_size += l_take;
        a_http->response[a_http->response_size] = 0;
        // Hands out the input buffer itself, so it has to come before the shrink; the pointer is
        // good only during the callback.
        s_progress(a_http, a_es->buf_in, l_take, a_http->content_length);
        zyr_events_socket_shrink_buf_in(a_es, l_avail);
        if (a_http->response_size >= a_http->content_length) s_finalize_response(a_http, a_es);
        return;
    }
    // Without a length the buffer starts small, so room is made first. A body beyond the limit
    // ends the request as ENOMEM, not as a cut response.
    if (!s_ensure_room(a_http, l_avail)) {
        log_it(ZYR_LOG_ERROR, "s_http_read: Failed to ensure buffer space");
        s_fail(a_http, a_es, ZYR_NET_ENOMEM);
        return;
    }
    memcpy(a_http->response + a_http->response_size, a_es->buf_in, l_avail);
    a_http->response_size += l_avail;
    a_http->response[a_http->response_size] = 0;
    s_progress(a_http, a_es->buf_in, l_avail, (size_t)-1);
    zyr_events_socket_shrink_buf_in(a_es, l_avail);
    // Without a length the body ends when the peer closes (see s_es_delete).
}

void s_read_streaming(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    // Not tested for null, as the caller takes this way only when a context exists and is in
    // streaming mode.
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_http);
    size_t l_avail = a_es->buf_in_size;
    // bytes_streamed does here what response_size does in s_read_plain, since no body is kept in
    // the record.
    size_t l_take = a_http->content_length_present
                        ? (size_t)std::min<uint64_t>(l_avail, a_http->content_length - l_ctx->bytes_streamed)
                        : l_avail;
    // The limit is checked before the bytes are handed out. A large Content-Length is not refused
    // at the start: the request fails when the pieces would pass the limit, after the callback has
    // seen the earlier ones.
    if (l_ctx->bytes_streamed + l_take > ZYR_CLIENT_HTTP_RESPONSE_MAX) {
        log_it(ZYR_LOG_ERROR, "Zero-copy streaming would exceed global limit: %llu + %zu > %u",
               (unsigned long long)l_ctx->bytes_streamed, l_take, ZYR_CLIENT_HTTP_RESPONSE_MAX);
        log_it(ZYR_LOG_ERROR, "s_http_read: Streaming size limit exceeded");
        s_fail(a_http, a_es, ZYR_NET_EFBIG);
        return;
    }
    if (l_take) s_progress(a_http, a_es->buf_in, l_take, a_http->content_length_present ? a_http->content_length : (size_t)-1);
    l_ctx->bytes_streamed += l_take;
    zyr_events_socket_shrink_buf_in(a_es, l_take);
    if (a_http->content_length_present && l_ctx->bytes_streamed >= a_http->content_length) {
        // Bytes behind the announced length are dropped before the final callback, which frees the
        // context; l_ctx is not used after it.
        zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
        s_finalize_streamed(a_http, a_es);
    }
}

// A chunk framing error ends the request: nothing after it can be told apart from body bytes.
void s_chunk_error(zyr_client_http_t *a_http, zyr_events_socket_t *a_es, const char *a_what) {
    log_it(ZYR_LOG_ERROR, "Malformed chunked body: %s", a_what);
    s_fail(a_http, a_es, ZYR_HTTP_ERR_CHUNK_PARSE);
}

void s_read_chunked(zyr_client_http_t *a_http, zyr_events_socket_t *a_es) {
    // Decoder that can stop at any byte. in_trailer, waiting_size_line and the chunk counters live
    // in the record, so the next read goes on where this one ran out of input. The order of the
    // branches matters: trailer, size line, CR LF after the data, then data.
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_http);
    bool l_streaming = l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING;
    // Counts the input consumed in this call. The buffer is shrunk once at the end, not per chunk,
    // so pointers into it stay valid in the loop and unfinished pieces remain for the next read.
    size_t l_pos = 0;
    for (;;) {
        const char *l_buf = (const char *)a_es->buf_in;
        size_t l_avail = a_es->buf_in_size - l_pos;
        if (a_http->in_trailer) {
            // After the last chunk: optional trailer lines, then an empty line.
            if (l_avail < 2) break;
            const char *l_eol = (const char *)memmem(l_buf + l_pos, l_avail, "\r\n", 2);
            if (!l_eol) break;
            // An empty line ends the body. Other trailer lines are skipped and do not reach the
            // header list.
            if (l_eol == l_buf + l_pos) {
                zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
                if (l_streaming) {
                    // An empty progress call with the real total marks the end of a streamed
                    // chunked body, as the earlier calls could not name one. It has to precede
                    // s_finalize_streamed, which frees l_ctx.
                    s_progress(a_http, nullptr, 0, (size_t)l_ctx->bytes_streamed);
                    s_finalize_streamed(a_http, a_es);
                } else
                    s_finalize_response(a_http, a_es);
                return;
            }
            l_pos = (size_t)(l_eol - l_buf) + 2;
            continue;
        }
        if (a_http->waiting_size_line) {
            const char *l_line = l_buf + l_pos;
            const char *l_eol = (const char *)memmem(l_line, l_avail, "\r\n", 2);
            if (!l_eol) {
                // Bounds the wait: without it a peer could send an endless size line that never
                // becomes a chunk.
                if (l_avail <= 1024) break;  // wait for the rest of the line
                s_chunk_error(a_http, a_es, "chunk-size line too long");
                return;
            }
            // Hex digits, optional blanks, then the end or an extension after ';'.
            size_t l_line_len = (size_t)(l_eol - l_line), l_ndig = 0;
            while (l_ndig < l_line_len && isxdigit((unsigned char)l_line[l_ndig])) l_ndig++;
            size_t l_rest = l_ndig;
            while (l_rest < l_line_len && (l_line[l_rest] == ' ' || l_line[l_rest] == '\t')) l_rest++;
            // At least one digit, and no more than 16, which is what a uint64_t can hold in hex.
            // "1a;x=1" has two digits, then ';', and means 26 bytes. "1g" stops at 'g' and is
            // refused, as is an empty line.
            bool l_ok = l_ndig >= 1 && l_ndig <= 16 && (l_rest == l_line_len || l_line[l_rest] == ';');
            for (size_t i = l_rest; l_ok && i < l_line_len; i++)
                l_ok = l_line[i] != '\0' && l_line[i] != '\r' && l_line[i] != '\n';
            if (!l_ok) {
                s_chunk_error(a_http, a_es, "invalid chunk-size line");
                return;
            }
            // The digits are copied into a terminated string because the input buffer has no
            // terminator, and strtoull could run on past the line.
            char l_hex[17] = {};
            memcpy(l_hex, l_line, l_ndig);
            uint64_t l_size = strtoull(l_hex, nullptr, 16);
            // Refuses one oversized chunk as soon as it is announced. Many smaller ones are caught
            // further down, where the running total is checked before their bytes are taken.
            if (l_size > ZYR_CLIENT_HTTP_RESPONSE_MAX) {
                log_it(ZYR_LOG_ERROR, "Chunk size %llu exceeds global response limit %u", (unsigned long long)l_size,
                       ZYR_CLIENT_HTTP_RESPONSE_MAX);
                s_fail(a_http, a_es, l_streaming ? ZYR_NET_EFBIG : ZYR_NET_ENOMEM);
                return;
            }
            a_http->current_chunk_size = l_size;
            a_http->current_chunk_read = 0;
            // The number of the current chunk, from 0, kept for the message when the connection
            // breaks off.
            a_http->current_chunk_id = a_http->chunks_count++;
            a_http->waiting_size_line = 0;
            l_pos = (size_t)(l_eol - l_buf) + 2;
            // Sets in_trailer for the chunk of size 0. As that branch is tested first, the last
            // chunk does not reach the test for CR LF after the data, which would take the closing
            // empty line for it.
            if (!l_size) a_http->in_trailer = 1;
            continue;
        }
        // The chunk is used up, and its CR LF is still to come. It may arrive split, so a lone CR
        // waits for the next read.
        if (a_http->current_chunk_read == a_http->current_chunk_size) {
            if (l_avail < 2) break;
            if (l_buf[l_pos] != '\r' || l_buf[l_pos + 1] != '\n') {
                s_chunk_error(a_http, a_es, "chunk data not followed by CR LF");
                return;
            }
            l_pos += 2;
            a_http->waiting_size_line = 1;
            continue;
        }
        if (!l_avail) break;
        // Takes what is here of the current chunk. Of a 26-byte chunk with 10 bytes read and 30
        // available, 16 are taken; the other 14 belong to the CR LF and the next chunk.
        size_t l_take = (size_t)std::min<uint64_t>(a_http->current_chunk_size - a_http->current_chunk_read, l_avail);
        const uint8_t *l_data = a_es->buf_in + l_pos;
        if (l_streaming) {
            if (l_ctx->bytes_streamed + l_take > ZYR_CLIENT_HTTP_RESPONSE_MAX) {
                log_it(ZYR_LOG_ERROR, "Zero-copy chunked streaming would exceed global limit: %llu + %zu > %u",
                       (unsigned long long)l_ctx->bytes_streamed, l_take, ZYR_CLIENT_HTTP_RESPONSE_MAX);
                s_fail(a_http, a_es, ZYR_NET_EFBIG);
                return;
            }
            // A streamed body just counts its bytes, a collected one copies them in s_append_body,
            // which applies the limit itself. Both then report the same piece through s_progress.
            l_ctx->bytes_streamed += l_take;
        } else if (!s_append_body(a_http, l_data, l_take)) {
            log_it(ZYR_LOG_ERROR, "s_http_read: Failed to ensure buffer space");
            s_fail(a_http, a_es, ZYR_NET_ENOMEM);
            return;
        }
        s_progress(a_http, (void *)l_data, l_take, (size_t)-1);
        a_http->current_chunk_read += l_take;
        l_pos += l_take;
    }
    // Reached when the input ran out. The branches that end the request return earlier, with the
    // input either dropped already or left to the close.
    zyr_events_socket_shrink_buf_in(a_es, l_pos);
}

void s_http_read(zyr_events_socket_t *a_es, void *a_arg) {
    zyr_client_http_t *l_http = (zyr_client_http_t *)a_arg;
    if (!l_http) {
        log_it(ZYR_LOG_ERROR, "s_http_read: l_client_http is NULL!");
        return;
    }
    // Feeds the idle timer. Arriving bytes count even if they complete nothing, which is why there
    // is a separate deadline.
    l_http->last_read_ms = s_now_ms();
    if (!a_es->buf_in) {
        s_fail(l_http, a_es, ZYR_NET_EINVAL);
        return;
    }
    // Has to come before the parsing: after a redirect was handed on, the state may still say
    // headers, and a second pass would parse and follow the same redirect again.
    if (l_http->done) {  // handed on or finished: whatever else arrives is not ours
        if (l_http->parse_state == ZYR_HTTP_PARSE_COMPLETE)
            log_it(ZYR_LOG_WARNING, "Received data after HTTP response was complete");
        zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
        return;
    }
    if (l_http->parse_state == ZYR_HTTP_PARSE_HEADERS) {
        int l_rc = s_http_parse_headers_from_buf_in(l_http, a_es);
        if (l_rc < 0) {
            log_it(ZYR_LOG_ERROR, "s_http_read: Header parsing failed");
            // One code for the different header faults, from a wrong status line to conflicting
            // lengths; the log line written at the place of failure tells them apart.
            s_fail(l_http, a_es, ZYR_NET_EMSGSIZE);
            return;
        }
        // Either more input is needed or a redirect has dealt with the request. In both cases
        // there is no body to read yet.
        if (l_rc == 0) return;
        free(l_http->response);
        l_http->response = nullptr;
        l_http->response_size = l_http->response_size_max = 0;
        zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(l_http);
        bool l_streaming = l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING;
        // HEAD, 204 and 304 replies carry no body whatever their headers say; neither does an
        // announced length of 0. (Interim 1xx replies never get here.)
        uint32_t l_code = l_http->status_code;
        bool l_no_body = l_http->method == ZYR_HTTP_METHOD_HEAD || l_code == 204 || l_code == 304 ||
                         (l_http->content_length_present && !l_http->content_length);
        if (l_no_body) {
            // Tested before the framing is used, because a HEAD reply may announce the length of a
            // body that does not come. The receiver gets a valid pointer to an empty string with
            // size 0, even if the reply was to be streamed.
            log_it(ZYR_LOG_DEBUG, "HEAD request: no body expected, minimal buffer allocated");
            l_http->response = (uint8_t *)calloc(1, 2);
            if (!l_http->response) {
                s_fail(l_http, a_es, ZYR_NET_ENOMEM);
                return;
            }
            l_http->response_size_max = 1;
            zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
            s_finalize_response(l_http, a_es);
            return;
        }
        if (!l_streaming) {
            // The size checked here comes from the peer, so the limit has to be applied before the
            // allocation. The extra byte below is for the terminating NUL. A streamed reply skips
            // this block and keeps response null.
            uint64_t l_cap = l_http->content_length_present ? l_http->content_length : ZYR_CLIENT_HTTP_RESPONSE_INITIAL;
            if (l_cap > ZYR_CLIENT_HTTP_RESPONSE_MAX) {
                log_it(ZYR_LOG_ERROR, "Content-Length %llu exceeds limit", (unsigned long long)l_cap);
                log_it(ZYR_LOG_ERROR, "s_http_read: Failed to allocate body buffer");
                s_fail(l_http, a_es, ZYR_NET_ENOMEM);
                return;
            }
            l_http->response = (uint8_t *)calloc(1, (size_t)l_cap + 1);
            if (!l_http->response) {
                log_it(ZYR_LOG_ERROR, "s_http_read: Failed to allocate body buffer");
                s_fail(l_http, a_es, ZYR_NET_ENOMEM);
                return;
            }
            l_http->response_size_max = l_cap;
        }
    }
    if (l_http->parse_state == ZYR_HTTP_PARSE_COMPLETE) {
        log_it(ZYR_LOG_WARNING, "Received data after HTTP response was complete");
        return;
    }
    if (l_http->parse_state != ZYR_HTTP_PARSE_BODY) {
        log_it(ZYR_LOG_ERROR, "s_http_read: Invalid HTTP parse state: %u", l_http->parse_state);
        s_fail(l_http, a_es, ZYR_NET_EINVAL);
        return;
    }
    // Also reached in the same call that finished the headers, so body bytes that came with them
    // are handled at once and need no further read event. Chunked is asked first, since that
    // reader serves both collected and streamed bodies.
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(l_http);
    if (l_http->is_chunked)
        s_read_chunked(l_http, a_es);
    else if (l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING)
        s_read_streaming(l_http, a_es);
    else
        s_read_plain(l_http, a_es);
}

void s_http_connected(zyr_events_socket_t *a_es) {
    zyr_client_http_t *l_http = a_es ? (zyr_client_http_t *)a_es->callbacks.arg : nullptr;
    if (!l_http) {
        log_it(ZYR_LOG_ERROR, "Invalid arguments in s_http_connected");
        return;
    }
    log_it(ZYR_LOG_INFO, "Remote address connected (%s:%u) with sock_id %llu", l_http->uplink_addr, l_http->uplink_port,
           (unsigned long long)a_es->uuid);
    // Stops s_timer_timeout_check from treating the request as still connecting.
    l_http->connected = true;
    if (l_http->timer) {
        // The connect timer becomes the read timer: same worker, new interval and check.
        l_http->timer->callback = s_timer_timeout_after_connected_check;
        l_http->timer->timeout_ms = (uint64_t)s_read_timeout();
        // Restarts the timer so that the full read timeout counts from now and not from the start
        // of the connection attempt.
        zyr_timerfd_reset_unsafe(l_http->timer);
    } else
        l_http->timer = zyr_timerfd_start_on_worker(a_es->worker, (uint64_t)s_read_timeout(),
                                                    s_timer_timeout_after_connected_check, s_uuid_arg(a_es->uuid));
    if (!l_http->timer) {
        // Without a read time-out the request could hang for ever: end it now instead.
        log_it(ZYR_LOG_ERROR, "Can't run timerfo after connection check on worker id %u", a_es->worker->id);
        s_fail(l_http, a_es, ZYR_NET_ENOMEM);
        return;
    }
    // Sent last, when the read timer is known to run.
    s_send_http_request(l_http, a_es);
}

void s_http_error(zyr_events_socket_t *a_es, int a_error) {
    if (!a_es) {
        log_it(ZYR_LOG_ERROR, "s_http_error: es is null!");
        return;
    }
    zyr_client_http_t *l_http = (zyr_client_http_t *)a_es->callbacks.arg;
    if (!l_http) {
        log_it(ZYR_LOG_ERROR, "s_http_error: l_client_http is NULL!");
        return;
    }
    log_it(ZYR_LOG_WARNING, "Socket %llu %serror %d", (unsigned long long)a_es->uuid,
           (a_es->flags & ZYR_ES_FLAG_CONNECTING) ? "connecting " : "", a_error);
    // A peer may send its reply and reset the connection right after. What is still in the buffer
    // is therefore read first; if it completes the response, that is delivered and the error
    // dropped.
    if (a_es->buf_in_size && !l_http->done) {
        s_http_read(a_es, l_http);
        if (l_http->done) return;
        log_it(ZYR_LOG_WARNING, "s_http_error: buf_in data could not be processed, continuing error handling");
    }
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(l_http);
    int l_code = a_error;
    // A broken stream gets its own codes, because the receiver already holds part of the body. A
    // time-out is kept apart from other breaks, with both the module's and the Windows error value
    // recognised.
    if (l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING) {
        log_it(ZYR_LOG_WARNING, "Streaming interrupted after %llu bytes (%s mode: %s)",
               (unsigned long long)l_ctx->bytes_streamed, l_http->is_chunked ? "chunked" : "content-length",
               l_http->content_length_present ? "known total" : "unknown total");
        l_code = (a_error == ZYR_NET_ETIMEDOUT || a_error == ZYR_NET_WSAETIMEDOUT) ? ZYR_HTTP_ERR_STREAM_TIMEOUT
                                                                                  : ZYR_HTTP_ERR_STREAM_BROKEN;
    }
    s_fail(l_http, a_es, l_code);
}

// Last stop for a request: the socket is going away, and the parse state decides whether the close
// was a proper end of the reply or a loss. It runs for finished requests too, and then just frees
// the record.
void s_es_delete(zyr_events_socket_t *a_es, void *a_arg) {
    if (!a_es) {
        log_it(ZYR_LOG_ERROR, "Esocket is NULL for s_es_delete");
        return;
    }
    zyr_client_http_t *l_http = (zyr_client_http_t *)a_arg;
    if (!l_http) {
        log_it(ZYR_LOG_ERROR, "For some reasons internal object is NULL");
        return;
    }
    if (!l_http->done) {
        zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(l_http);
        bool l_streaming = l_ctx && l_ctx->stream_mode == ZYR_HTTP_STREAM_MODE_STREAMING;
        // Asked before the other body cases, since a chunked body has no announced length and
        // would otherwise be delivered as a complete one with its end missing.
        if (l_http->parse_state == ZYR_HTTP_PARSE_BODY && l_http->is_chunked) {
            // A chunked body is complete only with its last chunk.
            log_it(ZYR_LOG_WARNING, "Connection closed in middle of chunk: received %llu of %llu bytes (chunk ID: %llu)",
                   (unsigned long long)l_http->current_chunk_read, (unsigned long long)l_http->current_chunk_size,
                   (unsigned long long)l_http->current_chunk_id);
            s_deliver_error(l_http, ZYR_HTTP_ERR_CHUNK_CUT);
        } else if (l_http->parse_state == ZYR_HTTP_PARSE_BODY && l_http->content_length_present) {
            if (l_streaming)
                log_it(ZYR_LOG_WARNING, "Streaming disconnected: received %llu bytes, expected %llu total, streamed %llu",
                       (unsigned long long)l_ctx->bytes_streamed, (unsigned long long)l_http->content_length,
                       (unsigned long long)l_ctx->bytes_streamed);
            else
                log_it(ZYR_LOG_WARNING, "Remote server disconnected before he sends all data: %llu data in buffer when expected %llu",
                       (unsigned long long)l_http->response_size, (unsigned long long)l_http->content_length);
            // With 100 bytes announced and 60 received the request ends as an error; the 60 bytes
            // are not delivered as a response.
            s_deliver_error(l_http, ZYR_HTTP_ERR_SHORT_BODY);
        } else if (l_http->parse_state == ZYR_HTTP_PARSE_BODY && l_http->response_size) {
            log_it(ZYR_LOG_INFO, "Remote server replied without no content length but we have the response %llu bytes size",
                   (unsigned long long)l_http->response_size);
            // No length was announced, so the close is the regular end of the body, and what has
            // been collected is complete.
            s_deliver_response(l_http, l_http->response, l_http->response_size);
        } else if (l_http->parse_state == ZYR_HTTP_PARSE_BODY) {
            log_it(ZYR_LOG_INFO, "HTTP response %u with no body content", l_http->status_code);
            // Covers an empty body and also a streamed one without a length: its bytes went to the
            // progress callback, so response_size is 0 here.
            s_deliver_response(l_http, nullptr, 0);
        } else {
            log_it(ZYR_LOG_WARNING, "Remote server disconnected without reply");
            s_deliver_error(l_http, ZYR_HTTP_ERR_NO_REPLY);
        }
    }
    // Detaches the record before freeing it, so that later code which looks at the socket finds
    // null and not freed memory.
    a_es->callbacks.arg = nullptr;
    s_client_http_delete(l_http);
}

// First binding to the worker: the connect time-out starts here, on the worker.
void s_http_new(zyr_events_socket_t *a_es, void *) {
    zyr_client_http_t *l_http = (zyr_client_http_t *)a_es->callbacks.arg;
    l_http->timer = zyr_timerfd_start_on_worker(a_es->worker, (uint64_t)s_connect_timeout(), s_timer_timeout_check,
                                                s_uuid_arg(a_es->uuid));
    // Logged but not fatal, unlike a missing deadline timer: the deadline still bounds the
    // attempt, and s_http_connected starts a read timer when there is none to convert.
    if (!l_http->timer)
        log_it(ZYR_LOG_ERROR,
               "Can't run timer on worker %u for esocket uuid %llu for timeout check during connection attempt ",
               a_es->worker->id, (unsigned long long)a_es->uuid);
    // deadline_ms is a point in time and may already lie behind, for instance after a redirect
    // late in the chain. With 5000 ms left the timer runs 5000; with -300 it gets 1, so that the
    // request still ends through the normal timer path.
    int64_t l_left = std::max<int64_t>(l_http->deadline_ms - s_now_ms(), 1);
    l_http->deadline_timer = zyr_timerfd_start_on_worker(a_es->worker, (uint64_t)l_left, s_timer_deadline_check,
                                                         s_uuid_arg(a_es->uuid));
    if (!l_http->deadline_timer) {
        // Without its deadline a trickling peer could hold the request for ever: end it now.
        log_it(ZYR_LOG_ERROR, "Can't run the deadline timer on worker %u", a_es->worker->id);
        s_fail(l_http, a_es, ZYR_NET_ENOMEM);
    }
}

char *s_dup(const char *a_text) { return a_text ? strdup(a_text) : nullptr; }

// Tries IPv4 first, then IPv6 in the same zeroed storage. It fills family, port and address only
// for a numeric text; false means that the host has to be looked up as a name.
bool s_resolve_numeric(const char *a_host, uint16_t a_port, struct sockaddr_storage *a_addr, int *a_family) {
    memset(a_addr, 0, sizeof(*a_addr));
    struct sockaddr_in *l_in = (struct sockaddr_in *)a_addr;
    if (inet_pton(AF_INET, a_host, &l_in->sin_addr) == 1) {
        l_in->sin_family = AF_INET;
        l_in->sin_port = htons(a_port);
        *a_family = AF_INET;
        return true;
    }
    struct sockaddr_in6 *l_in6 = (struct sockaddr_in6 *)a_addr;
    if (inet_pton(AF_INET6, a_host, &l_in6->sin6_addr) == 1) {
        l_in6->sin6_family = AF_INET6;
        l_in6->sin6_port = htons(a_port);
        *a_family = AF_INET6;
        return true;
    }
    return false;
}

int s_client_http_create_and_connect(zyr_worker_t *a_worker, const char *a_host, uint16_t a_port, const char *a_method,
                                     const char *a_content_type, const char *a_path, const void *a_request,
                                     size_t a_request_size, const char *a_cookie,
                                     zyr_client_http_response_cb_t a_response_cb,
                                     zyr_client_http_full_response_cb_t a_full_response_cb,
                                     zyr_client_http_error_cb_t a_error_cb, void *a_arg, const char *a_custom_headers,
                                     bool a_follow_redirects, uint8_t a_redirect_count, bool a_tls,
                                     int64_t a_deadline_ms, uint64_t *a_uuid_out) {
    // Common start of requests and redirects. A result other than 0 means that no callback was
    // called: the caller keeps a_arg and reports the error itself. After 0 the outcome comes
    // through the callbacks, possibly on another thread before this returns. The uuid is cleared
    // first, so the caller holds 0 after a failure.
    if (a_uuid_out) *a_uuid_out = 0;
    // Done before anything is allocated. These texts are copied into the request line and headers
    // unescaped, so line breaks are refused. A blank in the path would end the target early in the
    // request line.
    if (!a_host || !*a_host || !a_method || strlen(a_host) > ZYR_CLIENT_HTTP_HOST_MAX || !s_field_ok(a_path) ||
        !s_field_ok(a_content_type) || !s_field_ok(a_cookie) || !s_field_ok(a_host) || !s_custom_headers_ok(a_custom_headers) ||
        (a_path && strchr(a_path, ' '))) {
        log_it(ZYR_LOG_ERROR, "Refused HTTP request: invalid host, path or header text");
        return ZYR_NET_EINVAL;
    }
    // The calling worker is preferred to the automatic choice, which keeps a request made inside a
    // callback on its own worker.
    if (!a_worker) a_worker = zyr_worker_get_current();
    if (!a_worker) a_worker = zyr_events_worker_get_auto();
    if (!a_worker) return ZYR_HTTP_ERR_NO_WORKER;

    struct sockaddr_storage l_addr;
    int l_family = 0;
    char l_port_str[8];
    snprintf(l_port_str, sizeof(l_port_str), "%u", a_port);
    // Numeric addresses (the usual node address) skip the name lookup and its interface scan.
    if (!s_resolve_numeric(a_host, a_port, &l_addr, &l_family) &&
        zyr_net_resolve_host(a_host, l_port_str, false, &l_addr, &l_family) < 0) {
        log_it(ZYR_LOG_ERROR, "Wrong remote address '%s : %u'", a_host, a_port);
        return ZYR_NET_EHOSTUNREACH;
    }
    // Non-blocking, so that the connect can be left to the worker. Address lookup comes earlier,
    // which means a failed one has no socket to clean up.
    int l_sock = socket(l_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (l_sock < 0) {
        int l_err = zyr_net_error_from_errno(errno);
        log_it(ZYR_LOG_ERROR, "Socket create error: %d", l_err);
        return l_err;
    }
    zyr_events_socket_callbacks_t l_callbacks = {};
    l_callbacks.connected_callback = s_http_connected;
    l_callbacks.delete_callback = s_es_delete;
    l_callbacks.read_callback = s_http_read;
    l_callbacks.error_callback = s_http_error;
    l_callbacks.new_callback = s_http_new;
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_sock, &l_callbacks);
    if (!l_es) {
        // Until it is wrapped, the descriptor is closed by hand; afterwards the socket object is
        // deleted instead.
        close(l_sock);
        log_it(ZYR_LOG_ERROR, "Can't wrap socket");
        return ZYR_NET_ENOMEM;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    zyr_client_http_t *l_http = (zyr_client_http_t *)calloc(1, sizeof(zyr_client_http_t));
    if (!l_http) {
        zyr_events_socket_delete_unsafe(l_es, false);
        zyr_log_alloc_error();
        return ZYR_NET_ENOMEM;
    }
    // Links both ways: the callbacks reach the record through the socket, and
    // zyr_client_http_close_unsafe reaches the socket through the record.
    l_es->callbacks.arg = l_http;
    l_http->es = l_es;
    l_http->worker = a_worker;
    l_http->response_callback = a_response_cb;
    l_http->response_callback_full = a_full_response_cb;
    l_http->error_callback = a_error_cb;
    l_http->callbacks_arg = a_arg;
    if (!strcmp(a_method, "GET"))
        l_http->method = ZYR_HTTP_METHOD_GET;
    else if (!strcmp(a_method, "POST"))
        l_http->method = ZYR_HTTP_METHOD_POST;
    else if (!strcmp(a_method, "HEAD"))
        l_http->method = ZYR_HTTP_METHOD_HEAD;
    else
        l_http->method = ZYR_HTTP_METHOD_OTHER;
    // Removes one leading slash, since the sender writes its own: "/a/b" and "a/b" are both stored
    // as "a/b".
    l_http->path = s_dup(a_path && *a_path == '/' ? a_path + 1 : a_path);
    l_http->request_content_type = s_dup(a_content_type);
    l_http->cookie = s_dup(a_cookie);
    l_http->request_custom_headers = s_dup(a_custom_headers);
    l_http->follow_redirects = a_follow_redirects;
    l_http->redirect_count = a_redirect_count;
    l_http->is_over_ssl = a_tls;
    // 0 starts a new deadline, another value is the one inherited from the request that was
    // redirected.
    l_http->deadline_ms = a_deadline_ms ? a_deadline_ms : s_now_ms() + s_deadline();
    // Copied, so the caller may reuse its buffer at once. The size is stored only if the copy
    // exists, and the test below turns a missing copy into an error, not into a request without
    // its body.
    if (a_request && a_request_size) {
        l_http->request = (uint8_t *)malloc(a_request_size + 1);
        if (l_http->request) {
            memcpy(l_http->request, a_request, a_request_size);
            l_http->request[a_request_size] = 0;
            l_http->request_size = a_request_size;
        }
    }
    strncpy(l_http->uplink_addr, a_host, ZYR_CLIENT_HTTP_HOST_MAX);
    l_http->uplink_port = a_port;
    // Compares each copy with its argument in one place: null is right where the caller passed
    // null and a failed allocation elsewhere. The cleanup clears callbacks.arg before the socket
    // is deleted, so that s_es_delete cannot free the record a second time.
    if ((a_path && !l_http->path) || (a_content_type && !l_http->request_content_type) || (a_cookie && !l_http->cookie) ||
        (a_custom_headers && !l_http->request_custom_headers) || (a_request && a_request_size && !l_http->request)) {
        s_client_http_delete(l_http);
        l_es->callbacks.arg = nullptr;
        zyr_events_socket_delete_unsafe(l_es, false);
        zyr_log_alloc_error();
        return ZYR_NET_ENOMEM;
    }
    memcpy(&l_es->addr_storage, &l_addr, sizeof(l_addr));
    snprintf(l_es->remote_addr_str, 64, "%s", a_host);
    l_es->remote_port = a_port;
    // A non-blocking connect reports its end as writability, so writing is watched first and
    // reading is switched off.
    l_es->flags = (l_es->flags | ZYR_ES_FLAG_CONNECTING | ZYR_ES_FLAG_WRITE) & ~ZYR_ES_FLAG_READ;
    if (a_tls && zyr_events_socket_tls_request(l_es, a_host) != 0) {
        s_client_http_delete(l_http);
        l_es->callbacks.arg = nullptr;
        zyr_events_socket_delete_unsafe(l_es, false);
        return ZYR_HTTP_ERR_TLS_INIT;
    }
    log_it(ZYR_LOG_DEBUG, "Connecting to %s:%u", a_host, a_port);
    // Read before the socket is handed over; afterwards the worker may already have deleted it.
    uint64_t l_uuid = l_es->uuid;
    int l_rc = zyr_worker_add_events_socket(a_worker, l_es);
    // Only the uuid leaves here: once bound the request belongs to its worker and may end (and
    // be freed) at any moment.
    if (!l_rc && a_uuid_out) *a_uuid_out = l_uuid;
    if (l_rc) {
        s_client_http_delete(l_http);
        l_es->callbacks.arg = nullptr;
        zyr_events_socket_delete_unsafe(l_es, false);
        return l_rc;
    }
    return 0;
}

}  // namespace

// Takes effect once: as soon as a connect timeout other than 0 is stored, later calls change
// nothing and return -1. Timeouts of 0 or less leave the defaults in force.
int zyr_client_http_set_params(int64_t a_timeout_ms, int64_t a_timeout_read_after_connect_ms, uint64_t a_streaming_threshold) {
    if (s_client_timeout_ms) {
        log_it(ZYR_LOG_ERROR, "HTTP client parameters are already set");
        return -1;
    }
    s_client_timeout_ms = a_timeout_ms;
    s_client_timeout_read_after_connect_ms = a_timeout_read_after_connect_ms;
    s_streaming_threshold = a_streaming_threshold;
    return 0;
}

// 0 or a negative value brings back the default. Requests under way keep their deadline, which was
// computed when they started.
void zyr_client_http_set_deadline(int64_t a_deadline_ms) {
    s_deadline_ms.store(a_deadline_ms > 0 ? a_deadline_ms : 0, std::memory_order_relaxed);
}

uint64_t zyr_client_http_request_over(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                      const char *a_method, const char *a_request_content_type, const char *a_path,
                                      const void *a_request, size_t a_request_size, const char *a_cookie,
                                      zyr_client_http_response_cb_t a_response_callback,
                                      zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                      const char *a_custom_headers, bool a_tls) {
    // Starts a request that does not follow redirects: a 3xx goes to the response callback like
    // other replies. On failure the error callback runs inside this call and 0 is returned, so the
    // caller must be ready for it before it has a uuid.
    uint64_t l_uuid = 0;
    int l_rc = s_client_http_create_and_connect(a_worker, a_uplink_addr, a_uplink_port, a_method, a_request_content_type,
                                                a_path, a_request, a_request_size, a_cookie, a_response_callback, nullptr,
                                                a_error_callback, a_callbacks_arg, a_custom_headers, false, 0, a_tls, 0,
                                                &l_uuid);
    if (l_rc) {
        if (a_error_callback) a_error_callback(l_rc, a_callbacks_arg);
        return 0;
    }
    return l_uuid;
}

uint64_t zyr_client_http_request(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                 const char *a_method, const char *a_request_content_type, const char *a_path,
                                 const void *a_request, size_t a_request_size, const char *a_cookie,
                                 zyr_client_http_response_cb_t a_response_callback,
                                 zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                 const char *a_custom_headers) {
    return zyr_client_http_request_over(a_worker, a_uplink_addr, a_uplink_port, a_method, a_request_content_type, a_path,
                                        a_request, a_request_size, a_cookie, a_response_callback, a_error_callback,
                                        a_callbacks_arg, a_custom_headers, false);
}

zyr_client_http_t *zyr_client_http_find_unsafe(uint64_t a_uuid) {
    zyr_worker_t *l_worker = zyr_worker_get_current();
    // Searches the calling worker only; from another thread, or for a request bound elsewhere, the
    // result is null. The pointer is good until control returns to the reactor, so keep the uuid
    // and look it up again.
    zyr_events_socket_t *l_es = l_worker && a_uuid ? zyr_context_find(l_worker->context, a_uuid) : nullptr;
    // A uuid may belong to a socket of another module. The read callback shows whose it is, and
    // only then may arg be cast.
    if (!l_es || l_es->callbacks.read_callback != s_http_read) return nullptr;
    zyr_client_http_t *l_http = (zyr_client_http_t *)l_es->callbacks.arg;
    // A finished request is hidden although its record still exists until the socket is closed.
    return l_http && !l_http->done ? l_http : nullptr;
}

void zyr_client_http_request_async(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                   const char *a_method, const char *a_request_content_type, const char *a_path,
                                   const void *a_request, size_t a_request_size, const char *a_cookie,
                                   zyr_client_http_full_response_cb_t a_response_callback,
                                   zyr_client_http_error_cb_t a_error_callback,
                                   zyr_client_http_started_cb_t a_started_callback,
                                   zyr_client_http_progress_cb_t a_progress_callback, void *a_callbacks_arg,
                                   const char *a_custom_headers, bool a_follow_redirects) {
    // The context carries the user's callbacks from one connection to the next when redirects are
    // followed. From a successful start it belongs to the request and is freed by the final
    // callback.
    zyr_client_http_async_ctx_t *l_ctx = (zyr_client_http_async_ctx_t *)calloc(1, sizeof(*l_ctx));
    if (!l_ctx) {
        log_it(ZYR_LOG_CRITICAL, "Can't allocate async context");
        if (a_error_callback) a_error_callback(ZYR_NET_ENOMEM, a_callbacks_arg);
        return;
    }
    l_ctx->response_callback_full = a_response_callback;
    l_ctx->error_callback = a_error_callback;
    l_ctx->started_callback = a_started_callback;
    l_ctx->progress_callback = a_progress_callback;
    l_ctx->callbacks_arg = a_callbacks_arg;
    // Called before the connection is tried, so the user sees the start ahead of an error, even
    // one that occurs at once. The context is passed on after this.
    if (a_started_callback) a_started_callback(a_callbacks_arg);
    int l_rc = s_client_http_create_and_connect(a_worker, a_uplink_addr, a_uplink_port, a_method, a_request_content_type,
                                                a_path, a_request, a_request_size, a_cookie, nullptr,
                                                s_async_response_callback, s_async_error_callback, l_ctx,
                                                a_custom_headers, a_follow_redirects, 0, false, 0, nullptr);
    if (l_rc) {
        // The start failed without a callback, so the user's error callback is called directly and
        // the context freed here, which is what s_async_error_callback would do.
        if (a_error_callback) a_error_callback(l_rc, a_callbacks_arg);
        free(l_ctx);
    }
}

void zyr_client_http_request_simple_async(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                          const char *a_method, const char *a_request_content_type,
                                          const char *a_path, const void *a_request, size_t a_request_size,
                                          const char *a_cookie, zyr_client_http_full_response_cb_t a_response_callback,
                                          zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                          const char *a_custom_headers, bool a_follow_redirects) {
    // No started callback and no progress callback. Without the latter a reply is not streamed,
    // whatever its size or type, and arrives whole in the response callback or fails at the size
    // limit.
    zyr_client_http_request_async(a_worker, a_uplink_addr, a_uplink_port, a_method, a_request_content_type, a_path,
                                  a_request, a_request_size, a_cookie, a_response_callback, a_error_callback, nullptr,
                                  nullptr, a_callbacks_arg, a_custom_headers, a_follow_redirects);
}

void zyr_client_http_close_unsafe(zyr_client_http_t *a_client_http) {
    // Cancels a request without a final callback. It belongs on the request's own worker, and the
    // pointer is gone afterwards. The caller has to release whatever its callbacks would have
    // released.
    if (!a_client_http || !a_client_http->es) return;
    zyr_events_socket_t *l_es = a_client_http->es;
    zyr_client_http_async_ctx_t *l_ctx = s_async_ctx(a_client_http);
    // If done is set, the context was freed by the final callback or went to a redirected request,
    // so it may not be touched. Both values are taken before the record is freed.
    bool l_free_ctx = l_ctx && !a_client_http->done;  // nobody else will free it
    // Detached first, because deleting the socket would otherwise run s_es_delete, which reports
    // an error and frees the record that is freed again below.
    l_es->callbacks.delete_callback = nullptr;
    l_es->callbacks.arg = nullptr;
    // A socket with a context is bound to a worker and has to be removed there; one without is
    // just deleted.
    if (l_es->context)
        zyr_events_socket_remove_and_delete_unsafe(l_es, true);
    else
        zyr_events_socket_delete_unsafe(l_es, true);
    s_client_http_delete(a_client_http);
    if (l_free_ctx) free(l_ctx);
}

namespace {

// Result of one replay, shared by the callbacks below through their argument.
struct replay_count {
    int finals;
    uint64_t checksum;  // touches every byte handed out, so a bad pointer or length shows
};

void s_replay_touch(replay_count *a_count, const void *a_data, size_t a_size) {
    const uint8_t *l_p = (const uint8_t *)a_data;
    // A null pointer with a size is passed over, as the last progress call of a chunked stream
    // brings null.
    for (size_t i = 0; l_p && i < a_size; i++) a_count->checksum += l_p[i];
}

void s_replay_response(void *a_body, size_t a_size, zyr_http_header_t *a_headers, void *a_arg, http_status_code a_status) {
    replay_count *l_count = (replay_count *)a_arg;
    l_count->finals++;
    l_count->checksum += (uint64_t)a_status;  // a status outside the enum's range shows here
    s_replay_touch(l_count, a_body, a_size);
    // Also walks the header list, so that a damaged link or a wrong value length is exercised
    // together with the body.
    for (zyr_http_header_t *l_hdr = a_headers; l_hdr; l_hdr = l_hdr->next) s_replay_touch(l_count, l_hdr->value, l_hdr->value_len);
}

void s_replay_error(int, void *a_arg) { ((replay_count *)a_arg)->finals++; }

int s_replay_progress(void *a_data, size_t a_size, size_t, void *a_arg) {
    s_replay_touch((replay_count *)a_arg, a_data, a_size);
    return 0;
}

}  // namespace

#include "sdk/io/zyr_client_http_internal.h"

// Feeds recorded bytes through the real read path without network, worker or timers, in pieces of
// a_piece bytes, so that each parser has to resume after a split. Returns the number of final
// callbacks, or -1 when the set-up could not be allocated.
int zyr_client_http_replay(const uint8_t *a_data, size_t a_size, size_t a_piece, uint32_t a_method, bool a_progress) {
    replay_count l_count = {0, 0};
    // Left empty, because the functions are called by hand below. With a delete callback set here,
    // deleting the socket could call s_es_delete once more.
    zyr_events_socket_callbacks_t l_callbacks = {};
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(ZYR_INVALID_SOCKET, &l_callbacks);
    zyr_client_http_t *l_http = (zyr_client_http_t *)calloc(1, sizeof(zyr_client_http_t));
    zyr_client_http_async_ctx_t *l_ctx = a_progress ? (zyr_client_http_async_ctx_t *)calloc(1, sizeof(*l_ctx)) : nullptr;
    if (!l_es || !l_http || (a_progress && !l_ctx)) {
        free(l_http);
        free(l_ctx);
        if (l_es) zyr_events_socket_delete_unsafe(l_es, false);
        return -1;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    l_es->callbacks.arg = l_http;
    // The zeroed record leaves follow_redirects off, so a 3xx in the data is delivered as a reply
    // and no connection is opened.
    l_http->es = l_es;
    l_http->method = a_method;
    l_http->connected = true;
    strcpy(l_http->uplink_addr, "replay");
    l_http->uplink_port = 80;
    // With a_progress the request looks like an async one, context and adapters included, which
    // opens the streaming paths. The context is then freed by the final callback, not here.
    if (l_ctx) {
        l_ctx->response_callback_full = s_replay_response;
        l_ctx->error_callback = s_replay_error;
        l_ctx->progress_callback = s_replay_progress;
        l_ctx->callbacks_arg = &l_count;
        l_http->response_callback_full = s_async_response_callback;
        l_http->error_callback = s_async_error_callback;
        l_http->callbacks_arg = l_ctx;
    } else {
        l_http->response_callback_full = s_replay_response;
        l_http->error_callback = s_replay_error;
        l_http->callbacks_arg = &l_count;
    }
    // A piece of 0 would not advance the loop.
    if (!a_piece) a_piece = 1;
    size_t l_off = 0;
    // Stops at the close flag, as a finished or failed request gets no more input from the
    // reactor.
    while (l_off < a_size && !(l_es->flags & ZYR_ES_FLAG_CLOSE)) {
        size_t l_room = l_es->buf_in_capacity - l_es->buf_in_size;
        if (!l_room) {  // as the reactor does when nobody drains the input
            s_http_error(l_es, ZYR_NET_EOVERFLOW);
            break;
        }
        size_t l_n = std::min(std::min(a_piece, a_size - l_off), l_room);
        // Appended behind what the parser left, so an incomplete header block or size line is seen
        // again together with the new bytes.
        memcpy(l_es->buf_in + l_es->buf_in_size, a_data + l_off, l_n);
        l_es->buf_in_size += (uint32_t)l_n;
        l_off += l_n;
        s_http_read(l_es, l_http);
    }
    s_es_delete(l_es, l_http);  // the close: the final word, and the request is freed
    l_es->callbacks.arg = nullptr;
    zyr_events_socket_delete_unsafe(l_es, false);
    return l_count.finals;
}

// Runs the redirect rules alone, without a connection. Returns 0 for a target that would be
// followed and the refusing error code otherwise; the parsed target is thrown away.
int zyr_client_http_redirect_check(const char *a_host, uint16_t a_port, bool a_tls, bool a_has_body,
                                   const char *a_location) {
    redirect_target l_t;
    return s_redirect_target(a_host, a_port, a_tls, a_has_body, a_location, &l_t);
}
