/*
 * Test and fuzzing hooks of the HTTP client; not part of the SDK's API.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

// Parses a_data as the reply to a request of method a_method (ZYR_HTTP_METHOD_*), delivered in
// pieces of a_piece bytes and then ended by the peer's close, exactly as on a connection, but
// without a socket or a worker. a_progress makes it an async request with a progress callback
// (so large and binary bodies stream). Returns how many final callbacks ran: always 1.
int zyr_client_http_replay(const uint8_t *a_data, size_t a_size, size_t a_piece, uint32_t a_method, bool a_progress);

// The redirect decision for a request to a_host:a_port (over TLS when a_tls, with a body when
// a_has_body) that gets the Location value a_location: 0 when it may be followed, else the
// error that ends the request (ZYR_HTTP_ERR_REDIRECT_INVALID, _TLS_DOWNGRADE, _REDIRECT_BODY).
int zyr_client_http_redirect_check(const char *a_host, uint16_t a_port, bool a_tls, bool a_has_body,
                                   const char *a_location);
