// The current pair of a DEX chart or order-book worker: its two tokens and network. assign()
// stores a new pair and tells whether anything changed, so the worker clears only then.
#pragma once

#include <QString>

struct ZyrDexPairTexts {
    QString baseToken;
    QString quoteToken;
    QString network;

    bool assign(const QString& base, const QString& quote, const QString& net)
    {
        if (base == baseToken && quote == quoteToken && net == network)
            return false;
        baseToken = base;
        quoteToken = quote;
        network = net;
        return true;
    }
    bool is(const QString& base, const QString& quote, const QString& net) const
    {
        return base == baseToken && quote == quoteToken && net == network;
    }
};
