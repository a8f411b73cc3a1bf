/*
 * The SDK's asynchronous HTTP/1.1 client.
 *
 * One connection per request on a reactor worker: one request is written, the status line, the
 * header block and the body (fixed length, chunked, or until close) are parsed, redirects are
 * followed when asked, and the outcome reaches exactly one final callback (response or error)
 * on the worker thread. A request marked for TLS (a redirect to "https://") runs over a verified
 * TLS session or fails with ZYR_HTTP_ERR_TLS_*; it is never sent in plain text.
 *
 * Every malformed reply (status line, framing headers, chunk framing) ends in an error, never in
 * a response. A redirect to another origin (scheme, host or port) carries neither the cookie nor
 * the custom headers and is refused when the request has a body; https never redirects to http.
 * Besides the connect and idle read time-outs every request has an overall deadline, from the
 * start of the connect to the final byte, redirects included.
 *
 * Threads: the start functions may run on any thread; everything after runs on the worker that
 * owns the request's event socket, so a request needs no lock. Other threads name a request only
 * by its uuid; a request must not be touched by the caller after its final callback, and
 * zyr_client_http_find_unsafe and zyr_client_http_close_unsafe run only on its worker.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "sdk/io/zyr_events.h"
#include "sdk/io/zyr_http_header.h"

#define ZYR_CLIENT_HTTP_RESPONSE_MAX 0xA00000u     // 10 MiB, every mode
#define ZYR_CLIENT_HTTP_HEADERS_MAX 16384u
#define ZYR_CLIENT_HTTP_RESPONSE_INITIAL 8192u     // buffer of a body without Content-Length
#define ZYR_CLIENT_HTTP_MAX_REDIRECTS 5
#define ZYR_CLIENT_HTTP_LOCATION_MAX 1024
#define ZYR_CLIENT_HTTP_HOST_MAX 255
#define ZYR_CLIENT_HTTP_DEADLINE_DEFAULT_MS 300000  // overall deadline of a request until it is set

typedef enum http_status_code {
    Http_Status_OK = 200,
    Http_Status_NoContent = 204,
    Http_Status_MovedPermanently = 301,
    Http_Status_Found = 302,
    Http_Status_NotModified = 304,
    Http_Status_BadRequest = 400,
    Http_Status_NotFound = 404,
    Http_Status_InternalServerError = 500,
    // Every code a reply can carry (100..599) lies in the type's range: without this last
    // value codes from 512 up could not be held by a variable of this type.
    Http_Status_Last = 599,
} http_status_code;

typedef void (*zyr_client_http_response_cb_t)(void *a_body, size_t a_body_size, void *a_arg, http_status_code a_status);
typedef void (*zyr_client_http_full_response_cb_t)(void *a_body, size_t a_body_size, zyr_http_header_t *a_headers,
                                                   void *a_arg, http_status_code a_status);
typedef void (*zyr_client_http_error_cb_t)(int a_error, void *a_arg);
typedef void (*zyr_client_http_started_cb_t)(void *a_arg);
// Streamed body pieces: (bytes, count, total or (size_t)-1 when unknown, argument).
typedef int (*zyr_client_http_progress_cb_t)(void *a_data, size_t a_size, size_t a_total, void *a_arg);

typedef enum zyr_client_http_parse_state {
    ZYR_HTTP_PARSE_HEADERS = 0,
    ZYR_HTTP_PARSE_BODY = 1,
    ZYR_HTTP_PARSE_COMPLETE = 2,
} zyr_client_http_parse_state_t;

typedef enum zyr_client_http_stream_mode {
    ZYR_HTTP_STREAM_MODE_UNDECIDED = 0,
    ZYR_HTTP_STREAM_MODE_STREAMING = 1,
    ZYR_HTTP_STREAM_MODE_ACCUMULATE = 2,
} zyr_client_http_stream_mode_t;

enum { ZYR_HTTP_METHOD_GET = 0, ZYR_HTTP_METHOD_POST = 1, ZYR_HTTP_METHOD_HEAD = 2, ZYR_HTTP_METHOD_OTHER = 15 };

typedef struct zyr_client_http {
    zyr_client_http_response_cb_t response_callback;
    zyr_client_http_full_response_cb_t response_callback_full;  // used when both are set
    zyr_client_http_error_cb_t error_callback;
    void *callbacks_arg;

    uint8_t *request;      // private copy of the body, one zero byte more
    uint64_t request_size;

    uint8_t is_over_ssl, timed_out, done;
    uint32_t parse_state;  // zyr_client_http_parse_state_t
    uint64_t content_length;
    bool content_length_present;
    int64_t last_read_ms;  // monotonic clock, 0 before the first byte
    int64_t deadline_ms;   // monotonic clock: the request ends with ZYR_NET_ETIMEDOUT at this time

    uint8_t is_chunked, waiting_size_line, in_trailer;
    uint64_t current_chunk_size, current_chunk_read, current_chunk_id, chunks_count;

    uint8_t *response;  // always one byte more than its capacity, kept zero
    uint64_t response_size, response_size_max;
    zyr_http_header_t *response_headers;
    uint32_t status_code;

    uint8_t redirect_count, follow_redirects;
    char uplink_addr[ZYR_CLIENT_HTTP_HOST_MAX + 1];
    uint16_t uplink_port;
    uint32_t method;
    char *request_content_type, *path, *cookie, *request_custom_headers;

    zyr_worker_t *worker;
    zyr_timerfd_t *timer;           // connect time-out, then idle read time-out
    zyr_timerfd_t *deadline_timer;  // overall deadline
    zyr_events_socket_t *es;
    bool connected;
} zyr_client_http_t;

// The async context of a request started by zyr_client_http_request_async.
typedef struct zyr_client_http_async_ctx {
    zyr_client_http_full_response_cb_t response_callback_full;
    zyr_client_http_response_cb_t response_callback;
    zyr_client_http_error_cb_t error_callback;
    zyr_client_http_started_cb_t started_callback;
    zyr_client_http_progress_cb_t progress_callback;
    void *callbacks_arg;
    uint64_t bytes_streamed;
    uint8_t redirect_count;
    uint32_t stream_mode;  // zyr_client_http_stream_mode_t
} zyr_client_http_async_ctx_t;

// Connect time-out and read time-out in milliseconds, streaming threshold in bytes. Once a
// non-zero connect time-out is stored every later call is refused with -1. Until it is called
// the time-outs are 20000 and 60000 ms and the threshold 1048576 bytes.
int zyr_client_http_set_params(int64_t a_timeout_ms, int64_t a_timeout_read_after_connect_ms, uint64_t a_streaming_threshold);

// Overall deadline of each request started after the call, in milliseconds from the start of
// the connect to the final byte of the reply (redirects included). A value of 0 or below
// restores the default, ZYR_CLIENT_HTTP_DEADLINE_DEFAULT_MS. May be called at any time.
void zyr_client_http_set_deadline(int64_t a_deadline_ms);

// A plain request that does not follow redirects. Returns the request's uuid (never 0), which
// stays a safe name for it after it has ended; on a start failure the error callback runs at
// once on the caller's thread and 0 is returned.
uint64_t zyr_client_http_request(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                           const char *a_method, const char *a_request_content_type,
                                           const char *a_path, const void *a_request, size_t a_request_size,
                                           const char *a_cookie, zyr_client_http_response_cb_t a_response_callback,
                                           zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                           const char *a_custom_headers);

// The same request, over a verified TLS session with a_uplink_addr when a_tls is set (a host
// name, checked against the peer's certificate; the trusted store is zyr_events_tls_set_ca_file's
// or the system's). A TLS request is never sent in plain text: a peer that does not speak TLS or
// cannot be verified ends in ZYR_HTTP_ERR_TLS_*.
uint64_t zyr_client_http_request_over(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                      const char *a_method, const char *a_request_content_type, const char *a_path,
                                      const void *a_request, size_t a_request_size, const char *a_cookie,
                                      zyr_client_http_response_cb_t a_response_callback,
                                      zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                      const char *a_custom_headers, bool a_tls);

void zyr_client_http_request_async(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                   const char *a_method, const char *a_request_content_type, const char *a_path,
                                   const void *a_request, size_t a_request_size, const char *a_cookie,
                                   zyr_client_http_full_response_cb_t a_response_callback,
                                   zyr_client_http_error_cb_t a_error_callback,
                                   zyr_client_http_started_cb_t a_started_callback,
                                   zyr_client_http_progress_cb_t a_progress_callback, void *a_callbacks_arg,
                                   const char *a_custom_headers, bool a_follow_redirects);

void zyr_client_http_request_simple_async(zyr_worker_t *a_worker, const char *a_uplink_addr, uint16_t a_uplink_port,
                                          const char *a_method, const char *a_request_content_type,
                                          const char *a_path, const void *a_request, size_t a_request_size,
                                          const char *a_cookie, zyr_client_http_full_response_cb_t a_response_callback,
                                          zyr_client_http_error_cb_t a_error_callback, void *a_callbacks_arg,
                                          const char *a_custom_headers, bool a_follow_redirects);

// On the worker that runs the request: the request named by a_uuid, borrowed until its final
// callback, or NULL when it has ended (or runs on another worker).
zyr_client_http_t *zyr_client_http_find_unsafe(uint64_t a_uuid);
// On the request's worker: ends the request without any callback and frees it.
void zyr_client_http_close_unsafe(zyr_client_http_t *a_client_http);
