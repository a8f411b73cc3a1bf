// Network fee records, paging windows and comma-separated hash lists.
#include <gtest/gtest.h>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_view.h"
#include "sdk/core/zyr_base58.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(NetFee, ReadAndSetPerRegisteredNetwork)
{
    // The fee is kept per registered network: setting it fails before the register call, and
    // reading it fails again after the unregister call.
    zyr_chain_net_view_t net = {};
    net.id = 0x7777;
    net.name = "Feenet";
    uint256_t value = {};
    zyr_chain_addr_t addr = {};
    EXPECT_FALSE(zyr_chain_net_tx_set_fee(net.id, value, nullptr));  // not registered
    ASSERT_EQ(zyr_chain_net_view_register(&net), 0);
    EXPECT_TRUE(zyr_chain_net_tx_set_fee(net.id, value, nullptr));
    EXPECT_FALSE(zyr_chain_net_tx_get_fee(net.id, &value, &addr));  // a zero fee is no fee
    zyr_chain_addr_t fee_addr;
    memset(&fee_addr, 0x5A, sizeof(fee_addr));
    uint256_t fee = {};
    fee.lo = 42;
    EXPECT_TRUE(zyr_chain_net_tx_set_fee(net.id, fee, &fee_addr));
    EXPECT_TRUE(zyr_chain_net_tx_get_fee(net.id, &value, &addr));
    EXPECT_EQ(value.lo, 42u);
    EXPECT_EQ(memcmp(&addr, &fee_addr, sizeof(addr)), 0);
    // Both outputs are optional, so a caller can ask just whether a fee is set.
    EXPECT_TRUE(zyr_chain_net_tx_get_fee(net.id, nullptr, nullptr));
    zyr_chain_net_view_unregister(net.id);
    EXPECT_FALSE(zyr_chain_net_tx_get_fee(net.id, &value, &addr));
}

TEST(Paging, WindowsAndRecords)
{
    // start and end are the expected window, end exclusive. Counted from the end, it is total -
    // offset - limit to total - offset: 100, 10 and 20 give 70 to 90. A limit of 0 means no limit,
    // and a zero offset is left out of the record.
    struct row {
        size_t total, offset, limit;
        bool from_end;
        size_t start, end;
        const char *record;
    } rows[] = {
        {100, 10, 20, false, 10, 30, R"({"offset":10,"limit":20})"},
        {100, 10, 20, true, 70, 90, R"({"offset":10,"limit":20})"},
        {100, 0, 0, false, 0, 100, R"({"limit":"unlimit"})"},
        {100, 0, 30, true, 70, 100, R"({"limit":30})"},
        {5, 10, 0, true, 10, 5, R"({"offset":10,"limit":"unlimit"})"},  // offset beyond the end
        {5, 0, 10, true, 0, 10, R"({"limit":10})"},
    };
    for (const row &r : rows) {
        json_object *array = json_object_new_array();
        size_t start = 0, end = 0;
        // The window is not cut to the total: 5 rows with limit 10 give 0 to 10, and an offset of
        // 10 into 5 rows gives start 10 above end 5. A caller that walks the rows has to allow for
        // both.
        zyr_chain_set_offset_limit_json(array, &start, &end, r.limit, r.offset, r.total, r.from_end);
        EXPECT_EQ(start, r.start) << r.record;
        EXPECT_EQ(end, r.end) << r.record;
        ASSERT_EQ(json_object_array_length(array), 1u);
        EXPECT_STREQ(json_object_to_json_string_ext(json_object_array_get_idx(array, 0), JSON_C_TO_STRING_PLAIN),
                     r.record);
        json_object_put(array);
    }
}

std::string base58_of(uint8_t fill)
{
    uint8_t raw[32];
    memset(raw, fill, sizeof(raw));
    // 32 bytes take at most 44 Base58 digits, so 64 leaves room for the terminator.
    char text[64];
    zyr_enc_base58_encode(raw, sizeof(raw), text);
    return text;
}

TEST(HashList, ParsesDistinctHashesInOrder)
{
    std::string a = base58_of(0x11), b = base58_of(0x22);
    // 64 digits of '2' are 32 bytes of 0x22, the same hash as b, which lets a refused row below
    // show that duplicates are found by value and not by spelling.
    std::string hex_b = "0x" + std::string(64, '2');
    zyr_hash_fast_t *hashes = nullptr;
    ASSERT_EQ(zyr_chain_hash_fast_from_str_array((a + "," + b).c_str(), &hashes), 2u);
    EXPECT_EQ(hashes[0].raw[0], 0x11);
    EXPECT_EQ(hashes[1].raw[31], 0x22);
    free(hashes);

    struct row {
        std::string text;
    } refused[] = {
        {a + "," + a},                  // the same hash twice
        {b + "," + hex_b},              // the same hash in both forms
        {"0x" + std::string(63, 'A')},  // one digit short
        {a + ", " + b},                 // no trimming
        {""},
        {a + ","},
    };
    for (const row &r : refused) {
        // A non-null marker, so the null check below proves that a refusal resets the output. One
        // bad entry refuses the whole list, and no partial array is handed back.
        hashes = (zyr_hash_fast_t *)1;
        EXPECT_EQ(zyr_chain_hash_fast_from_str_array(r.text.c_str(), &hashes), 0u) << r.text;
        EXPECT_EQ(hashes, nullptr);
    }
    EXPECT_EQ(zyr_chain_hash_fast_from_str_array(nullptr, &hashes), 0u);
}

}  // namespace
