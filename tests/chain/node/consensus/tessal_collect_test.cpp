// TESSAL autocollection lists in the in-memory global database: when a list is collected (and
// so emptied), corrupt records, and a session without a fee address.
#include <gtest/gtest.h>

#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"

namespace {

using namespace tessal_test;

class TessalCollectTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(add_cluster("local.*", 0), nullptr);
        m_fee_addr = peer(0).signing_addr;
        m_ctx.collecting_level = zyr_uint256_scan_decimal("10.0");
        m_ctx.chain = m_chain;
        m_ctx.sign_key = m_my_key;
        m_ctx.collect_addr = &m_fee_addr;
        m_group = "local.Dunmoor.fees";
    }
    // Block number n's record with that value (datoshi).
    void record(int n, uint64_t value, size_t len = 32)
    {
        zyr_hash_fast_t h = hash_of((uint8_t)n);
        char key[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&h, key);
        uint8_t v[32] = {};
        uint256_t u = {0, value};
        memcpy(v, &u, sizeof(u));
        ASSERT_EQ(zyr_global_db_set_sync(m_group.c_str(), key, v, len, false), 0);
    }
    size_t count()
    {
        size_t n = 0;
        zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(m_group.c_str(), &n);
        zyr_global_db_objs_delete(objs, n);
        return n;
    }
    void clear()
    {
        (void)zyr_global_db_erase_table_sync(m_group.c_str());
    }

    zyr_chain_addr_t m_fee_addr = {};
    zyr_chain_tessal_block_collect_t m_ctx;
    std::string m_group;
};

constexpr uint64_t c_coin = 1000000000000000000ull;

TEST_F(TessalCollectTest, ListIsCollectedAtTenRecordsAndTheLevel)
{
    struct row {
        const char *name;
        std::vector<uint64_t> values;  // in the order written
        size_t left;                   // records after the check
    } rows[] = {
        {"nine far above the level", std::vector<uint64_t>(9, 100 * c_coin), 9},
        {"the tenth triggers", std::vector<uint64_t>(10, 100 * c_coin), 0},
        {"nineteen half coins", std::vector<uint64_t>(19, c_coin / 2), 19},
        {"the twentieth half coin", std::vector<uint64_t>(20, c_coin / 2), 0},
        {"ten below the level", std::vector<uint64_t>(10, c_coin / 2), 10},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        clear();
        for (size_t i = 0; i < r.values.size(); i++)
            record((int)i + 1, r.values[i]);
        zyr_chain_tessal_collect_check(&m_ctx, m_group.c_str());
        EXPECT_EQ(count(), r.left);
    }
}

TEST_F(TessalCollectTest, EveryRecordGoesOnceTheLevelIsReached)
{
    clear();
    // The eleventh record reaches the level; the twelfth is collected too.
    for (int i = 1; i <= 12; i++)
        record(i, i == 11 ? 10 * c_coin : c_coin / 100);
    zyr_chain_tessal_collect_check(&m_ctx, m_group.c_str());
    EXPECT_EQ(count(), 0u);
}

TEST_F(TessalCollectTest, CorruptRecordIsDeleted)
{
    clear();
    for (int i = 1; i <= 9; i++)
        record(i, c_coin / 100);
    record(10, c_coin, 31);
    zyr_chain_tessal_collect_check(&m_ctx, m_group.c_str());
    EXPECT_EQ(count(), 9u) << "the 31-byte record goes, the others stay below the level";
}

TEST_F(TessalCollectTest, NoFeeAddressNotesNothing)
{
    zyr_chain_tessal_block_collect_t ctx;
    EXPECT_FALSE(zyr_chain_tessal_collect_context(s, 0, &ctx));
    EXPECT_FALSE(zyr_chain_tessal_get_autocollect_status(c_net));
}

}  // namespace
