// Event sockets on the network: a listening socket and clients on the worker, the idle check,
// UDP datagrams, and event signals from another thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "tests/sdk/io/reactor_test.h"
#include "tests/support/zyr_test_time.h"

using namespace zyr_test;

namespace {

// Shared by the test thread and the callbacks, which reach it through callbacks.arg. Every access
// takes mtx. It is a local of the test, so it has to outlive the sockets that point to it.
struct net_state {
    std::mutex mtx;
    std::string echoed;
    int connected = 0, accepted = 0;
    int client_error = 0;
    bool client_deleted = false;
    // Stays -1 until s_client_error runs. Since -1 also meets an upper bound, it is the check on
    // client_error that shows the callback ran.
    int64_t idle_closed_after_ms = -1;
    std::chrono::steady_clock::time_point t_last_io;
};

// Port 0 lets the kernel pick a free port; the caller must then read it back with getsockname
// after bind.
sockaddr_storage s_loopback(uint16_t a_port) {
    sockaddr_storage l_ss = {};
    sockaddr_in *l_in = (sockaddr_in *)&l_ss;
    l_in->sin_family = AF_INET;
    l_in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    l_in->sin_port = htons(a_port);
    return l_ss;
}

// Server side: echo whatever arrives.
void s_echo_read(zyr_events_socket_t *a_es, void *) {
    // The write takes its bytes straight from buf_in, so it has to come before the shrink that
    // drops them.
    zyr_events_socket_write_unsafe(a_es, a_es->buf_in, a_es->buf_in_size);
    zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
}

void s_accept(zyr_events_socket_t *a_listener, int a_fd, struct sockaddr_storage *) {
    net_state *st = (net_state *)a_listener->callbacks.arg;
    {
        std::lock_guard<std::mutex> l(st->mtx);
        st->accepted++;
    }
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.read_callback = s_echo_read;
    // Type and flags are set between wrapping and adding, so they are in place before the worker
    // starts to handle the socket. No arg is set, as s_echo_read needs no state.
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(a_fd, &l_cb);
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    l_es->no_close = true;  // only the client side is subject to the idle check here
    zyr_worker_add_events_socket(a_listener->worker, l_es);
}

void s_client_connected(zyr_events_socket_t *a_es) {
    net_state *st = (net_state *)a_es->callbacks.arg;
    {
        std::lock_guard<std::mutex> l(st->mtx);
        st->connected++;
    }
    // Runs after the locked block has ended, so mtx is not held during the write. The text sent is
    // "ping-42", which the test expects back.
    zyr_events_socket_write_f_unsafe(a_es, "ping-%d", 42);
}

void s_client_read(zyr_events_socket_t *a_es, void *a_arg) {
    net_state *st = (net_state *)a_arg;
    std::lock_guard<std::mutex> l(st->mtx);
    // TCP keeps no message boundaries, so the echo may come in pieces: "ping-" and then "42" still
    // add up to "ping-42".
    st->echoed.append((const char *)a_es->buf_in, a_es->buf_in_size);
    zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
    st->t_last_io = std::chrono::steady_clock::now();
}

void s_client_error(zyr_events_socket_t *a_es, int a_error) {
    net_state *st = (net_state *)a_es->callbacks.arg;
    std::lock_guard<std::mutex> l(st->mtx);
    st->client_error = a_error;
    // Counts from the last echo read, not from the connect. It has meaning only once s_client_read
    // has set t_last_io.
    st->idle_closed_after_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - st->t_last_io).count();
}

void s_client_delete(zyr_events_socket_t *, void *a_arg) {
    net_state *st = (net_state *)a_arg;
    std::lock_guard<std::mutex> l(st->mtx);
    st->client_deleted = true;
}

}  // namespace

TEST(EventSocketNetTest, ListenerAcceptsClientEchoesAndIdleClientIsClosed) {
    // An idle time-out of 1 s: the activity check runs every 500 ms.
    ASSERT_EQ(zyr_events_init(1, 1), 0);
    ASSERT_EQ(zyr_events_start(), 0);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    net_state st;

    int l_lfd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_storage l_addr = s_loopback(0);
    ASSERT_EQ(bind(l_lfd, (sockaddr *)&l_addr, sizeof(sockaddr_in)), 0);
    ASSERT_EQ(listen(l_lfd, 16), 0);
    socklen_t l_len = sizeof(l_addr);
    // Replaces port 0 in l_addr with the port the kernel assigned; the client uses the same l_addr
    // as its destination below.
    getsockname(l_lfd, (sockaddr *)&l_addr, &l_len);
    zyr_events_socket_callbacks_t l_lcb = {};
    l_lcb.accept_callback = s_accept;
    l_lcb.arg = &st;
    zyr_events_socket_t *l_listener = zyr_events_socket_wrap_no_add(l_lfd, &l_lcb);
    l_listener->type = ZYR_DESCRIPTOR_TYPE_SOCKET_LISTENING;
    l_listener->no_close = true;
    ASSERT_EQ(zyr_worker_add_events_socket(l_worker, l_listener), 0);

    int l_cfd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    zyr_events_socket_callbacks_t l_ccb = {};
    l_ccb.connected_callback = s_client_connected;
    l_ccb.read_callback = s_client_read;
    l_ccb.error_callback = s_client_error;
    l_ccb.delete_callback = s_client_delete;
    l_ccb.arg = &st;
    zyr_events_socket_t *l_client = zyr_events_socket_wrap_no_add(l_cfd, &l_ccb);
    l_client->type = ZYR_DESCRIPTOR_TYPE_SOCKET_CLIENT;
    l_client->addr_storage = l_addr;
    // The test never calls connect() itself: the flag and addr_storage leave that to the worker. A
    // non-blocking connect reports its completion as writability, hence the write flag.
    l_client->flags = ZYR_ES_FLAG_CONNECTING | ZYR_ES_FLAG_WRITE;
    ASSERT_EQ(zyr_worker_add_events_socket(l_worker, l_client), 0);

    // Waiting for the echo first makes sure t_last_io is set before the idle period is measured.
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(st.mtx);
        return st.echoed == "ping-42";
    }));
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard<std::mutex> l(st.mtx);
        // Deletion is the last event waited for; the checks below rely on the error callback
        // having run before it.
        return st.client_deleted;
    }, 10000));
    {
        std::lock_guard<std::mutex> l(st.mtx);
        EXPECT_EQ(st.connected, 1);
        EXPECT_EQ(st.accepted, 1);
        EXPECT_EQ(st.client_error, ZYR_NET_ETIMEDOUT);
        // Activity is kept in whole seconds: closed within the time-out plus a check period
        // and the second's rounding, with room for a loaded machine (the point is 1 s, not minutes).
        EXPECT_LE(st.idle_closed_after_ms, zyr_test::scaled_ms(4000));
    }
    zyr_events_stop_all();
    zyr_proc_thread_deinit();
}

TEST(EventSocketNetTest, UdpDatagramsBothWays) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    // Unlike the reactor's socket, this one is blocking, so the recvfrom below waits for the
    // datagram without polling.
    int l_peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_storage l_peer_addr = s_loopback(0);
    ASSERT_EQ(bind(l_peer, (sockaddr *)&l_peer_addr, sizeof(sockaddr_in)), 0);
    socklen_t l_len = sizeof(l_peer_addr);
    getsockname(l_peer, (sockaddr *)&l_peer_addr, &l_len);

    // Static storage lets the lambdas use these without captures, as a plain function pointer
    // callback requires. It also outlives one run, hence the clear.
    static std::mutex s_mtx;
    static std::string s_got;
    s_got.clear();
    int l_ufd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    zyr_events_socket_callbacks_t l_cb = {};
    l_cb.read_callback = [](zyr_events_socket_t *a_es, void *) {
        std::lock_guard<std::mutex> l(s_mtx);
        s_got.append((const char *)a_es->buf_in, a_es->buf_in_size);
        zyr_events_socket_shrink_buf_in(a_es, a_es->buf_in_size);
    };
    zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_ufd, &l_cb);
    l_es->type = ZYR_DESCRIPTOR_TYPE_SOCKET_UDP;
    l_es->addr_storage = l_peer_addr;
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    ASSERT_EQ(zyr_worker_add_events_socket(l_worker, l_es), 0);
    // The unsafe write is made on the worker that owns the socket, not on the test thread.
    run_on_worker(l_worker, [&] { zyr_events_socket_write_unsafe(l_es, "ping", 4); });

    char l_buf[16];
    sockaddr_storage l_from;
    socklen_t l_from_len = sizeof(l_from);
    ssize_t l_n = recvfrom(l_peer, l_buf, sizeof(l_buf), 0, (sockaddr *)&l_from, &l_from_len);
    ASSERT_EQ(l_n, 4);
    EXPECT_EQ(std::string(l_buf, 4), "ping");
    // The reactor's socket was never bound explicitly, so its port is known only from the sender
    // address that recvfrom stored.
    ASSERT_EQ(sendto(l_peer, "pong", 4, 0, (sockaddr *)&l_from, l_from_len), 4);
    EXPECT_TRUE(wait_for([] {
        std::lock_guard<std::mutex> l(s_mtx);
        return s_got == "pong";
    }));
    close(l_peer);
}

TEST(EventSocketNetTest, EventSignalFromAnotherThreadRunsOnTheWorker) {
    reactor_scope l_reactor(1);
    ASSERT_TRUE(l_reactor.ok);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    // Atomic because the worker writes them while the test thread reads; static so that the
    // callback needs no captures. Both are reset in case the test is repeated in one process.
    static std::atomic<int> s_calls;
    static std::atomic<bool> s_off_worker;
    s_calls = 0;
    s_off_worker = false;
    zyr_events_socket_t *l_event = nullptr;
    run_on_worker(l_worker, [&] {
        l_event = zyr_context_create_event(l_worker->context, [](zyr_events_socket_t *, uint64_t a_value) {
            // The flag is set before s_calls grows, so once the test sees s_calls == 1, the value
            // of s_off_worker is settled too.
            if (!zyr_worker_get_current()) s_off_worker = true;
            s_calls += (int)a_value;
        });
    });
    ASSERT_NE(l_event, nullptr);
    EXPECT_EQ(zyr_events_socket_event_signal(l_event, 1), 0);
    EXPECT_TRUE(wait_for([] { return s_calls == 1; }));
    EXPECT_FALSE(s_off_worker);
    // A null event is refused with -1.
    EXPECT_EQ(zyr_events_socket_event_signal(nullptr, 1), -1);
}
