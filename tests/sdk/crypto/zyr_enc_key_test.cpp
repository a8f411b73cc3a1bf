// Key framework: the key-type table, creating/deleting keys, signature record
// sizes and channel encryption with Base64 transport encoding.
#include "keys_test_support.h"
#include "sdk/crypto/zyr_enc_key.h"

#include <cstdlib>
#include <cstring>

using namespace keys_test;

namespace {

// XOR "cipher" with ciphertext size == plaintext size, standing in a cipher row.
size_t s_xor(zyr_enc_key_t *, const void *in, size_t n, void *out, size_t cap)
{
    // Returns 0, the framework's sign of failure, before anything is written. XOR with a constant
    // undoes itself, so the same function serves both directions: 0x61 becomes 0x3B and then 0x61
    // again.
    if (cap < n)
        return 0;
    for (size_t i = 0; i < n; i++)
        ((uint8_t *)out)[i] = ((const uint8_t *)in)[i] ^ 0x5A;
    return n;
}
size_t s_same(size_t n) { return n; }
// The key carries its own cipher pointers, and this slot fills them in when a key is created. Keys
// made before the row was swapped in would not have them.
void s_xor_key_new(zyr_enc_key_t *key)
{
    key->enc_fast = s_xor;
    key->dec_fast = s_xor;
}

// Swaps the SALSA2012 row for the lifetime of the object. Create it before the keys of that type
// and let it outlive them, so that creation, use and deletion all see the same row.
class XorCipher {
  public:
    XorCipher()
    {
        row.name = "SALSA2012";
        row.enc_fast = s_xor;
        row.dec_fast = s_xor;
        row.enc_out_size = s_same;
        row.dec_out_size = s_same;
        row.key_new = s_xor_key_new;
        // The call returns the row it displaces, which the destructor needs to put back.
        old_ = zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_SALSA2012, &row);
    }
    ~XorCipher() { zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_SALSA2012, old_); }
    // The braces zero the slots the constructor doesn't set. key_delete is one of them, so the
    // framework frees such keys itself.
    zyr_enc_key_callbacks_t row{};

  private:
    const zyr_enc_key_callbacks_t *old_;
};

} // namespace

TEST(EncKeyTableTest, TypeNames)
{
    // 9 and 99 lie inside the table but have no name, while 101 and -1 lie outside it. A caller
    // gets the same "undefined" for both kinds.
    struct {
        int type;
        const char *name;
    } cases[] = {{0, "IAES"},          {1, "OAES"},          {2, "BF_CBC"},         {3, "BF_OFB"},
                 {4, "GOST_OFB"},      {5, "KUZN_OFB"},      {6, "SALSA2012"},      {7, "SEED_OFB"},
                 {8, "NEWHOPE_CPA_KEM"}, {11, "MSRLN"},      {18, "PICNIC"},        {19, "SIG_BLISS"},
                 {20, "SIG_TESLA"},    {21, "SIG_DILITHIUM"}, {22, "SIG_RINGCT20"}, {23, "KYBER"},
                 {24, "SIG_FALCON"},   {25, "SIG_SPHINCSPLUS"}, {26, "SIG_ECDSA"},  {27, "SIG_SHIPOVNIK"},
                 {100, "MULTI_CHAINED"}, {9, "undefined"},   {99, "undefined"},     {101, "undefined"},
                 {-1, "undefined"}};
    LogCapture log;
    for (const auto &c : cases) {
        log.clear();
        EXPECT_STREQ(zyr_enc_get_type_name((zyr_enc_key_type_t)c.type), c.name) << c.type;
        bool warned = log.has("Name was not set for key type " + std::to_string(c.type));
        // Checked both ways: a type without a name must warn, and a named one must stay silent.
        EXPECT_EQ(warned, !strcmp(c.name, "undefined")) << c.type;
    }
}

TEST(EncKeyTableTest, CreateRefusesTypesOutsideTheTable)
{
    LogCapture log;
    for (int t : {-1, 101, 1000}) {
        EXPECT_EQ(zyr_enc_key_new((zyr_enc_key_type_t)t), nullptr);
        EXPECT_EQ(zyr_enc_key_new_generate((zyr_enc_key_type_t)t, nullptr, 0, nullptr, 0, 0), nullptr);
    }
    // Three types, each tried with two functions, and each call logs once.
    EXPECT_EQ(log.count("Sanity check error"), 6u);
}

// Types whose scheme is absent answer with a logged failure, never a crash.
TEST(EncKeyTableTest, EmptyRowsFailCleanly)
{
    LogCapture log;
    zyr_enc_key_t *ecdsa = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_ECDSA);
    ASSERT_NE(ecdsa, nullptr);
    EXPECT_EQ(ecdsa->type, ZYR_ENC_KEY_TYPE_SIG_ECDSA);
    // A row without slots still gives a key, but one with no signing function, so callers can't
    // take a non-null key as proof that the type works.
    EXPECT_EQ(ecdsa->get_sign, nullptr);
    EXPECT_EQ(zyr_enc_calc_signature_unserialized_size(ecdsa), 0u);
    EXPECT_TRUE(log.has("No callback for signature deserialize size calc to SIG_ECDSA enc key"));

    zyr_enc_key_t *ring = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_RINGCT20);
    // The size is 0 as for ECDSA, but the message differs, so the log tells the two cases apart.
    EXPECT_EQ(zyr_enc_calc_signature_unserialized_size(ring), 0u);
    EXPECT_TRUE(log.has("Can't signature deserialize size calc to SIG_RINGCT20 enc key"));

    // A signature type never has cipher sizes.
    EXPECT_EQ(zyr_enc_key_get_enc_size(ZYR_ENC_KEY_TYPE_SIG_RINGCT20, 16), 0u);
    EXPECT_TRUE(log.has("No enc_out_size() function for key SIG_RINGCT20"));
    EXPECT_EQ(zyr_enc_key_get_dec_size(ZYR_ENC_KEY_TYPE_SIG_RINGCT20, 16), 0u);
    EXPECT_TRUE(log.has("No dec_out_size() function for key SIG_RINGCT20"));

    // Without a cipher output size the ring type's enc_fast is not reached through zyr_enc_code.
    char out[64];
    // An announced size of 0 means refusal, not that any buffer is large enough. That is why 64
    // bytes of room are still reported as insufficient, with the odd text "64 < 0".
    EXPECT_EQ(zyr_enc_code(ring, "abc", 3, out, sizeof(out), ZYR_ENC_DATA_RAW), 0u);
    EXPECT_TRUE(log.has("Insufficient out buffer size: 64 < 0"));
    zyr_enc_key_delete(ecdsa);
    zyr_enc_key_delete(ring);
}

// Without a key_delete slot the framework frees the four buffers itself
// (the leak checker of the sanitizer build watches this).
TEST(EncKeyTableTest, DeleteWithoutCallbackFreesOwnedBuffers)
{
    LogCapture log;
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SIG_ECDSA);
    key->private_key = malloc(10);
    key->private_key_size = 10;
    key->public_key = malloc(5);
    key->public_key_size = 5;
    key->inheritor = malloc(3);
    key->inheritor_size = 3;
    // ring_keys has no size set here, and the delete has to free it all the same.
    key->ring_keys = malloc(7);
    zyr_enc_key_delete(key);
    // One warning for the whole key, not one for each buffer.
    EXPECT_EQ(log.count("No callback for key delete to SIG_ECDSA enc key. LEAKS CAUTION!"), 1u);
    zyr_enc_key_delete(nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(EncKeyTableTest, SignatureDeleteCallsTheTypeFirst)
{
    FakeScheme fake(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    // calloc leaves the record's pointers null, so the type's release has nothing inside it to
    // free.
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, calloc(1, sizeof(fake_sig)));
    EXPECT_EQ(FakeScheme::signature_deletes, 1);
    // A type outside the signature group frees the block only.
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_KYBER, calloc(1, 8));
    // Still 1: the fake's release wasn't called for a KYBER block.
    EXPECT_EQ(FakeScheme::signature_deletes, 1);
    LogCapture log;
    // Without a callback the framework can't release what the record might point to, hence the
    // warning.
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_SIG_ECDSA, calloc(1, 8));
    EXPECT_TRUE(log.has("No callback for signature delete to SIG_ECDSA enc key. LEAKS CAUTION!"));
    zyr_enc_key_signature_delete(ZYR_ENC_KEY_TYPE_INVALID, nullptr);
    EXPECT_TRUE(log.has("Sanity check error"));
}

TEST(EncKeyTableTest, DupKeepsMaterialInheritorAndTime)
{
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_KYBER);
    key->public_key = malloc(4);
    memcpy(key->public_key, "PUBK", 4);
    key->public_key_size = 4;
    key->inheritor = malloc(6);
    memcpy(key->inheritor, "SECRET", 6);
    key->inheritor_size = 6;
    key->last_used_time = 0x1122334455667788ULL;
    zyr_enc_key_t *copy = zyr_enc_key_dup(key);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, ZYR_ENC_KEY_TYPE_KYBER);
    EXPECT_EQ(bytes(copy->public_key, copy->public_key_size), bytes("PUBK", 4));
    EXPECT_EQ(bytes(copy->inheritor, copy->inheritor_size), bytes("SECRET", 6));
    EXPECT_EQ(copy->last_used_time, 0x1122334455667788ULL);
    // A part that is missing in the source stays null in the copy.
    EXPECT_EQ(copy->private_key, nullptr);
    // The copy needs a block of its own, since both keys are deleted below and a shared pointer
    // would be freed twice.
    EXPECT_NE(copy->inheritor, key->inheritor);
    LogCapture quiet;
    zyr_enc_key_delete(key);
    zyr_enc_key_delete(copy);
}

TEST(EncKeyCodeTest, RawAndBase64RoundTrip)
{
    XorCipher cipher;
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SALSA2012);
    const char msg[] = "hello, world";
    // The terminating zero is left out, which makes 12 bytes. As a multiple of 3 this gives Base64
    // text without padding, so both alphabets need exactly 16 characters.
    const size_t n = sizeof(msg) - 1;
    for (auto dt : {ZYR_ENC_DATA_RAW, ZYR_ENC_DATA_BASE64, ZYR_ENC_DATA_BASE64_URL}) {
        SCOPED_TRACE(dt);
        char enc[64] = {0}, dec[64] = {0};
        size_t enc_cap = zyr_enc_code_out_size(key, n, dt);
        EXPECT_EQ(enc_cap, dt == ZYR_ENC_DATA_RAW ? n : 16u);
        size_t e = zyr_enc_code(key, msg, n, enc, enc_cap, dt);
        // The announced size is met exactly here, and the buffer offered was no larger than that.
        ASSERT_EQ(e, enc_cap);
        // The room for decoding is worked out from the encoded length e, as a receiver would do
        // who doesn't know n.
        size_t d = zyr_enc_decode(key, enc, e, dec, zyr_enc_decode_out_size(key, e, dt), dt);
        ASSERT_EQ(d, n);
        EXPECT_EQ(std::string(dec, d), msg);
    }
    // The Base64 text of a fixed ciphertext (XOR 0x5A of "abc" = 3B 38 39).
    char text[8] = {0};
    // A capacity of 4 is enough, so no room for a terminating zero is asked for. The bits of 3B 38
    // 39 split into 14, 51, 32 and 57, which are O, z, g and 5.
    ASSERT_EQ(zyr_enc_code(key, "abc", 3, text, 4, ZYR_ENC_DATA_BASE64), 4u);
    EXPECT_EQ(std::string(text, 4), "Ozg5");
    zyr_enc_key_delete(key);
}

TEST(EncKeyCodeTest, CapacityAndDataTypeChecks)
{
    XorCipher cipher;
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SALSA2012);
    LogCapture log;
    char out[64];
    EXPECT_EQ(zyr_enc_code_out_size(key, 3, ZYR_ENC_DATA_BASE64), 4u);
    // Six bytes need 8 Base64 characters, so 7 is one short. The raw case below needs 6 and gets
    // 5.
    EXPECT_EQ(zyr_enc_code(key, "abcdef", 6, out, 7, ZYR_ENC_DATA_BASE64), 0u);
    EXPECT_TRUE(log.has("Insufficient out buffer size: 7 < 8"));
    EXPECT_EQ(zyr_enc_code(key, "abcdef", 6, out, 5, ZYR_ENC_DATA_RAW), 0u);
    EXPECT_TRUE(log.has("Insufficient out buffer size: 5 < 6"));
    EXPECT_EQ(zyr_enc_code(key, "abc", 3, out, sizeof(out), (zyr_enc_data_type_t)7), 0u);
    EXPECT_EQ(zyr_enc_decode(key, "abcdefgh", 8, out, sizeof(out), (zyr_enc_data_type_t)7), 0u);
    // One message from encoding and one from decoding.
    EXPECT_EQ(log.count("Unknown enc type 7"), 2u);
    // A single Base64 character carries 6 bits, less than one byte, so there is nothing to decode.
    EXPECT_EQ(zyr_enc_decode(key, "a", 1, out, sizeof(out), ZYR_ENC_DATA_BASE64), 0u);
    EXPECT_EQ(zyr_enc_decode(nullptr, "a", 1, out, sizeof(out), ZYR_ENC_DATA_RAW), 0u);
    EXPECT_TRUE(log.has("Invalid params"));
    zyr_enc_key_delete(key);
}

// Every row carries its name and the thirty slots; a row is either still empty
// (its scheme not built: the framework refuses its operations) or fills exactly
// the slots its type has.
TEST(EncKeyTableTest, RowsFillExactlyTheirTypesSlots)
{
    // The loop below reads the slots by offset, which works only if the struct is a name followed
    // by thirty pointers with no padding. Adding a slot breaks the build here, as a reminder to
    // extend the masks and the loop.
    static_assert(sizeof(zyr_enc_key_callbacks_t) == 31 * sizeof(void *), "name and thirty slots");
    // Turns slot numbers into a bit mask: {0, 1, 2} gives 7. Thirty slots fit into 32 bits.
    auto range = [](std::initializer_list<int> slots) {
        uint32_t m = 0;
        for (int s : slots)
            m |= 1u << s;
        return m;
    };
    const uint32_t cipher = range({0, 1, 2, 3, 8, 9, 23, 25, 26});
    const uint32_t kex = range({10, 11, 23, 24, 25, 26});
    const uint32_t sig = range({5, 6, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29});
    // Maps each named type to its slots. A mask of 0, as for 26 and 27, means that the row has a
    // name but must fill nothing. Types not listed, such as 9, must have neither name nor slots.
    struct {
        int type;
        uint32_t slots;
    } rows[] = {
        {0, cipher}, {1, cipher}, {2, cipher}, {3, cipher}, {4, cipher}, {5, cipher}, {6, cipher}, {7, cipher},
        {8, range({10, 11, 23, 25, 26})}, {11, kex}, {23, kex},
        {18, range({5, 6, 20, 23, 25, 26})},
        {19, sig | range({7})}, {20, sig}, {21, sig}, {24, sig},
        {22, range({2, 3, 4, 23, 25, 26})},
        {25, sig | range({2, 3})},
        {26, 0}, {27, 0},
        {100, range({5, 6, 12, 17, 20, 23, 25, 26, 27})},
    };
    for (int type = 0; type <= ZYR_ENC_KEY_TYPE_LAST; type++) {
        const zyr_enc_key_callbacks_t *row = zyr_enc_key_callbacks_get(type);
        ASSERT_NE(row, nullptr) << type;
        uint32_t filled = 0;
        for (int slot = 0; slot < 30; slot++) {
            void *p = nullptr;
            // Slot s lies s + 1 pointers into the row, after the name. memcpy reads it as plain
            // bits, so the function types don't matter.
            memcpy(&p, (const char *)row + (1 + slot) * sizeof(void *), sizeof(p));
            if (p)
                filled |= 1u << slot;
        }
        uint32_t expect = 0;
        bool named = false;
        for (const auto &r : rows)
            if (r.type == type) {
                expect = r.slots;
                named = true;
            }
        EXPECT_EQ(row->name != nullptr, named) << type;
        // A partly filled row is the failure looked for: a cipher row with one slot missing is
        // neither 0 nor equal to its mask.
        EXPECT_TRUE(filled == 0 || filled == expect) << "type " << type << " fills " << std::hex << filled
                                                     << ", its slots are " << expect;
    }
    EXPECT_EQ(zyr_enc_key_callbacks_get(101), nullptr);
    EXPECT_EQ(zyr_enc_key_callbacks_get(-1), nullptr);
}

namespace {

// A faulty cipher: announces n bytes of ciphertext but fills the room it is given.
size_t s_overlong(zyr_enc_key_t *, const void *, size_t, void *out, size_t cap)
{
    // Stays within the room it is given, so the only wrong thing about this cipher is the length
    // it returns.
    memset(out, 0x33, cap);
    return cap;
}
void s_overlong_key_new(zyr_enc_key_t *key) { key->enc_fast = s_overlong; }

} // namespace

// The Base64 text goes to the caller's buffer only when the ciphertext has the
// size the type announced (the sanitizer build watches the exact-size buffer).
TEST(EncKeyCodeTest, CiphertextLongerThanAnnouncedIsRefused)
{
    zyr_enc_key_callbacks_t row{};
    row.name = "SALSA2012";
    row.enc_fast = s_overlong;
    row.enc_out_size = s_same;
    row.key_new = s_overlong_key_new;
    const auto *old = zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_SALSA2012, &row);
    zyr_enc_key_t *key = zyr_enc_key_new(ZYR_ENC_KEY_TYPE_SALSA2012);
    LogCapture log;
    // A heap buffer of exactly the announced 4 characters, so that one character too many would
    // fall outside it.
    std::vector<char> out(zyr_enc_code_out_size(key, 3, ZYR_ENC_DATA_BASE64));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(zyr_enc_code(key, "abc", 3, out.data(), out.size(), ZYR_ENC_DATA_BASE64), 0u);
    // The needed size is worked out again from the ciphertext really returned. 8 characters stand
    // for 4 to 6 bytes, more than the 3 announced, so nothing may go into the 4-byte buffer.
    EXPECT_TRUE(log.has("Insufficient out buffer size: 4 < 8"));
    zyr_enc_key_delete(key);
    // Goes back only after the key is deleted, so the key sees one and the same row throughout.
    zyr_enc_key_callbacks_replace_for_test(ZYR_ENC_KEY_TYPE_SALSA2012, old);
}
