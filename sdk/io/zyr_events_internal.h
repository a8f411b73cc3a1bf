/*
 * Glue between the reactor's source files (contexts and loop, event sockets, timers, TLS).
 * Not part of the SDK's API: nothing outside sdk/io includes it.
 */
#pragma once

#include <sys/types.h>

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"

// A reactor trace: debug level, only with debug_reactor set.
#define zyr_reactor_trace(...)                                                    \
    do {                                                                          \
        if (g_debug_reactor && g_zyr_log_level <= ZYR_LOG_DEBUG) log_it(ZYR_LOG_DEBUG, __VA_ARGS__); \
    } while (0)

// epoll key of a context's port wake-up descriptor; event sockets use their uuid (32-bit values).
#define ZYR_EVENTS_PORT_KEY UINT64_MAX

// A message posted to a worker's port: run(context, arg) on the worker, or drop(arg) when the
// worker has stopped before running it.
typedef void (*zyr_events_port_fn_t)(zyr_context_t *a_context, void *a_arg);
typedef void (*zyr_events_port_drop_fn_t)(void *a_arg);
int zyr_events_port_post(zyr_worker_t *a_worker, zyr_events_port_fn_t a_run,
                         zyr_events_port_drop_fn_t a_drop, void *a_arg);

// Event socket side of the loop.
void zyr_events_socket_handle_unsafe(zyr_events_socket_t *a_es, uint32_t a_events);
void zyr_events_socket_poll_update_unsafe(zyr_events_socket_t *a_es);
uint32_t zyr_events_socket_poll_wanted(const zyr_events_socket_t *a_es);
void zyr_events_socket_error_unsafe(zyr_events_socket_t *a_es, int a_error);
void zyr_events_socket_queue_free_items(zyr_events_socket_t *a_queue);
int64_t zyr_events_time_now_s(void);

// Called by zyr_proc_thread_deinit once the processing threads are gone: stops what still runs
// and frees the workers so that the reactor can be initialised again.
void zyr_events_workers_free(void);
zyr_worker_t *zyr_events_worker_get_raw(uint32_t a_index);
// Frees a context whose thread has been joined.
void zyr_context_delete(zyr_context_t *a_context);

// TLS of client sockets (zyr_events_tls.cpp).
int zyr_events_tls_start_unsafe(zyr_events_socket_t *a_es);
// 1: handshake done; 0: in progress (poll interest updated); negative: ZYR_HTTP_ERR_TLS_* code.
int zyr_events_tls_handshake_unsafe(zyr_events_socket_t *a_es);
// Like recv/send: bytes, 0 for a closed session, -1 with *a_err = 0 for "try later", or -1 with
// *a_err set to the project's error number.
ssize_t zyr_events_tls_read_unsafe(zyr_events_socket_t *a_es, void *a_buf, size_t a_size, int *a_err);
ssize_t zyr_events_tls_write_unsafe(zyr_events_socket_t *a_es, const void *a_buf, size_t a_size, int *a_err);
bool zyr_events_tls_handshaking(const zyr_events_socket_t *a_es);
bool zyr_events_tls_wants_write(const zyr_events_socket_t *a_es);
void zyr_events_tls_free(zyr_events_socket_t *a_es);
// Releases the shared TLS setup (called when the workers are freed).
void zyr_events_tls_cleanup(void);
