// JSON description of signature records.
#include "keys_test_support.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_sign.h"

#include <json-c/json.h>

#include <cstdarg>
#include <cstdio>

using namespace keys_test;

namespace {

// Describes hand-made signature records as JSON and checks labels, hash text and error reporting.
// A record is little-endian: type in 4 bytes, two single bytes, signature size in 4, key size in
// 4, then the key and after it the signature, so the sizes stand in the opposite order to the
// data. The tests own the json-c objects they pass in and release them with json_object_put.
std::vector<uint8_t> record(const std::vector<uint8_t> &pkey, const std::vector<uint8_t> &sig)
{
    std::vector<uint8_t> v;
    put_le(v, 0x0102, 4);
    v.push_back(1);
    v.push_back(0);
    put_le(v, sig.size(), 4);
    put_le(v, pkey.size(), 4);
    v.insert(v.end(), pkey.begin(), pkey.end());
    v.insert(v.end(), sig.begin(), sig.end());
    return v;
}

} // namespace

TEST(SignJsonTest, LabelsAndHashForms)
{
    std::vector<uint8_t> rec = record(bytes("PKEY", 4), bytes("SIGNATURE", 9));
    zyr_hash_fast_t h;
    // The expected hash covers just the key bytes, without the record header.
    SHA3_256(h.raw, (const uint8_t *)"PKEY", 4);
    char hex[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, hex);

    json_object *out = json_object_new_object();
    // The last argument picks the label set: 1 gives the long labels, 2 the short ones used below.
    zyr_sign_get_information_json(nullptr, (zyr_sign_t *)rec.data(), out, "hex", 1);
    // Comparing the whole text works because json-c prints members in the order they were added.
    EXPECT_STREQ(json_object_to_json_string_ext(out, JSON_C_TO_STRING_PLAIN),
                 (std::string("{\"Type\":\"sig_dil\",\"Public key hash\":\"") + hex +
                  "\",\"Public key size\":4,\"Signature size\":9}")
                     .c_str());
    json_object_put(out);

    out = json_object_new_object();
    zyr_sign_get_information_json(nullptr, (zyr_sign_t *)rec.data(), out, "base58", 2);
    EXPECT_STREQ(json_object_to_json_string_ext(out, JSON_C_TO_STRING_PLAIN),
                 (std::string("{\"sig_type\":\"sig_dil\",\"pkey_hash\":\"") +
                  zyr_enc_base58_encode_hash_to_str_static_(&h).text + "\",\"pkey_size\":4,\"sig_size\":9}")
                     .c_str());
    json_object_put(out);

    // Without a public key there is no hash member.
    std::vector<uint8_t> nokey = record({}, bytes("S", 1));
    out = json_object_new_object();
    LogCapture quiet;
    zyr_sign_get_information_json(nullptr, (zyr_sign_t *)nokey.data(), out, "hex", 2);
    // The null value argument asks only whether the member exists.
    EXPECT_EQ(json_object_object_get_ex(out, "pkey_hash", nullptr), false);
    // Type and both sizes remain.
    EXPECT_EQ(json_object_object_length(out), 3);
    json_object_put(out);
}

TEST(SignJsonTest, MissingRecordReportsError)
{
    json_object *reply = json_object_new_array();
    json_object *out = json_object_new_object();
    // The reply array collects the error, while out must stay empty.
    zyr_sign_get_information_json(reply, nullptr, out, "hex", 1);
    EXPECT_EQ(json_object_object_length(out), 0);
    std::string text = json_object_to_json_string_ext(reply, JSON_C_TO_STRING_PLAIN);
    EXPECT_NE(text.find("Corrupted signature data"), std::string::npos) << text;
    EXPECT_NE(text.find("-1"), std::string::npos) << text;
    json_object_put(reply);
    json_object_put(out);
}
