// Activation: a held password opens a protected wallet by name until it expires or
// is deactivated; refused activations change nothing.
#include "wallet_test_support.h"

#include <chrono>
#include <cstring>
#include <thread>
#include "sdk/core/zyr_clock.h"

using namespace wallet_test;

namespace {

int activate(const std::string &name, const std::string &folder, const std::string &pass, uint32_t ttl = 5)
{
    return zyr_chain_wallet_activate(name.c_str(), (ssize_t)name.size(), folder.c_str(), pass.c_str(),
                                     (ssize_t)pass.size(), ttl);
}

int deactivate(const std::string &name)
{
    return zyr_chain_wallet_deactivate(name.c_str(), (ssize_t)name.size());
}

// Error code of opening by name (0 when it opens).
unsigned open_code(const std::string &name, const std::string &folder)
{
    unsigned err = 0;
    zyr_chain_wallet_t *w = zyr_chain_wallet_open(name.c_str(), folder.c_str(), &err);
    if (w) {
        EXPECT_EQ(w->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED, (uint64_t)ZYR_CHAIN_WALLET_FLAG_PROTECTED);
        zyr_chain_wallet_close(w);
    }
    return err;
}

// Waits until the wall-clock second has moved past now + seconds.
void wait_past(int seconds)
{
    const zyr_time_t until = zyr_clock_wall_s() + (zyr_time_t)seconds;
    while (zyr_clock_wall_s() <= until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace

TEST(WalletActivation, HeldPasswordOpensUntilDeactivated)
{
    QuietLog quiet;
    TempDir dir;
    zyr_chain_wallet_t *w = make_wallet(dir.path(), "act-main", {ZYR_SIGN_TYPE_DILITHIUM}, "pw-main");
    ASSERT_NE(w, nullptr);
    zyr_chain_wallet_close(w);
    EXPECT_EQ(open_code("act-main", dir.path()), (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);

    EXPECT_EQ(activate("act-main", dir.path(), "wrong"), -11);
    EXPECT_EQ(open_code("act-main", dir.path()), (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);
    EXPECT_EQ(deactivate("act-main"), -16); // the wrong password was not kept

    EXPECT_EQ(activate("act-main", dir.path(), "pw-main"), 0);
    EXPECT_EQ(open_code("act-main", dir.path()), 0u);
    EXPECT_EQ(activate("act-main", dir.path(), "pw-main"), -16);
    EXPECT_EQ(activate("act-main", dir.path(), "other"), -16);
    EXPECT_EQ(open_code("act-main", dir.path()), 0u); // the held password stays

    EXPECT_EQ(deactivate("act-main"), 0);
    EXPECT_EQ(open_code("act-main", dir.path()), (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);
    EXPECT_EQ(deactivate("act-main"), -16);
    EXPECT_EQ(activate("act-main", dir.path(), "pw-main"), 0); // the same record again
    EXPECT_EQ(deactivate("act-main"), 0);
}

TEST(WalletActivation, RefusedArgumentsAndUnprotectedWallets)
{
    QuietLog quiet;
    TempDir dir;
    std::string n64(64, 'n'), p64(64, 'p');
    zyr_chain_wallet_t *w = make_wallet(dir.path(), n64.c_str(), {ZYR_SIGN_TYPE_DILITHIUM}, p64.c_str());
    zyr_chain_wallet_t *plain = make_wallet(dir.path(), "act-plain");
    ASSERT_TRUE(w && plain);
    zyr_chain_wallet_close(w);
    zyr_chain_wallet_close(plain);

    EXPECT_EQ(activate(n64 + "x", dir.path(), p64), -22);
    EXPECT_EQ(activate(n64, dir.path(), p64 + "x"), -22);
    EXPECT_EQ(deactivate(n64 + "x"), -22);
    EXPECT_EQ(activate(n64, dir.path(), p64), 0);
    EXPECT_EQ(deactivate(n64), 0);

    EXPECT_EQ(activate("act-plain", dir.path(), "anything"), -101);
    EXPECT_EQ(deactivate("act-plain"), -16); // no record is left behind
    EXPECT_EQ(activate("act-missing", dir.path(), "anything"), -11);
    // No folder given and none configured.
    EXPECT_EQ(zyr_chain_wallet_activate("act-plain", 9, nullptr, "pw", 2, 5), -22);
    EXPECT_EQ(deactivate("act-plain"), -16);
}

// Expiry: a password held for 0 minutes is gone a second later; a refused activation
// does not move the expiry; the largest time to live does not wrap into the past.
TEST(WalletActivation, ExpiryIsNeitherExtendedByRefusalsNorWrapped)
{
    QuietLog quiet;
    TempDir dir;
    for (const char *name : {"act-short", "act-long"}) {
        zyr_chain_wallet_t *w = make_wallet(dir.path(), name, {ZYR_SIGN_TYPE_DILITHIUM}, "pw");
        ASSERT_NE(w, nullptr);
        zyr_chain_wallet_close(w);
    }
    wait_past(0); // the next two calls fall within one second
    EXPECT_EQ(activate("act-short", dir.path(), "pw", 0), 0);
    EXPECT_EQ(activate("act-short", dir.path(), "pw", 60), -16);
    // 2^30 minutes: 15 * 2^32 seconds, which 32-bit arithmetic would turn into 0.
    EXPECT_EQ(activate("act-long", dir.path(), "pw", 1u << 30), 0);
    wait_past(0);
    EXPECT_EQ(open_code("act-short", dir.path()), (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);
    EXPECT_EQ(open_code("act-long", dir.path()), 0u);
    EXPECT_EQ(deactivate("act-short"), -16); // wiped by the lookup after expiry
    // An expired activation does not block a new one.
    EXPECT_EQ(activate("act-short", dir.path(), "pw", 0), 0);
    wait_past(0);
    EXPECT_EQ(activate("act-short", dir.path(), "pw", 5), 0);
    EXPECT_EQ(open_code("act-short", dir.path()), 0u);
    EXPECT_EQ(deactivate("act-short"), 0);
    EXPECT_EQ(deactivate("act-long"), 0);
}
