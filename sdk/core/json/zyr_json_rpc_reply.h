// Helpers over json-c reply objects shared by the chain SDK: collecting errors into a
// reply array and reading typed members. The rest of the JSON-RPC request machinery
// (signed requests over the encrypted client) lives with that client.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include <json-c/json.h>

#ifdef __cplusplus
extern "C" {
#endif

// Appends {"code": code, "message": text} to the "errors" list of the reply array: the
// first element that is an object with an "errors" member holds the list, otherwise a
// new {"errors": []} is appended. 0, or -1 when the reply is not an array.
int zyr_json_rpc_error_add(json_object *reply, int code, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

bool zyr_json_rpc_get_int64(json_object *obj, const char *name, int64_t *out);
bool zyr_json_rpc_get_uint64(json_object *obj, const char *name, uint64_t *out);
// The member's text when it is a JSON string, else NULL; valid while obj lives.
const char *zyr_json_rpc_get_text(json_object *obj, const char *name);

#ifdef __cplusplus
}
#endif
