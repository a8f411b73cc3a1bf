// The staking, poll and shared-funds commands the whole way through the pipeline: composed by
// the chain SDK against the fake node's replies, given a sign item for the node's wallet (or
// signed with a wallet file) and sent with "mempool_add" to the fake node's mempool, which
// keeps them; and the composition's refusals as the caller sees them.
#include "app/commands/transactions/zyr_staking_transaction_commands.h"
#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "sdk/crypto/zyr_cert.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <ctime>
#include <memory>

using namespace txtest;

namespace {

// Writes "0x" and 64 hex digits, which is why the call must report 66 characters. Tests compare
// hashes in this text form, the same form they use in command parameters and fixtures.
std::string hexOf(const zyr_hash_fast_t& h)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    EXPECT_EQ(zyr_chain_hash_fast_to_hex_str(&h, text), 66);
    return text;
}

// Repeats one byte through the whole hash, so filled(0x44) reads 0x4444... in a failure message
// and different seeds give different hashes.
zyr_hash_fast_t filled(uint8_t seed)
{
    zyr_hash_fast_t h;
    memset(&h, seed, sizeof(h));
    return h;
}

// A transaction datum as the node's "ledger info" answers it, with extra members.
std::string ledgerReply(const zyr_chain_datum_tx_t* tx, const std::string& extra)
{
    json_object* o = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, o);
    json_object* more = json_tokener_parse(extra.c_str());
    // json_object_object_add takes over a reference, while the iterated values still belong to
    // `more`. The extra json_object_get keeps them alive in `o` after `more` is released on the
    // next line. A member with a name already in the transaction replaces it.
    json_object_object_foreach(more, k, v) json_object_object_add(o, k, json_object_get(v));
    json_object_put(more);
    // json_object_to_json_string returns a buffer owned by `o`, so the text has to be copied into
    // the string before `o` is released.
    std::string text = std::string(R"({"result":[)") + json_object_to_json_string(o) + "]}";
    json_object_put(o);
    return text;
}

// The key hash a wallet's address carries.
zyr_hash_fast_t keyHashOf(const std::string& address)
{
    // A text that does not parse fails the test through EXPECT_TRUE but does not stop it: the hash
    // falls back to zeros and free() accepts the null pointer.
    zyr_chain_addr_t* a = zyr_chain_addr_from_str(address.c_str());
    EXPECT_TRUE(a) << address;
    zyr_hash_fast_t h = a ? a->hash : zyr_hash_fast_t{};
    free(a);
    return h;
}

// A wallet file with a key of its own (the shared test wallet's seed is fixed).
struct SeededWallet {
    // Each object owns a fresh temporary directory holding its wallet file. The directory goes
    // away with the object, so `dir` must not be handed to a command after that.
    std::string dir, name;
    SeededWallet(const char* walletName, char seed) : name(walletName)
    {
        // mkdtemp replaces the XXXXXX in place, so the template has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/zyr-stw-XXXXXX";
        dir = mkdtemp(tmpl);
        // The seed is one character repeated 64 times behind "0x", so 'd' gives 0xdddd... and the
        // character has to be a hex digit. Two wallets made with the same character would share a
        // key.
        const auto made = ZyrWalletInterface::createWallet(name, dir, "sig_dil", "0x" + std::string(64, seed), "");
        EXPECT_TRUE(made.first) << made.second;
    }
    ~SeededWallet() { std::filesystem::remove_all(dir); }
    std::string address() const
    {
        unsigned int status = 0;
        return ZyrWalletInterface::getWalletAddress(name, dir, "Dunmoor", status);
    }
};

// The validator's certificate, loaded once for the process.
const char kValidator[] = "i45_validator";
zyr_cert_t* validatorCert()
{
    // The initialiser of a function-local static runs once, on the first call. That call also
    // registers the certificate with zyr_cert_add, which lets a command refer to it by the name in
    // "certName". It must therefore run before such a command; 9 is the length of the seed text.
    static zyr_cert_t* cert = [] {
        zyr_cert_t* c = zyr_cert_generate_mem_with_seed(kValidator, ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "validator", 9);
        EXPECT_EQ(zyr_cert_add(c), 0);
        return c;
    }();
    return cert;
}

class StakingEndToEndTest : public ZyrFakeNodeSuite {
protected:
    // The fake node is shared by the tests, so its state is cleared before the common fixtures are
    // set. These describe a network fee of 0.2 and one output of 100.0; a test adds or replaces
    // replies with fix() afterwards.
    void SetUp() override
    {
        ensureReactor();
        s_node->clear();
        s_node->setMempoolMode(true, "NODEADDR");
        url = "127.0.0.1:" + std::to_string(s_node->rpcPort());
        from = addr_str(make_addr(1));
        s_node->setRawFixture("net get fee", QString::fromStdString(fee_reply("0.2", make_addr(9))));
        s_node->setRawFixture("wallet outputs", QString::fromStdString(outs_reply({"100.0"})));
    }
    // executeCommand with a node-wallet sign item, or signed with `walletDir`'s wallet.
    template <class Command>
    ZyrJsonObject run(const char* name, const std::string& params, const std::string& walletDir = "")
    {
        auto c = std::make_unique<Command>(name);
        CommandExecution::OperationContext context;
        context.nodeUrl = url;
        context.needsSign = !walletDir.empty();
        context.walletPath = walletDir;
        c->setOperationContext(context);
        return c->executeCommand(obj(params)).toObject();
    }
    template <class Command>
    std::string sent(const char* name, const std::string& params, const std::string& walletDir = "")
    {
        const size_t before = mempoolAdds().size();
        const ZyrJsonObject answer = run<Command>(name, params, walletDir);
        EXPECT_TRUE(answer.value("result").toObject().value("success").toBool())
            << name << " " << ZyrJsonDocument(answer).toJson(false);
        const std::vector<std::string> adds = mempoolAdds();
        EXPECT_EQ(adds.size(), before + 1) << name;
        hash = answer.value("result").toObject().value("tx_hash").toString();
        // Without a new record an empty string is returned, so a failed send cannot pass off the
        // previous transaction as its own.
        return adds.size() > before ? adds.back() : std::string();
    }
    template <class Command>
    std::string refusal(const char* name, const std::string& params)
    {
        const size_t before = mempoolAdds().size();
        const ZyrJsonObject answer = run<Command>(name, params);
        EXPECT_EQ(mempoolAdds().size(), before) << name;
        // Nothing reached the node: the failure is marked as the wallet's own, and its words
        // follow the mark.
        const std::string message = answer.value("error").toObject().value("message").toString();
        const std::string mark = ZyrAbstractTransactionCommand::kRefusedByWallet;
        EXPECT_EQ(message.rfind(mark, 0), 0u) << name << ": " << message;
        // rfind with position 0 matches at the very start, so it is a prefix test. With the mark
        // present the bare reason is returned; without it the whole message is, which shows in the
        // caller's comparison.
        return message.rfind(mark, 0) == 0 ? message.substr(mark.size()) : message;
    }
    // The "tx_obj" texts the node received, in order.
    std::vector<std::string> mempoolAdds()
    {
        // The list is rebuilt from the node's full record on each call, so it covers everything
        // since SetUp cleared the node. That is why sent() and refusal() compare sizes before and
        // after.
        std::vector<std::string> out;
        for (const QJsonValue& r : s_node->records()) {
            if (r.toObject().value("words").toArray().first().toString() != "mempool_add")
                continue;
            json_object* body = json_tokener_parse(r.toObject().value("body").toString().toUtf8().constData());
            json_object *arguments = nullptr, *tx = nullptr;
            // `arguments` and `tx` are borrowed from `body`: they are not released on their own,
            // and the text is copied out before `body` is put. A body without these members adds
            // nothing to the list.
            if (json_object_object_get_ex(body, "arguments", &arguments) &&
                json_object_object_get_ex(arguments, "tx_obj", &tx))
                out.push_back(json_object_to_json_string(tx));
            json_object_put(body);
        }
        return out;
    }
    // The transaction text without the node wallet's sign item.
    static std::string withoutWalletSign(const std::string& tx)
    {
        json_object* o = json_tokener_parse(tx.c_str());
        json_object *items = nullptr, *kept = json_object_new_array();
        // With no item array the text is returned unchanged. `kept` has not been attached to
        // anything at this point and needs its own release.
        if (!json_object_object_get_ex(o, "items", &items) || !json_object_is_type(items, json_type_array)) {
            json_object_put(kept);
            json_object_put(o);
            return tx;
        }
        for (size_t i = 0; i < json_object_array_length(items); i++) {
            json_object* item = json_object_array_get_idx(items, i);
            // A null result pointer makes this a pure test for the member's presence. An item with
            // a "wallet" member is the sign item; the others are added with an extra reference
            // because the old array still owns them.
            if (!json_object_object_get_ex(item, "wallet", nullptr))
                json_object_array_add(kept, json_object_get(item));
        }
        // Adding under an existing key releases the old array, so `items` must not be used after
        // this line. `kept` now belongs to `o` and is freed with it.
        json_object_object_add(o, "items", kept);
        std::string text = json_object_to_json_string(o);
        json_object_put(o);
        return text;
    }
    static std::vector<std::string> itemTypes(const std::string& tx)
    {
        std::vector<std::string> out;
        json_object* o = json_tokener_parse(tx.c_str());
        json_object* items = nullptr;
        // The lookup leaves `items` set when the member exists but is not an array, so it is reset
        // here and the loop below is skipped, giving an empty list.
        if (!json_object_object_get_ex(o, "items", &items) || !json_object_is_type(items, json_type_array))
            items = nullptr;
        for (size_t i = 0; items && i < json_object_array_length(items); i++) {
            json_object* type = nullptr;
            json_object_object_get_ex(json_object_array_get_idx(items, i), "type", &type);
            // An item without a type still takes a place, as an empty string, so positions in the
            // result match positions in the transaction.
            out.push_back(type ? json_object_get_string(type) : "");
        }
        json_object_put(o);
        return out;
    }
    void fix(const char* key, const std::string& reply) { s_node->setRawFixture(key, QString::fromStdString(reply)); }
    // Puts the test's own members behind the common ones and closes the object. `members` is raw
    // JSON text without a leading or trailing comma, for example "amount":"10.0","fee":"0.1", and
    // must not be empty because the common part already ends in a comma.
    std::string params(const std::string& members) const
    {
        return R"({"network":"Dunmoor","wallet":"nodew","fee_net_addr":"f","wallet_address":")" + from + "\"," +
               members + "}";
    }

    // `from` is the paying address used by params(), and `hash` is the transaction hash from the
    // latest sent() call.
    std::string url, from, hash;
};

TEST_F(StakingEndToEndTest, StakeLockAndTake)
{
    fix("ledger list coins", R"({"result":[[{"token_name":"ZORB"},{"token_name":"mZORB"}]]})");
    // One coin is 10^18 mivanto, so this balance is 50 ZORB. The lock of 10.0 fits; the later one
    // of 60.0 exceeds it, although the output from SetUp holds 100.0.
    fix("wallet info", R"({"result":[[{"tokens":[{"token":{"ticker":"ZORB"},"mivanto":"50000000000000000000"}]}]]})");
    // timeStaking is written as two digits each for year, month and day, so 301231 lies ahead
    // while 200101 in the refusal below is past.
    const std::string lock =
        sent<ZyrTxStakeLock>("ZyrTxStakeLock", params(R"("token":"ZORB","amount":"10.0","fee":"0.1",)"
                                                      R"("timeStaking":"301231","reinvest":"")"));
    const ReadBack rb(withoutWalletSign(lock));
    ASSERT_EQ(rb.rc, 0) << lock;
    const auto ems = rb.all<zyr_chain_tx_in_ems_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS);
    ASSERT_EQ(ems.size(), 1u);
    EXPECT_EQ(ems[0]->chain_id, 2u);  // Dunmoor's second chain
    EXPECT_STREQ(ems[0]->ticker, "mZORB");
    // The sign item is read from the unfiltered text, since withoutWalletSign() would have removed
    // it. It has to be the last item.
    EXPECT_EQ(itemTypes(lock).back(), "sign");

    // The composition's refusal reaches the caller; nothing is sent.
    EXPECT_EQ(refusal<ZyrTxStakeLock>("ZyrTxStakeLock", params(R"("token":"ZORB","amount":"10.0","fee":"0.1",)"
                                                               R"("timeStaking":"200101")")),
              "Error code: -8 message: Time staking is in the past\n");
    EXPECT_EQ(refusal<ZyrTxStakeLock>("ZyrTxStakeLock", params(R"("token":"ZORB","amount":"60.0","fee":"0.1",)"
                                                               R"("timeStaking":"301231")")),
              "Error code: -12 message: Insufficient funds in wallet\n");

    // The take spends the lock's conditional output once its date has passed.
    auto fixLock = [&](uint64_t unlock) {
        zyr_chain_datum_tx_t* tx = zyr_chain_datum_tx_create();
        zyr_chain_tx_out_cond_t* out =
            zyr_chain_datum_tx_item_out_cond_create_srv_stake_lock(0x12, coins("10.0"), unlock, uint256_0);
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, out), 1);
        // The transaction holds its own copy of the output once it is added, so the output is
        // freed here and the transaction can still be turned into JSON afterwards.
        free(out);
        fix("ledger info", ledgerReply(tx, R"({"token_ticker":"ZORB"})"));
        zyr_chain_datum_tx_delete(tx);
    };
    const std::string lockHash = hexOf(filled(0x44));
    // 1000 seconds after the epoch is long past, so the take is allowed. The later call uses the
    // current time plus 86400, a full day ahead, so a slow run cannot reach the unlock time.
    fixLock(1000);
    const std::string take =
        sent<ZyrTxStakeTake>("ZyrTxStakeTake", params(R"("tx_hash":")" + lockHash + R"(","fee":"0.1")"));
    ASSERT_FALSE(itemTypes(take).empty());
    EXPECT_EQ(itemTypes(take)[0], "in_cond");
    fixLock(static_cast<uint64_t>(time(nullptr)) + 86400);
    EXPECT_EQ(refusal<ZyrTxStakeTake>("ZyrTxStakeTake", params(R"("tx_hash":")" + lockHash + R"(","fee":"0.1")")),
              "Error code: -13 message: Not enough time has passed for unlocking\n");
}

TEST_F(StakingEndToEndTest, DelegationInvalidationAndStakerOrder)
{
    ASSERT_TRUE(validatorCert());
    zyr_chain_addr_t signing;
    ASSERT_EQ(zyr_chain_addr_fill_from_key(&signing, validatorCert()->enc_key, 0x0404202200000000ull), 0);
    // Both forms of the node address name the same node.
    for (const char* node : {"1A2B::0000::0000::0001", "0x1A2B000000000001"}) {
        const std::string tx = sent<ZyrTxStakeDelegate>(
            "ZyrTxStakeDelegate", params(std::string(R"("certName":")") + kValidator +
                                         R"(","amount":"10.0","fee":"0.1","nodeAddr":")" + node + "\""));
        const ReadBack rb(withoutWalletSign(tx));
        ASSERT_EQ(rb.rc, 0) << tx;
        // A transaction can hold other conditional outputs, so the delegation is picked by
        // subtype. The flag makes the test fail if none matches, when the checks in the loop would
        // never have run.
        bool found = false;
        for (auto* c : rb.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)) {
            if (c->subtype != ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE)
                continue;
            found = true;
            EXPECT_EQ(c->subtype_body.srv_stake_pos_delegate.signer_node_addr, 0x1A2B000000000001ull) << node;
            EXPECT_TRUE(zyr_chain_addr_compare(&c->subtype_body.srv_stake_pos_delegate.signing_addr, &signing));
            EXPECT_TRUE(same(c->value, coins("10.0")));
        }
        EXPECT_TRUE(found) << node;
    }

    // The node still lists the stake's key among the active ones.
    const std::string active = "0x" + std::string(62, '0') + "EE";
    const std::string message =
        refusal<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", params(R"("tx_hash":")" + active + R"(","fee":"0.1")"));
    EXPECT_NE(message.find("has active delegated key"), std::string::npos) << message;

    // A stake whose key is no longer active is taken back.
    zyr_chain_datum_tx_t* delegation = zyr_chain_datum_tx_create();
    zyr_chain_tx_out_cond_t* stake = zyr_chain_datum_tx_item_out_cond_create_srv_stake(0x13, coins("10.0"), &signing, 5,
                                                                                       nullptr, uint256_0, nullptr);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&delegation, stake), 1);
    free(stake);
    // The signature is added after the stake output so that it covers it, and it is made with the
    // key behind `signing`, the address named in that output.
    EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&delegation, validatorCert()->enc_key), 1);
    fix("ledger info", ledgerReply(delegation, R"({"token_ticker":"mZORB"})"));
    zyr_chain_datum_tx_delete(delegation);
    // This hash differs from the active one above, so the command goes on to read the delegation
    // from "ledger info". The input must then refer to the hash given in the parameters.
    const std::string stakeHash = hexOf(filled(0x71));
    const std::string invalidation =
        sent<ZyrTxStakeInvalidate>("ZyrTxStakeInvalidate", params(R"("tx_hash":")" + stakeHash + R"(","fee":"0.1")"));
    const ReadBack rb(withoutWalletSign(invalidation));
    ASSERT_EQ(rb.rc, 0) << invalidation;
    const auto in = rb.all<zyr_chain_tx_in_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_COND);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(hexOf(in[0]->prev_hash), stakeHash);

    // Staker orders: the tax is in percent (the number 5 is five percent, stored as the share
    // 0.05); 100 is in range, 100.5 is refused by the composition.
    const std::string order =
        sent<ZyrTxOrderStaker>("ZyrTxOrderStaker", params(R"("amount":"10.0","fee":"0.1","tax":5)"));
    const ReadBack ordered(withoutWalletSign(order));
    ASSERT_EQ(ordered.rc, 0) << order;
    bool taxed = false;
    for (auto* c : ordered.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND)) {
        // The lookup gives null for an output without a value record, so `tax` is tested before
        // its data is read.
        const zyr_tsd_t* tax = zyr_tsd_find(c->tsd, c->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
        if (c->subtype != ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE || !tax)
            continue;
        taxed = true;
        uint256_t share;
        // The record's data sits inside a packed byte buffer with no alignment promised for
        // uint256_t, so it is copied out and not read through a cast pointer.
        memcpy(&share, tax->data, sizeof(share));
        EXPECT_TRUE(same(share, coins("0.05")));
    }
    EXPECT_TRUE(taxed);
    // The returned text is not needed: sent() itself checks that the limit value of 100 is
    // accepted and reaches the mempool.
    sent<ZyrTxOrderStaker>("ZyrTxOrderStaker", params(R"("amount":"10.0","fee":"0.1","tax":"100")"));
    const std::string tooHigh =
        refusal<ZyrTxOrderStaker>("ZyrTxOrderStaker", params(R"("amount":"10.0","fee":"0.1","tax":"100.5")"));
    EXPECT_NE(tooHigh.find("Tax must be lower or equal than 100% and higher"), std::string::npos) << tooHigh;
}

// The record types of a transaction's data items.
std::vector<uint16_t> recordTypes(const ReadBack& rb)
{
    std::vector<uint16_t> out;
    for (auto* item : rb.all<uint8_t>(ZYR_CHAIN_TX_ITEM_TYPE_TSD))
        out.push_back(reinterpret_cast<const zyr_tsd_t*>(item + sizeof(zyr_chain_tx_tsd_t))->type);
    return out;
}

TEST_F(StakingEndToEndTest, PollsAndVotes)
{
    // Without expiry, vote limit and token; a false rule writes no rule record.
    const std::string poll =
        sent<ZyrTxVoting>("ZyrTxVoting", params(R"("fee":"0.05","question":"Which?","voteOptions":"yes,no",)"
                                                R"("delegatedKeyRequired":false,"voteChangingAllowed":true)"));
    const ReadBack rb(withoutWalletSign(poll));
    ASSERT_EQ(rb.rc, 0) << poll;
    // The whole list is compared, so an extra record, a missing one or a different order fails.
    // The two options give two answer records after the question.
    EXPECT_EQ(recordTypes(rb),
              (std::vector<uint16_t>{ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_QUESTION, ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER,
                                     ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_ANSWER,
                                     ZYR_CHAIN_DATUM_VOTING_TSD_TYPE_VOTE_CHANGING_ALLOWED}));
    EXPECT_TRUE(same(validatorFee(rb), coins("0.05")));
    // The same fee in mivanto.
    const std::string inMivanto =
        sent<ZyrTxVoting>("ZyrTxVoting", params(R"("fee":"50000000000000000","question":")" + std::string(200, 'q') +
                                                R"(","voteOptions":"yes,no")"));
    EXPECT_TRUE(same(validatorFee(ReadBack(withoutWalletSign(inMivanto))), coins("0.05")));

    // Each row breaks one limit by a single step and keeps the other values valid: one option
    // where two are needed, eleven where ten are allowed, and 201 characters where 200 are.
    const struct {
        std::string question;
        const char* options;
        const char* error;
    } refused[] = {
        {"Q", "yes", "Error code: 18 message: Number of options must be 2 or greater.\n"},
        {"Q", "1,2,3,4,5,6,7,8,9,10,11", "Error code: 19 message: The voting can contain no more than 10 options\n"},
        {std::string(201, 'q'), "yes,no",
         "Error code: 200 message: The question must contain no more than 200 characters\n"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(refusal<ZyrTxVoting>("ZyrTxVoting", params(R"("fee":"0.05","question":")" + r.question +
                                                             R"(","voteOptions":")" + r.options + "\"")),
                  r.error);

    // The vote for the first option, counted from 0.
    const std::string pollHash = hexOf(filled(0x90));
    fix("poll dump", R"({"result":[{"results":[{"option":"yes"},{"option":"no"}],"token":"ZORB",)"
                     R"("votes_max":0,"can_change_status":false,"votes_list":[]}]})");
    // This key spells out the full query for conditional outputs and answers it with an empty
    // list, while the plain "wallet outputs" fixture from SetUp still supplies the 100.0 that pays
    // the fee.
    fix(("wallet outputs -addr " + from + " -net Dunmoor -token ZORB -cond -mempool_check").c_str(),
        R"({"result":[[{"outs":[]}]]})");
    const std::string vote =
        sent<ZyrTxVote>("ZyrTxVote", params(R"("tx_hash":")" + pollHash + R"(","optionIdx":0,"fee":"0.05")"));
    const ReadBack votes(withoutWalletSign(vote));
    ASSERT_EQ(votes.rc, 0) << vote;
    const auto cast = votes.all<zyr_chain_tx_vote_t>(ZYR_CHAIN_TX_ITEM_TYPE_VOTE);
    ASSERT_EQ(cast.size(), 1u);
    EXPECT_EQ(cast[0]->answer_idx, 0u);
    EXPECT_EQ(hexOf(cast[0]->voting_hash), pollHash);
    // The poll has two options, so the valid indexes are 0 and 1, and 2 is the first one out of
    // range.
    EXPECT_EQ(refusal<ZyrTxVote>("ZyrTxVote", params(R"("tx_hash":")" + pollHash + R"(","optionIdx":2,"fee":"0.05")")),
              "Error code: -12 message: Invalid option index\n");
}

class SharedFundsEndToEndTest : public StakingEndToEndTest {
protected:
    // The funds' latest transaction (a shared output of 10 ZORB for `owners`) and the node's
    // shared-funds record naming it and the owners.
    void fixFunds(const std::vector<zyr_hash_fast_t>& owners)
    {
        zyr_chain_datum_tx_t* tx = zyr_chain_datum_tx_create();
        zyr_chain_tx_out_cond_t* cond = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
            7, coins("10.0"), 2, nullptr, 0, owners.data(), owners.size(), "team");
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, cond), 1);
        free(cond);
        fix("ledger info", ledgerReply(tx, R"({"token_ticker":"ZORB"})"));
        zyr_chain_datum_tx_delete(tx);
        std::string hashes;
        for (const zyr_hash_fast_t& h : owners)
            hashes += (hashes.empty() ? "\"" : ",\"") + hexOf(h) + "\"";
        fix("wallet shared info", R"({"result":[{"tx_hash":")" + hexOf(holdHash) + R"(","tx_hash_final":")" +
                                      hexOf(finalHash) + R"(","take_verify":{"signs_minimum":2,"owner_hashes":[)" +
                                      hashes + "]}}]}");
    }
    std::string sharedAddress() const
    {
        zyr_chain_addr_t a;
        // The address is derived from the hold hash, not from the latest transaction's hash, so it
        // stays the same as the funds move on.
        zyr_chain_addr_fill_shared(&a, 0x0404202200000000ull, &holdHash);
        return addr_str(a);
    }
    // The two hashes differ on purpose of the checks: a command is given `holdHash` or its
    // address, and its input must refer to `finalHash`.
    zyr_hash_fast_t holdHash = filled(0xA1), finalHash = filled(0xB2);
};

TEST_F(SharedFundsEndToEndTest, HoldRefillAndTake)
{
    const std::string owners = hexOf(filled(0x31)) + "," + hexOf(filled(0x32)) + "," + hexOf(filled(0x33));
    // With three owners a minimum of 4 is refused, while the hold below asks for 3, the highest
    // minimum that three owners can meet.
    EXPECT_EQ(refusal<ZyrTxSharedHold>("ZyrTxSharedHold", params(R"("token":"ZORB","amount":"1.5","fee":"0.1",)"
                                                                 R"("signs_minimum":"4","verificator_addrs":")" +
                                                                 owners + "\"")),
              "Error code: -2 message: Quantity of owners 3 should not be less than signs_minimum (4)");
    const std::string hold =
        sent<ZyrTxSharedHold>("ZyrTxSharedHold", params(R"("token":"ZORB","amount":"1.5","fee":"0.1",)"
                                                        R"("signs_minimum":"3","tag":"","verificator_addrs":")" +
                                                        owners + "\""));
    const ReadBack held(withoutWalletSign(hold));
    ASSERT_EQ(held.rc, 0) << hold;
    bool shared = false;
    for (auto* c : held.all<zyr_chain_tx_out_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND))
        if (c->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED) {
            shared = true;
            EXPECT_EQ(c->subtype_body.wallet_shared.signers_minimum, 3u);
            EXPECT_TRUE(same(c->value, coins("1.5")));
        }
    EXPECT_TRUE(shared);

    // Refill and take name the funds by hold hash or shared-funds address alike.
    fixFunds({filled(0x31), filled(0x32)});
    const zyr_chain_addr_t a = make_addr(2), b = make_addr(3);
    for (const std::string& funds : {hexOf(holdHash), sharedAddress()}) {
        const std::string refill = sent<ZyrTxSharedRefill>(
            "ZyrTxSharedRefill", params(R"("amount":"2.0","fee":"0.1","tx_hash":")" + funds + "\""));
        const ReadBack refilled(withoutWalletSign(refill));
        ASSERT_EQ(refilled.rc, 0) << refill;
        const auto in = refilled.all<zyr_chain_tx_in_cond_t>(ZYR_CHAIN_TX_ITEM_TYPE_IN_COND);
        ASSERT_EQ(in.size(), 1u) << funds;
        // Whichever form named the funds, the spent output is that of their latest transaction, so
        // the input carries `finalHash`.
        EXPECT_EQ(hexOf(in[0]->prev_hash), hexOf(finalHash)) << funds;

        const std::string take =
            sent<ZyrTxSharedTake>("ZyrTxSharedTake", params(R"("tx_hash":")" + funds + R"(","addr":")" + addr_str(a) +
                                                            "," + addr_str(b) + R"(","amount":"1.0,2.5","fee":"0.1")"));
        const ReadBack taken(withoutWalletSign(take));
        ASSERT_EQ(taken.rc, 0) << take;
        const std::vector<Out> paid = outs(taken);
        // The first two outputs are the payments, in the order of the address list and paired with
        // the amounts by position. More outputs may follow, so the count is a lower bound.
        ASSERT_GE(paid.size(), 2u);
        EXPECT_EQ(paid[0].addr, addr_str(a));
        EXPECT_TRUE(same(paid[0].value, coins("1.0")));
        EXPECT_EQ(paid[1].addr, addr_str(b));
        EXPECT_TRUE(same(paid[1].value, coins("2.5")));
    }
    EXPECT_EQ(refusal<ZyrTxSharedTake>("ZyrTxSharedTake",
                                       params(R"("tx_hash":")" + hexOf(holdHash) + R"(","addr":")" + addr_str(a) + "," +
                                              addr_str(b) + R"(","amount":"1.0","fee":"0.1")")),
              "Error code: -6 message: num of '-to_addr' and '-value' should be equal");
}

TEST_F(SharedFundsEndToEndTest, CoSignatureAddsOneSignatureToThePendingTake)
{
    // Three seeds give three keys. The first two become owners of the funds and the third stays
    // outside.
    const SeededWallet first("owner1", 'd'), second("owner2", 'e'), stranger("stranger", 'f');
    const std::string firstAddress = first.address();
    ASSERT_FALSE(firstAddress.empty());
    // The owner hashes come from the wallets' real addresses because signing compares the wallet's
    // key with them. Hashes from filled() would make these wallets strangers too.
    fixFunds({keyHashOf(firstAddress), keyHashOf(second.address())});

    // The first owner composes the take and signs it with its wallet file.
    const std::string take =
        sent<ZyrTxSharedTake>("ZyrTxSharedTake",
                              R"({"network":"Dunmoor","wallet":"owner1","fee_net_addr":"f","wallet_address":")" +
                                  firstAddress + R"(","tx_hash":")" + hexOf(holdHash) + R"(","addr":")" +
                                  addr_str(make_addr(2)) + R"(","amount":"1.0","fee":"0.1"})",
                              first.dir);
    // Copied now because the second sent() overwrites `hash`, and both values are compared below.
    const std::string takeHash = hash;
    ASSERT_FALSE(takeHash.empty());
    EXPECT_EQ(ReadBack(take).count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 1u);

    // The second owner adds its signature; the command reads only the network and the take's
    // hash (the fee members are the operation's enrichment).
    const std::string signParams =
        R"({"network":"Dunmoor","tx_hash":")" + takeHash + R"(","wallet":"owner2","fee":"0.1","fee_net_addr":"f"})";
    const std::string cosigned = sent<ZyrTxSharedSign>("ZyrTxSharedSign", signParams, second.dir);
    const ReadBack both(cosigned);
    ASSERT_EQ(both.rc, 0) << cosigned;  // every signature verifies
    EXPECT_EQ(both.count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 2u);
    const ReadBack earlier(take);
    // One more item and one more signature together show that co-signing added the signature and
    // no other item. The added signature also changes the transaction's hash, checked next.
    EXPECT_EQ(both.items.size(), earlier.items.size() + 1);
    EXPECT_NE(hash, takeHash);

    // A wallet that is not an owner signs nothing.
    EXPECT_EQ(run<ZyrTxSharedSign>("ZyrTxSharedSign",
                                   R"({"network":"Dunmoor","tx_hash":")" + takeHash +
                                       R"(","wallet":"stranger","fee":"0.1","fee_net_addr":"f"})",
                                   stranger.dir)
                  .value("error")
                  .toObject()
                  .value("message")
                  .toString(),
              std::string(ZyrAbstractTransactionCommand::kRefusedByWallet) +
                  "The signing wallet is not an owner of the shared funds " + hexOf(finalHash) + "; nothing was signed");
    // The two records are the take and its co-signed form, so the stranger's attempt sent nothing.
    EXPECT_EQ(mempoolAdds().size(), 2u);
}

}  // namespace
