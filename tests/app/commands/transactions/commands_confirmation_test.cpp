// What the user approves is what is signed, for stakes, shared funds and DEX orders: the
// operation's confirmation markup is made, the same operation runs against the fake node,
// and the transaction it hands to "mempool_add" is read back and compared with the rows
// shown (amounts, tokens, owners, receivers, fees, network).
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/app/commands/transactions/confirmation_test_util.h"
#include "tests/app/commands/transactions/srv_dex_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace txtest;

namespace {

// The rows of a markup by label, each "info|additionalInfo" (a list "info" joined by ",").
using Shown = std::multimap<std::string, std::string>;

// Equal keys in a multimap keep their insertion order, so repeated labels stay in the order the
// markup lists them. The bar is written even when a cell is missing: a row with info "10.0" and
// additionalInfo "ZORB" becomes "10.0|ZORB", while one without additionalInfo ends in a bare bar,
// which is why many expected values below end in "|".
Shown readMarkup(const QVariantMap& markup)
{
    Shown s;
    for (const QVariant& r : markup.value("body").toList()) {
        const QVariantMap row = r.toMap();
        const QVariant info = row.value("info");
        const QString text =
            info.typeId() == QMetaType::QVariantList ? info.toStringList().join(',') : info.toString();
        s.emplace(row.value("name").toString().toStdString(),
                  (text + "|" + row.value("additionalInfo").toString()).toStdString());
    }
    return s;
}

// An absent row gives an empty string, which differs from a present but blank row, "|". Use it
// only for labels that occur once, because find may return any of several equal keys; repeated
// labels need equal_range.
std::string shown(const Shown& s, const char* label)
{
    const auto it = s.find(label);
    return it == s.end() ? std::string() : it->second;
}

std::string coinsText(const uint256_t& value) { return Zyr::Coin(value).toCoinsString(); }

std::string hexOf(const zyr_hash_fast_t& h)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&h, text);
    return text;
}

// Different seeds give hashes that differ in every byte, so a mixed-up hash can't pass as another
// one.
zyr_hash_fast_t filled(uint8_t seed)
{
    zyr_hash_fast_t h;
    memset(&h, seed, sizeof(h));
    return h;
}

// The conditional outputs of one subtype.
std::vector<zyr_chain_tx_out_cond_t*> conds(const ReadBack& rb, zyr_chain_tx_out_cond_subtype_t subtype)
{
    // The pointers are copied, not the items, so callers finish with them before the next run
    // replaces the ReadBack they came from.
    std::vector<zyr_chain_tx_out_cond_t*> out;
    for (auto* c : rb.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND))
        if (c->subtype == subtype)
            out.push_back(c);
    return out;
}

const char kValidatorCert[] = "i47_validator";

// Each test sets the node's replies, calls run, and then compares the returned rows with the
// ReadBack. Expected values are taken from the transaction wherever it carries them, so a row
// fails when it merely echoes a parameter that the transaction didn't follow.
class CommandsConfirmationTest : public ConfirmationSuite {
protected:
    // Formats the operation and runs it; the markup's rows, and the transaction sent read back.
    template <class Command>
    Shown run(const char* command, CommandExecution::ParamMap params, std::unique_ptr<ReadBack>& sent)
    {
        // One context feeds both the formatter and the execution, so any difference between rows
        // and transaction comes from the code under test and not from the input.
        const CommandExecution::OperationContext context = operation(command, params);
        const Shown s = readMarkup(ZyrUIFormatterFactory::instance()->format(command, context));
        const auto [network, tx] = execute<Command>(context);
        EXPECT_EQ(network + "|", shown(s, "Network:"));
        sent = std::make_unique<ReadBack>(tx);
        // This can't be an ASSERT, since those macros return without a value and run returns the
        // rows. Callers therefore repeat the check with ASSERT_EQ before they read items.
        EXPECT_EQ(sent->rc, 0) << tx;
        return s;
    }

    // The fees shown are the fees the transaction pays.
    void expectFees(const Shown& s, const ReadBack& rb)
    {
        EXPECT_EQ(coinsText(validatorFee(rb)) + "|ZORB", shown(s, "Validator fee:"));
        // Stays empty when no output goes to feeAddr, and shown also gives an empty string when
        // the row is absent. The check thus passes with the fee missing on both sides and fails
        // when only one side has it.
        std::string netFee;
        for (const Out& o : outs(rb))
            if (o.addr == feeAddr)
                netFee = coinsText(o.value) + "|" + o.ticker;
        EXPECT_EQ(netFee, shown(s, "Network fee:"));
    }
};

}  // namespace

TEST_F(CommandsConfirmationTest, StakeLockAndDelegation)
{
    s_node->setRawFixture("ledger list coins", R"({"result":[[{"token_name":"ZORB"},{"token_name":"mZORB"}]]})");
    s_node->setRawFixture("wallet info",
                          R"({"result":[[{"tokens":[{"token":{"ticker":"ZORB"},"mivanto":"50000000000000000000"}]}]]})");
    std::unique_ptr<ReadBack> rb;
    // token and token_name differ on purpose: the Amount row can agree with only one of them, and
    // the emission in the transaction decides which.
    Shown s = run<ZyrTxStakeLock>("ZyrTxStakeLock",
                                  {{"token", "ZORB"}, {"token_name", "KELP"}, {"amount", "10.0"}, {"fee", "0.1"},
                                   {"timeStaking", "301231"}, {"reinvest", ""}},
                                  rb);
    ASSERT_EQ(rb->rc, 0);
    const auto locks = conds(*rb, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK);
    ASSERT_EQ(locks.size(), 1u);
    // The locked amount in the token locked: its delegated token is "m" and that ticker.
    const auto ems = rb->all<zyr_chain_tx_in_ems_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS);
    ASSERT_EQ(ems.size(), 1u);
    // Dropping the first character turns "mZORB" into "ZORB", so the expected ticker comes from
    // the transaction itself.
    EXPECT_EQ(coinsText(locks[0]->value) + "|" + std::string(ems[0]->ticker).substr(1), shown(s, "Amount:"));
    expectFees(s, *rb);

    // The certificate has to be registered before the delegation runs, because the operation
    // refers to it only by name.
    zyr_cert_t* cert = zyr_cert_generate_mem_with_seed(kValidatorCert, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "i47", 3);
    ASSERT_TRUE(cert);
    ASSERT_EQ(zyr_cert_add(cert), 0);
    zyr_chain_addr_t signing;
    // The expected address is computed from the certificate's key, independently of the
    // transaction, to be matched with the signing address in the delegation output.
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&signing, cert->enc_key, 0x0404202200000000ull), 0);
    s = run<ZyrTxStakeDelegate>("ZyrTxStakeDelegate",
                                {{"certName", kValidatorCert}, {"amount", "7.5"}, {"fee", "0.1"},
                                 {"nodeAddr", "0x1A2B000000000001"}},
                                rb);
    ASSERT_EQ(rb->rc, 0);
    const auto delegated = conds(*rb, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE);
    ASSERT_EQ(delegated.size(), 1u);
    EXPECT_EQ(coinsText(delegated[0]->value) + "|mZORB", shown(s, "Amount:"));
    EXPECT_EQ(std::string(kValidatorCert) + "|", shown(s, "Certificate:"));
    // The row shows just a name; this ties that name to the key recorded in the output. The
    // comparison is true when the addresses are equal, unlike memcmp.
    EXPECT_TRUE(zyr_chain_addr_compare(&delegated[0]->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
    expectFees(s, *rb);
}

TEST_F(CommandsConfirmationTest, SharedHoldAndTake)
{
    const std::string owners = hexOf(filled(0x31)) + "," + hexOf(filled(0x32));
    std::unique_ptr<ReadBack> rb;
    // pkey_hashes holds a hash that is not among the owners. The "pKey hashes:" row therefore
    // matches only if it shows the hashes that were really written.
    Shown s = run<ZyrTxSharedHold>("ZyrTxSharedHold",
                                   {{"token", "ZORB"}, {"token_name", "KELP"}, {"amount", "1.5"}, {"fee", "0.1"},
                                    {"signs_minimum", "2"}, {"verificator_addrs", owners},
                                    {"pkey_hashes", hexOf(filled(0x77))}},
                                   rb);
    ASSERT_EQ(rb->rc, 0);
    const auto held = conds(*rb, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(std::to_string(held[0]->subtype_body.wallet_shared.signers_minimum) + "|", shown(s, "Signs minimum:"));
    // The owners written, in order, and the token the hold spends.
    std::string written;
    // Records lie back to back, each a header followed by size bytes. With two hash records of
    // header H and size S, at goes 0, H+S, 2(H+S) and the loop ends there.
    for (size_t at = 0; at + ZYR_TSD_HEADER_SIZE <= held[0]->tsd_size;) {
        const auto* record = reinterpret_cast<const zyr_tsd_t*>(held[0]->tsd + at);
        if (record->type == ZYR_CHAIN_TX_OUT_COND_TSD_HASH && record->size == sizeof(zyr_hash_fast_t)) {
            // Copied out because the record's data may not be aligned for the hash type.
            zyr_hash_fast_t h;
            memcpy(&h, record->data, sizeof(h));
            written += (written.empty() ? "" : ",") + hexOf(h);
        }
        // Runs for records of other types too; otherwise the loop would never get past them.
        at += ZYR_TSD_HEADER_SIZE + record->size;
    }
    EXPECT_EQ(written + "|", shown(s, "pKey hashes:"));
    // The conditional output is read here for its value only, so the token is taken from the
    // change returned to the wallet.
    std::string change;
    for (const Out& o : outs(*rb))
        if (o.addr == from)
            change = o.ticker;
    EXPECT_EQ(coinsText(held[0]->value) + "|" + change, shown(s, "Amount:"));
    expectFees(s, *rb);

    // The take pays each receiver shown the amount shown beside it.
    zyr_chain_datum_tx_t* funds = zyr_chain_datum_tx_create();
    // The same two owners as in the hold above, now in a ledger transaction holding 10.0, which
    // covers the 1.0 + 2.5 = 3.5 to be taken.
    const std::vector<zyr_hash_fast_t> keys{filled(0x31), filled(0x32)};
    zyr_chain_tx_out_cond_t* cond = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
        7, coins("10.0"), 2, nullptr, 0, keys.data(), keys.size(), "team");
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&funds, cond), 1);
    // The item can be freed here because adding it copied it into funds.
    free(cond);
    json_object* o = json_object_new_object();
    zyr_chain_net_tx_to_json(funds, o);
    json_object_object_add(o, "token_ticker", json_object_new_string("ZORB"));
    s_node->setRawFixture("ledger info",
                          QString::fromStdString(std::string(R"({"result":[)") + json_object_to_json_string(o) + "]}"));
    // The text from json_object_to_json_string belongs to o, so o is released only after that text
    // has been copied into the fixture. The ticker string added to o goes with it.
    json_object_put(o);
    zyr_chain_datum_tx_delete(funds);
    const zyr_hash_fast_t hold = filled(0xA1);
    s_node->setRawFixture("wallet shared info",
                          QString::fromStdString(R"({"result":[{"tx_hash":")" + hexOf(hold) + R"(","tx_hash_final":")" +
                                                 hexOf(filled(0xB2)) +
                                                 R"(","take_verify":{"signs_minimum":2,"owner_hashes":[]}}]})"));
    const std::string a = addr_str(make_addr(2)), b = addr_str(make_addr(3));
    s = run<ZyrTxSharedTake>("ZyrTxSharedTake",
                             {{"tx_hash", hexOf(hold)}, {"addr", a + "," + b}, {"amount", "1.0,2.5"}, {"fee", "0.1"},
                              {"token_name", "ZORB"}},
                             rb);
    ASSERT_EQ(rb->rc, 0);
    std::vector<std::string> paid, listed;
    // Fee and change outputs are skipped, which leaves the payments to the receivers.
    for (const Out& out : outs(*rb))
        if (out.addr != feeAddr && out.addr != from)
            paid.push_back(out.addr + "|" + coinsText(out.value) + "|" + out.ticker);
    // Rows of one label keep their order: receivers and amounts pair up by position.
    const auto receivers = s.equal_range("Send to:");
    auto amount = s.equal_range("Amount:").first;
    // A receiver row ends in a bare bar, so joining it to its amount gives "address|1.0|ZORB", the
    // form used in paid.
    for (auto it = receivers.first; it != receivers.second; ++it, ++amount)
        listed.push_back(it->second + amount->second);
    // Without this check two equally short or empty lists would compare equal.
    EXPECT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid, listed);
    expectFees(s, *rb);
}

TEST_F(CommandsConfirmationTest, DexOrderCreationAndPurchase)
{
    using dextest::DexTx;
    const zyr_chain_addr_t wallet = make_addr(1);
    for (const auto& [token, list] : dextest::walletUnspent())
        s_node->setRawFixture(QString::fromStdString("wallet outputs -addr " + from + " -token " + token +
                                                     " -net Dunmoor -mempool_check"),
                              QString::fromStdString(dextest::unspentReply(list)));

    DexTx order;
    // The parts balance: 0.05 + 0.2 + 99.75 = 100 ZORB here, and 10 + 40 = 50 KELP with the order
    // below.
    order.in(1).in(2).fee("0.05").out(make_addr(9), "0.2", "ZORB").out(wallet, "99.75", "ZORB");
    order.order(wallet, "10.0", "ZORB", "2.5").out(wallet, "40.0", "KELP");
    s_node->setRawFixture("srv_dex order create", QString::fromStdString(R"({"result":[{"tx":)" + order.json() + "}]}"));
    std::unique_ptr<ReadBack> rb;
    Shown s = run<ZyrTxSrvDexOrderCreate>("ZyrTxSrvDexOrderCreate",
                                          {{"token_sell", "KELP"}, {"token_buy", "ZORB"}, {"value", "10.0"},
                                           {"rate", "2.5"}, {"fee", "0.05"}, {"fill_policy", "ANY"}},
                                          rb);
    ASSERT_EQ(rb->rc, 0);
    const auto orders = conds(*rb, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX);
    ASSERT_EQ(orders.size(), 1u);
    const auto& dex = orders[0]->subtype_body.srv_dex;
    // buy_token is a fixed-size array, so the read is bounded by its size instead of relying on a
    // terminator.
    EXPECT_EQ("KELP/" + std::string(dex.buy_token, strnlen(dex.buy_token, sizeof(dex.buy_token))) + "|",
              shown(s, "Pair:"));
    EXPECT_EQ(coinsText(dex.rate) + "|", shown(s, "Rate:"));
    EXPECT_EQ(coinsText(orders[0]->value) + "|KELP", shown(s, "Value:"));
    // An empty string here means there is no such row at all, although fill_policy was passed as
    // "ANY".
    EXPECT_EQ(shown(s, "Fill policy:"), "");  // the node was sent no policy
    EXPECT_EQ(dex.fill_rule, 0);
    expectFees(s, *rb);

    // A purchase counted in the token bought: the value shown is what the wallet receives.
    DexTx bought;  // the seller's order in the node's ledger
    bought.in(0x55).order(make_addr(3), "1.5", "KELP", "2.6");
    // Both the command line and the reply are built from bought, so it must be complete by now;
    // its hash is also what the purchase spends.
    s_node->setRawFixture(QString::fromStdString(ledgerLine(bought, "Dunmoor")),
                          QString::fromStdString(ledgerReply(bought)));
    DexTx purchase;
    purchase.in(1).in(2).inCond(bought.hash()).fee("0.05").out(make_addr(9), "0.2", "ZORB").out(wallet, "99.75", "ZORB");
    // At rate 2.6, buying 1.5 ZORB costs 1.5 × 2.6 = 3.9 KELP, leaving 46.1 of 50 as change.
    purchase.out(make_addr(3), "3.9", "KELP").out(wallet, "46.1", "KELP").out(wallet, "1.5", "ZORB");
    s_node->setRawFixture("srv_dex purchase", QString::fromStdString(R"({"result":[{"tx":)" + purchase.json() + "}]}"));
    // With unit "buy", the value 1.5 counts ZORB; the KELP paid for it is 3.9, so a row in the
    // wrong unit would not match.
    s = run<ZyrTxSrvDexPurchase>("ZyrTxSrvDexPurchase",
                                 {{"order", "0xAB"}, {"token_sell", "KELP"}, {"token_buy", "ZORB"}, {"value", "1.5"},
                                  {"unit", "buy"}, {"fee", "0.05"}},
                                 rb);
    ASSERT_EQ(rb->rc, 0);
    std::string received;  // the last output to the wallet in the token bought, after the change
    // Each match overwrites the one before: 99.75 ZORB of change comes first, then the 1.5 bought,
    // which is what remains.
    for (const Out& o : outs(*rb))
        if (o.addr == from && o.ticker == "ZORB")
            received = coinsText(o.value) + "|" + o.ticker;
    EXPECT_EQ(received, shown(s, "Value:"));
    EXPECT_EQ("0xAB|", shown(s, "Order:"));
    expectFees(s, *rb);
}
