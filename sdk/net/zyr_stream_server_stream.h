// The listener's own (not part of the SDK's interface): the stream request and the stream's
// connection.
#pragma once

#include <stddef.h>

#include <string>

#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream_server_internal.h"

// Answers "POST /stream_ctl/<a_rest>" (the rest of the target, query included), on the
// connection's own handler.
void zyr_stream_server_stream_ctl(zyr_events_socket_t *a_es, const zyr_stream_server_request &a_req,
                                  const std::string &a_rest);
// Answers "GET /stream/…?<a_query>": a_request_size bytes of request, what follows them are the
// stream's first bytes.
void zyr_stream_server_stream_open(zyr_events_socket_t *a_es, const std::string &a_query, size_t a_request_size);
