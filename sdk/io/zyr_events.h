/*
 * The event reactor: worker threads, their contexts (event loops), event sockets, worker timers
 * and processing threads.
 *
 * Each worker runs one context, an epoll loop owned by that thread. Every event socket, queue,
 * event and timer belongs to exactly one worker; only that worker's thread touches it, so the
 * functions named _unsafe run there and need no lock. Other threads reach a worker in three ways
 * only: a callback record pushed into its lock-free callback queue (zyr_worker_exec_callback_on),
 * a message posted to its port (assign and set-flag messages, _mt functions), or a callback
 * queued on a processing thread (zyr_proc_thread_callback_add_pri). Objects owned by a worker are
 * named across threads by their event socket's 64-bit uuid, never by pointer.
 *
 * Processing threads are contexts of the second kind: they sleep on a condition variable and run
 * queued callbacks, highest priority first.
 */
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/socket.h>

#include "sdk/core/zyr_link_name.h"
#include "sdk/io/zyr_net_errors.h"

typedef struct zyr_worker zyr_worker_t;
typedef struct zyr_context zyr_context_t;
typedef struct zyr_events_socket zyr_events_socket_t;
typedef struct zyr_timerfd zyr_timerfd_t;
typedef struct zyr_proc_thread zyr_proc_thread_t;

// ---------------------------------------------------------------------------------------------
// Event sockets

typedef enum zyr_events_desc_type {
    ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT = 0,
    ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_CLIENT = 1,
    ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING = 2,
    ZYR_DESCRIPTOR_TYPE_SOCKET_LOCAL_LISTENING = 3,
    ZYR_DESCRIPTOR_TYPE_SOCKET_UDP = 4,
    ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT_SSL = 5,
    ZYR_DESCRIPTOR_TYPE_RAW = 6,
    ZYR_DESCRIPTOR_TYPE_FILE = 7,
    ZYR_DESCRIPTOR_TYPE_PIPE = 8,
    ZYR_DESCRIPTOR_TYPE_QUEUE = 9,
    ZYR_DESCRIPTOR_TYPE_TIMER = 10,
    ZYR_DESCRIPTOR_TYPE_EVENT = 11,
} zyr_events_desc_type_t;

#define ZYR_ES_FLAG_READ            0x01u
#define ZYR_ES_FLAG_WRITE           0x02u
#define ZYR_ES_FLAG_CLOSE           0x04u
#define ZYR_ES_FLAG_CONNECTING      0x08u
#define ZYR_ES_FLAG_KEEP_INHERITOR  0x40u
#define ZYR_ES_FLAG_QUEUE_PTR       0x100u

#define ZYR_EVENTS_SOCKET_BUF_SIZE  0x40000u   // initial capacity of both buffers
#define ZYR_EVENTS_SOCKET_BUF_LIMIT 0x100000u  // growth step and shrink target of the output
#define ZYR_INVALID_SOCKET          (-1)

typedef void (*zyr_events_socket_callback_t)(zyr_events_socket_t *a_es, void *a_arg);
typedef void (*zyr_events_socket_connected_callback_t)(zyr_events_socket_t *a_es);
typedef void (*zyr_events_socket_accept_callback_t)(zyr_events_socket_t *a_es, int a_new_socket,
                                                    struct sockaddr_storage *a_remote);
typedef void (*zyr_events_socket_queue_ptr_callback_t)(zyr_events_socket_t *a_es, void *a_ptr);
typedef void (*zyr_events_socket_event_callback_t)(zyr_events_socket_t *a_es, uint64_t a_value);
typedef void (*zyr_events_socket_timer_callback_t)(zyr_events_socket_t *a_es);
typedef void (*zyr_events_socket_error_callback_t)(zyr_events_socket_t *a_es, int a_error);
typedef void (*zyr_events_socket_worker_callback_t)(zyr_events_socket_t *a_es, zyr_worker_t *a_worker);

typedef struct zyr_events_socket_callbacks {
    union {
        zyr_events_socket_connected_callback_t connected_callback;  // clients
        zyr_events_socket_accept_callback_t accept_callback;        // listening sockets
        zyr_events_socket_queue_ptr_callback_t queue_ptr_callback;  // queues
        zyr_events_socket_event_callback_t event_callback;          // events
    };
    zyr_events_socket_timer_callback_t timer_callback;  // set: the socket gets no buffers
    zyr_events_socket_callback_t new_callback;
    zyr_events_socket_callback_t delete_callback;
    zyr_events_socket_callback_t read_callback;
    zyr_events_socket_callback_t write_callback;
    zyr_events_socket_callback_t write_finished_callback;
    zyr_events_socket_error_callback_t error_callback;
    zyr_events_socket_worker_callback_t worker_assign_callback;
    zyr_events_socket_worker_callback_t worker_unassign_callback;
    void *arg;
} zyr_events_socket_callbacks_t;

struct zyr_events_socket {
    int socket;         // network socket, ZYR_INVALID_SOCKET when none
    int fd;             // descriptor watched by the worker's loop (socket, eventfd or timerfd)
    uint32_t type;      // zyr_events_desc_type_t
    uint64_t uuid;
    uint32_t flags;
    bool no_close;      // errors and the idle check do not close this socket
    bool was_assigned;  // set after the first binding to a worker
    bool connect_issued;

    uint8_t *buf_in, *buf_out;
    uint32_t buf_in_size, buf_in_capacity;
    uint32_t buf_out_size, buf_out_capacity;

    struct sockaddr_storage addr_storage;  // connect target
    char remote_addr_str[256];
    uint16_t remote_port;

    zyr_context_t *context;
    zyr_worker_t *worker;
    void *server;

    uint32_t poll_events;  // what the loop currently waits for on fd
    zyr_events_socket_callbacks_t callbacks;
    int64_t last_time_active;

    void *_inheritor;  // owner object, freed with the socket unless KEEP_INHERITOR
    void *_pvt;        // private data, always freed with the socket
    void *queue;       // queue sockets: the lock-free item list
    void *tls;         // TLS session of a client socket that asked for one
    char *tls_host;    // host name the peer's certificate must match
};

int zyr_events_socket_init(void);
void zyr_events_socket_deinit(void);
uint64_t zyr_new_es_id(void);

zyr_events_socket_t *zyr_events_socket_wrap_no_add(int a_socket, zyr_events_socket_callbacks_t *a_callbacks);
size_t zyr_events_socket_write_unsafe(zyr_events_socket_t *a_es, const void *a_data, size_t a_size);
int zyr_events_socket_write_f_unsafe(zyr_events_socket_t *a_es, const char *a_format, ...)
    __attribute__((format(printf, 2, 3)));
size_t zyr_events_socket_pop_from_buf_in(zyr_events_socket_t *a_es, void *a_data, size_t a_size);
void zyr_events_socket_shrink_buf_in(zyr_events_socket_t *a_es, size_t a_count);
void zyr_events_socket_set_readable_unsafe_ex(zyr_events_socket_t *a_es, bool a_wanted, void *a_reserved);
void zyr_events_socket_set_writable_unsafe_ex(zyr_events_socket_t *a_es, bool a_wanted, size_t a_reserved, void *a_reserved2);
size_t zyr_events_socket_queue_data_send(zyr_events_socket_t *a_queue, const void *a_data, size_t a_size);
int zyr_events_socket_queue_proc_input_unsafe(zyr_events_socket_t *a_queue);
int zyr_events_socket_event_signal(zyr_events_socket_t *a_es, uint64_t a_value);
void zyr_events_socket_event_proc_input_unsafe(zyr_events_socket_t *a_es, uint32_t a_flags);
void zyr_events_socket_remove_and_delete_unsafe(zyr_events_socket_t *a_es, bool a_keep_owner);
void zyr_events_socket_delete_unsafe(zyr_events_socket_t *a_es, bool a_keep_owner);
void zyr_events_socket_remove_and_delete_mt(zyr_worker_t *a_worker, uint64_t a_uuid);
const char *zyr_events_socket_type_to_str(uint32_t a_type);

// Asks for TLS on a client socket before it is bound: after the TCP connect the worker runs the
// handshake, verifying the peer's certificate chain and a_host; the connected callback runs only
// once the session is up. Returns 0, or ZYR_HTTP_ERR_TLS_INIT.
int zyr_events_socket_tls_request(zyr_events_socket_t *a_es, const char *a_host);
// Extra trusted certificates (PEM file) for TLS peers, besides the system's store. NULL clears.
int zyr_events_tls_set_ca_file(const char *a_path);

int zyr_net_resolve_host(const char *a_host, const char *a_service, bool a_numeric_only,
                         struct sockaddr_storage *a_addr_out, int *a_family);
int zyr_net_parse_config_address(const char *a_src, char *a_host_out, uint16_t *a_port_out,
                                 struct sockaddr_storage *a_addr_out, int *a_family);

// ---------------------------------------------------------------------------------------------
// Contexts and workers

typedef enum zyr_context_type {
    ZYR_CONTEXT_TYPE_WORKER = 0,
    ZYR_CONTEXT_TYPE_PROC_THREAD = 1,
} zyr_context_type_t;

#define ZYR_CONTEXT_FLAG_WAIT_FOR_STARTED 1u
#define ZYR_CONTEXT_START_TIMEOUT_S 15
#define ZYR_THREAD_STACK_SIZE (4u * 1024u * 1024u)  // signing and verifying run deep frames

typedef int (*zyr_context_callback_t)(zyr_context_t *a_context, void *a_arg);

struct zyr_context {
    uint32_t id;
    uint32_t cpu_id;
    pthread_t thread;
    uint32_t type;  // zyr_context_type_t
    pthread_mutex_t started_mutex;
    pthread_cond_t started_cond;
    // signal_exit is read and written with atomic builtins: loops read it outside their locks.
    bool started, signal_exit, is_running;
    uint32_t running_flags;
    void *owner;  // zyr_worker_t or zyr_proc_thread_t
    int epoll_fd; // worker contexts
    int event_sockets_count;  // changed atomically; read by the load balancer
    void *esockets;           // uuid -> event socket table
    zyr_events_socket_t *event_exit;
};

struct zyr_worker {
    uint32_t id;
    zyr_proc_thread_t *proc_queue;           // processing thread of the same index
    zyr_events_socket_t *queue_callback;     // callback records (callback, argument)
    zyr_timerfd_t *timer_check_activity;
    zyr_context_t *context;
    void *stream_worker;
    void *port;  // messages posted from other threads, and the wake-up descriptor
};

extern bool g_debug_reactor ZYR_LINK_NAME(zyr_g_debug_reactor);

int zyr_events_init(uint32_t a_threads_count, uint64_t a_conn_timeout);
int zyr_events_start(void);
void zyr_events_stop_all(void);
zyr_worker_t *zyr_events_worker_get(uint8_t a_index);
uint32_t zyr_events_worker_get_index_min(void);
zyr_worker_t *zyr_events_worker_get_auto(void);
uint32_t zyr_events_thread_get_count(void);
uint32_t zyr_get_cpu_count(void);

int zyr_worker_init(uint64_t a_conn_timeout);
void zyr_worker_deinit(void);
zyr_worker_t *zyr_worker_get_current(void);
typedef void (*zyr_worker_callback_t)(void *a_arg);
void zyr_worker_exec_callback_on(zyr_worker_t *a_worker, zyr_worker_callback_t a_callback, void *a_arg);
/* The same, with a_free (may be NULL) run on a_arg when the callback never runs: the worker's
 * loop ended before it took the record (it is then run where the worker is freed, its thread
 * joined), or the record could not be queued (then at once, on the caller's thread). */
void zyr_worker_exec_callback_on_free(zyr_worker_t *a_worker, zyr_worker_callback_t a_callback, void *a_arg,
                                      void (*a_free)(void *a_arg));
// True once the worker's loop has ended (from its stop on, while it deletes what it still had,
// until it is started again): a callback record queued from then on is never run.
bool zyr_worker_loop_ended(zyr_worker_t *a_worker);
// Binds an event socket to a worker. Returns 0, or ZYR_HTTP_ERR_NO_WORKER when the worker no
// longer runs (the caller still owns the socket then).
int zyr_worker_add_events_socket(zyr_worker_t *a_worker, zyr_events_socket_t *a_es);
int zyr_worker_context_callback_started(zyr_context_t *a_context, void *a_worker);
int zyr_worker_context_callback_stopped(zyr_context_t *a_context, void *a_worker);

int zyr_context_init(void);
zyr_context_t *zyr_context_new(uint32_t a_type);
int zyr_context_run(zyr_context_t *a_context, int a_cpu_id, int a_sched_policy, int a_priority,
                    uint32_t a_flags, zyr_context_callback_t a_callback_started,
                    zyr_context_callback_t a_callback_stopped, void *a_arg);
void zyr_context_stop_n_kill(zyr_context_t *a_context);
int zyr_context_add(zyr_context_t *a_context, zyr_events_socket_t *a_es);
int zyr_context_remove(zyr_events_socket_t *a_es);
zyr_events_socket_t *zyr_context_find(zyr_context_t *a_context, uint64_t a_uuid);
zyr_events_socket_t *zyr_context_create_event(zyr_context_t *a_context, zyr_events_socket_event_callback_t a_callback);
zyr_events_socket_t *zyr_context_create_queue(zyr_context_t *a_context, zyr_events_socket_queue_ptr_callback_t a_callback);

// ---------------------------------------------------------------------------------------------
// Worker timers and processing threads

typedef bool (*zyr_timerfd_callback_t)(void *a_arg);  // true keeps the timer running

struct zyr_timerfd {
    uint64_t timeout_ms;
    int tfd;  // the system timer
    zyr_worker_t *worker;
    zyr_events_socket_t *events_socket;
    uint64_t esocket_uuid;
    zyr_timerfd_callback_t callback;
    void *callback_arg;
};

int zyr_timerfd_init(void);
zyr_timerfd_t *zyr_timerfd_create(uint64_t a_timeout_ms, zyr_timerfd_callback_t a_callback, void *a_arg);
zyr_timerfd_t *zyr_timerfd_start(uint64_t a_timeout_ms, zyr_timerfd_callback_t a_callback, void *a_arg);
zyr_timerfd_t *zyr_timerfd_start_on_worker(zyr_worker_t *a_worker, uint64_t a_timeout_ms,
                                           zyr_timerfd_callback_t a_callback, void *a_arg);
void zyr_timerfd_reset_unsafe(zyr_timerfd_t *a_timer);
void zyr_timerfd_delete_unsafe(zyr_timerfd_t *a_timer);
void zyr_timerfd_delete_mt(zyr_worker_t *a_worker, uint64_t a_esocket_uuid);

typedef enum zyr_proc_priority {
    ZYR_QUEUE_MSG_PRIORITY_IDLE = 0,
    ZYR_QUEUE_MSG_PRIORITY_LOW = 1,
    ZYR_QUEUE_MSG_PRIORITY_NORMAL = 2,
    ZYR_QUEUE_MSG_PRIORITY_HIGH = 3,
    ZYR_QUEUE_MSG_PRIORITY_CRITICAL = 4,
    ZYR_QUEUE_MSG_PRIORITY_COUNT = 5,
} zyr_proc_priority_t;

typedef bool (*zyr_proc_queue_callback_t)(void *a_arg);  // true queues it again

struct zyr_proc_thread {
    pthread_mutex_t queue_lock;
    pthread_cond_t queue_event;
    void *queues;     // the five FIFO queues
    int queue_size;   // queued items, changed atomically
    zyr_context_t *context;
    int running;      // 1 while the thread runs a callback, changed atomically
};

int zyr_proc_thread_init(uint32_t a_threads_count);
void zyr_proc_thread_deinit(void);
zyr_proc_thread_t *zyr_proc_thread_get_auto(void);
zyr_proc_thread_t *zyr_proc_thread_get(uint32_t a_index);
int zyr_proc_thread_callback_add_pri(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback,
                                     void *a_arg, uint32_t a_priority);
/* The same, with a_free (may be NULL) run on a_arg when the callback never runs because the
 * threads end first (zyr_proc_thread_deinit, or a thread told to stop), so work still queued
 * at the end is released. A callback that queues itself again keeps its free function. */
int zyr_proc_thread_callback_add_pri_free(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback,
                                          void *a_arg, uint32_t a_priority, void (*a_free)(void *a_arg));
int zyr_proc_thread_timer_add_pri(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback,
                                  void *a_arg, uint64_t a_timeout_ms, bool a_oneshot, uint32_t a_priority);
/* A repeating timer (a_oneshot false, else -1) whose a_free runs on a_arg in
 * zyr_proc_thread_deinit, once no worker or processing thread can run its callback any more.
 * A repeating timer is never cancelled: a callback whose work is gone returns at once until
 * then, and its argument is released here (the timer's own record goes there too). */
int zyr_proc_thread_timer_add_pri_free(zyr_proc_thread_t *a_thread, zyr_proc_queue_callback_t a_callback, void *a_arg,
                                       uint64_t a_timeout_ms, bool a_oneshot, uint32_t a_priority,
                                       void (*a_free)(void *a_arg));
int zyr_notify_server_send_mt(const char *a_data);
/* Also hands every notification text to the callback (borrowed for the call) on the sender's
 * thread; NULL removes it. Set before notifications flow (start-up, tests). */
void zyr_notify_server_set_user_callback(void (*a_callback)(const char *a_data));
