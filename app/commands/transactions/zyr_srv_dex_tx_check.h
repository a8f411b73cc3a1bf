// The check of a node-composed DEX transaction against the request, before anything signs it.
// The node that composes the transaction may be a public host: the wallet signs only what
// reads as a transaction and moves its funds the way the request asked.
//
// What is checked (any other finding refuses the transaction with a reason):
//   reading   the text reads as a transaction (the transaction-from-JSON reader);
//   items     only inputs (in, in_cond), outputs (out, out_ext, out_std), conditional outputs
//             of the fee and DEX kinds, and TSD items: an unsigned transaction has no
//             signature or key, and no item of another service;
//   inputs    every "in" spends an unspent output of the wallet address, as the node lists
//             them for the tokens concerned (native, the request's tokens, the tokens the
//             outputs name); "in_cond" spends DEX or exchange orders, whose value the outputs
//             below account for;
//   tokens    where the request names the token sold (create, purchase_auto), the wallet's
//             inputs are of that token or the native one;
//   fee       one fee item, equal to "fee" (none when the request names no fee);
//   net fee   at most one output to the address the fee query names, in the native token,
//             equal to the network fee that query gives;
//   wallet    outputs to the wallet address (change, refunds, bought tokens) are free;
//   order     create: one DEX order of the wallet selling for "token_buy", value "value",
//             rate "rate"; update: one order of the wallet, value "value"; migrate: one
//             order of the wallet at rate "rate"; remove and cancel-all: none;
//   purchase  payments to other addresses (sellers, the service fee) and the sellers' own
//             remaining orders; one leftover order of the wallet only when "leftover_rate"
//             is given, at that rate; and what the wallet's own inputs give away beyond the
//             fee and the network fee stays within "value" in every token (when "value" is
//             counted in the token paid: no "unit", or "sell");
//   bought    every order a purchase spends ("in_cond") is read from the transaction that
//             holds it, as the node's ledger gives it, and that transaction's hash must be the
//             spent hash (the node cannot make one up), and the spent output is a DEX order. A
//             token the spent orders release is a token the transaction pays out more of than
//             the wallet puts in (the fee item counted as native; a DEX order does not name
//             the token it sells); such a token goes only to the wallet and to the sellers of
//             spent orders that do not buy it (their dust refunds), and a remaining order
//             belongs to a seller of a spent order; what a seller gets back that way stays
//             within the value of that seller's spent orders.
// Any other output (to anyone else) is refused.
//
// Amounts of the request are read the way the node reads them: a text with '.' (and no '+')
// is coins, anything else a count of mivanto.
#pragma once

#include "sdk/core/zyr_math_types.h"

#include <functional>
#include <string>
#include <vector>

namespace zyr_srv_dex {

enum class TxKind {
    Create,
    Remove,
    Update,
    CancelAll,
    Purchase,
    Migrate
};

struct TxRequest {
    TxKind kind = TxKind::Create;
    std::string walletAddress;
    std::string fee;           // empty: no fee item may be in the transaction
    std::string value;         // create, update, purchases
    std::string rate;          // create, migrate
    std::string tokenSell;     // create, purchase_auto
    std::string tokenBuy;      // create, purchase_auto
    std::string unit;          // purchases
    std::string leftoverRate;  // purchases
    std::string nativeTicker;  // empty: taken from the fee query
};

// An unspent output of the wallet as the node lists it.
struct Unspent {
    std::string prevHash;  // "0x" and hexadecimal digits
    uint32_t prevIdx = 0;
    uint256_t value{0, 0};
};

struct NetFee {
    bool present = false;  // false: no network fee is taken
    uint256_t value{0, 0};
    std::string address;
    std::string ticker;
};

// The node's facts: the unspent outputs of the wallet in one token (false when the node does
// not list them), the network fee, and the node's reply to the ledger lookup of one
// transaction by its hash ("0x" and 64 hexadecimal digits; empty when there is no reply).
struct NodeFacts {
    std::function<bool(const std::string& ticker, std::vector<Unspent>& out)> unspent;
    NetFee netFee;
    std::function<std::string(const std::string& hash)> ledgerTx;
};

// Whether `value` reaches the node as one argument of a command line: no white space or
// control character, no '"', ';' or '\', and no leading '-' (the node would read an option).
bool isOneArgument(const std::string& value);

// Empty when `tx` may be signed for `request`, else the reason.
std::string checkTx(const std::string& tx, const TxRequest& request, const NodeFacts& facts);

// The node facts read through the node at `nodeUrl` for `network`: "wallet outputs",
// "net get fee" and "ledger info -hash <hash> -net <network> -tx_to_json". Blocks on the node.
NodeFacts nodeFacts(const std::string& nodeUrl, const std::string& network, const std::string& walletAddress);

// Readers of the replies (outside text; fuzzed). readLedgerTx gives the transaction's JSON
// form (the first element of "result"), or the empty text when the reply holds none.
bool readUnspent(const std::string& reply, std::vector<Unspent>& out);
NetFee readNetFee(const std::string& reply);
std::string readLedgerTx(const std::string& reply);

}  // namespace zyr_srv_dex
