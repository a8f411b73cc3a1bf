/*
 * Error numbers of the reactor and of the HTTP client.
 *
 * The wallet's callers receive the same numbers on every platform, so these are the project's
 * own constants. They are never compared with errno: system errors of sockets are translated
 * into this numbering first (zyr_net_error_from_errno), so a Linux ETIMEDOUT (110) can never
 * be mistaken for "host cannot be resolved" (also 110 here).
 */
#pragma once

// Generic failures reported through error callbacks.
#define ZYR_NET_ENOMEM        12   // allocation failure, or a body larger than the limit
#define ZYR_NET_EFAULT        14   // response buffer missing or inconsistent
#define ZYR_NET_EINVAL        22   // invalid argument or parse state
#define ZYR_NET_EFBIG         27   // streamed total above the body limit
#define ZYR_NET_EHOSTUNREACH  110  // host or port cannot be resolved
#define ZYR_NET_EMSGSIZE      115  // status line or header block too large or malformed
#define ZYR_NET_EOVERFLOW     132  // read would pass the response capacity
#define ZYR_NET_ETIMEDOUT     138  // connect, read or idle time-out, or a request past its deadline
#define ZYR_NET_ABORTED       995  // operation cannot be issued on this socket
#define ZYR_NET_WAIT_TIMEOUT  138  // a context did not report its start in time

// Socket errors handed on from the reactor (the classic socket-error numbering).
#define ZYR_NET_WSAEADDRNOTAVAIL 10049
#define ZYR_NET_WSAENETDOWN      10050
#define ZYR_NET_WSAENETUNREACH   10051
#define ZYR_NET_WSAECONNABORTED  10053
#define ZYR_NET_WSAECONNRESET    10054
#define ZYR_NET_WSAESHUTDOWN     10058
#define ZYR_NET_WSAETIMEDOUT     10060
#define ZYR_NET_WSAECONNREFUSED  10061
#define ZYR_NET_WSAEHOSTUNREACH  10065
// Any other system error: this base plus the system's own number.
#define ZYR_NET_SYSTEM_ERROR_BASE 20000

// HTTP client outcomes.
#define ZYR_HTTP_ERR_STREAM_TIMEOUT   408    // socket time-out while streaming
#define ZYR_HTTP_ERR_TOO_MANY_REDIRECTS 508
#define ZYR_HTTP_ERR_SHORT_BODY       (-6)   // closed before Content-Length bytes arrived
#define ZYR_HTTP_ERR_NO_REPLY         (-8)   // closed without any reply
#define ZYR_HTTP_ERR_NO_WORKER        (-9)   // the reactor is not running
#define ZYR_HTTP_ERR_STREAM_BROKEN    (-1001)
#define ZYR_HTTP_ERR_CHUNK_PARSE      (-1002) // malformed chunk-size line or chunk terminator
#define ZYR_HTTP_ERR_CHUNK_CUT        (-1003)
#define ZYR_HTTP_ERR_TLS_INIT         (-1010) // TLS could not be set up locally
#define ZYR_HTTP_ERR_TLS_HANDSHAKE    (-1011) // TLS handshake failed (peer not TLS, protocol error)
#define ZYR_HTTP_ERR_TLS_VERIFY       (-1012) // the peer's certificate or host name did not verify
#define ZYR_HTTP_ERR_TLS_DOWNGRADE    (-1013) // a redirect from https to plain http
#define ZYR_HTTP_ERR_REDIRECT_INVALID (-1020) // Location with an invalid port or an empty or over-long host
#define ZYR_HTTP_ERR_REDIRECT_BODY    (-1021) // a redirect would resend the request body to another origin

#ifdef __cplusplus
extern "C" {
#endif

// Translates a system errno value of a socket operation into the numbering above.
int zyr_net_error_from_errno(int a_errno);

#ifdef __cplusplus
}
#endif
