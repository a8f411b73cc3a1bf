// SPHINCS+ (v3.1 SHA2-128f-simple): SHA-256/HMAC/MGF1 against Python's hashlib, tree
// internals, parameter records, and keys/signatures against @noble/post-quantum 0.1.0.
#include "tests/support/zyr_test_paths.h"
#include "sdk/crypto/sig/sphincsplus/sphincsplus.h"
#include "sdk/crypto/sig/sphincsplus/spx_internal.h"
#include "sdk/crypto/sig/sphincsplus/spx_sha256.h"
#include "sdk/core/zyr_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A lone "-" stands for empty data, because the vector file is read word by word with >> and an
// empty field would be skipped. An unpaired last digit is ignored: "0a1" gives the single byte
// 0x0a.
Bytes unhex(const std::string &s)
{
    Bytes out;
    if (s == "-")
        return out;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back(uint8_t(std::stoul(s.substr(i, 2), nullptr, 16)));
    return out;
}

// Gives lowercase digits, high nibble first, so 0xC5 becomes "c5". The comparisons are plain
// string comparisons, so the fixtures must use lowercase too.
std::string hex(const uint8_t *p, size_t n)
{
    static const char *d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// A file that cannot be opened yields an empty string and no error, which is why callers check
// that they got at least one case.
std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The fixtures are flat arrays of objects whose values are strings or booleans.
std::vector<std::map<std::string, std::string>> read_cases(const std::string &path)
{
    // A small scanner that covers just the shape of the fixtures. An object ends at the first
    // closing brace and a string at the next quote, so nested objects, escaped quotes and braces
    // inside strings are not supported. The object {"pk": "0a", "ok": true} becomes pk -> 0a and
    // ok -> true, both held as text. Text without an opening bracket gives no cases.
    std::vector<std::map<std::string, std::string>> cases;
    std::string text = read_file(path);
    size_t pos = text.find('[');
    while ((pos = text.find('{', pos)) != std::string::npos) {
        size_t end = text.find('}', pos);
        std::map<std::string, std::string> c;
        size_t p = pos;
        // The bound on p keeps the search inside the current object; without it, the keys of the
        // next object would be taken into this one.
        while ((p = text.find('"', p)) != std::string::npos && p < end) {
            size_t ke = text.find('"', p + 1);
            std::string key = text.substr(p + 1, ke - p - 1);
            size_t colon = text.find(':', ke);
            size_t vs = text.find_first_not_of(" \n", colon + 1);
            std::string val;
            if (text[vs] == '"') {
                size_t ve = text.find('"', vs + 1);
                val = text.substr(vs + 1, ve - vs - 1);
                // Moves past the closing quote, which the next search would otherwise take for the
                // start of a key.
                p = ve + 1;
            } else {
                // Bare values such as true have no closing quote, so they run up to the next
                // comma, brace or newline.
                size_t ve = text.find_first_of(",}\n", vs);
                val = text.substr(vs, ve - vs);
                p = ve;
            }
            c[key] = val;
        }
        cases.push_back(c);
        pos = end + 1;
    }
    return cases;
}

const std::string s_dir = zyr_test::vectors_dir() + "/sphincsplus/";

} // namespace

TEST(SpxSha2Test, MatchesPythonHashlibVectors)
{
    std::ifstream f(s_dir + "sha2_vectors.txt");
    ASSERT_TRUE(f.good());
    std::string kind;
    int counts[3] = {0, 0, 0};
    // Each record opens with a word naming its kind, and that word decides how many fields follow.
    // A branch has to read exactly its own fields, or the next record would start in the wrong
    // place.
    while (f >> kind) {
        if (kind == "sha256") {
            std::string in, want;
            f >> in >> want;
            Bytes m = unhex(in);
            uint8_t out[32];
            sha256(out, m.data(), m.size());
            EXPECT_EQ(hex(out, 32), want) << "sha256 of " << m.size() << " bytes";
            // The incremental form over whole blocks then the rest gives the same digest.
            uint8_t st[40];
            sha256_inc_init(st);
            // Whole blocks go in first and finalize gets the tail of 0 to 63 bytes: 130 bytes make
            // two blocks and a tail of 2. SHA-256 padding needs the total length, and finalize is
            // told only the tail's, so the state has to carry the amount already absorbed.
            size_t blocks = m.size() / 64;
            sha256_inc_blocks(st, m.data(), blocks);
            sha256_inc_finalize(out, st, m.data() + 64 * blocks, m.size() - 64 * blocks);
            EXPECT_EQ(hex(out, 32), want) << "incremental sha256 of " << m.size() << " bytes";
            counts[0]++;
        } else if (kind == "hmac") {
            std::string k, in, want;
            f >> k >> in >> want;
            Bytes key = unhex(k), m = unhex(in);
            uint8_t out[32];
            // Split the message at every interesting place: the result must not depend on it.
            for (size_t split : {size_t(0), m.size() / 2, m.size()}) {
                SPX_hmac_sha256(out, key.data(), key.size(), m.data(), split, m.data() + split, m.size() - split);
                EXPECT_EQ(hex(out, 32), want) << "hmac key " << key.size() << " msg " << m.size() << " split " << split;
            }
            counts[1]++;
        } else if (kind == "mgf1") {
            std::string s, want;
            unsigned long len;
            f >> s >> len >> want;
            Bytes seed = unhex(s);
            // One extra byte set to 0xAA sits behind the requested output, so a write past the end
            // shows up. It also keeps the buffer non-empty when len is 0.
            Bytes out(len + 1, 0xAA);
            SPX_mgf1_256(out.data(), len, seed.data(), seed.size());
            EXPECT_EQ(hex(out.data(), len), want == "-" ? "" : want);
            EXPECT_EQ(out[len], 0xAA) << "mgf1 wrote past its output";
            counts[2]++;
        } else {
            FAIL() << "unknown vector kind " << kind;
        }
    }
    // Without these checks an empty file, or one lacking a kind of vector, would pass without
    // testing it.
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

// Holds every hash to the portable code for its lifetime (and always lets go, also when an
// assertion returns early).
struct PortableHashes {
    // The switch is global to the process. The destructor always turns it off and does not restore
    // an earlier value, so these objects must not be nested: the inner one would end the outer
    // one's hold.
    explicit PortableHashes(bool on) { sha256_force_portable(on); }
    ~PortableHashes() { sha256_force_portable(false); }
};

TEST(SpxSha2Test, ShaNiAndPortablePathsAgreeOnEveryLength)
{
    // On a processor without the SHA extensions both sides are the portable code, and the
    // vectors above hold it.
    RecordProperty("sha_ni", sha256_has_shani() ? "yes" : "no");
    Bytes m(4200);
    // A xorshift generator with a fixed start gives the same varied bytes on each run. The start
    // must not be zero, because the generator would then stay at zero.
    uint32_t x = 0x9e3779b9;
    for (uint8_t &b : m) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        b = uint8_t(x);
    }
    // The compression on its own, from a chaining value that is not the IV, 1 to 65 blocks.
    for (size_t blocks = 1; blocks <= 65; blocks++) {
        uint8_t a[32], b[32];
        for (int i = 0; i < 32; i++)
            a[i] = b[i] = uint8_t(m[blocks + size_t(i)] ^ 0x5c);
        size_t off = blocks * 7;
        EXPECT_EQ(crypto_hashblocks_sha256_portable(a, m.data() + off, 64 * blocks + 5), 5u);
        EXPECT_EQ(crypto_hashblocks_sha256_shani(b, m.data() + off, 64 * blocks + 5), 5u);
        EXPECT_EQ(hex(a, 32), hex(b, 32)) << blocks << " blocks";
    }
    // Two one-block compressions side by side against one at a time.
    for (size_t off = 0; off < 40; off++) {
        // Both lanes get different chaining values and different blocks, so an implementation that
        // mixed up the lanes would not match. ra and rb keep copies of the starting states because
        // the compression overwrites its state in place. The changing offset also moves the input
        // through different alignments.
        uint8_t a[32], b[32], ra[32], rb[32];
        for (int i = 0; i < 32; i++) {
            a[i] = ra[i] = m[off + size_t(i)];
            b[i] = rb[i] = m[1000 + off + size_t(i)];
        }
        crypto_hashblock_sha256_x2(a, b, m.data() + 64 + off, m.data() + 2000 + off);
        crypto_hashblocks_sha256_portable(ra, m.data() + 64 + off, 64);
        crypto_hashblocks_sha256_portable(rb, m.data() + 2000 + off, 64);
        EXPECT_EQ(hex(a, 32), hex(ra, 32)) << "lane a, offset " << off;
        EXPECT_EQ(hex(b, 32), hex(rb, 32)) << "lane b, offset " << off;
    }
    // Whole digests of every length up to 1100 bytes and some long ones, at odd offsets.
    std::vector<size_t> lens;
    // Taking each length up to 1100 covers the places where the padding needs another block, for
    // example between 55 and 56 bytes.
    for (size_t n = 0; n <= 1100; n++)
        lens.push_back(n);
    for (size_t n : {2047, 2048, 2049, 4095, 4100})
        lens.push_back(n);
    for (size_t n : lens) {
        // The start moves with the length, so alignment varies as well: 100 bytes are read from
        // offset 39.
        const uint8_t *in = m.data() + (n % 61);
        uint8_t fast[32], slow[32];
        sha256(fast, in, n);
        {
            // The inner scope limits the portable setting to this one digest. The fast digest is
            // computed before it, while the default path is still active.
            PortableHashes portable(true);
            sha256(slow, in, n);
        }
        ASSERT_EQ(hex(fast, 32), hex(slow, 32)) << "sha256 of " << n << " bytes";
    }
}

TEST(SpxSha2Test, MessageRandomIsTruncatedHmacOverOptrandAndMessage)
{
    uint8_t prf[16], opt[16], msg[40], R[16], mac[32];
    for (int i = 0; i < 16; i++) { prf[i] = uint8_t(i); opt[i] = uint8_t(200 - i); }
    for (int i = 0; i < 40; i++) msg[i] = uint8_t(i * 3);
    SPX_gen_message_random(R, prf, opt, msg, sizeof(msg));
    uint8_t cat[56];
    memcpy(cat, opt, 16);
    memcpy(cat + 16, msg, 40);
    // The expected value hashes the 16 bytes of opt and the 40 bytes of msg as one 56-byte piece,
    // with an empty second part. R has to equal the first 16 of the 32 MAC bytes, so both the
    // order of the inputs and the truncation are held.
    SPX_hmac_sha256(mac, prf, 16, cat, sizeof(cat), nullptr, 0);
    EXPECT_EQ(hex(R, 16), hex(mac, 16));
}

TEST(SpxTreeTest, AddressFieldsLandOnTheirBytes)
{
    uint8_t a[32] = {0};
    SPX_set_layer_addr(a, 21);
    SPX_set_tree_addr(a, 0x0102030405060708ULL);
    SPX_set_type(a, SPX_ADDR_TYPE_FORSPRF);
    SPX_set_keypair_addr(a, 5);
    SPX_set_tree_height(a, 2);
    SPX_set_tree_index(a, 0xA1B2C3D4);
    // Read from the left: layer in byte 0 (21 is 0x15), tree in bytes 1 to 8, type in byte 9, key
    // pair ending at byte 13, height ending at byte 17 and tree index in bytes 18 to 21, with
    // numbers big-endian. These bytes go into the hashes, so moving a field would change keys and
    // signatures.
    EXPECT_EQ(hex(a, 22), "15" "0102030405060708" "06" "000000" "05" "000000" "02" "a1b2c3d4");
    SPX_set_hash_addr(a, 9); // shares byte 21 with the tree index
    EXPECT_EQ(a[21], 9);
    // The hash address writes a single byte: D4 turns into 09 while C3 beside it stays.
    EXPECT_EQ(a[20], 0xC3);

    uint8_t b[32];
    // A filler value that the source does not have at the checked byte makes untouched bytes
    // visible after the copy.
    memset(b, 0xEE, sizeof(b));
    SPX_copy_keypair_addr(b, a);
    EXPECT_EQ(hex(b, 9), hex(a, 9));
    EXPECT_EQ(b[13], 5);
    EXPECT_EQ(b[9], 0xEE) << "copying the key pair must not copy the type";
}

TEST(SpxTreeTest, ForsIndicesReadLeastSignificantBitFirst)
{
    uint8_t m[SPX_FORS_MSG_BYTES] = {0};
    m[0] = 0xC5; // 11 000101
    m[1] = 0x0A; // 0000 1010
    uint32_t idx[SPX_FORS_TREES];
    SPX_fors_message_to_indices(idx, m);
    EXPECT_EQ(idx[0], 0x05u);               // low 6 bits of byte 0
    // Each index takes six bits, so the second one spans two bytes: 3 from the top of 0xC5 and 10
    // from the low half of 0x0A give 3 + 10 * 4 = 43.
    EXPECT_EQ(idx[1], 0x3u | (0xAu << 2)); // bits 6,7 of byte 0 then bits 0..3 of byte 1
    for (int i = 2; i < SPX_FORS_TREES; i++)
        EXPECT_EQ(idx[i], 0u);
}

TEST(SpxTreeTest, ChainLengthsCarryTheChecksum)
{
    uint8_t zero[16] = {0};
    unsigned int l[SPX_WOTS_LEN];
    // Sixteen bytes give 32 base-16 digits, followed by three checksum digits. The checksum adds
    // up 15 minus each digit, so raising a message digit lowers it. That keeps a signature from
    // being carried over to another message by only walking chains forward.
    SPX_chain_lengths(l, zero);
    // checksum 32 * 15 = 480, shifted left by 4 = 0x1E00: digits 1, 14, 0.
    EXPECT_EQ(l[32], 1u);
    EXPECT_EQ(l[33], 14u);
    EXPECT_EQ(l[34], 0u);
    uint8_t m[16];
    memset(m, 0xF0, sizeof(m));
    SPX_chain_lengths(l, m);
    EXPECT_EQ(l[0], 15u); // high nibble first
    EXPECT_EQ(l[1], 0u);
}

namespace {
// Records the leaf numbers in the order the tree hash asks for them. It reaches the callback
// through the untyped info pointer, so the cast there must name this same type.
struct RecordingInfo {
    std::vector<uint32_t> leaves;
};
void s_fake_leaf(uint8_t *dest, const spx_hash_ctx *, uint32_t idx, void *info)
{
    static_cast<RecordingInfo *>(info)->leaves.push_back(idx);
    // Each leaf is its number plus one, repeated over SPX_N bytes. No leaf is all zeros, and a
    // node found in the path can be recognised by its value.
    memset(dest, int(idx + 1), SPX_N);
}
} // namespace

TEST(SpxTreeTest, TreeHashEmitsSiblingsOfTheSigningLeaf)
{
    spx_hash_ctx ctx = {};
    SPX_initialize_hash_function(&ctx);
    RecordingInfo info;
    uint8_t root[SPX_N], auth[3 * SPX_N], addr[32] = {0};
    // Builds the eight leaves of a height-3 tree with leaf 7 as the signing leaf. The path holds
    // one sibling per level, from the bottom up: leaf 6, the node over leaves 4 and 5, then the
    // node over leaves 0 to 3. The leaf list also shows that each leaf is made once, from left to
    // right.
    SPX_treehashx1(root, auth, &ctx, 7, 0, 3, s_fake_leaf, addr, &info);
    EXPECT_EQ(info.leaves, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(auth[0], 7); // leaf 6 (fake leaf value idx + 1)

    // The path must lead back to the same root.
    uint8_t leaf7[SPX_N], again[SPX_N], addr2[32] = {0};
    memset(leaf7, 8, SPX_N);
    // Climbs from leaf 7 with nothing but the path, as a verifier does. It has an address buffer
    // of its own, starting from zero like the first one, so both computations hash under the same
    // addresses.
    SPX_compute_root(again, leaf7, 7, 0, auth, 3, &ctx, addr2);
    EXPECT_EQ(hex(again, SPX_N), hex(root, SPX_N));

    // The node over leaves 4 and 5 at height 1: hash of leaf 4 || leaf 5 under (height 1, index 2).
    uint8_t pair[2 * SPX_N], node45[SPX_N], a3[32] = {0};
    memset(pair, 5, SPX_N);
    memset(pair + SPX_N, 6, SPX_N);
    // Nodes are numbered from the left within their height, so the parent of leaves 4 and 5 has
    // index 4 / 2 = 2. With another height or index the hash would differ even for the same
    // children.
    SPX_set_tree_height(a3, 1);
    SPX_set_tree_index(a3, 2);
    SPX_thash(node45, pair, 2, &ctx, a3);
    EXPECT_EQ(hex(auth + SPX_N, SPX_N), hex(node45, SPX_N));
}

namespace {
// The print callback has no argument for user data, so the captured text has to live in a variable
// outside the function.
std::string s_log_lines;
int s_capture(zyr_log_level, const char *line, size_t len)
{
    // The line comes with its length, so it is appended by length and need not end in a zero byte.
    s_log_lines.append(line, len);
    return 0;
}
// Runs f with the SDK log captured; returns what it logged.
template <typename F> std::string s_logged(F &&f)
{
    // Text from an earlier call is dropped first, so the result belongs to f alone. For the same
    // reason a call made from within f would wipe what the outer one has collected.
    s_log_lines.clear();
    zyr_log_level old_level = zyr_log_level_get();
    // The level is lowered to debug so that messages are not filtered out before they reach the
    // callback. Callback and level are process-wide and are both put back after f, or later tests
    // would log into this buffer.
    zyr_log_level_set(ZYR_LOG_DEBUG);
    zyr_log_print_callback_t old = zyr_log_set_print_callback(s_capture);
    f();
    zyr_log_set_print_callback(old);
    zyr_log_level_set(old_level);
    return s_log_lines;
}
} // namespace

TEST(SphincsPlusParamsTest, ValidationFailuresAreLoggedUnderTheParamsTag)
{
    sphincsplus_params_t p;
    std::string out = s_logged([&] { EXPECT_EQ(sphincsplus_get_params(19, &p), -2); });
    EXPECT_NE(out.find("[zyr_enc_sig_sphincsplus_params]"), std::string::npos) << out;
    EXPECT_NE(out.find("Wrong sphincplus sig config"), std::string::npos) << out;
    // A null output pointer is refused without a log line, unlike an unknown configuration number.
    EXPECT_EQ(s_logged([&] { EXPECT_EQ(sphincsplus_get_params(7, nullptr), -1); }), "");
    EXPECT_NE(s_logged([&] { EXPECT_EQ(sphincsplus_set_config(0), -1); }).find("Wrong sphincplus sig config"),
              std::string::npos);

    sphincsplus_params_t zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_NE(s_logged([&] { sphincsplus_check_params(&zero); }).find("SPX_D should always divide SPX_FULL_HEIGHT"),
              std::string::npos);
    ASSERT_EQ(sphincsplus_get_params(17, &p), 0);
    // The record now carries the number 6 with the values of configuration 17, which triggers the
    // mismatch message and not the one about an unknown configuration.
    p.config = 6;
    EXPECT_NE(s_logged([&] { sphincsplus_check_params(&p); }).find("Differents between current config and checked"),
              std::string::npos);
    EXPECT_EQ(s_logged([&] { sphincsplus_set_config(7); }), "");
}

TEST(SphincsPlusParamsTest, TableLookupAndValidation)
{
    sphincsplus_params_t p;
    EXPECT_EQ(sphincsplus_get_params(7, nullptr), -1);
    EXPECT_EQ(sphincsplus_get_params(0, &p), -2);
    EXPECT_EQ(sphincsplus_get_params(19, &p), -2);
    ASSERT_EQ(sphincsplus_get_params(7, &p), 0);
    const uint8_t *raw = reinterpret_cast<const uint8_t *>(&p);
    // config 7, n 16, h 66, d 22, a 6, k 33, w 16, addr 32, flag 0, layout A, reserved 0
    EXPECT_EQ(hex(raw, 73), "07000000" "10000000" "42000000" "16000000" "06000000" "21000000" "10000000"
                            "20000000" "00" "00000000" "01000000" "09000000" "0c000000" "0d000000"
                            "11000000" "15000000" "11000000" "12000000" "00000000");

    EXPECT_EQ(sphincsplus_set_config(7), 0);
    EXPECT_EQ(sphincsplus_set_config(0), -1);
    EXPECT_EQ(sphincsplus_set_config(19), -1);
    for (uint32_t c = 1; c <= 18; c++)
        EXPECT_EQ(sphincsplus_set_config(c), 0) << c;

    EXPECT_EQ(sphincsplus_check_params(nullptr), -1);
    EXPECT_EQ(sphincsplus_set_params(nullptr), -1);

    sphincsplus_params_t r;
    ASSERT_EQ(sphincsplus_get_params(17, &r), 0);
    r.config = 18; // configuration 18 repeats 17's values
    EXPECT_EQ(sphincsplus_check_params(&r), 0);
    r.config = 6;
    EXPECT_EQ(sphincsplus_check_params(&r), -2);
    // sphincsplus_set_params reports the mismatch as -1, while the check itself returns -2 for the
    // same record.
    EXPECT_EQ(sphincsplus_set_params(&r), -1);
    r.config = 99;
    EXPECT_EQ(sphincsplus_check_params(&r), -2);

    ASSERT_EQ(sphincsplus_get_params(7, &r), 0);
    r.reserved = 1234;
    // The reserved field takes no part in the comparison; the changed tree index offset below
    // does, since the table holds 18 for it.
    EXPECT_EQ(sphincsplus_check_params(&r), 0);
    r.spx_offset_tree_index = 19;
    EXPECT_EQ(sphincsplus_check_params(&r), -2);

    sphincsplus_params_t zero;
    memset(&zero, 0, sizeof(zero));
    // Configuration 0 is unknown as well, which alone would give -2. The -3 shows that the test on
    // the height and layer count comes before the table lookup.
    EXPECT_EQ(sphincsplus_check_params(&zero), -3);

    // The last configuration accepted above was 18, yet the sizes are still those for n = 16: 3n,
    // 4n and 2n. The signature is 16 bytes of R, 33 * 7 * 16 = 3696 of FORS and 22 * (35 + 3) * 16
    // = 13376 for the layers, 17088 together.
    EXPECT_EQ(sphincsplus_crypto_sign_seedbytes(), 48u);
    EXPECT_EQ(sphincsplus_crypto_sign_secretkeybytes(), 64u);
    EXPECT_EQ(sphincsplus_crypto_sign_publickeybytes(), 32u);
    EXPECT_EQ(sphincsplus_crypto_sign_bytes(), 17088u);
}

TEST(SphincsPlusTest, MatchesNobleKeysAndSignaturesByteForByte)
{
    auto cases = read_cases(s_dir + "spx_noble.json");
    ASSERT_FALSE(cases.empty());
    // Both SHA-256 paths (the SHA extensions where the processor has them, and the portable
    // code) give the same keys and signatures.
    for (bool portable : {false, true})
    for (auto &c : cases) {
        SCOPED_TRACE(portable ? "portable SHA-256" : "default SHA-256");
        PortableHashes hashes(portable);
        Bytes seed = unhex(c["seed"]), msg = unhex(c["msg"]), opt = unhex(c["optrand"]), sig = unhex(c["sig"]);
        uint8_t pk[32], sk[64];
        ASSERT_EQ(sphincsplus_crypto_sign_seed_keypair(pk, sk, seed.data()), 0);
        EXPECT_EQ(hex(pk, 32), c["pk"]);
        EXPECT_EQ(hex(sk, 64), c["sk"]);

        Bytes ours(SPX_BYTES);
        uint64_t siglen = 0;
        // This variant takes the random value from the caller. With it fixed, signing is
        // deterministic and can be compared byte for byte; the ordinary signing call picks a fresh
        // value each time.
        ASSERT_EQ(zyr_sphincsplus_crypto_sign_signature_optrand(ours.data(), &siglen, msg.data(), msg.size(), sk,
                                                                opt.data()), 0);
        EXPECT_EQ(siglen, 17088u);
        EXPECT_TRUE(ours == sig) << "signature differs from noble's for a message of " << msg.size() << " bytes";
        EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), sig.size(), msg.data(), msg.size(), pk), 0);
    }
}

TEST(SphincsPlusTest, NobleVerifiesOurSignatures)
{
    // Written by the C++ side (see ExportSignaturesForNoble) and checked by noble_sphincs.mjs.
    auto cases = read_cases(s_dir + "spx_ours_verified.json");
    ASSERT_FALSE(cases.empty());
    for (auto &c : cases) {
        // The JSON booleans arrive as text from read_cases, hence the string comparison.
        EXPECT_EQ(c["noble_verifies"], "true");
        EXPECT_EQ(c["noble_verifies_flipped"], "false");
        Bytes pk = unhex(c["pk"]), msg = unhex(c["msg"]), sig = unhex(c["sig"]);
        EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), sig.size(), msg.data(), msg.size(), pk.data()), 0);
    }
}

TEST(SphincsPlusTest, ExportSignaturesForNoble)
{
    // Any value turns the export on, even an empty one, since only the presence of the variable is
    // tested. A normal run skips here and leaves the fixtures alone.
    const char *out = getenv("ZYR_SPX_EXPORT");
    if (!out)
        GTEST_SKIP() << "set ZYR_SPX_EXPORT=1 to rewrite spx_ours.json";
    std::ofstream f(s_dir + "spx_ours.json");
    f << "{\n \"cases\": [\n";
    for (int c = 0; c < 3; c++) {
        uint8_t seed[48], pk[32], sk[64];
        // Keys and messages are the same on each export, with messages of 0, 40 and 80 bytes. The
        // signatures are not, so after an export the verified file has to be produced again to
        // match.
        for (int i = 0; i < 48; i++) seed[i] = uint8_t(i * 11 + c * 7 + 1);
        sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
        Bytes msg(size_t(c * 40), 0);
        for (size_t i = 0; i < msg.size(); i++) msg[i] = uint8_t(i ^ 0x5A);
        Bytes sig(SPX_BYTES);
        uint64_t len;
        sphincsplus_crypto_sign_signature(sig.data(), &len, msg.data(), msg.size(), sk); // fresh optrand
        // The comma is left out after the third case because JSON does not allow a trailing one.
        f << "  {\"pk\": \"" << hex(pk, 32) << "\", \"msg\": \"" << hex(msg.data(), msg.size()) << "\", \"sig\": \""
          << hex(sig.data(), sig.size()) << "\"}" << (c < 2 ? "," : "") << "\n";
    }
    f << " ]\n}\n";
}

TEST(SphincsPlusTest, RejectsChangedMessageSignatureKeyAndLength)
{
    uint8_t seed[48], pk[32], sk[64];
    for (int i = 0; i < 48; i++) seed[i] = uint8_t(i);
    sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
    Bytes msg(32, 0x42);
    // The extra byte backs the 17089-byte call below, so that the length it claims stays within
    // the buffer.
    Bytes sig(SPX_BYTES + 1);
    uint64_t len = 0;
    ASSERT_EQ(sphincsplus_crypto_sign_signature(sig.data(), &len, msg.data(), msg.size(), sk), 0);
    ASSERT_EQ(len, 17088u);
    ASSERT_EQ(sphincsplus_crypto_sign_verify(sig.data(), len, msg.data(), msg.size(), pk), 0);

    // The length has to match exactly; one byte less or more is refused although the signature
    // bytes are unchanged.
    EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), 17087, msg.data(), msg.size(), pk), -1);
    EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), 17089, msg.data(), msg.size(), pk), -1);

    Bytes m2 = msg;
    m2[31] ^= 0x01;
    EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), len, m2.data(), m2.size(), pk), -1);
    // One bit in R, in the FORS part, in a WOTS+ signature and in the last auth path node.
    for (size_t at : {size_t(0), size_t(500), size_t(3712 + 10), size_t(SPX_BYTES - 1)}) {
        Bytes s2 = sig;
        s2[at] ^= 0x10;
        EXPECT_EQ(sphincsplus_crypto_sign_verify(s2.data(), len, msg.data(), msg.size(), pk), -1) << at;
    }
    // Byte 0 lies in the public seed and byte 31 in the root, so both halves of the key are shown
    // to matter.
    for (size_t at : {size_t(0), size_t(31)}) {
        uint8_t pk2[32];
        memcpy(pk2, pk, 32);
        pk2[at] ^= 0x80;
        EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), len, msg.data(), msg.size(), pk2), -1) << at;
    }

    // Fresh optrand: a second signature of the same message differs and verifies.
    Bytes sig2(SPX_BYTES);
    ASSERT_EQ(sphincsplus_crypto_sign_signature(sig2.data(), &len, msg.data(), msg.size(), sk), 0);
    EXPECT_FALSE(std::equal(sig2.begin(), sig2.end(), sig.begin()));
    EXPECT_EQ(sphincsplus_crypto_sign_verify(sig2.data(), len, msg.data(), msg.size(), pk), 0);
}

TEST(SphincsPlusTest, SignedMessageFormOpensAndClearsOnFailure)
{
    uint8_t seed[48] = {0}, pk[32], sk[64];
    seed[0] = 9;
    sphincsplus_crypto_sign_seed_keypair(pk, sk, seed);
    uint8_t again_pk[32], again_sk[64];
    sphincsplus_crypto_sign_seed_keypair(again_pk, again_sk, seed);
    EXPECT_EQ(memcmp(pk, again_pk, 32), 0);
    EXPECT_EQ(memcmp(sk, again_sk, 64), 0);

    const char *text = "pay 10 to Alice";
    size_t mlen = strlen(text);
    Bytes sm(SPX_BYTES + mlen);
    uint64_t smlen = 0;
    ASSERT_EQ(sphincsplus_crypto_sign(sm.data(), &smlen, reinterpret_cast<const uint8_t *>(text), mlen, sk), 0);
    EXPECT_EQ(smlen, SPX_BYTES + mlen);
    // The output has room for the whole signed message, 17088 + 15 bytes, and not just for the
    // text, because a failed open clears that full length.
    Bytes out(smlen, 0xFF);
    uint64_t outlen = 99;
    ASSERT_EQ(sphincsplus_crypto_sign_open(out.data(), &outlen, sm.data(), smlen, pk), 0);
    EXPECT_EQ(outlen, mlen);
    EXPECT_EQ(memcmp(out.data(), text, mlen), 0);

    // Opened in place: message and signed message overlap.
    Bytes inplace = sm;
    // The text sits behind the signature and has to move to the front of the same buffer, so the
    // signature must be checked before anything is overwritten.
    ASSERT_EQ(sphincsplus_crypto_sign_open(inplace.data(), &outlen, inplace.data(), smlen, pk), 0);
    EXPECT_EQ(memcmp(inplace.data(), text, mlen), 0);

    sm[SPX_BYTES] ^= 1; // change the carried message
    // Filled with 0xFF again so that the zeros found afterwards can only come from the failed
    // open.
    std::fill(out.begin(), out.end(), 0xFF);
    EXPECT_EQ(sphincsplus_crypto_sign_open(out.data(), &outlen, sm.data(), smlen, pk), -1);
    EXPECT_EQ(outlen, 0u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));

    // Input one byte shorter than a signature cannot hold a message, yet the output is still
    // cleared and the length set to 0.
    Bytes shortbuf(17087, 0xFF);
    outlen = 5;
    EXPECT_EQ(sphincsplus_crypto_sign_open(shortbuf.data(), &outlen, sm.data(), 17087, pk), -1);
    EXPECT_EQ(outlen, 0u);
    EXPECT_TRUE(std::all_of(shortbuf.begin(), shortbuf.end(), [](uint8_t b) { return b == 0; }));

    // The empty message signs and verifies.
    Bytes sig(SPX_BYTES);
    uint64_t len;
    // A null pointer is accepted for the message when its length is 0, in signing and in
    // verification.
    ASSERT_EQ(sphincsplus_crypto_sign_signature(sig.data(), &len, nullptr, 0, sk), 0);
    EXPECT_EQ(sphincsplus_crypto_sign_verify(sig.data(), len, nullptr, 0, pk), 0);
}
