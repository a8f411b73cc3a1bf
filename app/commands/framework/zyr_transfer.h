// A transfer as the Send form makes it: the token, the validator fee and each recipient's
// address and amount, read once where the screen hands it over. It crosses the dispatcher as
// its parameters, in the texts the transaction queue has always stored; the transfer command
// reads them back into this value (ZyrTransferPlan::transfer) and gives the composer its
// values as arrays.
//
// A plain value; any thread.
#pragma once

#include "app/json/coin.h"

#include <QVariantMap>

#include <string>
#include <vector>

struct ZyrTransfer {
    struct Recipient {
        std::string address;  // Base58, as given
        Zyr::Coin amount;
    };
    std::string token;
    Zyr::Coin fee;
    std::vector<Recipient> recipients;

    // The parameters the transfer crosses the dispatcher as: "addr" (the addresses joined by
    // ","), "amount" (the amounts in mivanto, joined likewise), "token_name", and "fee" in
    // mivanto.
    QVariantMap params() const;
};
