// A small HTTP test server for the client tests: listens on 127.0.0.1 on a free port (and on ::1
// with the same port where it can, since "localhost" resolves to ::1 first on hosts with IPv6),
// reads each request (headers and a Content-Length body) and hands it to the test's handler, which
// writes whatever bytes the case needs. Optionally it speaks TLS with the fixture certificate.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zyr_test {

class http_test_server {
public:
    struct conn {
        http_test_server *server;
        int fd;
        SSL *ssl;
        // Writes all bytes; false when the peer has gone.
        bool send(const std::string &a_data) {
            size_t l_off = 0;
            while (l_off < a_data.size()) {
                ssize_t l_n = ssl ? SSL_write(ssl, a_data.data() + l_off, (int)(a_data.size() - l_off))
                                  : ::send(fd, a_data.data() + l_off, a_data.size() - l_off, MSG_NOSIGNAL);
                if (l_n <= 0) return false;
                l_off += (size_t)l_n;
            }
            return true;
        }
        // Sleeps, but wakes up early when the server stops.
        void pause(int a_ms) {
            for (int i = 0; i < a_ms && !server->m_stop; i += 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Waits until the server stops or the peer closes.
        void hold() {
            char l_c;
            while (!server->m_stop) {
                struct pollfd l_p = {fd, POLLIN, 0};
                if (poll(&l_p, 1, 20) > 0 && recv(fd, &l_c, 1, MSG_PEEK) <= 0) return;
            }
        }
    };
    // Returns true to read another request on the same connection, false to close it.
    using handler_t = std::function<bool(conn &, const std::string &a_request)>;

    // a_greet: the handler runs once right after accepting, with an empty request, before
    // anything is read (a server that talks first).
    explicit http_test_server(handler_t a_handler, SSL_CTX *a_tls = nullptr, int a_backlog = 64, bool a_greet = false)
        : m_handler(std::move(a_handler)), m_tls(a_tls), m_greet(a_greet) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        int l_one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &l_one, sizeof(l_one));
        struct sockaddr_in l_addr = {};
        l_addr.sin_family = AF_INET;
        l_addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, (struct sockaddr *)&l_addr, sizeof(l_addr));
        listen(m_fd, a_backlog);
        socklen_t l_len = sizeof(l_addr);
        getsockname(m_fd, (struct sockaddr *)&l_addr, &l_len);
        m_port = ntohs(l_addr.sin_port);
        m_fd6 = socket(AF_INET6, SOCK_STREAM, 0);
        struct sockaddr_in6 l_addr6 = {};
        l_addr6.sin6_family = AF_INET6;
        l_addr6.sin6_addr = in6addr_loopback;
        l_addr6.sin6_port = htons(m_port);
        if (m_fd6 >= 0 && (setsockopt(m_fd6, IPPROTO_IPV6, IPV6_V6ONLY, &l_one, sizeof(l_one)) != 0 ||
                           bind(m_fd6, (struct sockaddr *)&l_addr6, sizeof(l_addr6)) != 0 || listen(m_fd6, a_backlog) != 0)) {
            close(m_fd6);  // no IPv6 loopback here: the IPv4 listener alone serves
            m_fd6 = -1;
        }
        // Non-blocking listeners: accept_loop polls both, and a connection reset between the poll
        // and the accept must not block it.
        fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
        if (m_fd6 >= 0) fcntl(m_fd6, F_SETFL, fcntl(m_fd6, F_GETFL) | O_NONBLOCK);
        if (m_handler) m_accept = std::thread([this] { accept_loop(); });
    }
    ~http_test_server() { stop(); }

    void stop() {
        if (m_stop.exchange(true)) return;
        if (m_accept.joinable()) m_accept.join();
        close(m_fd);
        if (m_fd6 >= 0) close(m_fd6);
        std::vector<std::thread> l_threads;
        {
            std::lock_guard<std::mutex> l(m_mtx);
            l_threads.swap(m_conns);
        }
        for (auto &t : l_threads) t.join();
    }

    uint16_t port() const { return m_port; }
    int listen_fd() const { return m_fd; }
    bool has_ipv6() const { return m_fd6 >= 0; }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> l(m_mtx);
        return m_requests;
    }
    // Raw bytes received on connections that never formed a request (e.g. a TLS hello).
    std::string stray() {
        std::lock_guard<std::mutex> l(m_mtx);
        return m_stray;
    }
    int connections() const { return m_conn_count; }

private:
    void accept_loop() {
        while (!m_stop) {
            struct pollfd l_p[2] = {{m_fd, POLLIN, 0}, {m_fd6, POLLIN, 0}};
            if (poll(l_p, m_fd6 >= 0 ? 2 : 1, 20) <= 0) continue;
            for (auto &p : l_p) {
                if (p.fd < 0 || !(p.revents & POLLIN)) continue;
                int l_fd = accept(p.fd, nullptr, nullptr);  // accepted sockets block: no flags are inherited
                if (l_fd < 0) continue;
                m_conn_count++;
                std::lock_guard<std::mutex> l(m_mtx);
                m_conns.emplace_back([this, l_fd] { serve(l_fd); });
            }
        }
    }

    // Reads up to a_n bytes with short polls so that stop() is never blocked for long.
    ssize_t read_some(int a_fd, SSL *a_ssl, char *a_buf, size_t a_n) {
        while (!m_stop) {
            if (a_ssl && SSL_pending(a_ssl) > 0) return SSL_read(a_ssl, a_buf, (int)a_n);
            struct pollfd l_p = {a_fd, POLLIN, 0};
            int l_rc = poll(&l_p, 1, 20);
            if (l_rc < 0) return -1;
            if (l_rc == 0) continue;
            return a_ssl ? SSL_read(a_ssl, a_buf, (int)a_n) : recv(a_fd, a_buf, a_n, 0);
        }
        return -1;
    }

    void serve(int a_fd) {
        SSL *l_ssl = nullptr;
        if (m_tls) {
            l_ssl = SSL_new(m_tls);
            SSL_set_fd(l_ssl, a_fd);
            if (SSL_accept(l_ssl) != 1) {
                SSL_free(l_ssl);
                close(a_fd);
                return;
            }
        }
        conn l_conn{this, a_fd, l_ssl};
        std::string l_buf;
        bool l_more = !m_greet || m_handler(l_conn, std::string());
        while (l_more && !m_stop) {
            size_t l_end;
            while ((l_end = l_buf.find("\r\n\r\n")) == std::string::npos) {
                char l_tmp[4096];
                ssize_t l_n = read_some(a_fd, l_ssl, l_tmp, sizeof(l_tmp));
                if (l_n <= 0) {
                    std::lock_guard<std::mutex> l(m_mtx);
                    m_stray += l_buf;
                    l_more = false;
                    break;
                }
                l_buf.append(l_tmp, (size_t)l_n);
            }
            if (!l_more) break;
            size_t l_body = 0, l_cl = l_buf.find("Content-Length: ");
            if (l_cl != std::string::npos && l_cl < l_end) l_body = std::stoul(l_buf.substr(l_cl + 16));
            while (l_buf.size() < l_end + 4 + l_body) {
                char l_tmp[4096];
                ssize_t l_n = read_some(a_fd, l_ssl, l_tmp, sizeof(l_tmp));
                if (l_n <= 0) break;
                l_buf.append(l_tmp, (size_t)l_n);
            }
            std::string l_req = l_buf.substr(0, std::min(l_buf.size(), l_end + 4 + l_body));
            l_buf.erase(0, l_req.size());
            {
                std::lock_guard<std::mutex> l(m_mtx);
                m_requests.push_back(l_req);
            }
            l_more = m_handler(l_conn, l_req);
        }
        if (l_ssl) {
            SSL_shutdown(l_ssl);
            SSL_free(l_ssl);
        }
        close(a_fd);
    }

    handler_t m_handler;
    SSL_CTX *m_tls;
    bool m_greet;
    int m_fd = -1, m_fd6 = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_conn_count{0};
    std::thread m_accept;
    std::mutex m_mtx;
    std::vector<std::thread> m_conns;
    std::vector<std::string> m_requests;
    std::string m_stray;
};

}  // namespace zyr_test
