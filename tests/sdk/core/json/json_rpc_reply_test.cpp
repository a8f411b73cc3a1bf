// Error lists and typed member reads on json-c reply objects.
#include "sdk/core/json/zyr_json_rpc_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks helpers that work on json-c values: one appends a code and a printf-style message to an
// error list held inside a reply array, the others read typed members and report failure by false
// or a null pointer. Each root value is released with json_object_put, which drops its members
// too.
TEST(JsonRpcReplyTest, ErrorsGoIntoOneListInsideTheReply) {
    json_object *reply = json_object_new_array();
    json_object_array_add(reply, json_object_new_string("first"));
    // The reply holds no list yet, so this call appends an object with one; the next call finds
    // that object and extends its list.
    ASSERT_EQ(zyr_json_rpc_error_add(reply, -3, "bad %s %d", "value", 7), 0);
    ASSERT_EQ(zyr_json_rpc_error_add(reply, 5, "second"), 0);
    EXPECT_STREQ(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN),
                 "[\"first\",{\"errors\":[{\"code\":-3,\"message\":\"bad value 7\"},"
                 "{\"code\":5,\"message\":\"second\"}]}]");
    json_object_put(reply);

    // An existing "errors" member is the list, wherever its object stands.
    reply = json_tokener_parse("[{\"a\":1},{\"errors\":[]}]");
    ASSERT_EQ(zyr_json_rpc_error_add(reply, 1, "x"), 0);
    EXPECT_STREQ(json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN),
                 "[{\"a\":1},{\"errors\":[{\"code\":1,\"message\":\"x\"}]}]");
    json_object_put(reply);

    // The list can only live in an array, so an object or a null reply gives -1.
    json_object *obj = json_object_new_object();
    EXPECT_EQ(zyr_json_rpc_error_add(obj, 1, "x"), -1);
    EXPECT_EQ(zyr_json_rpc_error_add(nullptr, 1, "x"), -1);
    json_object_put(obj);
}

TEST(JsonRpcReplyTest, TypedGetters) {
    json_object *o = json_tokener_parse("{\"i\":-5,\"u\":18446744073709551615,\"s\":\"txt\",\"n\":3}");
    int64_t i = 0;
    uint64_t u = 0;
    EXPECT_TRUE(zyr_json_rpc_get_int64(o, "i", &i));
    EXPECT_EQ(i, -5);
    // This value is the largest uint64_t and does not fit int64_t, so it must stay unsigned from
    // text to result.
    EXPECT_TRUE(zyr_json_rpc_get_uint64(o, "u", &u));
    EXPECT_EQ(u, UINT64_MAX);
    EXPECT_FALSE(zyr_json_rpc_get_int64(o, "missing", &i));
    EXPECT_FALSE(zyr_json_rpc_get_uint64(nullptr, "u", &u));
    EXPECT_FALSE(zyr_json_rpc_get_int64(o, "i", nullptr));
    EXPECT_STREQ(zyr_json_rpc_get_text(o, "s"), "txt");
    // A number is not converted to text.
    EXPECT_EQ(zyr_json_rpc_get_text(o, "n"), nullptr);
    EXPECT_EQ(zyr_json_rpc_get_text(o, "missing"), nullptr);
    json_object_put(o);
}

}  // namespace
