/*
 * Worker timers: a callback run on a chosen worker after an interval, again and again while the
 * callback returns true.
 *
 * Each timer is a one-shot timerfd wrapped in an event socket of type "TIMER" on the worker's
 * loop, so the callback always runs on the worker thread. The interval is measured from the last
 * re-arm, that is after the callback returned. Other threads name a timer by its socket's uuid.
 */
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "sdk/io/zyr_events_internal.h"

#define LOG_TAG "zyr_timerfd"

namespace {

int s_arm(int a_tfd, uint64_t a_ms) {
    struct itimerspec l_spec = {};
    if (!a_ms) a_ms = 1;  // a zero value would disarm the timer
    l_spec.it_value.tv_sec = (time_t)(a_ms / 1000);
    l_spec.it_value.tv_nsec = (long)(a_ms % 1000) * 1000000L;
    return timerfd_settime(a_tfd, 0, &l_spec, nullptr);
}

void s_es_callback_timer(zyr_events_socket_t *a_es) {
    zyr_timerfd_t *l_timer = (zyr_timerfd_t *)a_es->_inheritor;
    zyr_context_t *l_context = a_es->context;
    uint64_t l_uuid = a_es->uuid;
    zyr_reactor_trace("Call timer cb on socket 0x%08llX", (unsigned long long)l_uuid);
    bool l_again = l_timer && l_timer->callback && l_timer->callback(l_timer->callback_arg);
    // The callback may have deleted its own timer.
    if (!(a_es = zyr_context_find(l_context, l_uuid))) return;
    if (l_again) {
        zyr_timerfd_reset_unsafe(l_timer);
    } else {
        zyr_reactor_trace("Close timer on socket 0x%08llX", (unsigned long long)l_uuid);
        a_es->flags |= ZYR_ES_FLAG_CLOSE;
    }
}

}  // namespace

int zyr_timerfd_init(void) {
    log_it(ZYR_LOG_NOTICE, "Initialized timerfd");
    return 0;
}

zyr_timerfd_t *zyr_timerfd_create(uint64_t a_timeout_ms, zyr_timerfd_callback_t a_callback, void *a_arg) {
    zyr_timerfd_t *l_timer = (zyr_timerfd_t *)calloc(1, sizeof(zyr_timerfd_t));
    if (!l_timer) {
        zyr_log_alloc_error();
        return nullptr;
    }
    zyr_events_socket_callbacks_t l_callbacks = {};
    l_callbacks.timer_callback = s_es_callback_timer;
    int l_tfd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    zyr_events_socket_t *l_es = l_tfd >= 0 ? zyr_events_socket_wrap_no_add(ZYR_INVALID_SOCKET, &l_callbacks) : nullptr;
    if (!l_es || s_arm(l_tfd, a_timeout_ms) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Timer not set, error %d", errno);
        if (l_tfd >= 0) close(l_tfd);
        if (l_es) zyr_events_socket_delete_unsafe(l_es, true);
        free(l_timer);
        return nullptr;
    }
    l_es->type = ZYR_DESCRIPTOR_TYPE_TIMER;
    l_es->fd = l_tfd;
    l_es->flags = 0;
    l_es->_inheritor = l_timer;
    l_timer->timeout_ms = a_timeout_ms;
    l_timer->tfd = l_tfd;
    l_timer->callback = a_callback;
    l_timer->callback_arg = a_arg;
    l_timer->events_socket = l_es;
    l_timer->esocket_uuid = l_es->uuid;
    zyr_reactor_trace("Create timer on socket 0x%08llX", (unsigned long long)l_es->uuid);
    return l_timer;
}

zyr_timerfd_t *zyr_timerfd_start_on_worker(zyr_worker_t *a_worker, uint64_t a_timeout_ms,
                                           zyr_timerfd_callback_t a_callback, void *a_arg) {
    if (!a_worker) return nullptr;
    zyr_timerfd_t *l_timer = zyr_timerfd_create(a_timeout_ms, a_callback, a_arg);
    if (!l_timer) {
        log_it(ZYR_LOG_CRITICAL, "Can't create timer");
        return nullptr;
    }
    l_timer->worker = a_worker;
    if (zyr_worker_add_events_socket(a_worker, l_timer->events_socket) != 0) {
        zyr_events_socket_delete_unsafe(l_timer->events_socket, false);  // frees the record too
        return nullptr;
    }
    return l_timer;
}

zyr_timerfd_t *zyr_timerfd_start(uint64_t a_timeout_ms, zyr_timerfd_callback_t a_callback, void *a_arg) {
    return zyr_timerfd_start_on_worker(zyr_events_worker_get_auto(), a_timeout_ms, a_callback, a_arg);
}

void zyr_timerfd_reset_unsafe(zyr_timerfd_t *a_timer) {
    if (!a_timer || a_timer->tfd < 0) return;
    zyr_reactor_trace("Reset timer on socket 0x%08llX", (unsigned long long)a_timer->esocket_uuid);
    if (s_arm(a_timer->tfd, a_timer->timeout_ms) != 0) log_it(ZYR_LOG_CRITICAL, "Timer not reset, error %d", errno);
}

void zyr_timerfd_delete_unsafe(zyr_timerfd_t *a_timer) {
    if (!a_timer || !a_timer->events_socket) return;
    zyr_events_socket_t *l_es = a_timer->events_socket;
    zyr_reactor_trace("Remove timer on socket 0x%08llX", (unsigned long long)a_timer->esocket_uuid);
    if (l_es->context)
        zyr_events_socket_remove_and_delete_unsafe(l_es, false);
    else
        l_es->flags |= ZYR_ES_FLAG_CLOSE;  // deleted as soon as it reaches its worker
}

void zyr_timerfd_delete_mt(zyr_worker_t *a_worker, uint64_t a_esocket_uuid) {
    if (!a_worker || !a_esocket_uuid) return;
    zyr_events_socket_remove_and_delete_mt(a_worker, a_esocket_uuid);
}
