/*
 * TLS for client event sockets (OpenSSL).
 *
 * A client socket that asked for TLS runs the handshake on its worker right after the TCP
 * connect; its connected callback runs only once the session is up, so nothing is ever written
 * in plain text on such a socket. The peer's certificate chain is verified against the system's
 * trusted store (plus an optional extra CA file) and must match the requested host name or IP
 * address; a failure ends the socket through its error callback.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "sdk/io/zyr_events_internal.h"

#define LOG_TAG "zyr_events_tls"

namespace {

struct tls_session {
    SSL *ssl;
    bool handshaking;
    bool want_write;
};

std::mutex s_ctx_mutex;
SSL_CTX *s_ctx = nullptr;
std::string s_ca_file;

tls_session *s_tls(const zyr_events_socket_t *a_es) { return (tls_session *)a_es->tls; }

SSL_CTX *s_ctx_get() {
    std::lock_guard<std::mutex> l_lock(s_ctx_mutex);
    if (s_ctx) {
        SSL_CTX_up_ref(s_ctx);
        return s_ctx;
    }
    SSL_CTX *l_ctx = SSL_CTX_new(TLS_client_method());
    if (!l_ctx) return nullptr;
    SSL_CTX_set_min_proto_version(l_ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(l_ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);  // HTTP bodies may end at a bare close
    SSL_CTX_set_verify(l_ctx, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(l_ctx) != 1) log_it(ZYR_LOG_WARNING, "Can't load the system's trusted certificates");
    if (!s_ca_file.empty() && SSL_CTX_load_verify_locations(l_ctx, s_ca_file.c_str(), nullptr) != 1) {
        log_it(ZYR_LOG_ERROR, "Can't load trusted certificates from \"%s\"", s_ca_file.c_str());
        SSL_CTX_free(l_ctx);
        ERR_clear_error();
        return nullptr;
    }
    s_ctx = l_ctx;
    SSL_CTX_up_ref(s_ctx);
    return s_ctx;
}

const char *s_err_text() {
    static thread_local char l_buf[256];
    unsigned long l_err = ERR_get_error();
    if (!l_err) return "no details";
    ERR_error_string_n(l_err, l_buf, sizeof(l_buf));
    ERR_clear_error();
    return l_buf;
}

}  // namespace

int zyr_events_tls_set_ca_file(const char *a_path) {
    std::lock_guard<std::mutex> l_lock(s_ctx_mutex);
    s_ca_file = a_path ? a_path : "";
    if (s_ctx) {  // rebuilt with the new store at the next session; live sessions keep theirs
        SSL_CTX_free(s_ctx);
        s_ctx = nullptr;
    }
    return 0;
}

int zyr_events_socket_tls_request(zyr_events_socket_t *a_es, const char *a_host) {
    if (!a_es || !a_host || !*a_host) {
        zyr_log_sanity();
        return ZYR_HTTP_ERR_TLS_INIT;
    }
    // Build the shared context (and load the trusted store, which can take a while) now, on the
    // caller's thread, rather than at the handshake: the connect time-out then measures the
    // network alone, and an unreadable CA file fails the request at once.
    SSL_CTX *l_ctx = s_ctx_get();
    if (!l_ctx) {
        log_it(ZYR_LOG_ERROR, "Can't set up TLS for %s: %s", a_host, s_err_text());
        return ZYR_HTTP_ERR_TLS_INIT;
    }
    SSL_CTX_free(l_ctx);  // the cache keeps its own reference
    free(a_es->tls_host);
    a_es->tls_host = strdup(a_host);
    return a_es->tls_host ? 0 : ZYR_HTTP_ERR_TLS_INIT;
}

int zyr_events_tls_start_unsafe(zyr_events_socket_t *a_es) {
    SSL_CTX *l_ctx = s_ctx_get();
    tls_session *l_tls = l_ctx ? (tls_session *)calloc(1, sizeof(tls_session)) : nullptr;
    SSL *l_ssl = l_tls ? SSL_new(l_ctx) : nullptr;
    if (l_ctx) SSL_CTX_free(l_ctx);  // the session holds its own reference
    if (!l_ssl) {
        log_it(ZYR_LOG_ERROR, "Can't set up a TLS session for %s: %s", a_es->tls_host, s_err_text());
        free(l_tls);
        return ZYR_HTTP_ERR_TLS_INIT;
    }
    l_tls->ssl = l_ssl;
    a_es->tls = l_tls;
    SSL_set_mode(l_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_fd(l_ssl, a_es->socket);
    unsigned char l_ip[16];
    bool l_is_ip = inet_pton(AF_INET, a_es->tls_host, l_ip) == 1 || inet_pton(AF_INET6, a_es->tls_host, l_ip) == 1;
    int l_ok = l_is_ip ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(l_ssl), a_es->tls_host)
                       : (SSL_set_tlsext_host_name(l_ssl, a_es->tls_host) && SSL_set1_host(l_ssl, a_es->tls_host));
    if (l_ok != 1) {
        log_it(ZYR_LOG_ERROR, "Can't set the expected TLS peer name %s", a_es->tls_host);
        return ZYR_HTTP_ERR_TLS_INIT;
    }
    SSL_set_connect_state(l_ssl);
    l_tls->handshaking = true;
    l_tls->want_write = true;
    return 0;
}

int zyr_events_tls_handshake_unsafe(zyr_events_socket_t *a_es) {
    tls_session *l_tls = s_tls(a_es);
    ERR_clear_error();
    int l_rc = SSL_do_handshake(l_tls->ssl);
    if (l_rc == 1) {
        l_tls->handshaking = false;
        l_tls->want_write = false;
        zyr_events_socket_poll_update_unsafe(a_es);
        return 1;
    }
    int l_err = SSL_get_error(l_tls->ssl, l_rc);
    if (l_err == SSL_ERROR_WANT_READ || l_err == SSL_ERROR_WANT_WRITE) {
        l_tls->want_write = l_err == SSL_ERROR_WANT_WRITE;
        zyr_events_socket_poll_update_unsafe(a_es);
        return 0;
    }
    long l_verify = SSL_get_verify_result(l_tls->ssl);
    if (l_verify != X509_V_OK) {
        log_it(ZYR_LOG_ERROR, "TLS peer %s : %u failed verification: %s", a_es->tls_host, a_es->remote_port,
               X509_verify_cert_error_string(l_verify));
        ERR_clear_error();
        return ZYR_HTTP_ERR_TLS_VERIFY;
    }
    log_it(ZYR_LOG_ERROR, "TLS handshake with %s : %u failed: %s", a_es->tls_host, a_es->remote_port, s_err_text());
    return ZYR_HTTP_ERR_TLS_HANDSHAKE;
}

ssize_t zyr_events_tls_read_unsafe(zyr_events_socket_t *a_es, void *a_buf, size_t a_size, int *a_err) {
    tls_session *l_tls = s_tls(a_es);
    *a_err = 0;
    ERR_clear_error();
    int l_n = SSL_read(l_tls->ssl, a_buf, (int)(a_size > INT32_MAX ? INT32_MAX : a_size));
    if (l_n > 0) return l_n;
    switch (SSL_get_error(l_tls->ssl, l_n)) {
    case SSL_ERROR_WANT_READ: l_tls->want_write = false; return -1;
    case SSL_ERROR_WANT_WRITE: l_tls->want_write = true; zyr_events_socket_poll_update_unsafe(a_es); return -1;
    case SSL_ERROR_ZERO_RETURN: return 0;
    case SSL_ERROR_SYSCALL:
        if (!errno) return 0;
        *a_err = zyr_net_error_from_errno(errno);
        return -1;
    default:
        log_it(ZYR_LOG_ERROR, "TLS read from %s failed: %s", a_es->tls_host, s_err_text());
        *a_err = ZYR_HTTP_ERR_TLS_HANDSHAKE;
        return -1;
    }
}

ssize_t zyr_events_tls_write_unsafe(zyr_events_socket_t *a_es, const void *a_buf, size_t a_size, int *a_err) {
    tls_session *l_tls = s_tls(a_es);
    *a_err = 0;
    ERR_clear_error();
    int l_n = SSL_write(l_tls->ssl, a_buf, (int)(a_size > INT32_MAX ? INT32_MAX : a_size));
    if (l_n > 0) {
        l_tls->want_write = false;
        return l_n;
    }
    switch (SSL_get_error(l_tls->ssl, l_n)) {
    case SSL_ERROR_WANT_READ: l_tls->want_write = false; return -1;
    case SSL_ERROR_WANT_WRITE: l_tls->want_write = true; return -1;
    case SSL_ERROR_SYSCALL:
        *a_err = zyr_net_error_from_errno(errno ? errno : EPIPE);
        return -1;
    default:
        log_it(ZYR_LOG_ERROR, "TLS write to %s failed: %s", a_es->tls_host, s_err_text());
        *a_err = ZYR_HTTP_ERR_TLS_HANDSHAKE;
        return -1;
    }
}

bool zyr_events_tls_handshaking(const zyr_events_socket_t *a_es) { return a_es->tls && s_tls(a_es)->handshaking; }

bool zyr_events_tls_wants_write(const zyr_events_socket_t *a_es) { return a_es->tls && s_tls(a_es)->want_write; }

void zyr_events_tls_free(zyr_events_socket_t *a_es) {
    tls_session *l_tls = s_tls(a_es);
    if (!l_tls) return;
    SSL_free(l_tls->ssl);
    free(l_tls);
    a_es->tls = nullptr;
}

void zyr_events_tls_cleanup(void) {
    std::lock_guard<std::mutex> l_lock(s_ctx_mutex);
    if (s_ctx) SSL_CTX_free(s_ctx);
    s_ctx = nullptr;
}
