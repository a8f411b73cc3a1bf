// The listener's own (not part of the SDK's interface): the key exchange of a connection.
#pragma once

#include <string>

#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_stream_server_internal.h"

// Answers "POST /enc_init/<segment>?<a_query>" on the connection's own handler: the session made,
// or the refusal.
void zyr_stream_server_enc_init(zyr_events_socket_t *a_es, const zyr_stream_server_request &a_req,
                                const std::string &a_query);
