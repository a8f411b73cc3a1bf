// Network policies: activation conditions, repeated numbers, deactivation.
#include "chain/common/zyr_chain_policy.h"

#include "chain_test_support.h"

#include <fstream>
#include <time.h>

using namespace chain_test;

namespace {

// Log messages print this id in hexadecimal, hence "net ABCD" below.
constexpr uint64_t c_net = 0xABCD;

// Activation record as stored: version, flags, data size, number, ts_start, block_start, chain id.
bytes_t activation(uint32_t num, uint64_t ts_start = 0, uint64_t block_start = 0)
{
    bytes_t b;
    put_le(b, 1, 2);
    put_le(b, 1, 8);
    // The 28 data bytes are 4 for the number and 8 each for the three fields after it; the head
    // before them takes 18.
    put_le(b, 28, 8);
    put_le(b, num, 4);
    put_le(b, ts_start, 8);
    put_le(b, block_start, 8);
    put_le(b, 0x77, 8);
    return b;
}
// The data is a 4-byte count and 4 bytes per number, so {5, 5} declares 4 + 4 * 2 = 12 bytes.
bytes_t deactivation(std::initializer_list<uint32_t> nums)
{
    bytes_t b;
    put_le(b, 1, 2);
    put_le(b, 0, 8);
    put_le(b, 4 + 4 * nums.size(), 8);
    put_le(b, nums.size(), 4);
    for (uint32_t n : nums)
        put_le(b, n, 4);
    return b;
}
// The result points into the vector, which must stay alive and keep its size while the pointer is
// used.
zyr_chain_policy_t *P(bytes_t &b) { return (zyr_chain_policy_t *)b.data(); }

struct PolicyTest : ::testing::Test {
    zyr_config_t *cfg = nullptr;
    void SetUp() override
    {
        std::string path = std::string("/tmp/zyr_policy_") + std::to_string(getpid()) + ".cfg";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the file is opened as a configuration. The process id in the name keeps parallel
        // runs apart.
        std::ofstream(path) << "[policy]\nactivate=3\ndeactivate=[9]\n";
        cfg = zyr_config_open(path.c_str());
        std::remove(path.c_str());
        ASSERT_EQ(zyr_chain_policy_net_add(c_net, cfg), 0);
    }
    void TearDown() override
    {
        // The network was registered with cfg, so it is removed before cfg is closed.
        zyr_chain_policy_net_remove(c_net);
        zyr_config_close(cfg);
    }
};

} // namespace

static_assert(sizeof(zyr_chain_policy_t) == 18, "policy head");
static_assert(sizeof(zyr_chain_policy_activate_t) == 28, "activation data");

TEST_F(PolicyTest, RegistrationErrors)
{
    EXPECT_EQ(zyr_chain_policy_net_add(0, cfg), -1);
    // SetUp has already registered this network, so a second registration is refused.
    EXPECT_EQ(zyr_chain_policy_net_add(c_net, cfg), -2);
    bytes_t a = activation(1);
    EXPECT_EQ(zyr_chain_policy_apply(P(a), 0x999), -3);
    EXPECT_EQ(zyr_chain_policy_apply(nullptr, c_net), -1);
}

TEST_F(PolicyTest, ActivationRaisesTheLastNumberOnceActive)
{
    // No policy has been applied yet: the 3 comes from "activate=3" in the configuration.
    EXPECT_EQ(zyr_chain_policy_get_last_num(c_net), 3u);
    bytes_t a5 = activation(5), a4 = activation(4), a5b = activation(5);
    bytes_t future = activation(8, (uint64_t)time(nullptr) + 3600);
    EXPECT_EQ(zyr_chain_policy_apply(P(a5), c_net), 0);
    EXPECT_EQ(zyr_chain_policy_get_last_num(c_net), 5u);
    EXPECT_EQ(zyr_chain_policy_apply(P(a4), c_net), 0);
    // Policy 4 is accepted, but the last number is the highest active one and does not go down.
    EXPECT_EQ(zyr_chain_policy_get_last_num(c_net), 5u);
    EXPECT_EQ(zyr_chain_policy_apply(P(a5b), c_net), -4);
    // Stored but not yet active.
    EXPECT_EQ(zyr_chain_policy_apply(P(future), c_net), 0);
    EXPECT_EQ(zyr_chain_policy_get_last_num(c_net), 5u);
    // Starting from 1 shows that the call really wrote the 0.
    uint64_t ts = 1;
    EXPECT_TRUE(zyr_chain_policy_get_ts_start(c_net, 5, &ts));
    EXPECT_EQ(ts, 0u);
    // A block condition on a chain that does not exist never activates.
    bytes_t by_block = activation(11, 0, 10);
    LogCapture log;
    EXPECT_EQ(zyr_chain_policy_apply(P(by_block), c_net), 0);
    EXPECT_TRUE(log.has("Chain is null in policy item"));
    EXPECT_EQ(zyr_chain_policy_get_last_num(c_net), 5u);
}

TEST_F(PolicyTest, DeactivationAndConfiguredList)
{
    bytes_t a5 = activation(5), a9 = activation(9), d = deactivation({5, 5});
    ASSERT_EQ(zyr_chain_policy_apply(P(a5), c_net), 0);
    ASSERT_EQ(zyr_chain_policy_apply(P(a9), c_net), 0);
    LogCapture log;
    // A number listed twice is only logged; the policy as a whole still succeeds.
    EXPECT_EQ(zyr_chain_policy_apply(P(d), c_net), 0);
    EXPECT_TRUE(log.has("CN-5 already added to deactivate list in net ABCD"));
    uint64_t ts;
    EXPECT_FALSE(zyr_chain_policy_get_ts_start(c_net, 5, &ts));
    EXPECT_FALSE(zyr_chain_policy_get_ts_start(c_net, 9, &ts)); // listed under "deactivate"
    // A count larger than its data is refused.
    bytes_t bad = deactivation({1});
    // Offset 18 is the low byte of the count, right after the head. Three numbers would need 16
    // bytes, but the record declares 8.
    bad[18] = 3;
    EXPECT_EQ(zyr_chain_policy_apply(P(bad), c_net), -1);
    zyr_chain_policy_net_purge(c_net);
    bytes_t again = activation(5);
    // After the purge number 5 is no longer a repeat (-4), and the network itself is still
    // registered (no -3).
    EXPECT_EQ(zyr_chain_policy_apply(P(again), c_net), 0);
}
