// The transaction pipeline: parameter normalisation, the reply table, TSD items, signing,
// the node-wallet sign item, the intermediate files and the "mempool_add" request.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/commands/transactions/zyr_compose_frame.h"
#include "tests/app/commands/transactions/transaction_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <thread>

using namespace txtest;

namespace {

// A command whose transaction is given by the test; with `reply` set, createTx answers it
// without composing or sending anything.
class StubCommand : public ZyrAbstractTransactionCommand {
public:
    // The name given here begins the intermediate file names that later tests look for, such as
    // ZyrTxStub_TxJson.json.
    StubCommand() : ZyrAbstractTransactionCommand("ZyrTxStub") {}
    std::string preparationJson(const ZyrJsonObject&, std::string& error) override
    {
        // Counted so that a test can show that a failed parameter check stops the command before
        // it prepares anything.
        ++prepared;
        error = prepareError;
        return tx;
    }
    ZyrJsonValue createTx(const ZyrJsonObject& params) override
    {
        // The canned reply replaces the whole of createTx, so only the handling of the answer is
        // exercised. Without it the real steps run: TSD items, signing, files and the request.
        return useReply ? ZyrJsonDocument::fromJson(reply).root() : ZyrAbstractTransactionCommand::createTx(params);
    }
    void setContext(const CommandExecution::OperationContext& c) { setOperationContext(c); }

    // The smallest transaction the sign step takes, as that step needs an items array.
    std::string tx = R"({"items":[]})";
    std::string prepareError;
    bool useReply = false;
    std::string reply;
    int prepared = 0;
};

// Enough to pass checkParams as it stands; tests add members to a copy.
ZyrJsonObject baseParams() { return obj(R"({"network":"Dunmoor","wallet":"W","fee":"0.1","fee_net_addr":"F"})"); }

ZyrJsonObject run(StubCommand& c, const ZyrJsonObject& params = baseParams())
{
    return c.executeCommand(params).toObject();
}

std::string message(const ZyrJsonObject& answer)
{
    return answer.value("error").toObject().value("message").toString();
}

// A failure the wallet met itself, before anything reached the node, as the answer words it.
std::string own(const std::string& words)
{
    return ZyrAbstractTransactionCommand::kRefusedByWallet + words;
}

// Runs each canned reply through executeCommand. The expected texts carry no wallet prefix, unlike
// the refusals compared with own.
TEST(TransactionPipeline, ReplyTable)
{
    // Errors are flattened and numbered. In the row with two entries, the nested "x" becomes "1)
    // x." and code 3 with "y" becomes "2) [3] y.". A code of 0 is shown in brackets, while -2 is
    // left out. Errors beside a missing result are not read, and result must be an array, so a
    // bare object holding a hash is refused.
    struct Row {
        const char* reply;
        const char* message;  // null: accepted
    } rows[] = {
        {"", "No response has been received from the node"},
        {"{}", "No response has been received from the node"},
        {"not json", "No response has been received from the node"},
        {"[1]", "No response has been received from the node"},
        {R"({"error":"x"})", "x"},
        {R"({"id":1})", "There is no result block in the response."},
        {R"({"errors":["root"],"id":1})", "There is no result block in the response."},
        {R"({"result":[]})", "There have been changes in the output of the node."},
        {R"({"result":{"hash":"0xAB"}})", "There have been changes in the output of the node."},
        {R"({"result":[{"errors":[{"errors":["x"]},{"code":3,"message":"y"}]}]})", "1) x. 2) [3] y."},
        {R"({"result":[{"errors":[{"code":0,"message":"z"},{"code":-2,"message":"w"}]}]})", "1) [0] z. 2) w."},
        {R"({"result":[{"errors":"plain"}]})", "1) plain."},
        {R"({"result":[{"note":1}]})", "The node accepted the request but did not report a transaction hash."},
        {R"({"result":[{"hash":"0xAB"}]})", nullptr},
    };
    for (const Row& r : rows) {
        StubCommand c;
        c.useReply = true;
        c.reply = r.reply;
        const ZyrJsonObject answer = run(c);
        const ZyrJsonObject result = answer.value("result").toObject();
        // A failure is reported twice, under error and under result, and both texts must agree.
        if (r.message) {
            EXPECT_EQ(message(answer), r.message) << r.reply;
            EXPECT_EQ(result.value("message").toString(), r.message) << r.reply;
            // The default of true makes a missing success member fail the check, so the answer
            // must say false outright.
            EXPECT_FALSE(result.value("success").toBool(true)) << r.reply;
        } else {
            EXPECT_FALSE(answer.contains("error"));
            EXPECT_EQ(result.value("tx_hash").toString(), "0xAB");
            EXPECT_TRUE(result.value("success").toBool());
        }
    }
}

// The first part checks how several result objects merge into the error details, the second which
// source wins for the fields of an accepted answer.
TEST(TransactionPipeline, ErrorDetailsAndAcceptedShape)
{
    StubCommand c;
    c.useReply = true;
    // The counts sit in two result objects: total_items is in both, valid_items only in the
    // second.
    c.reply = R"({"result":[{"errors":[{"errors":["x"]},{"code":3,"message":"y"}],"total_items":4},
                            {"valid_items":2,"total_items":5}]})";
    const ZyrJsonObject details = run(c).value("error").toObject().value("details").toObject();
    // Two entries remain, as the nested errors list still counts as one entry.
    EXPECT_EQ(details.value("errors").toArray().size(), 2);
    EXPECT_EQ(details.value("total_items").toInt(), 5);  // the last object wins
    EXPECT_EQ(details.value("valid_items").toInt(), 2);

    // "addr" wins over "address"; the context's queue hash and wallet address are added.
    CommandExecution::OperationContext context;
    context.queueHash = "0xQ";
    context.walletAddress = "CTXADDR";
    // The first reply has only "address", the second has both names with different values, so the
    // result shows which one was read.
    for (const char* reply : {R"({"result":[{"hash":"0xAB","address":"B"}]})",
                              R"({"result":[{"hash":"0xAB","addr":"A","address":"B"}]})"}) {
        StubCommand accepted;
        accepted.setContext(context);
        accepted.useReply = true;
        accepted.reply = reply;
        ZyrJsonObject params = baseParams();
        // Differs from the context's address on purpose, so that the check below shows the
        // context's value winning.
        params.insert("wallet_address", "PARAMADDR");
        const ZyrJsonObject result = run(accepted, params).value("result").toObject();
        // The expected value is read off the reply: the quoted "A" occurs only in the second one.
        // The hash 0xAB does not match, because the search includes the quotes.
        EXPECT_EQ(result.value("addr").toString(), std::string(reply).find("\"A\"") != std::string::npos ? "A" : "B");
        EXPECT_EQ(result.value("queueHash").toString(), "0xQ");
        EXPECT_EQ(result.value("wallet_address").toString(), "CTXADDR");
    }
}

// checkParams rewrites the object it is given and returns the error text, empty on success, so the
// tests look at the object afterwards.
TEST(TransactionPipeline, ParameterNormalisation)
{
    StubCommand c;
    ZyrJsonObject noNetwork = obj(R"({"wallet":"W"})");
    EXPECT_EQ(c.checkParams(noNetwork), "The network is not specified.");
    // The same words as the direct call, now with the prefix that executeCommand adds.
    EXPECT_EQ(message(run(c, noNetwork)), own("The network is not specified."));
    // Still zero after the run: the parameters are checked before preparationJson is called.
    EXPECT_EQ(c.prepared, 0);

    ZyrJsonObject p = baseParams();
    p.insert("token_sell", "ZORB");
    // addr replaces addr_to even though addr_to is already filled, hence "NEW" and not "OLD".
    p.insert("addr", "NEW");
    p.insert("addr_to", "OLD");
    // token_sell is present, so tokenIn has no effect; the next object leaves token_sell out to
    // show tokenIn taking over.
    p.insert("tokenIn", "IGNORED");
    EXPECT_EQ(c.checkParams(p), "");
    // One source fills both token_name and token.
    EXPECT_EQ(p.value("token_name").toString(), "ZORB");
    EXPECT_EQ(p.value("token").toString(), "ZORB");
    EXPECT_EQ(p.value("addr_to").toString(), "NEW");

    ZyrJsonObject in = baseParams();
    in.insert("tokenIn", "IN");
    // tokenIn comes before token_native in turn, so the result is "IN".
    in.insert("token_native", "NATIVE");
    EXPECT_EQ(c.checkParams(in), "");
    EXPECT_EQ(in.value("token").toString(), "IN");

    // The caller's node URL stays; the context fills it only when absent.
    CommandExecution::OperationContext context;
    context.nodeUrl = "10.0.0.9:8079";
    c.setContext(context);
    ZyrJsonObject withUrl = baseParams();
    // "mine" is no usable address; checkParams keeps it without judging it.
    withUrl.insert("nodeUrl", "mine");
    c.checkParams(withUrl);
    EXPECT_EQ(withUrl.value("nodeUrl").toString(), "mine");
    ZyrJsonObject withoutUrl = baseParams();
    c.checkParams(withoutUrl);
    EXPECT_EQ(withoutUrl.value("nodeUrl").toString(), "10.0.0.9:8079");
}

TEST(TransactionPipeline, PreparationFailureSendsNothing)
{
    StubCommand c;
    // An empty transaction is what marks the failure; prepareError supplies only the words.
    c.tx.clear();
    c.prepareError = "nothing to compose";
    EXPECT_EQ(message(run(c)), own("nothing to compose"));
    // With no words either, the run must still fail: the answer keeps its error object, and the
    // message stays empty without even the prefix.
    c.prepareError.clear();
    const ZyrJsonObject answer = run(c);
    EXPECT_TRUE(answer.contains("error"));
    EXPECT_EQ(message(answer), "");
}

// Covers the text reader first, then holds the composition frame to the same results.
TEST(TransactionPipeline, GetJsonErrorsReportsTheFirstEntry)
{
    EXPECT_EQ(ZyrAbstractTransactionCommand::getJsonErrors(
                  R"({"errors":[{"code":-6,"message":"first"},{"code":2,"message":"second"}]})"),
              "Error code: -6 message: first");
    // An entry without a code is reported as -1.
    EXPECT_EQ(ZyrAbstractTransactionCommand::getJsonErrors(R"({"errors":[{"message":"m"}]})"),
              "Error code: -1 message: m");
    // An empty list, text that is not JSON, no errors member and a list of the wrong type all
    // count as no error.
    for (const char* text : {R"({"errors":[]})", "junk", R"({"items":[]})", R"({"errors":"x"})"})
        EXPECT_EQ(ZyrAbstractTransactionCommand::getJsonErrors(text), "") << text;

    // The composition frame reads a composer's errors on its object, as the text reader does.
    for (const char* text : {R"({"errors":[{"code":-6,"message":"first"},{"code":2,"message":"second"}]})",
                             R"({"errors":[{"message":"m"}]})", R"({"errors":[{"code":1.5,"message":7}]})",
                             R"({"errors":[5]})", R"({"errors":[]})", R"({"items":[]})", R"({"errors":"x"})"}) {
        std::string error;
        const CommandExecution::OperationContext context;
        ZyrComposeFrame frame("ZyrTxStub", context, error);
        const std::string tx = frame.finish(json_tokener_parse(text), "no reply");
        // The expected value is what the text reader returns, not a literal, so the two readers
        // must agree even on odd entries such as code 1.5, a numeric message or a bare 5.
        EXPECT_EQ(error, ZyrAbstractTransactionCommand::getJsonErrors(text)) << text;
        // Exactly one of transaction and error is filled.
        EXPECT_EQ(tx.empty(), !error.empty()) << text;
    }
}

// A TSD record of the transaction's data items: type and bytes.
std::vector<std::pair<uint16_t, std::string>> tsdRecords(const std::string& tx)
{
    std::vector<std::pair<uint16_t, std::string>> out;
    ReadBack rb(tx);
    EXPECT_EQ(rb.rc, 0) << tx;
    for (uint8_t* item : rb.items) {
        // The first byte of an item is its type.
        if (*item != ZYR_CHAIN_TX_ITEM_TYPE_TSD)
            continue;
        // The record follows the item's fixed header, so the pointer is moved past that header.
        auto* record = reinterpret_cast<const zyr_tsd_t*>(item + sizeof(zyr_chain_tx_tsd_t));
        // Built with the stored size, so the data needs no terminating zero and may contain zero
        // bytes.
        out.emplace_back(record->type, std::string(reinterpret_cast<const char*>(record->data), record->size));
    }
    return out;
}

// Calls addTsdSection directly first, then runs the same step through executeCommand, where the
// list arrives as the tsdArray parameter.
TEST(TransactionPipeline, TsdItems)
{
    const std::string tx = simpleTx();
    std::string error;
    const ZyrJsonArray list =
        ZyrJsonDocument::fromJson(R"([{"data":"abc","type_tsd":5},{"data":"de"},{"data":"f","type_tsd":"7"}])").array();
    const std::string withTsd = ZyrAbstractTransactionCommand::addTsdSection(tx, list, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ZyrAbstractTransactionCommand::countDataItems(withTsd), 3);
    // The type is taken only from a number: a missing one gives 0, and so does the text "7".
    EXPECT_EQ(tsdRecords(withTsd), (std::vector<std::pair<uint16_t, std::string>>{{5, "abc"}, {0, "de"}, {0, "f"}}));

    EXPECT_EQ(ZyrAbstractTransactionCommand::addTsdSection("not json", list, error), "");
    // Searching backwards from position 0 tests for a prefix; the rest of the message is left
    // open.
    EXPECT_EQ(error.rfind("Can't create datum from TX JSON", 0), 0u) << error;

    // Through the pipeline: given as an array or as its text, and an empty "data" counted.
    struct Row {
        // Each row is raw JSON for tsdArray. Text is parsed once more, so "{}" in quotes is valid
        // JSON but not a list and gets a shorter message than "not json". An empty list, a number
        // or null is refused too, not treated as absent. An empty data string adds no item, so the
        // count after adding exceeds the count before by 0 instead of 1.
        const char* tsd;
        const char* message;
    } rows[] = {
        {R"("[{\"data\":\"abc\",\"type_tsd\":5}]")", nullptr},
        {R"([{"data":"abc","type_tsd":5}])", nullptr},
        {R"([{"data":"","type_tsd":5}])",
         "TSD section creation failed: expected to add 1 data sections, but added 0 (before 0, after 0)"},
        {R"("not json")", "TSD section creation failed, doc is null"},
        {R"("{}")", "TSD section creation failed"},
        {"[]", "TSD section creation failed"},
        {"7", "TSD section creation failed"},
        {"null", "TSD section creation failed"},
    };
    for (const Row& r : rows) {
        StubCommand c;
        // A really composed transaction, because the step turns the JSON into a datum and an empty
        // items list would not show that.
        c.tx = tx;
        CommandExecution::OperationContext context;
        context.needsSign = false;  // the sign item needs no wallet file
        c.setContext(context);
        ZyrJsonObject params = baseParams();
        params.insert("tsdArray", ZyrJsonDocument::fromJson(r.tsd).root());
        const ZyrJsonObject answer = run(c, params);
        if (r.message)
            EXPECT_EQ(message(answer), own(r.message)) << r.tsd;
        else  // no node: the TSD step passed and the request went nowhere
            EXPECT_EQ(message(answer), "No response has been received from the node") << r.tsd;
    }

    StubCommand noItems;
    // Valid JSON but without items, which has its own message, apart from the one for text that
    // does not parse.
    noItems.tx = R"({"other":1})";
    ZyrJsonObject params = baseParams();
    params.insert("tsdArray", ZyrJsonDocument::fromJson(R"([{"data":"a"}])").root());
    EXPECT_EQ(message(run(noItems, params)), own("JSON structure validation failed: missing 'items' field"));
}

// Signs with a wallet file made for the test, then covers repeated signing, a TSD item after
// signing and the wallet names that are refused.
TEST(TransactionPipeline, SigningWithAWalletFile)
{
    TestWallet wallet;
    std::string error;
    const std::string signedTx = ZyrAbstractTransactionCommand::signTx(simpleTx(), wallet.name, wallet.dir, "", error);
    ASSERT_EQ(error, "");
    ReadBack rb(signedTx);
    EXPECT_EQ(rb.rc, 0);  // the reader verifies every signature
    EXPECT_EQ(rb.count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 1u);

    // A second signature is added to the first; TSD items are refused once signed.
    const std::string twice = ZyrAbstractTransactionCommand::signTx(signedTx, wallet.name, wallet.dir, "", error);
    EXPECT_EQ(ReadBack(twice).count(ZYR_CHAIN_TX_ITEM_TYPE_SIG), 2u);
    const std::string tsdAfter = ZyrAbstractTransactionCommand::addTsdSection(
        signedTx, ZyrJsonDocument::fromJson(R"([{"data":"x"}])").array(), error);
    // The signed transaction had no data items, so zero means that nothing was added.
    EXPECT_EQ(ZyrAbstractTransactionCommand::countDataItems(tsdAfter), 0);

    // error is reused between calls, so it is emptied to keep an earlier message from being taken
    // for this one.
    error.clear();
    EXPECT_EQ(ZyrAbstractTransactionCommand::signTx(simpleTx(), "nobody", wallet.dir, "", error), "");
    EXPECT_EQ(error, "Failed to get wallet key for 'nobody'");
    // Names that contain a path, name a parent folder or are empty are refused as names, unlike
    // "nobody", which is a proper name without a key.
    for (const char* unsafe : {"../txw", "a/b", "..", ""}) {
        error.clear();
        EXPECT_EQ(ZyrAbstractTransactionCommand::signTx(simpleTx(), unsafe, wallet.dir, "", error), "");
        EXPECT_NE(error.find("Invalid wallet name"), std::string::npos) << unsafe;
    }
}

TEST(TransactionPipeline, SignItemForTheNodesWallet)
{
    std::string error;
    // Starts with another wallet's sign item and an unrelated member: both must survive, and the
    // new item goes last.
    const std::string tx = ZyrAbstractTransactionCommand::addSignSection(
        R"({"items":[{"type":"sign","wallet":"a"}],"ts_created":5})", "W", error);
    const ZyrJsonObject o = obj(tx);
    EXPECT_EQ(o.value("ts_created").toInt(), 5);
    EXPECT_EQ(o.value("items").toArray().size(), 2);
    EXPECT_EQ(o.value("items").toArray().at(1).toObject(), obj(R"({"type":"sign","wallet":"W"})"));
    EXPECT_NE(tx.find("\n    "), std::string::npos);  // indented form

    // A null error stands for the wallet name check, where only part of the message is fixed. An
    // items member that is an object counts as missing, because an array is needed.
    struct Row {
        const char* tx;
        const char* wallet;
        const char* error;
    } rows[] = {
        {"junk", "W", "Invalid JSON"},
        {"[]", "W", "Invalid JSON"},
        {R"({"items":{}})", "W", "JSON structure validation failed: missing 'items' field"},
        {R"({"items":[]})", "../W", nullptr},
    };
    for (const Row& r : rows) {
        error.clear();
        EXPECT_EQ(ZyrAbstractTransactionCommand::addSignSection(r.tx, r.wallet, error), "") << r.tx;
        if (r.error)
            EXPECT_EQ(error, r.error);
        else
            EXPECT_NE(error.find("Invalid wallet name"), std::string::npos);
    }
}

// needsSign false: {"type":"sign","wallet":W} is appended and the transaction reaches the
// node as "mempool_add" {"chain":"main","net","tx_obj"}; the intermediate files are whole.
TEST(TransactionPipeline, NodeWalletTransactionReachesTheMempool)
{
    // A node of its own, as this test does not use the suite fixture that shares one.
    ZyrFakeNode node;
    node.setMempoolMode(true, "NODEADDR");
    QTemporaryDir data;
    StubCommand c;
    CommandExecution::OperationContext context;
    context.needsSign = false;
    context.nodeUrl = "127.0.0.1:" + std::to_string(node.rpcPort());
    context.dataPath = data.path().toStdString();
    context.queueHash = "0xQ";
    c.setContext(context);
    const ZyrJsonObject result = run(c).value("result").toObject();
    EXPECT_TRUE(result.value("success").toBool()) << ZyrJsonDocument(result).toJson();
    EXPECT_EQ(result.value("addr").toString(), "NODEADDR");
    EXPECT_EQ(result.value("queueHash").toString(), "0xQ");

    const QJsonArray records = node.records();
    ASSERT_EQ(records.size(), 1);
    const ZyrJsonObject body = obj(records[0].toObject().value("body").toString().toStdString());
    EXPECT_EQ(body.value("method").toString(), "mempool_add");
    // The arguments are compared whole, so an extra or missing member would fail as well. The
    // prepared items list was empty and now holds just the sign item.
    EXPECT_EQ(body.value("arguments").toObject(),
              obj(R"({"chain":"main","net":"Dunmoor","tx_obj":{"items":[{"type":"sign","wallet":"W"}]}})"));
    // The hash in the answer must be the key under which the node keeps the transaction. value(0)
    // gives an empty string if nothing was kept, so that case fails the comparison and does not
    // crash.
    EXPECT_EQ(result.value("tx_hash").toString(), node.mempoolKept().keys().value(0).toStdString());

    QFile unsignedFile(data.filePath("ZyrTxStub_TxJson.json"));
    ASSERT_TRUE(unsignedFile.open(QIODevice::ReadOnly));
    // The first file holds the prepared text byte for byte, before the sign item is added.
    EXPECT_EQ(unsignedFile.readAll(), R"({"items":[]})");
    EXPECT_TRUE(QFile::exists(data.filePath("ZyrTxStub_TxJsonWithSign.json")));
    // The signed form belongs to signing with a wallet file, which needsSign false leaves out.
    EXPECT_FALSE(QFile::exists(data.filePath("ZyrTxStub_TxJsonSigned.json")));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 2);  // no temporary file left

    // A data folder that does not exist: logged, and the transaction is still sent.
    context.dataPath = data.filePath("absent").toStdString();
    StubCommand again;
    again.setContext(context);
    // The extra member makes this transaction differ from the one the node already keeps.
    again.tx = R"({"items":[],"n":2})";
    EXPECT_TRUE(run(again).value("result").toObject().value("success").toBool());
}

// Executions of one command share its file names: each file is always one whole text.
TEST(TransactionPipeline, OverlappingExecutionsKeepTheirFilesWhole)
{
    QTemporaryDir data;
    CommandExecution::OperationContext context;
    context.needsSign = false;
    context.dataPath = data.path().toStdString();
    // The texts differ in both length and letter. If the 100000 text overwrote the 200000 one in
    // place, a tail of a's would remain, and a mixed or cut file would equal neither text.
    const std::string texts[2] = {R"({"items":[],"pad":")" + std::string(200000, 'a') + "\"}",
                                  R"({"items":[],"pad":")" + std::string(100000, 'b') + "\"}"};
    std::vector<std::thread> threads;
    for (const std::string& text : texts)
        threads.emplace_back([&context, &text] {
            // 15 rounds in each of two threads give 30 executions that compete for the same two
            // file names.
            for (int i = 0; i < 15; ++i) {
                // Each round has its own command; the threads share only the context and the
                // texts, which they just read. The captured references stay valid because the
                // threads are joined before those objects go away.
                StubCommand c;
                c.setContext(context);
                c.tx = text;
                run(c);  // no node: the files are written, the request goes nowhere
            }
        });
    for (std::thread& t : threads)
        t.join();
    QFile file(data.filePath("ZyrTxStub_TxJson.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string kept = file.readAll().toStdString();
    // Which thread writes last is not determined, so either text is right as long as it is
    // complete.
    EXPECT_TRUE(kept == texts[0] || kept == texts[1]) << kept.size();
    // Two files are expected, the prepared text and the one with the sign item; a leftover
    // temporary file would make it three.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
