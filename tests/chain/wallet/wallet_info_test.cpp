// The wallet description and balance, with no networks (the wallet application) and
// with a small network view standing in for a node's registry and ledgers.
#include "wallet_test_support.h"

#include "chain/wallet/zyr_chain_wallet_net.h"
#include "tests/support/zyr_test_packed.h"

#include <cstring>

using namespace wallet_test;

namespace {

// EXPECT_NE records a failure without returning, so a null info still needs the guards below; the
// caller then gets an empty string and its own comparison fails as well.
std::string describe(const char *name, const char *folder)
{
    zyr_json_t *info = zyr_chain_wallet_info_to_json(name, folder);
    EXPECT_NE(info, nullptr);
    char *text = info ? zyr_json_to_string(info) : nullptr;
    std::string out = text ? text : "";
    // The text is a heap block separate from the JSON object. It is already copied into out, so
    // both can be released here.
    free(text);
    zyr_json_object_free(info);
    return out;
}

// The high nibble goes first, so a byte 0x3F becomes "3F". Prefix and upper case matter because
// the result is spliced into JSON that is compared character by character.
std::string hex_upper(const zyr_hash_fast_t &h)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (size_t i = 0; i < sizeof h; i++) {
        uint8_t b = ((const uint8_t *)&h)[i];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string pkey_hash_of(const zyr_chain_wallet_t *w)
{
    zyr_hash_fast_t h;
    EXPECT_EQ(zyr_chain_wallet_get_pkey_hash(w, &h), 0);
    return hex_upper(h);
}

// The caller owns the address it gets back, so the text is copied into out before the address is
// freed. No address gives an empty string.
std::string addr_text(const zyr_chain_wallet_t *w, uint64_t net)
{
    zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(w, net);
    std::string out = a ? zyr_chain_addr_to_str_static_(a).s : "";
    free(a);
    return out;
}

// Two networks: "alpha" (id 0x10) where the address holds ZYR (1.5 coins, described)
// and TKN (7 mivanto, no description), and "beta" (id 0x20) with no tokens.
size_t fake_list(zyr_chain_wallet_net_t *out, size_t max)
{
    static const zyr_chain_wallet_net_t nets[] = {{0x10, "alpha"}, {0x20, "beta"}};
    // Writes at most max entries but returns the total of 2, so with max 1 the result is larger
    // than the number of entries filled.
    for (size_t i = 0; i < max && i < 2; i++)
        out[i] = nets[i];
    return 2;
}

uint256_t fake_balance(uint64_t net, const zyr_chain_addr_t *, const char *ticker)
{
    // The high half comes first in uint256_t. A coin has 18 decimal places, so 1.5 coins are
    // 1500000000000000000 in the low half.
    if (net == 0x10 && !strcmp(ticker, "ZYR"))
        return uint256_t{0, 1500000000000000000ULL};
    if (net == 0x10 && !strcmp(ticker, "TKN"))
        return uint256_t{0, 7};
    return uint256_0;
}

char **fake_tickers(uint64_t net, const zyr_chain_addr_t *, size_t *count)
{
    *count = 0;
    // A null array with a count of zero is what "beta" reports, and it must come out as an empty
    // "tokens" list.
    if (net != 0x10)
        return nullptr;
    char **out = (char **)calloc(2, sizeof(char *));
    out[0] = strdup("ZYR");
    out[1] = strdup("TKN");
    *count = 2;
    return out;
}

const char *fake_description(uint64_t, const char *ticker)
{
    // strcmp is nonzero for any ticker other than "ZYR", so TKN gets nullptr, which the JSON shows
    // as null.
    return strcmp(ticker, "ZYR") ? nullptr : "native coin";
}

const zyr_chain_wallet_net_view_t kFakeView = {fake_list, fake_balance, fake_tickers, fake_description};

// The view is global state. Resetting it in the destructor also covers an early return from a
// failed ASSERT, so a later test that expects "networks":{} does not see these networks.
struct ViewGuard {
    ViewGuard() { zyr_chain_wallet_set_net_view(&kFakeView); }
    ~ViewGuard() { zyr_chain_wallet_set_net_view(nullptr); }
};

} // namespace

TEST(WalletInfo, StatusFollowsProtectionAndActivation)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "info-locked", {ZYR_SIGN_TYPE_DILITHIUM}, "pw");
    ASSERT_NE(w, nullptr);
    // Without the password the contents cannot be read, so the status stands alone, with no
    // signature types or key hash.
    EXPECT_EQ(describe("info-locked", dir.path().c_str()), R"({"status":"protected-inactive"})");
    // 11 and 2 are the lengths of "info-locked" and "pw".
    ASSERT_EQ(zyr_chain_wallet_activate("info-locked", 11, dir.path().c_str(), "pw", 2, 5), 0);
    // The quote just before each )" belongs to the JSON and encloses the hash. The hash comes from
    // the wallet still open in w, so it checks what describe read by name.
    EXPECT_EQ(describe("info-locked", dir.path().c_str()),
              R"({"inf_correct":"correct","status":"protected-active","signs":"sig_dil","pkey_hash":")" +
                  pkey_hash_of(w) + R"(","networks":{}})");
    EXPECT_EQ(zyr_chain_wallet_deactivate("info-locked", 11), 0);
    zyr_chain_wallet_close(w);

    w = make_wallet(dir.path(), "info-two", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(describe("info-two", dir.path().c_str()),
              R"({"inf_correct":"correct","status":"unprotected","signs":"sig_dil, sig_falcon","pkey_hash":")" +
                  pkey_hash_of(w) + R"(","networks":{}})");
    zyr_chain_wallet_close(w);

    write_file(dir / "broken.vwallet", {1, 2, 3});
    EXPECT_EQ(describe("broken", dir.path().c_str()), R"({"status":"invalid"})");
    EXPECT_EQ(describe("absent", dir.path().c_str()), R"({"status":"invalid"})");
    // A null name still yields an object, though an empty one, so the null check in describe
    // passes.
    EXPECT_EQ(describe(nullptr, dir.path().c_str()), "{}");
}

TEST(WalletInfo, NetworksAddressesBalancesAndTheAddressCache)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "info-nets", {ZYR_SIGN_TYPE_DILITHIUM, ZYR_SIGN_TYPE_FALCON});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(zyr_chain_wallet_get_addr(w, 0), nullptr);
    zyr_chain_addr_t *a = zyr_chain_wallet_get_addr(w, 0x10);
    ASSERT_NE(a, nullptr);
    // Two signature types in one wallet make the address a chained multi-signature one.
    EXPECT_EQ(zyr_test::value_of(a->sig_type), (uint32_t)ZYR_SIGN_TYPE_MULTI_CHAINED);
    EXPECT_EQ(zyr_test::value_of(a->net_id), 0x10u);
    EXPECT_EQ(zyr_chain_addr_check_sum(a), 0);
    EXPECT_EQ(zyr_chain_wallet_addr_cache_get_name(a), nullptr); // no network known yet

    // Installed only now because the null cache lookup above depends on no network being known.
    ViewGuard view;
    std::string expect = R"({"inf_correct":"correct","status":"unprotected","signs":"sig_dil, sig_falcon","pkey_hash":")" +
                         pkey_hash_of(w) + R"(","networks":{"alpha":{"addr":")" + addr_text(w, 0x10) +
                         R"(","tokens":[{"ticker":"ZYR","description":"native coin","coins":"1.5","mivanto":"1500000000000000000"},)"
                         R"({"ticker":"TKN","description":null,"coins":"0.000000000000000007","mivanto":"7"}]},)"
                         R"("beta":{"addr":")" +
                         addr_text(w, 0x20) + R"(","tokens":[]}}})";
    // This opens the wallet by name while the view is set; the cache checks further down rely on
    // it having run.
    EXPECT_EQ(describe("info-nets", dir.path().c_str()), expect);

    uint256_t v = zyr_chain_wallet_get_balance(w, 0x10, "ZYR");
    EXPECT_TRUE(v.lo == 1500000000000000000ULL && v.hi == 0);
    v = zyr_chain_wallet_get_balance(w, 0x30, "ZYR"); // not a known network
    EXPECT_TRUE(v.lo == 0 && v.hi == 0);

    // Opening filled the cache with the wallet's address of each network.
    EXPECT_STREQ(zyr_chain_wallet_addr_cache_get_name(a), "info-nets");
    zyr_list_t *local = zyr_chain_wallet_get_local_addr();
    size_t found = 0;
    for (zyr_list_t *it = local; it; it = it->next) {
        // The comparison gives 1 for equal addresses, so found counts matches. The "beta" address
        // differs in network, and a duplicate "alpha" entry would make the count 2.
        found += zyr_chain_addr_compare((zyr_chain_addr_t *)it->data, a);
        free(it->data);
    }
    zyr_list_free(local);
    EXPECT_EQ(found, 1u);
    free(a);
    zyr_chain_wallet_close(w);
}
