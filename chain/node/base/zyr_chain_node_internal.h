// Internal to the node-side chain layer: small helpers its files share (namespace zyr_node).
#pragma once

#include <stdarg.h>

#include <string>

#include "sdk/core/zyr_sha3.h"

struct json_object;

namespace zyr_node {

// "0x" and 64 upper-case hexadecimal digits.
std::string hash_hex(const zyr_hash_fast_t &hash);
// Logs the text at error level and adds {"code", "message"} to the reply array (may be NULL);
// returns the code.
int reply_verror(json_object *reply, int code, const char *format, va_list args);
// The same with the format's arguments in place.
int reply_error(json_object *reply, int code, const char *format, ...) __attribute__((format(printf, 3, 4)));

} // namespace zyr_node
