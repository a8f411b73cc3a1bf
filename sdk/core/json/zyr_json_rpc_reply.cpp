/*
 * Collects errors into a json-c reply array and reads typed members out of json-c objects. The
 * error writer finds or creates a single list and adds to it, so repeated calls on one reply
 * gather in the same place. The readers share no state and report a missing member through their
 * return value.
 */
#include "sdk/core/json/zyr_json_rpc_reply.h"

#include <cstdarg>
#include <cstdlib>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"

#define LOG_TAG "zyr_json_rpc"

extern "C" {

int zyr_json_rpc_error_add(json_object *reply, int code, const char *format, ...)
{
    if (!reply || !json_object_is_type(reply, json_type_array)) {
        log_it(ZYR_LOG_CRITICAL, "Reply is not json array");
        return -1;
    }
    va_list ap;
    va_start(ap, format);
    // Owned here until free() at the end; a null format leaves it null, and the entry then gets an
    // empty message.
    char *text = format ? zyr_strdup_vprintf(format, ap) : nullptr;
    va_end(ap);

    json_object *errors = nullptr;
    const size_t count = json_object_array_length(reply);
    for (size_t i = 0; i < count && !errors; i++) {
        json_object *item = json_object_array_get_idx(reply, i);
        if (item && json_object_is_type(item, json_type_object))
            json_object_object_get_ex(item, "errors", &errors);
    }
    if (!errors) {
        json_object *holder = json_object_new_object();
        errors = json_object_new_array();
        // The json-c add calls take over the reference, so errors and holder now live and die with
        // reply.
        json_object_object_add(holder, "errors", errors);
        json_object_array_add(reply, holder);
    }
    json_object *err = json_object_new_object();
    json_object_object_add(err, "code", json_object_new_int(code));
    json_object_object_add(err, "message", json_object_new_string(text ? text : ""));
    json_object_array_add(errors, err);
    log_it(ZYR_LOG_ERROR, "Registration type error. Code error: %d message: %s", code, text ? text : "");
    free(text);
    return 0;
}

bool zyr_json_rpc_get_int64(json_object *obj, const char *name, int64_t *out)
{
    // json-c holds a JSON null as a null pointer, so a null member reads as missing.
    json_object *v = obj && name && out ? json_object_object_get(obj, name) : nullptr;
    zyr_return_val_if_fail(v, false);
    *out = json_object_get_int64(v);
    return true;
}

bool zyr_json_rpc_get_uint64(json_object *obj, const char *name, uint64_t *out)
{
    json_object *v = obj && name && out ? json_object_object_get(obj, name) : nullptr;
    zyr_return_val_if_fail(v, false);
    *out = json_object_get_uint64(v);
    return true;
}

const char *zyr_json_rpc_get_text(json_object *obj, const char *name)
{
    json_object *v = obj && name ? json_object_object_get(obj, name) : nullptr;
    // Without the type check, json_object_get_string would hand back the JSON text of a number or
    // object.
    return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : nullptr;
}

} // extern "C"
