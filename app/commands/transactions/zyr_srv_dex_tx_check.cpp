// The check of a node-composed DEX transaction; see zyr_srv_dex_tx_check.h.
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"

#include "app/commands/transactions/zyr_jsonc_parse.h"
#include "app/json/json_document.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "sdk/core/zyr_math_convert.h"


#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace zyr_srv_dex {

namespace {

// A transaction names few tokens; more than this is no DEX transaction, and each token costs
// one node request.
constexpr size_t kMaxTokens = 8;

// The high half decides unless both are equal: hi 1, lo 0 is greater than hi 0 with the largest
// lo.
bool less(const uint256_t& a, const uint256_t& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
bool equal(const uint256_t& a, const uint256_t& b) { return a.hi == b.hi && a.lo == b.lo; }

// a + b into a; false on overflow.
bool add(uint256_t& a, const uint256_t& b) { return zyr_uint256_add_checked(a, b, &a) == 0; }

// a - b, or zero when b is not smaller.
uint256_t minusOrZero(const uint256_t& a, const uint256_t& b)
{
    // Equal values also end here, so the subtraction below runs only with a greater than b and its
    // high half cannot wrap.
    if (!less(b, a))
        return uint256_0;
    uint256_t out;
    out.lo = a.lo - b.lo;
    // The low halves wrap when a.lo is smaller, and the borrow is taken from the high half: hi 1,
    // lo 0 minus hi 0, lo 1 gives hi 0 and a lo of all one bits.
    out.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return out;
}

// Items sit unaligned in the item area, and a 256-bit amount wants 16-byte alignment: amounts
// are copied out byte by byte, never bound by reference.
uint256_t load256(const void* field)
{
    uint256_t v;
    std::memcpy(&v, field, sizeof(v));
    return v;
}

// The request's amounts and those in the node's replies pass through this one conversion, so
// equal() and less() compare values made in the same way.
uint256_t amount(const std::string& text) { return zyr_tx_json::amount_from_str(text.c_str()); }

// For messages only; the checks compare the 256-bit values, never this text.
std::string coins(const uint256_t& value)
{
    const char* coin = nullptr;
    zyr_uint256_to_char(value, &coin);
    return coin ? coin : "?";
}

// A ticker that fills its field has no terminating zero, so the length is bounded by the field's
// size and reading stops at its end.
std::string ticker(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string addrText(const zyr_chain_addr_t& addr) { return zyr_chain_addr_to_str_static_(&addr).s; }

std::string hashText(const zyr_hash_fast_t& hash)
{
    char text[67] = {0};
    zyr_chain_hash_fast_to_hex_str(&hash, text);
    return text;
}

// Owns the transaction and deletes it on every way out of a scope. The struct can still be copied,
// and a copy would delete the same transaction twice, so it is passed by reference and shared
// through shared_ptr.
struct Datum {
    zyr_chain_datum_tx_t* tx = nullptr;
    ~Datum() { zyr_chain_datum_tx_delete(tx); }
};

// A DEX order output of the transaction.
struct Order {
    // The amount locked in the order, in the token it sells. The order here names only the token
    // it buys; releasedTokens() works out the sold tokens from the transaction's totals.
    uint256_t value;
    zyr_chain_addr_t seller;
    std::string buyToken;
    uint256_t rate;
};

// One output of the transaction in the terms of the check.
struct Output {
    uint8_t type;
    zyr_chain_addr_t addr;
    // A plain OUT item gets the native ticker from readItem(); the other kinds bring their own.
    std::string token;
    uint256_t value;
};

// Judges one transaction text against the request and the node's facts. walk() sorts the items
// into lists, and the later steps compare these lists and pass on what they learn through members:
// inputs() fills m_spent, outputs() sets m_netFeeOutput, spentOrders() fills m_spentOrders. Each
// step answers the empty text when it finds nothing to refuse, else the reason. The lists only
// grow, so an object serves one run() and no more.
class Checker {
public:
    Checker(const TxRequest& request, const NodeFacts& facts) : m_request(request), m_facts(facts) {}

    // The first reason found ends the run and is the answer; the empty text means that no step
    // refused.
    std::string run(const std::string& text)
    {
        // Parsed before anything else, because isWallet() compares every address with m_wallet.
        if (zyr_chain_addr_from_str_ex(&m_wallet, m_request.walletAddress.c_str(), ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK))
            return "The wallet address '" + m_request.walletAddress + "' is not a valid address";
        // Must be set before walk(), which stamps this ticker on plain outputs. The request's
        // ticker wins; the one from the network fee reply stands in when the request has none.
        m_native = !m_request.nativeTicker.empty() ? m_request.nativeTicker : m_facts.netFee.ticker;

        Datum datum;
        {
            json_object* json = zyr_jsonc_parse(text);
            // A text that does not parse and JSON that is not an object both count as a failed
            // conversion. The datum is built from the JSON, so the checks look at the binary items
            // rather than at the text.
            const int rc = json && json_object_is_type(json, json_type_object)
                               ? zyr_chain_tx_datum_from_json(json, nullptr, nullptr, &datum.tx, nullptr, nullptr)
                               : -1;
            // Released on success and failure alike; json-c accepts null here, which is what a
            // failed parse gives.
            json_object_put(json);
            if (rc != 0 || !datum.tx)
                return "The node's transaction does not read as a transaction";
        }
        // The order matters: outputs() needs the sums of inputs(), and bought() needs both the fee
        // output found by outputs() and the orders read by spentOrders(). The last two steps are
        // for purchases only.
        std::string error = walk(datum.tx);
        if (error.empty())
            error = inputs();
        if (error.empty())
            error = outputs();
        if (error.empty() && m_request.kind == TxKind::Purchase)
            error = spentOrders();
        if (error.empty() && m_request.kind == TxKind::Purchase)
            error = bought();
        return error;
    }

private:
    // Steps through the item area by each item's own size and lets readItem() copy out what the
    // checks need, so none of the lists points into the datum.
    std::string walk(const zyr_chain_datum_tx_t* tx)
    {
        const size_t total = tx->header.tx_items_size;
        size_t offset = 0;
        while (offset < total) {
            const uint8_t* item = tx->tx_items + offset;
            // The bytes left are passed along, so that the size is worked out with the end of the
            // area known.
            const size_t size = zyr_chain_datum_item_tx_get_size(item, total - offset);
            // A size of zero means an unreadable item; going on would leave the offset in place
            // and loop for ever.
            if (!size)
                return "The node's transaction does not read as a transaction";
            std::string error = readItem(item);
            if (!error.empty())
                return error;
            offset += size;
        }
        return std::string();
    }

    // Accepts a fixed set of item kinds and refuses the others, so a new kind stays refused until
    // a case is written for it. The first byte of an item is its type.
    std::string readItem(const uint8_t* item)
    {
        switch (*item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
            const auto* in = reinterpret_cast<const zyr_chain_tx_in_t*>(item);
            m_ins.push_back({in->prev_hash, in->prev_idx});
            return std::string();
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
            // Kept apart from the plain inputs: these spend conditional outputs, which are not
            // looked up among the wallet's unspent outputs but read from the ledger by
            // spentOrders().
            const auto* in = reinterpret_cast<const zyr_chain_tx_in_cond_t*>(item);
            m_inConds.push_back({in->prev_hash, in->prev_idx});
            return std::string();
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD: return std::string();
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT: {
            const auto* o = reinterpret_cast<const zyr_chain_tx_out_t*>(item);
            m_outs.push_back({*item, o->addr, m_native, load256(&o->value)});
            return std::string();
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT: {
            const auto* o = reinterpret_cast<const zyr_chain_tx_out_ext_t*>(item);
            m_outs.push_back({*item, o->addr, ticker(o->token, sizeof(o->token)), load256(&o->value)});
            return std::string();
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
            const auto* o = reinterpret_cast<const zyr_chain_tx_out_std_t*>(item);
            m_outs.push_back({*item, o->addr, ticker(o->token, sizeof(o->token)), load256(&o->value)});
            return std::string();
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: {
            const auto* c = reinterpret_cast<const zyr_chain_tx_out_cond_t*>(item);
            const uint256_t value = load256(&c->value);
            if (c->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE) {
                // Fees are kept out of m_outs, and each is recorded, so that outputs() can tell
                // none, one and several apart.
                m_fees.push_back(value);
                return std::string();
            }
            if (c->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX) {
                const zyr_chain_tx_out_cond_srv_dex_t& dex = c->subtype_body.srv_dex;
                Order order{value, {}, ticker(dex.buy_token, sizeof(dex.buy_token)), load256(&dex.rate)};
                // The seller starts as zeros and is then copied bytewise out of the item, for the
                // same alignment reason as the amounts.
                std::memcpy(&order.seller, &dex.seller_addr, sizeof(order.seller));
                m_orders.push_back(std::move(order));
                return std::string();
            }
            return std::string("The node's transaction holds a conditional output of another kind (") +
                   zyr_chain_tx_out_cond_subtype_to_str_short(c->subtype) + ")";
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_SIG:
        case ZYR_CHAIN_TX_ITEM_TYPE_PKEY: return "The node's transaction is already signed";
        default: {
            // The longest text is "0xFF" with its terminating zero, five bytes, so it fits.
            char code[8];
            std::snprintf(code, sizeof(code), "0x%02X", *item);
            return std::string("The node's transaction holds an item of another kind (") + code + ")";
        }
        }
    }

    // The tokens whose unspent outputs are asked for: the native one, the request's and
    // those the outputs name.
    std::set<std::string> tokens() const
    {
        // A set, so a token named by both the request and an output is asked for once. Empty names
        // are left out.
        std::set<std::string> out;
        for (const std::string& t : {m_native, m_request.tokenSell, m_request.tokenBuy})
            if (!t.empty())
                out.insert(t);
        for (const Output& o : m_outs)
            if (!o.token.empty())
                out.insert(o.token);
        for (const Order& o : m_orders)
            if (!o.buyToken.empty())
                out.insert(o.buyToken);
        return out;
    }

    // Matches each plain input with an unspent output of the wallet and adds its value to m_spent
    // under its token. The values come from the wallet's unspent list, as an input item itself
    // gives only a hash and an index.
    std::string inputs()
    {
        // Nothing to look up: m_spent stays empty and the node is not asked.
        if (m_ins.empty())
            return std::string();
        const std::set<std::string> asked = tokens();
        // Checked before the loop, so that a long list of invented tokens costs no requests.
        if (asked.size() > kMaxTokens)
            return "The node's transaction names too many tokens";
        if (!m_facts.unspent)
            return "The wallet's unspent outputs are not known";
        // Key: the output's hash bytes and index.
        std::map<std::pair<std::string, uint32_t>, std::pair<std::string, uint256_t>> known;
        for (const std::string& token : asked) {
            std::vector<Unspent> list;
            // A token whose list cannot be had is passed over without an error here. An input in
            // that token is then missing from `known` and is refused below.
            if (!m_facts.unspent(token, list))
                continue;
            for (const Unspent& u : list) {
                zyr_hash_fast_t hash;
                if (zyr_chain_hash_fast_from_str(u.prevHash.c_str(), &hash) != 0)
                    continue;
                // The hash is keyed by its raw bytes, so the way the reply spells it does not
                // affect the match with the input.
                known[{std::string(reinterpret_cast<const char*>(hash.raw), sizeof(hash.raw)), u.prevIdx}] = {token,
                                                                                                              u.value};
            }
        }
        std::set<std::pair<std::string, uint32_t>> seen;
        for (const In& in : m_ins) {
            // Built exactly as the keys of `known`, hash bytes first and index second; a change to
            // one must be made to the other.
            const std::pair<std::string, uint32_t> key{
                std::string(reinterpret_cast<const char*>(in.hash.raw), sizeof(in.hash.raw)), in.idx};
            const auto it = known.find(key);
            if (it == known.end())
                return "The node's transaction spends an output that is not an unspent output of the wallet: " +
                       hashText(in.hash) + ":" + std::to_string(in.idx);
            // A repeated input would count its value twice: one output of 5 would look like 10
            // spent and distort every later comparison with m_spent.
            if (!seen.insert(key).second)
                return "The node's transaction spends the output " + hashText(in.hash) + ":" + std::to_string(in.idx) +
                       " twice";
            // Sums per token, starting from zero for a token not seen before. An overflow ends the
            // run, so a broken sum is never used.
            if (!add(m_spent[it->second.first], it->second.second))
                return "The node's transaction spends more than can be counted";
        }
        return std::string();
    }

    // Valid only after run() has parsed the wallet address.
    bool isWallet(const zyr_chain_addr_t& addr) const { return zyr_chain_addr_compare(&addr, &m_wallet); }

    // Checks the fee, then the orders, then where each plain output goes, and for purchases how
    // much the wallet gives away. Needs the sums of inputs().
    std::string outputs()
    {
        const uint256_t fee = amount(m_request.fee);
        if (m_fees.size() > 1)
            return "The node's transaction holds more than one fee item";
        if (m_request.fee.empty() && !m_fees.empty())
            return "The node's transaction holds a fee item, but no fee was asked for";
        // The fee must match exactly, in both directions: with 5 asked for, 4 is refused as well
        // as 6.
        if (!m_request.fee.empty() && (m_fees.empty() || !equal(m_fees[0], fee)))
            return "The node's transaction fee (" + (m_fees.empty() ? std::string("none") : coins(m_fees[0])) +
                   ") is not the fee asked for (" + coins(fee) + ")";
        std::string error = orders();
        if (!error.empty())
            return error;
        // Where the request names the token sold, the wallet's inputs are that token and the
        // native one for the fees: an order or purchase must not be paid in another token.
        if (!m_request.tokenSell.empty())
            for (const auto& spent : m_spent)
                if (spent.first != m_request.tokenSell && spent.first != m_native)
                    return "The node's transaction spends the wallet's " + spent.first +
                           ", which the request does not sell";

        const bool purchase = m_request.kind == TxKind::Purchase;
        const NetFee& net = m_facts.netFee;
        zyr_chain_addr_t netAddr{};
        // Without a network fee, or with an address that does not parse, no output is taken for
        // the fee, and one to that address is judged like a payment to anyone else.
        const bool netKnown = net.present && zyr_chain_addr_from_str_ex(&netAddr, net.address.c_str(),
                                                                        ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK) == 0;
        bool netPaid = false;
        uint256_t netValue = uint256_0;
        std::map<std::string, uint256_t> returned;
        for (size_t i = 0; i < m_outs.size(); ++i) {
            const Output& o = m_outs[i];
            // Asked first, so change to the wallet is counted as returned even if the wallet's
            // address were also the network's.
            if (isWallet(o.addr)) {
                if (!add(returned[o.token], o.value))
                    return "The node's transaction returns more than can be counted";
                continue;
            }
            // Only the first output to the network's address can be the fee, and it must have the
            // exact value in the native token. A second one falls through: refused outside
            // purchases, counted as given away in a purchase.
            if (netKnown && zyr_chain_addr_compare(&o.addr, &netAddr) && !netPaid) {
                if (o.token != m_native || !equal(o.value, net.value))
                    return "The node's transaction pays the network fee as " + coins(o.value) + " " + o.token +
                           ", not " + coins(net.value) + " " + m_native;
                netPaid = true;
                netValue = o.value;
                // Remembered for bought(), which must not take this output for a payment to a
                // seller.
                m_netFeeOutput = i;
                continue;
            }
            if (!purchase)
                return "The node's transaction pays " + coins(o.value) + " " + o.token + " to " + addrText(o.addr) +
                       ", which the request does not ask for";
        }
        // For the other kinds the loop has already refused each output that goes neither to the
        // wallet nor to the network as its fee.
        if (!purchase)
            return std::string();

        // Purchases: what the wallet's inputs give away beyond the fees (to sellers, to the
        // service, into a leftover order) stays within the value, in every token.
        const bool valueInPaidToken = m_request.unit.empty() || m_request.unit == "sell";
        // The value can be compared with what the wallet spends only when both are in the paid
        // token, which is the case with no unit or with "sell".
        if (!valueInPaidToken)
            return std::string();
        const uint256_t value = amount(m_request.value);
        for (const auto& [token, spent] : m_spent) {
            // With 100 native spent, 60 returned, a fee of 1 and a network fee of 2, kept becomes
            // 63 and 37 is given away: a value of 37 passes, 36 is refused. A token with no
            // returned output starts from zero.
            uint256_t kept = returned[token];
            uint256_t fees = uint256_0;
            // Fees are paid in the native token, so only there do they count as accounted for.
            // netValue is still zero when no network fee output was found.
            if (token == m_native && (!add(fees, m_fees.empty() ? uint256_0 : m_fees[0]) || !add(fees, netValue)))
                return "The node's transaction returns more than can be counted";
            if (!add(kept, fees))
                return "The node's transaction returns more than can be counted";
            // The wallet may get back more of a token than it put in, as when it buys that token.
            // That counts as nothing given away instead of wrapping to a huge number.
            const uint256_t beyond = minusOrZero(spent, kept);
            if (less(value, beyond))
                return "The node's transaction gives away " + coins(beyond) + " " + token +
                       " of the wallet's funds, more than the value asked for (" + coins(value) + ")";
        }
        return std::string();
    }

    // Compares the transaction's DEX orders with what the kind of request allows: none for a
    // removal, at most one of the wallet's own for a purchase, exactly one for the rest.
    std::string orders() const
    {
        const TxKind kind = m_request.kind;
        if (kind == TxKind::Remove || kind == TxKind::CancelAll) {
            if (!m_orders.empty())
                return "The node's transaction opens a DEX order, which the request does not ask for";
            return std::string();
        }
        if (kind == TxKind::Purchase) {
            int own = 0;
            for (const Order& c : m_orders) {
                // Orders of others are passed over here and judged by bought(), once the spent
                // orders are known.
                if (!isWallet(c.seller))
                    continue;  // a seller's order goes on with what was not bought
                // An empty leftover rate means that the request wants no order for the part that
                // could not be bought.
                if (m_request.leftoverRate.empty())
                    return "The node's transaction opens a DEX order of the wallet, which the request does not ask for";
                if (++own > 1)
                    return "The node's transaction opens more than one DEX order of the wallet";
                // Only the rate is compared. The amount in the leftover order is not in
                // `returned`, so outputs() counts it as given away and holds it to the value where
                // that is in the paid token.
                if (!equal(c.rate, amount(m_request.leftoverRate)))
                    return "The node's leftover order has the rate " + coins(c.rate) + ", not the rate asked for (" +
                           coins(amount(m_request.leftoverRate)) + ")";
            }
            return std::string();
        }
        if (m_orders.size() != 1)
            return "The node's transaction holds " + std::to_string(m_orders.size()) +
                   " DEX orders; the request asks for one";
        const Order& c = m_orders[0];
        if (!isWallet(c.seller))
            return "The node's DEX order belongs to " + addrText(c.seller) + ", not to the wallet";
        // The remaining checks depend on what each kind of request sets: a creation is held to
        // token, value and rate, an update to the value, a migration to the rate.
        if (kind == TxKind::Create && c.buyToken != m_request.tokenBuy)
            return "The node's DEX order buys " + c.buyToken + ", not " + m_request.tokenBuy;
        if ((kind == TxKind::Create || kind == TxKind::Update) && !equal(c.value, amount(m_request.value)))
            return "The node's DEX order holds " + coins(c.value) + ", not the value asked for (" +
                   coins(amount(m_request.value)) + ")";
        if ((kind == TxKind::Create || kind == TxKind::Migrate) && !equal(c.rate, amount(m_request.rate)))
            return "The node's DEX order has the rate " + coins(c.rate) + ", not the rate asked for (" +
                   coins(amount(m_request.rate)) + ")";
        return std::string();
    }

    // The orders a purchase spends, each read from the transaction that holds it: the ledger's
    // copy as the node gives it, whose hash must be the spent hash.
    std::string spentOrders()
    {
        // A purchase that spends no conditional output has no orders to read, and bought() then
        // has nothing to compare.
        if (m_inConds.empty())
            return std::string();
        if (!m_facts.ledgerTx)
            return "The orders the node's transaction buys are not known";
        // Keeps each transaction once it is read, so several orders held by one transaction cost a
        // single request.
        std::map<std::string, std::shared_ptr<Datum>> read;
        for (const In& in : m_inConds) {
            const std::string hash = hashText(in.hash);
            // A reference into the map: the new datum assigned below is stored there, and later
            // inputs with the same hash find it.
            std::shared_ptr<Datum>& prev = read[hash];
            if (!prev) {
                prev = std::make_shared<Datum>();
                std::string error = ledgerTx(in.hash, hash, *prev);
                if (!error.empty())
                    return error;
            }
            // The index is unsigned while the lookup takes an int; a larger one would turn
            // negative in the cast, so it is treated as not found.
            const uint8_t* item = in.idx > uint32_t(INT32_MAX)
                                      ? nullptr
                                      : zyr_chain_datum_tx_item_get_nth(prev->tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL,
                                                                        static_cast<int>(in.idx));
            const auto* c = reinterpret_cast<const zyr_chain_tx_out_cond_t*>(item);
            // The null test must come first, since `c` is only a cast of `item` and may be read
            // only after the item is known to exist and to be a conditional output.
            if (!item || *item != ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND ||
                c->subtype != ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX)
                return "The node's transaction spends " + hash + ":" + std::to_string(in.idx) +
                       ", which is not a DEX order";
            const zyr_chain_tx_out_cond_srv_dex_t& dex = c->subtype_body.srv_dex;
            Order order{load256(&c->value), {}, ticker(dex.buy_token, sizeof(dex.buy_token)), load256(&dex.rate)};
            std::memcpy(&order.seller, &dex.seller_addr, sizeof(order.seller));
            m_spentOrders.push_back(std::move(order));
        }
        return std::string();
    }

    // Fetches the transaction by its hash text and fills `prev`, which owns the result even when a
    // later step here fails.
    std::string ledgerTx(const zyr_hash_fast_t& expected, const std::string& hash, Datum& prev) const
    {
        const std::string text = readLedgerTx(m_facts.ledgerTx(hash));
        if (text.empty())
            return "The node does not give the transaction " + hash + " of a bought order";
        json_object* json = zyr_jsonc_parse(text);
        const int rc = json ? zyr_chain_tx_datum_from_json(json, nullptr, nullptr, &prev.tx, nullptr, nullptr) : -1;
        json_object_put(json);
        if (rc != 0 || !prev.tx)
            return "The node's transaction " + hash + " of a bought order does not read as a transaction";
        zyr_hash_fast_t real{};
        // The hash is computed again from the parsed transaction, not taken from the reply. The
        // seller, token and amount read from this copy are therefore those of the transaction
        // being spent, as a change to any of them changes the hash.
        if (!zyr_chain_datum_tx_get_hash(prev.tx, &real) || std::memcmp(&real, &expected, sizeof(real)) != 0)
            return "The node gives another transaction (" + hashText(real) + ") for the bought order's " + hash;
        return std::string();
    }

    // The tokens the spent orders release: those the transaction pays out more of than the
    // wallet's inputs hold. Every other source of a token is such an order.
    std::set<std::string> releasedTokens() const
    {
        std::map<std::string, uint256_t> paid;
        // A sum that overflows is held at the maximum; wrapped to a small number, it could drop
        // below what was spent and hide the token.
        for (const Output& o : m_outs)
            if (!add(paid[o.token], o.value))
                paid[o.token] = uint256_max;
        // The fee is not among m_outs, so it is added to what is paid out in the native token.
        if (!m_fees.empty() && !add(paid[m_native], m_fees[0]))
            paid[m_native] = uint256_max;
        std::set<std::string> out;
        for (const auto& [token, value] : paid) {
            const auto spent = m_spent.find(token);
            // If the wallet puts in 40 of one token and the transaction pays out 40 of it and 25
            // of another, only the second is released: equal amounts need no other source.
            if (less(spent == m_spent.end() ? uint256_0 : spent->second, value))
                out.insert(token);
        }
        return out;
    }

    // A seller of a spent order that may take `token` back: one whose order sells it, which
    // an order buying that very token does not.
    bool releasesTo(const zyr_chain_addr_t& addr, const std::string& token) const
    {
        // One matching order is enough, so a seller with several spent orders qualifies through
        // any of them.
        for (const Order& o : m_spentOrders)
            if (zyr_chain_addr_compare(&o.seller, &addr) && o.buyToken != token)
                return true;
        return false;
    }

    // Checks the sellers' side of a purchase: who receives the bought tokens besides the wallet,
    // who owns the orders that stay open, and that no seller gets back more than the spent orders
    // held.
    std::string bought() const
    {
        if (m_spentOrders.empty())
            return std::string();
        const std::set<std::string> released = releasedTokens();
        // What each seller takes back: dust refunds in a released token and remaining orders.
        std::map<std::string, std::pair<zyr_chain_addr_t, uint256_t>> back;
        const auto takeBack = [&back](const zyr_chain_addr_t& seller, const uint256_t& value) {
            // The entry is made with zero on a seller's first return and found again afterwards.
            // The address text serves as the key and later names the seller in the message.
            auto& entry = back.try_emplace(addrText(seller), seller, uint256_0).first->second;
            return add(entry.second, value);
        };
        for (size_t i = 0; i < m_outs.size(); ++i) {
            const Output& o = m_outs[i];
            // Outputs in tokens that were not released are payments, not returns, and are not
            // counted against the seller's orders.
            if (i == m_netFeeOutput || isWallet(o.addr) || !released.count(o.token))
                continue;
            if (!releasesTo(o.addr, o.token))
                return "The node's transaction pays " + coins(o.value) + " of the bought " + o.token + " to " +
                       addrText(o.addr) + ", which is not the wallet or a seller of the bought orders";
            if (!takeBack(o.addr, o.value))
                return "The node's transaction returns more than can be counted";
        }
        for (const Order& c : m_orders) {
            if (isWallet(c.seller))
                continue;
            // A remaining order must belong to someone whose order is being spent; what it holds
            // then counts as returned, like a refund.
            bool seller = false;
            for (const Order& o : m_spentOrders)
                seller = seller || zyr_chain_addr_compare(&o.seller, &c.seller);
            if (!seller)
                return "The node's transaction opens a DEX order of " + addrText(c.seller) +
                       ", which is not the wallet or a seller of the bought orders";
            if (!takeBack(c.seller, c.value))
                return "The node's transaction returns more than can be counted";
        }
        for (const auto& [text, entry] : back) {
            // With spent orders of 30 and 20, a seller has held 50: a refund of 5 and a remaining
            // order of 45 pass, while one of 46 makes 51 and is refused.
            uint256_t held = uint256_0;
            for (const Order& o : m_spentOrders)
                if (zyr_chain_addr_compare(&o.seller, &entry.first) && !add(held, o.value))
                    held = uint256_max;
            if (less(held, entry.second))
                return "The node's transaction gives the seller " + text + " " + coins(entry.second) +
                       " back, more than the seller's bought orders held (" + coins(held) + ")";
        }
        return std::string();
    }

    // Points to an earlier output by its transaction's hash and its index there; used for plain
    // and conditional inputs alike.
    struct In {
        zyr_hash_fast_t hash;
        uint32_t idx;
    };

    // References, not copies: the request and the facts must outlive the checker, which checkTx()
    // ensures by using it within one call.
    const TxRequest& m_request;
    const NodeFacts& m_facts;
    zyr_chain_addr_t m_wallet{};
    std::string m_native;
    std::vector<In> m_ins;
    std::vector<In> m_inConds;
    // The starting value equals no index of m_outs, so bought() skips no output when no network
    // fee was found.
    size_t m_netFeeOutput = SIZE_MAX;
    std::vector<Order> m_spentOrders;
    std::vector<Output> m_outs;
    std::vector<uint256_t> m_fees;
    std::vector<Order> m_orders;
    // What the wallet's plain inputs hold, by token; complete only after inputs() has succeeded.
    std::map<std::string, uint256_t> m_spent;
};

// Digs the first entry out of the reply's "result" for the readers below. A reply that does not
// parse or is not an object gives an empty object, so a caller sees missing fields rather than an
// error.
ZyrJsonObject firstResult(const std::string& reply)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(reply);
    if (doc.hasError() || !doc.isObject())
        return ZyrJsonObject();
    ZyrJsonValue first = doc.object().value("result").toArray().at(0);
    // "wallet outputs" nests one array deeper.
    if (first.isArray())
        first = first.toArray().at(0);
    return first.toObject();
}

}  // namespace

// True when the value holds no space, control character, quote, semicolon or backslash and does
// not begin with a dash: "1.5" passes, "a b" and "-fee" do not. The empty text passes too, so a
// caller that needs a value must check for that itself.
bool isOneArgument(const std::string& value)
{
    if (!value.empty() && value[0] == '-')
        return false;
    for (const char c : value) {
        // Where char is signed, bytes above 0x7F are negative and would fall under the 0x20 test;
        // as unsigned they pass.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '"' || c == ';' || c == '\\')
            return false;
    }
    return true;
}

// Makes a fresh checker for each call, since its lists and sums would otherwise carry over from
// the last transaction.
std::string checkTx(const std::string& tx, const TxRequest& request, const NodeFacts& facts)
{
    return Checker(request, facts).run(tx);
}

bool readUnspent(const std::string& reply, std::vector<Unspent>& out)
{
    // Cleared before the reply is read, so a failure leaves an empty list and not the entries of
    // an earlier token.
    out.clear();
    const ZyrJsonValue outs = firstResult(reply).value("outs");
    // False means that the reply holds no list at all; an empty list is a valid answer and returns
    // true.
    if (!outs.isArray())
        return false;
    const ZyrJsonArray list = outs.toArray();
    for (const ZyrJsonValue& element : list.elements()) {
        const ZyrJsonObject o = element.toObject();
        const ZyrJsonValue idx = o.value("out_prev_idx");
        const long long index = idx.isInt() ? idx.toInt64(-1) : -1;
        // The range is tested before the cast to 32 bits: 4294967295 is kept, while 4294967296
        // would become 0 and name another output. A bad entry is left out and the rest is still
        // read.
        if (index < 0 || index > 0xFFFFFFFFll || !o.value("prev_hash").isString())
            continue;
        Unspent u;
        u.prevHash = o.value("prev_hash").toString();
        u.prevIdx = static_cast<uint32_t>(index);
        u.value = amount(o.value("value_mivanto").toString());
        out.push_back(std::move(u));
    }
    return true;
}

std::string readLedgerTx(const std::string& reply)
{
    // json-c reads and writes it, as the node wrote it: the numbers stay exact, and with them
    // the transaction's hash.
    json_object* root = zyr_jsonc_parse(reply);
    json_object* first = nullptr;
    if (root && json_object_is_type(root, json_type_object))
        first = json_object_object_get(root, "result");
    // Unwraps at most two arrays, so the transaction is found whether it is the result itself, its
    // first element or the first element of a nested array. An empty array gives null and ends the
    // loop.
    for (int depth = 0; depth < 2 && first && json_object_is_type(first, json_type_array); ++depth)
        first = json_object_array_length(first) ? json_object_array_get_idx(first, 0) : nullptr;
    json_object* items =
        first && json_object_is_type(first, json_type_object) ? json_object_object_get(first, "items") : nullptr;
    std::string text;
    // `first` and `items` are borrowed from `root`, so the text must be copied out before the root
    // is released. Without an "items" array the answer stays empty, which ledgerTx() reports as a
    // transaction not given.
    if (items && json_object_is_type(items, json_type_array))
        text = json_object_to_json_string_ext(first, JSON_C_TO_STRING_PLAIN);
    json_object_put(root);
    return text;
}

NetFee readNetFee(const std::string& reply)
{
    NetFee fee;
    const ZyrJsonObject network = firstResult(reply).value("fees").toObject().value("network").toObject();
    fee.ticker = network.value("ticker").toString();
    fee.value = amount(network.value("balance").toString());
    fee.address = network.value("addr").toString();
    // Present only with both an amount above zero and an address. The ticker is filled in
    // regardless, as run() may need it as the native ticker even when no fee is due.
    fee.present = !equal(fee.value, uint256_0) && !fee.address.empty();
    return fee;
}

}  // namespace zyr_srv_dex
