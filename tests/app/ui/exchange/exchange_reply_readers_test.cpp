/*
 * Checks the size and shape limits of the reply readers, and what a refusal leaves in the output
 * argument: readRateHistory empties it, while readBookOrders keeps what was there.
 */
#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include <gtest/gtest.h>

namespace R = ZyrExchangeReaders;

namespace {

QByteArray points(int n)
{
    QByteArray out = "[";
    for (int i = 0; i < n; ++i)
        out += i ? ",{}" : "{}";
    return out + "]";
}

}  // namespace

TEST(ZyrExchangeReaders, RateHistoryLimits)
{
    QJsonArray a;
    EXPECT_TRUE(R::readRateHistory(points(R::kMaxHistoryPoints), a));
    EXPECT_EQ(a.size(), R::kMaxHistoryPoints);
    EXPECT_FALSE(R::readRateHistory(points(R::kMaxHistoryPoints + 1), a));
    EXPECT_TRUE(a.isEmpty());

    // The filler alone uses up the byte limit, so the brackets and quotes put this text four bytes
    // over it.
    QByteArray big = "[\"";
    big += QByteArray(R::kMaxReplyBytes, 'x');
    big += "\"]";
    EXPECT_FALSE(R::readRateHistory(big, a));
    EXPECT_FALSE(R::readRateHistory("{\"rate\":\"1\"}", a));
}

TEST(ZyrExchangeReaders, OrderListRefusesOversizedAndNonObjects)
{
    // Starts with one entry, so that an untouched list can be told from a cleared one.
    QList<FullOrderInfo> out{FullOrderInfo{}};
    QByteArray big = "{\"Dunmoor\":\"";
    big += QByteArray(R::kMaxReplyBytes, 'x');
    big += "\"}";
    EXPECT_FALSE(R::readBookOrders(big, "ZORB", "KELT", "Dunmoor", Zyr::Coin(), out));
    EXPECT_FALSE(R::readBookOrders("[1,2]", "ZORB", "KELT", "Dunmoor", Zyr::Coin(), out));
    EXPECT_EQ(out.size(), 1);  // untouched
    EXPECT_TRUE(R::readBookOrders("{}", "ZORB", "KELT", "Dunmoor", Zyr::Coin(), out));
    EXPECT_TRUE(out.isEmpty());
}
