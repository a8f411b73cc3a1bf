// Multi-signature parameters and the combined hash.
#include "keys_test_support.h"
#include "sdk/crypto/zyr_enc_multisign.h"

#include <cstdlib>
#include <cstring>

using namespace keys_test;

namespace {

// Makes three empty keys in a calloc array. The array and the keys have different owners later:
// the parameters delete the keys, the test frees the array.
zyr_enc_key_t **three_keys()
{
    auto **keys = (zyr_enc_key_t **)calloc(3, sizeof(zyr_enc_key_t *));
    for (int i = 0; i < 3; i++)
        keys[i] = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER);
    return keys;
}

} // namespace

TEST(MultiSignParamsTest, OrderAndCounts)
{
    LogCapture quiet; // the empty keys' deletes warn
    zyr_enc_key_t **keys = three_keys();
    // Without a sequence the order is the identity, so step i uses key i.
    zyr_multi_sign_params_t *p = zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, keys, 3, nullptr, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, 0x0f00u);
    EXPECT_EQ(p->key_count, 3);
    EXPECT_EQ(p->step_count, 3);
    EXPECT_EQ(bytes(p->order, 3), (std::vector<uint8_t>{0, 1, 2}));
    // The parameters keep the caller's key pointers and don't duplicate the keys, so the test must
    // not delete them itself.
    EXPECT_EQ(p->keys[2], keys[2]);
    zyr_multi_sign_params_delete(p); // deletes the keys too
    free(keys);

    // Sequence entries keep their low byte.
    keys = three_keys();
    // 0x101 is 257 and its low byte is 1, so the steps use keys 1 and 2. Key 0 takes part in no
    // step but is still deleted with the parameters.
    const int32_t seq[] = {0x101, 2};
    p = zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_COMBINED, keys, 3, seq, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(bytes(p->order, 2), (std::vector<uint8_t>{1, 2}));
    zyr_multi_sign_params_delete(p);
    free(keys);
}

TEST(MultiSignParamsTest, Refusals)
{
    LogCapture log;
    // The single key is null, so the refusals have to come before any key is used.
    zyr_enc_key_t *key = nullptr;
    EXPECT_EQ(zyr_multi_sign_params_make(ZYR_SIGN_TYPE_DILITHIUM, &key, 1, nullptr, 1), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
    log.clear();
    EXPECT_EQ(zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, &key, 1, nullptr, 0), nullptr);
    // 256 is one more than a byte can count, while the array really holds one entry. The count has
    // to be rejected before the array is read.
    EXPECT_EQ(zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, &key, 256, nullptr, 1), nullptr);
    EXPECT_EQ(log.count("Memory allocation error"), 2u);
    // An order entry naming a key that is not there.
    const int32_t seq[] = {1};
    log.clear();
    // With one key, 0 is the only valid index.
    EXPECT_EQ(zyr_multi_sign_params_make(ZYR_SIGN_TYPE_MULTI_CHAINED, &key, 1, seq, 1), nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

// Two keys, identity order: description 00 0F 00 00 02 02 00 01; expected value
// from tests/vectors/gen_multisign_hash.py (Python hashlib).
TEST(MultiSignHashTest, CombinedHash)
{
    uint8_t order[2] = {0, 1};
    zyr_hash_fast_t key_hashes[2];
    // Numbers the 64 bytes across both hashes: the first holds 00 to 1F and the second 20 to 3F,
    // so swapping them would change the result.
    for (int i = 0; i < 64; i++)
        key_hashes[i / 32].raw[i % 32] = (uint8_t)i;
    // The signature data stays null, as the hash is needed before any signature exists.
    zyr_multi_sign_t sign = {};
    sign.kind = ZYR_SIGN_TYPE_MULTI_CHAINED;
    sign.key_count = 2;
    sign.step_count = 2;
    sign.order = order;
    sign.key_hashes = key_hashes;
    const char data[] = "multi-sign data";
    zyr_hash_fast_t out;
    ASSERT_TRUE(zyr_multi_sign_hash_data(&sign, data, strlen(data), &out));
    EXPECT_EQ(bytes(out.raw, 32), from_hex("4c089040a5a81854ef7b2d16727b88aff4abdf0ee9314db2a6be1ddfa0be79d4"));

    // Every bound field changes the hash.
    zyr_hash_fast_t other;
    // Turns the last byte of the description from 01 to 00. The index is still valid, so the call
    // succeeds with another hash.
    order[1] = 0;
    ASSERT_TRUE(zyr_multi_sign_hash_data(&sign, data, strlen(data), &other));
    EXPECT_NE(bytes(other.raw, 32), bytes(out.raw, 32));
    // Restored so that each refusal below has one cause only.
    order[1] = 1;

    EXPECT_FALSE(zyr_multi_sign_hash_data(&sign, data, 0, &out));
    EXPECT_FALSE(zyr_multi_sign_hash_data(&sign, nullptr, 4, &out));
    EXPECT_FALSE(zyr_multi_sign_hash_data(&sign, data, 4, nullptr));
    sign.key_hashes = nullptr;
    EXPECT_FALSE(zyr_multi_sign_hash_data(&sign, data, 4, &out));
    LogCapture log;
    EXPECT_FALSE(zyr_multi_sign_hash_data(nullptr, data, 4, &out));
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(MultiSignHashTest, DeleteFreesArraysOnly)
{
    // The counts stay zero and the arrays unwritten, so the release must free the four blocks
    // without relying on either.
    auto *sign = (zyr_multi_sign_t *)calloc(1, sizeof(zyr_multi_sign_t));
    sign->order = (uint8_t *)malloc(2);
    sign->step_headers = (zyr_sign_header_t *)malloc(2 * sizeof(zyr_sign_header_t));
    sign->key_hashes = (zyr_hash_fast_t *)malloc(2 * sizeof(zyr_hash_fast_t));
    sign->signature_data = (uint8_t *)malloc(10);
    // Through the framework: the type's release, then the block.
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_MULTI_CHAINED, sign);
}
