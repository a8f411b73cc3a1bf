// The ledger's check-error codes and their fixed texts.
#include <gtest/gtest.h>

#include <string>

#include "chain/node/ledger/zyr_ledger_codes.h"

TEST(LedgerCodes, TextsByNumber)
{
    // The last rows lie just past the highest code, below zero and far above the range: each must
    // give the fallback text, not read outside the known texts.
    struct {
        int code;
        const char *text;
    } cases[] = {
        {ZYR_LEDGER_TX_CHECK_OK, "No error"},
        {ZYR_LEDGER_TX_ALREADY_CACHED, "Datum already cached in ledger"},
        {ZYR_LEDGER_TX_OUT_SPENT, "Double spend attempt for transaction output"},
        {ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE, "Can't find tx in ledger for removing."},
        {ZYR_LEDGER_TX_CROSS_NET_OUTS,
         "The transaction was rejected because it contains multiple outputs to other networks."},
        {57, "Standard output cannot target a non-regular address type"},
        {58, "Unknown error"},
        {-1, "Unknown error"},
        {1 << 30, "Unknown error"},
    };
    for (auto &c : cases)
        EXPECT_STREQ(zyr_ledger_check_code_text(c.code), c.text) << c.code;
    EXPECT_EQ(ZYR_LEDGER_TX_STD_OUT_BAD_ADDR, 57);
}

TEST(LedgerCodes, OnlyThirtyNineAndFiftySixEndWithAFullStop)
{
    // Comparing the two conditions for equality checks both directions: 39 and 56 must end with a
    // full stop, and no other code from 0 to 57 may. The text is asserted non-empty first because
    // back() on an empty string is undefined.
    for (int code = 0; code <= 57; code++) {
        std::string text = zyr_ledger_check_code_text(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.back() == '.', code == 39 || code == 56) << code << ": " << text;
    }
}
