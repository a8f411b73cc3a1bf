// The catalogue's command-backed methods: each request reaches its command under the
// command's own keys, each reply has the shape the dApp reads, and every method that changes
// something waits for the user. Commands run through the real command dispatcher with the
// catalogue's real descriptors and a stand-in handler in place of the router.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/shell/zyr_command_wiring.h"
#include "app/web3/zyr_web3_dex_params.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_method.h"

#include "web3_test_util.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <map>
#include <set>

using CommandExecution::AppCommandDispatcher;
using CommandExecution::CommandRequest;
using CommandExecution::QuotaDecision;
using Web3::Web3Dispatcher;

namespace {

// Any JSON text, arrays and plain values included.
QJsonValue json(const char* text)
{
    // QJsonDocument parses a top-level object or array, so the text is wrapped in brackets and
    // element 0 is taken back out: "text" becomes ["text"] and comes back as a string value. Text
    // that does not parse fails the check below without ending the test, and at(0) on the empty
    // array then gives an undefined value.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    EXPECT_TRUE(doc.isArray()) << text;
    return doc.array().at(0);
}

// What the command received, without the dispatcher's reserved keys.
QJsonObject commandKeys(const QVariantMap& params)
{
    // Works on a copy, because the request's map is const and the rows compare the remaining keys
    // as a whole: a key left in by mistake shows up as a mismatch.
    QVariantMap out;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // A leading underscore marks a reserved key. A command key spelled that way would vanish
        // from the comparison too.
        if (!it.key().startsWith(QLatin1Char('_')))
            out.insert(it.key(), it.value());
    }
    // The conversion keeps the value types, so a text "5" and a number 5 stay different in the
    // rows' comparison.
    return QJsonObject::fromVariantMap(out);
}

// What one call did, seen from both ends: the handler fills ran, sent and decision, and the
// request's callbacks fill answered, reply, code and message. The defaults describe a call that
// neither reached the handler nor was answered.
struct Outcome {
    // Set by the result callback and by the error callback alike, so it tells that an answer came,
    // not that the call succeeded.
    bool answered = false;
    bool ran = false;  // the command was handed to the framework's handler
    QJsonObject sent;
    // Starts as Denied, so a check that it differs from Denied also shows that the handler ran and
    // wrote the real decision here.
    QuotaDecision::Decision decision = QuotaDecision::Denied;
    QJsonValue reply;
    // Stays 0 unless the error callback ran; the row checks read 0 as success.
    int code = 0;
    QString message;
};

// Fixture that sends a request through a real Web3Dispatcher and catches the command at the
// framework's handler. The test-suite set-up prepares the shared registries once, SetUp points the
// shared dispatchers at this test's object, and call() resets last, stores the canned answer,
// dispatches and returns what the handler and the callbacks wrote into last.
class Web3CatalogueTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite: the command registry and the worker factory
    // are reached through instance() and shared by the tests, so there is no need to fill them per
    // test.
    static void SetUpTestSuite()
    {
        // Comes before the loop, so that the command families are registered when the methods'
        // command names are given their worker entries.
        ZyrCommandWiring::registerAllFamilies();
        // The stand-in handler answers in place of the command classes.
        for (const Web3::Web3Method* method : Web3::Web3MethodRegistry::instance()->getAllMethods()) {
            // Methods that execute directly have no command to hand over and are skipped. For the
            // others a factory is registered under the command's name; it returns null because the
            // handler installed in SetUp does the answering and needs no command object.
            if (!method->handlesExecutionDirectly())
                ZyrWorkerFactory::instance().registerWorker(method->commandClass().toStdString(),
                                                            [](const std::string&) { return nullptr; });
        }
    }

    // Runs before each test with a new fixture object, so the handlers and the static dispatcher
    // pointer have to be set again to refer to this object's members.
    void SetUp() override
    {
        // Captures the fixture, so what the command receives lands in this test's last. It takes
        // the place where a command would really be run.
        auto handler = [this](const CommandRequest& request, const CommandExecution::ICommandDescriptor*,
                              const QuotaDecision& decision) {
            // Reached once the request has passed the method's own parameter checks and any hold
            // for approval; tests read false here as "the command did not run".
            last.ran = true;
            // The parameters are taken as the framework hands them over, after aliases were
            // renamed and values converted, which is what the sent column of the rows describes.
            last.sent = commandKeys(request.params);
            // Kept for the write test, which has to tell an automatically approved command from
            // one still left for the user to decide.
            last.decision = decision.decision;
            // Answers before returning. call() copies last right after dispatching, so an answer
            // delivered later would be missing from the returned Outcome.
            request.onSuccess(zyrAnswerValue(answer));
        };
        // Reads and writes share one handler, so a row need not say which kind its command is; the
        // framework picks the route from the descriptor.
        AppCommandDispatcher::instance()->setReadCommandHandler(handler);
        AppCommandDispatcher::instance()->setWriteCommandHandler(handler);
        // The methods reach the dispatcher through this static pointer, so it must name the
        // dispatcher of the running test before the first call.
        Web3::Web3Method::s_web3Dispatcher = &dispatcher;
    }
    // Runs while the members still exist: the held requests are ended first, and the static
    // pointer is cleared before the dispatcher it names is destroyed.
    void TearDown() override
    {
        // A test may leave requests waiting for approval. Rejecting them here lets their
        // callbacks, which write into last, run while the fixture is still alive.
        for (const QString& id : dispatcher.pendingDirectApprovalIds())
            dispatcher.rejectDirectMethod(id);
        // The dispatcher is a member and goes away with the fixture, so the static pointer must
        // not outlive it.
        Web3::Web3Method::s_web3Dispatcher = nullptr;
    }

    // One call; a held call is approved at once so that its command runs.
    Outcome call(const QString& method, const QJsonObject& params, const char* commandAnswer = "{}")
    {
        // Without this reset a refused call would still show ran, sent and reply from the call
        // before it.
        last = Outcome();
        // Stored before dispatching because the handler reads it during the dispatch. By default
        // it is an empty object, which the rows expect back as {}.
        answer = QByteArray(commandAnswer);
        Web3Dispatcher::RequestContext ctx;
        // Held requests are found again by their id, so each call takes a new one: q1, q2 and so
        // on within one test.
        ctx.requestId = QStringLiteral("q%1").arg(++m_id);
        ctx.method = method;
        ctx.params = params;
        // The context holds a pointer, not a copy; the session is a fixture member and outlives
        // the request.
        ctx.session = &session;
        // Success path: the reply is kept exactly as the dApp would get it, after the method has
        // reshaped the command's result.
        ctx.onResult = [this](const QJsonValue& v) {
            last.answered = true;
            last.reply = v;
        };
        // Failure path: covers refusals before the command as well as a command result that the
        // method turns into an error.
        ctx.onError = [this](int c, const QString& m) {
            last.answered = true;
            last.code = c;
            last.message = m;
        };
        // For a request that is not held, the command has run and last is filled when this
        // returns; a held one waits in the pending list instead.
        dispatcher.dispatch(ctx);
        // The request's own id is looked for, so other requests still waiting do not matter. Calls
        // that are not held skip the block and already have their outcome.
        if (dispatcher.pendingDirectApprovalIds().contains(ctx.requestId)) {
            // The actual proof that approval comes first: the handler must not have been reached
            // while the request is waiting.
            EXPECT_FALSE(last.ran) << "ran before the user approved";
            // Resumes the held request, which runs its command and fills last before the return
            // below.
            dispatcher.approveDirectMethod(ctx.requestId);
        }
        // Returned by value, so an Outcome kept by a test is not changed by the next call.
        return last;
    }

    // One successful call described by four JSON texts: what the dApp sends, what the command must
    // get, what the command answers and what the dApp must get back.
    struct Row {
        const char* method;
        const char* request;
        // Compared as a whole object: a parameter that should be dropped fails the row when it is
        // still there, and so does a value of the wrong type, such as 1 where "1" is written.
        const char* sent;    // the command's keys, exactly
        // Mostly wrapped in a "result" key, which the reply column shows removed; answers without
        // that key appear as well, to pin how they pass through.
        const char* answer;  // the command's result text
        const char* reply;   // the dApp's reply
    };
    // Plays the rows in order through call(), so a held method is approved on the way. Rows are
    // independent, since call() resets the recorded outcome.
    void runRows(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            // Several rows name the same method, so the request text is added to the trace to tell
            // which one failed.
            SCOPED_TRACE(std::string(row.method) + " " + row.request);
            // A request text that is not an object would turn into an empty object here and show
            // up as missing parameters.
            const Outcome out = call(QString::fromLatin1(row.method), json(row.request).toObject(), row.answer);
            // Fatal, because the later checks mean nothing for a command that did not run. It ends
            // this function, so the remaining rows of the table are skipped; the code and message
            // printed tell why the request was refused.
            ASSERT_TRUE(out.ran) << out.code << " " << out.message.toStdString();
            // Both sides are QJsonValue, so the order of keys in the row's text does not matter,
            // while array order does.
            EXPECT_EQ(QJsonValue(out.sent), json(row.sent));
            // Separate from the check on ran: a command can run and its result still reach the
            // dApp as an error.
            EXPECT_EQ(out.code, 0) << out.message.toStdString();
            EXPECT_EQ(out.reply, json(row.reply));
        }
    }

    // A request that must be turned down before its command runs. The message is compared in full,
    // so rewording one in the code means changing the row.
    struct Refusal {
        const char* method;
        const char* request;
        const char* message;
    };
    // Whatever is wrong with the parameters, the code is the same -32602; what differs between the
    // rows is the message, which names the parameter.
    void runRefusals(const std::vector<Refusal>& rows)
    {
        for (const Refusal& row : rows) {
            SCOPED_TRACE(std::string(row.method) + " " + row.request);
            const Outcome out = call(QString::fromLatin1(row.method), json(row.request).toObject());
            // A refusal after the command had run would be too late for a write, so the handler
            // must not have been reached at all.
            EXPECT_FALSE(out.ran);
            EXPECT_EQ(out.code, -32602);
            EXPECT_EQ(out.message, QString::fromUtf8(row.message));
        }
    }

    // Declared before the dispatcher and therefore destroyed after it; the request contexts hold a
    // pointer to this session.
    Web3Test::StubSession session;
    // A new dispatcher for each test, so pending approvals do not carry over from one test to the
    // next.
    Web3Dispatcher dispatcher;
    // The command result for the running call. The handler reads it when the command runs, so it
    // must be set before dispatching or approving.
    QVariant answer;
    // Shared by the handler and the callbacks. Code that dispatches without call() has to reset it
    // by hand, as the write test does.
    Outcome last;

private:
    // Incremented before use, so the first request of a test is q1.
    int m_id = 0;
};

}  // namespace

// Looks methods up by name and by alias in the process-wide registry. A method name is matched as
// itself, while an alias declared by two methods answers with the one registered later.
TEST_F(Web3CatalogueTest, NamesAndAliasesResolveInRegistrationOrder)
{
    const auto* registry = Web3::Web3MethodRegistry::instance();
    // An empty string stands for "no such method", so an unknown name can be compared like any
    // other result.
    const auto nameOf = [registry](const char* nameOrAlias) {
        const Web3::Web3Method* method = registry->findMethod(QString::fromLatin1(nameOrAlias));
        return method ? method->methodName() : QString();
    };
    // Both wallet list methods declare GetWallets. The one returning the data is registered later
    // and gets the alias; the plain method is still reached under its full name.
    EXPECT_EQ(nameOf("GetWallets"), QStringLiteral("vorteline_getWalletsWithData"));
    EXPECT_EQ(nameOf("vorteline_getWallets"), QStringLiteral("vorteline_getWallets"));
    // Here the bare name is the method's own name and the prefixed spelling is an alias, the other
    // way round from most of the table.
    for (const char* queue : {"GetQueueList", "getQueueList", "vorteline_getQueueList"})
        EXPECT_EQ(nameOf(queue), QStringLiteral("GetQueueList")) << queue;
    EXPECT_EQ(nameOf("CondTxHistory"), QStringLiteral("vorteline_condTxHistory"));
    // Lookup is case-sensitive, and this method declares only the capitalised alias, so the
    // lower-case spelling finds nothing.
    EXPECT_EQ(nameOf("condTxHistory"), QString());
    EXPECT_EQ(registry->findMethod(QStringLiteral("vorteline_condTxHistory"))->category(), QStringLiteral("info"));
    // The signature shows the name the method was looked up by here and its parameter under the
    // dApp's name.
    EXPECT_EQ(registry->findMethod(QStringLiteral("GetFee"))->methodSignature(), QStringLiteral("GetFee(network)"));
    // Every method of the catalogue names a command the wallet registers.
    QStringList ours;
    // Each entry returned names a method whose command reference did not resolve; an empty list is
    // the good result.
    for (const QString& entry : registry->validateCommandReferences()) {
        // Other tests add methods with this prefix to the shared registry, and those need not name
        // a real command.
        if (!entry.startsWith(QStringLiteral("vorteline_probe")))
            ours << entry;
    }
    // The offending entries are joined into the failure text, so the method to look at is named at
    // once.
    EXPECT_TRUE(ours.isEmpty()) << ours.join(QLatin1Char(' ')).toStdString();
    // The creation schema names the types the creation command accepts.
    const QJsonObject certSchema = registry->findMethod(QStringLiteral("CreateCertificate"))->paramsSchema();
    // Indexing a missing key in a const JSON value gives an undefined value, so a schema that lost
    // certType fails this comparison instead of stopping the program.
    EXPECT_EQ(certSchema[QStringLiteral("properties")][QStringLiteral("certType")][QStringLiteral("description")],
              QJsonValue(QStringLiteral("Certificate type (sig_dil, sig_falcon, sig_sphincs)")));
}

// The wallet rows show three rules. GetWallets hands unknown keys on (x stays), while the wallet
// data method drops them (extra goes). Names are mapped to the command's keys, such as walletName
// to wallet and tokenName to token_name. One wallet data method gives two reply shapes: a result
// holding networks is reduced to that list, one without it is returned whole.
TEST_F(Web3CatalogueTest, WalletNetworkAndNodeMethods)
{
    // Two networks in one answer, shared by two methods: GetNodeNetState turns the first entry
    // into its own set of keys, while GetNodeStatus returns the whole list unchanged, the unknown
    // key included. syncPercent and syncPercentRaw differ on purpose ("100" against 99.5), so the
    // reply shows that sync_percent comes from the raw number.
    const char* state = R"({"result":[{"networkName":"Dunmoor","activeLinksCount":3,"linksCount":5,
        "nodeAddress":"AB::CD","networkState":"NET_STATE_ONLINE","targetState":"NET_STATE_ONLINE",
        "syncPercent":"100","syncPercentRaw":99.5,"extra":1},{"networkName":"Halvern"}]})";
    // For GetNodeNetState a first entry that lacks the expected keys still yields the six reply
    // keys, filled with null; "syncPercent":"7" is not used as a substitute for the raw value. An
    // empty list or a plain text gives an object with an error key, and that is delivered as a
    // normal result, with code 0. GetNodeIP hands jsonArray on in the form it came, a real array
    // or a text holding one.
    runRows({
        {"GetWallets", R"({"x":1})", R"({"x":1})", R"({"result":[{"name":"w1","status":""}]})",
         R"([{"name":"w1","status":""}])"},
        {"vorteline_getWallets", "{}", "{}", R"({"result":[]})", "[]"},
        {"GetDataWallet", R"({"walletName":"w1","extra":"dropped"})", R"({"wallet":"w1"})",
         R"({"result":{"walletName":"w1","networks":[{"network":"Dunmoor"}]}})", R"([{"network":"Dunmoor"}])"},
        {"vorteline_getWalletData", R"({"wallet":"w1","net":"Dunmoor"})", R"({"wallet":"w1","network":"Dunmoor"})",
         R"({"result":{"walletName":"w1"}})", R"({"walletName":"w1"})"},
        {"GetWalletOutputs", R"({"net":"Dunmoor","wallet":"w1","amount":"5","tokenName":"ZORB"})",
         R"({"network":"Dunmoor","wallet":"w1","amount":"5","token_name":"ZORB"})", R"({"result":{"outs":[]}})",
         R"({"outs":[]})"},
        {"GetNetworks", "{}", "{}", R"({"result":["Dunmoor","Halvern"]})", R"(["Dunmoor","Halvern"])"},
        {"GetFee", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":{"Dunmoor":{}}})",
         R"({"Dunmoor":{}})"},
        {"GetNetId", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})",
         R"({"result":{"network":"Dunmoor","id":"0x1"}})", R"({"network":"Dunmoor","id":"0x1"})"},
        {"GetNodeNetState", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", state,
         R"({"active_links_count":3,"links_count":5,"node_address":"AB::CD","state":"NET_STATE_ONLINE",
             "target_state":"NET_STATE_ONLINE","sync_percent":99.5})"},
        {"GetNodeNetState", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})", R"([{"syncPercent":"7"}])",
         R"({"active_links_count":null,"links_count":null,"node_address":null,"state":null,
             "target_state":null,"sync_percent":null})"},
        {"GetNodeNetState", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":[]})",
         R"({"error":"No network data"})"},
        {"GetNodeNetState", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})", R"("text")",
         R"({"error":"No network data"})"},
        {"GetNodeStatus", "{}", "{}", state, R"([{"networkName":"Dunmoor","activeLinksCount":3,"linksCount":5,
            "nodeAddress":"AB::CD","networkState":"NET_STATE_ONLINE","targetState":"NET_STATE_ONLINE",
            "syncPercent":"100","syncPercentRaw":99.5,"extra":1},{"networkName":"Halvern"}])"},
        {"GetNodeIP", R"({"network":"Dunmoor","jsonArray":"[\"AB::CD\"]"})",
         R"({"network":"Dunmoor","jsonArray":"[\"AB::CD\"]"})", R"({"result":{}})", "{}"},
        {"GetNodeIP", R"({"network":"Dunmoor","addr":"AB::CD","jsonArray":["AB::CD"]})",
         R"({"network":"Dunmoor","addr":"AB::CD","jsonArray":["AB::CD"]})", R"({"result":{}})", "{}"},
        {"NodeDump", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":"dump"})", R"("dump")"},
        {"NodeList", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":[]})", "[]"},
        {"NodeAdd", R"({"net":"Dunmoor","addr":"AB::CD","ip":"10.1.1.1","port":"8079"})",
         R"({"network":"Dunmoor","addr":"AB::CD","ip":"10.1.1.1","port":"8079"})", R"({"result":"successfully"})",
         R"("successfully")"},
    });
    // The message uses the dApp-facing parameter name: NodeAdd asks for address although the
    // command's key is addr. A number is neither an array nor a text that could hold one, so
    // jsonArray 5 is refused.
    runRefusals({
        {"NodeAdd", R"({"network":"Dunmoor","ip":"10.1.1.1"})", "Missing required parameter: address"},
        {"GetFee", "{}", "Missing required parameter: network"},
        {"GetNodeIP", R"({"network":"Dunmoor","jsonArray":5})", "Parameter 'jsonArray' must be an array"},
    });
}

// Alias handling for transfers, ledger, mempool and queue. The same dApp name can mean different
// command keys: address becomes addr_to when sending, addr for the mempool and wallet_address for
// the queue.
TEST_F(Web3CatalogueTest, TransferTransactionQueueAndMempoolMethods)
{
    // The command's view of the first two send rows. One request says net, walletName, toAddr,
    // tokenName and value, the other network, wallet, address, token and amount, and both must
    // arrive as these five keys.
    const char* sent = R"({"network":"Dunmoor","wallet":"w1","addr_to":"RCPT","token_name":"ZORB","amount":"5"})";
    // Renaming stops at the top level: net inside the json object of TxCreateJson stays net, and a
    // json text stays a text. When several aliases are given, one wins: of wallet W, addr A and
    // address B the mempool list sends B, and walletAddr C beats wallet W. RemoveItemQueue replies
    // with the bare true from result; the message beside it does not reach the dApp.
    runRows({
        {"SendTransaction", R"({"net":"Dunmoor","walletName":"w1","toAddr":"RCPT","tokenName":"ZORB","value":"5"})",
         sent, R"({"result":{"hash":"0xA"}})", R"({"hash":"0xA"})"},
        {"vorteline_sendTransaction",
         R"({"network":"Dunmoor","wallet":"w1","address":"RCPT","token":"ZORB","amount":"5"})", sent, "{}", "{}"},
        {"SendTransaction",
         R"({"network":"Dunmoor","wallet":"w1","addr":"RCPT","token":"ZORB","amount":"5","fee":"0.1"})",
         R"({"network":"Dunmoor","wallet":"w1","addr_to":"RCPT","token_name":"ZORB","amount":"5","fee":"0.1"})", "{}",
         "{}"},
        {"TxCreateJson", R"({"json":{"net":"Dunmoor","items":[]}})", R"({"json":{"net":"Dunmoor","items":[]}})", "{}",
         "{}"},
        {"TxCreateJson", R"({"json":"{\"net\":\"Dunmoor\"}"})", R"({"json":"{\"net\":\"Dunmoor\"}"})", "{}", "{}"},
        {"GetTransactions", R"({"net":"Dunmoor","addr":"ADDR1"})", R"({"network":"Dunmoor","addr":"ADDR1"})",
         R"({"result":[]})", "[]"},
        {"GetLedgerTxHash", R"({"network":"Dunmoor","hashTx":"0xB"})", R"({"network":"Dunmoor","tx_hash":"0xB"})", "{}",
         "{}"},
        {"GetMempoolList", R"({"network":"Dunmoor","wallet":"W","addr":"A","address":"B"})",
         R"({"network":"Dunmoor","addr":"B"})", R"({"result":[{"isFromMempool":true}]})",
         R"([{"isFromMempool":true}])"},
        {"GetMempoolList", R"({"network":"Dunmoor","walletAddr":"C","wallet":"W","chain":"main"})",
         R"({"network":"Dunmoor","addr":"C","chain":"main"})", "{}", "{}"},
        {"GetMempoolTxHash", R"({"net":"Dunmoor","hash":"0xC"})", R"({"network":"Dunmoor","tx_hash":"0xC"})", "{}",
         "{}"},
        {"getQueueList", R"({"address":"ADDR1"})", R"({"wallet_address":"ADDR1"})", R"({"result":[]})", "[]"},
        {"vorteline_getQueueList", R"({"wallet":"ADDR1"})", R"({"wallet_address":"ADDR1"})", "{}", "{}"},
        {"GetQueueHash", R"({"wallet":"ADDR1"})", R"({"wallet_address":"ADDR1"})", "{}", "{}"},
        {"RemoveItemQueue", R"({"wallet":"ADDR1","type":"single","idQueue":"7","addParam":"hard"})",
         R"({"wallet_address":"ADDR1","type":"single","queueHash":"7","addParam":"hard"})",
         R"({"result":true,"message":"Transaction removed"})", R"(true)"},
    });
    // An empty amount counts as given but unusable and gets its own message, unlike a missing one.
    // For TxCreateJson a real array and a text that holds an array are told apart: "must be an
    // object" against "must be a JSON object".
    runRefusals({
        {"SendTransaction", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5"})",
         "Missing required parameter: to"},
        {"SendTransaction", R"({"network":"Dunmoor","wallet":"w1","to":"R","token":"ZORB","amount":""})",
         "Parameter 'amount' cannot be empty"},
        {"TxCreateJson", R"({"json":[1]})", "Parameter 'json' must be an object"},
        {"TxCreateJson", R"({"json":"[1]"})", "Parameter 'json' must be a JSON object"},
    });
}

// Certificates answer with status and data and no result key, so their reply is passed on whole.
// Order lists come keyed by network: from an answer holding Halvern, Dunmoor and Aaa, a request
// for Dunmoor gets just Dunmoor's array. An entry that is not an array, or no entry at all,
// becomes an empty list.
TEST_F(Web3CatalogueTest, CertificateOrderAndVotingMethods)
{
    // Conversions follow the parameter's declared type. GetOrdersList turns srv_uid " 1 " into 1,
    // and CreateOrder turns expires "1700000000" into a number but leaves units "3600" a text; its
    // empty ext is left out. In VotingCreate the text "true" is not a Boolean and arrives as
    // false, while a real true stays true. hashTx maps to hash for CreateOrder and to tx_hash for
    // the voting dump.
    runRows({
        {"GetCertificates", "{}", "{}", R"({"status":"OK","errorMessage":"","data":[]})",
         R"({"status":"OK","errorMessage":"","data":[]})"},
        {"GetCertificates", R"({"categoryCert":"public"})", R"({"categoryCert":"public"})", "{}", "{}"},
        {"CreateCertificate", R"({"name":"dapp1","type":"sig_dil"})", R"({"certName":"dapp1","signCert":"sig_dil"})",
         R"({"status":"OK","errorMessage":"","data":{}})", R"({"status":"OK","errorMessage":"","data":{}})"},
        {"GetOrdersList", R"({"net":"Dunmoor","srv_uid":" 1 ","unit":2,"tokenName":"ZORB"})",
         R"({"network":"Dunmoor","srv_uid":1,"unit":2,"token_name":"ZORB"})",
         R"({"Halvern":[{"hash":"0xH"}],"Dunmoor":[{"hash":"0xD"}],"Aaa":"x"})", R"([{"hash":"0xD"}])"},
        {"GetOrdersList", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"Dunmoor":{}})", "[]"},
        {"GetOrdersList", R"({"network":"Dunmoor"})", R"({"network":"Dunmoor"})", "{}", "[]"},
        {"VotingList", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"([{"hash":"0xP","question":"Q"}])",
         R"([{"hash":"0xP","question":"Q"}])"},
        {"CreateOrder",
         R"({"net":"Dunmoor","direction":"sell","srv_uid":"1","value":"2.5","unit":"SEC","tokenName":"ZORB",
             "certName":"c","addr":"AAAA::0000::0000::0001","hashTx":"0xC","expires":"1700000000","units":"3600",
             "region":"Pello","continent":"Europe","ext":""})",
         R"({"network":"Dunmoor","direction":"sell","srv_uid":1,"value":"2.5","unit":"SEC","token_name":"ZORB",
             "certName":"c","addr":"AAAA::0000::0000::0001","hash":"0xC","expires":1700000000,"units":"3600",
             "region":"Pello","continent":"Europe"})",
         R"({"success":true,"message":"VPN order successfully created","hash":"0xAB"})",
         R"({"success":true,"message":"VPN order successfully created","hash":"0xAB"})"},
        {"vorteline_getVpnServerList", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})",
         R"([{"address":"10.1.0.1","port":8079,"nodeAddr":"AAAA::0000::0000::0001","pkey":"0xP","prices":[]}])",
         R"([{"address":"10.1.0.1","port":8079,"nodeAddr":"AAAA::0000::0000::0001","pkey":"0xP","prices":[]}])"},
        {"VotingDump", R"({"network":"Dunmoor","hashTx":"0xP"})", R"({"network":"Dunmoor","tx_hash":"0xP"})", "{}",
         "{}"},
        {"VotingCreate",
         R"({"network":"Dunmoor","walletName":"w1","question":"Q","voteOptions":"a,b","maxVotesCount":"3",
             "delegatedKeyRequired":"true","voteChangingAllowed":true})",
         R"({"network":"Dunmoor","wallet":"w1","question":"Q","voteOptions":"a,b","maxVotesCount":3,
             "delegatedKeyRequired":false,"voteChangingAllowed":true})",
         "{}", "{}"},
        {"VotingVote", R"({"network":"Dunmoor","wallet":"w1","hash":"0xP","optionIdx":"0","certName":"c"})",
         R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xP","optionIdx":"0","certName":"c"})", "{}", "{}"},
    });
    // unit is a number for GetOrdersList, so SEC is refused there, although CreateOrder accepts it
    // as a text. With several parameters missing, CreateOrder reports network.
    runRefusals({
        {"GetOrdersList", R"({"network":"Dunmoor","unit":"SEC"})",
         "Parameter 'unit' must be a valid number, got: 'SEC'"},
        {"CreateOrder", R"({"unit":"SEC"})", "Missing required parameter: network"},
        {"GetVpnServerList", "{}", "Missing required parameter: network"},
        {"CreateCertificate", R"({"type":"sig_dil"})", "Missing required parameter: certName"},
    });
    // A failed creation reaches the dApp as the command's own refusal.
    const Outcome noType =
        call(QStringLiteral("CreateCertificate"), json(R"({"certName":"dapp1"})").toObject(),
             R"({"result":{"status":"FAIL","errorMessage":"Signature type is required for certificate creation"}})");
    // The handler reported success, so this code comes from the content: status FAIL inside result
    // is turned into an error whose message is the command's errorMessage. The missing type is
    // left to the command; the method itself does not demand it.
    EXPECT_EQ(noType.code, -32000);
    EXPECT_EQ(noType.message, QStringLiteral("Signature type is required for certificate creation"));
}

// The conditional transaction methods accept several names for the same hash and for the owner of
// a transaction; the rows fix which name wins and which command key it becomes.
TEST_F(Web3CatalogueTest, ConditionalTransactionMethods)
{
    // The rows together give the order hash, hashTx, tx_hash, tx: with all four the 1 under hash
    // is sent, without hash the 2 under hashTx, then the 3, and tx alone sends 4. In CondTxList an
    // empty wallet is dropped as if not given, so address takes over as addr. srv_uid stays the
    // text "1" here, unlike in the order methods, where it becomes a number.
    runRows({
        {"CondTxInfo", R"({"network":"Dunmoor","tx":"4","tx_hash":"3","hashTx":"2","hash":"1"})",
         R"({"network":"Dunmoor","tx_hash":"1"})", "{}", "{}"},
        {"CondTxInfo", R"({"network":"Dunmoor","tx":"4","tx_hash":"3","H":"hex"})",
         R"({"network":"Dunmoor","tx_hash":"3","H":"hex"})", "{}", "{}"},
        {"CondTxHistory", R"({"network":"Dunmoor","tx":"4","hashFormat":"base58","action":"refill"})",
         R"({"network":"Dunmoor","tx_hash":"4","H":"base58","action":"refill"})", "{}", "{}"},
        {"CondTxHistory", R"({"network":"Dunmoor","tx":"4","tx_hash":"3","hashTx":"2"})",
         R"({"network":"Dunmoor","tx_hash":"2"})", "{}", "{}"},
        {"CondTxList", R"({"network":"Dunmoor","w":"w1","status":"all"})",
         R"({"network":"Dunmoor","wallet":"w1","status":"all"})", "{}", "{}"},
        {"CondTxList", R"({"network":"Dunmoor","wallet":"","address":"ADDR1","pkey_cert":"0xK"})",
         R"({"network":"Dunmoor","addr":"ADDR1","pkey_cert":"0xK"})", "{}", "{}"},
        {"CondTxList", R"({"network":"Dunmoor","pkey":"0xP"})", R"({"network":"Dunmoor","pkey_hash":"0xP"})", "{}",
         "{}"},
        {"CondTxCreate", R"({"network":"Dunmoor","wallet":"w1","tokenName":"ZORB","amount":"5","unit":"sec",
                            "srv_uid":"1","pKeyHash":"0xP"})",
         R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","unit":"sec","srv_uid":"1",
             "pkey_hash":"0xP"})",
         "{}", "{}"},
        {"CondTxRefill", R"({"net":"Dunmoor","walletName":"w1","token":"ZORB","value":"5","tx":"0xT"})",
         R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","tx_hash":"0xT"})", "{}", "{}"},
        {"CondTxRemove", R"({"network":"Dunmoor","wallet":"w1","hashes":"0xA,0xB","srv_uid":"1"})",
         R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xA,0xB","srv_uid":"1"})", "{}", "{}"},
    });
    // CondTxList needs one owner, and a wallet that is not a text, such as 5, does not count as
    // one. A missing network is reported before the missing owner. CondTxRemove refuses a hash or
    // hashes that is not a text even when the other one is usable, and the message repeats the
    // name the dApp used.
    runRefusals({
        {"CondTxList", R"({"network":"Dunmoor","status":"all"})", "One of wallet, addr or pKeyHash must be specified"},
        {"CondTxList", R"({"network":"Dunmoor","wallet":5})", "One of wallet, addr or pKeyHash must be specified"},
        {"CondTxList", R"({"status":"all"})", "Missing required parameter: network"},
        {"CondTxRemove", R"({"network":"Dunmoor","wallet":"w1","hashes":["0xA","0xB"],"srv_uid":"1"})",
         "Parameter 'hashes' must be a text: several hashes go as one comma-separated text"},
        {"CondTxRemove", R"({"network":"Dunmoor","wallet":"w1","hash":7,"hashes":"0xA","srv_uid":"1"})",
         "Parameter 'hash' must be a text: several hashes go as one comma-separated text"},
        {"CondTxRemove", R"({"network":"Dunmoor","wallet":"w1","hash":"0xA","srv_uid":""})",
         "Parameter 'srv_uid' cannot be empty"},
        {"CondTxInfo", R"({"network":"Dunmoor"})", "Missing required parameter: hash"},
    });
    // The lower-case spelling belongs to no method or alias, so the dispatcher answers with
    // -32601, a different code from the -32602 given for bad parameters of a known method.
    EXPECT_EQ(call(QStringLiteral("condTxHistory"), {}).code, -32601);
}

// Covers holding, taking, refilling and signing shared funds. The hash goes to the command as
// tx_hash throughout, but the names the dApp may use for it differ between the methods.
TEST_F(Web3CatalogueTest, SharedFundsMethods)
{
    // Token aliases have an order: tokenName T1 beats token T2, and token T2 beats ticker T3.
    // pKeyHashes is handed on as verificator_addrs with its blank after the comma intact. tsdArray
    // may be an array or a text and keeps its form. TxSharedSign goes through with a certificate
    // or with a wallet, whichever is given.
    runRows({
        {"TxSharedHold", R"({"net":"Dunmoor","wallet":"w1","tokenName":"ZORB","amount":"5",
                            "pKeyHashes":"0xA, 0xB","signMinimum":"2"})",
         R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","verificator_addrs":"0xA, 0xB",
             "signs_minimum":"2"})",
         R"({"result":{"hash":"0xH"}})", R"({"hash":"0xH"})"},
        {"TxSharedTake", R"({"network":"Dunmoor","wallet":"w1","hashTx":"0xH","token":"ZORB","addr":"R","value":"1"})",
         R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xH","token_name":"ZORB","addr":"R","amount":"1"})", "{}",
         "{}"},
        {"TxSharedRefill", R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xH","ticker":"T3","token":"T2",
                              "value":"1","tsdArray":[{"type":1}]})",
         R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xH","token_name":"T2","amount":"1","tsdArray":[{"type":1}]})",
         "{}", "{}"},
        {"TxSharedRefill", R"({"network":"Dunmoor","wallet":"w1","hash":"0xH","tokenName":"T1","token":"T2",
                              "value":"1","tsdArray":"[]"})",
         R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xH","token_name":"T1","amount":"1","tsdArray":"[]"})", "{}",
         "{}"},
        {"TxSharedSign", R"({"network":"Dunmoor","tx_in_hash":"0xH","cert":"c1"})",
         R"({"network":"Dunmoor","tx_hash":"0xH","certName":"c1"})", "{}", "{}"},
        {"TxSharedSign", R"({"network":"Dunmoor","hash":"0xH","walletName":"w1"})",
         R"({"network":"Dunmoor","tx_hash":"0xH","wallet":"w1"})", "{}", "{}"},
    });
    // TxSharedSign knows hash and tx_in_hash but not tx_hash, so the command's own key is answered
    // with "Missing required parameter: hash". TxSharedRefill does accept tx_hash. A tsdArray text
    // is parsed, and "{}" is valid JSON but no array.
    runRefusals({
        {"TxSharedSign", R"({"network":"Dunmoor","hash":"0xH"})", "Either wallet or certName must be provided"},
        {"TxSharedSign", R"({"network":"Dunmoor","tx_hash":"0xH","wallet":"w1"})", "Missing required parameter: hash"},
        {"TxSharedHold", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","value":"5","pKeyHashes":"0xA"})",
         "Missing required parameter: signMinimum"},
        {"TxSharedRefill",
         R"({"network":"Dunmoor","wallet":"w1","hash":"0xH","token":"T","value":"1","tsdArray":"{}"})",
         "Parameter 'tsdArray' must be a JSON array"},
    });
}

// A request with a value of its type for every parameter of a method.
QJsonObject fullRequest(const Web3::Web3Method& method)
{
    // Optional parameters and alternatives are filled in as well, so the request is not turned
    // down for something missing before the approval step under test.
    QJsonObject request;
    for (const Web3::ParamDef& def : method.parameters()) {
        // A parameter type without a case here would leave its parameter out of the request, so a
        // new type needs its value added.
        switch (def.type) {
        // "1" is a valid text for every text parameter, a percentage included.
        case Web3::ParamType::String: request.insert(def.name, QStringLiteral("1")); break;
        // Used for flags and counts alike, so each numeric parameter of a tested write method has
        // to accept 1.
        case Web3::ParamType::Number: request.insert(def.name, 1); break;
        case Web3::ParamType::Boolean: request.insert(def.name, true); break;
        // Empty containers are enough here: the check that uses the request is about the approval
        // hold, not about the content.
        case Web3::ParamType::Array: request.insert(def.name, QJsonArray()); break;
        case Web3::ParamType::Object: request.insert(def.name, QJsonObject()); break;
        }
    }
    return request;
}

// Walks the registry instead of a fixed list, so a write method added to the catalogue later is
// covered without touching the test. It dispatches by hand because call() would approve a held
// request at once.
TEST_F(Web3CatalogueTest, EveryWriteMethodWaitsForTheUser)
{
    const auto& commands = CommandExecution::CommandRegistry::instance();
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    // A set for quick lookup; methods whose command is not among the catalogue's commands are left
    // out of the walk.
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    // Remembers which methods were really examined. The list further down is checked against it,
    // so that a method skipped by mistake is noticed.
    QStringList walked;
    for (const Web3::Web3Method* method : Web3::Web3MethodRegistry::instance()->getAllMethods()) {
        // Methods that execute directly have no command descriptor to judge by; two of them are
        // checked separately at the end.
        if (method->handlesExecutionDirectly() || !known.count(method->commandClass().toStdString()))
            continue;
        const auto* descriptor = commands.findCommand(method->commandClass().toStdString());
        // Fatal, since the descriptor is dereferenced right after. It stops the whole test and not
        // just this method.
        ASSERT_NE(descriptor, nullptr);
        // Two signs count as a write: the command's type, or a descriptor that declares a change
        // of state although its type is not Write.
        const bool writes = descriptor->type() == CommandExecution::CommandType::Write || descriptor->changesState();
        // A method is skipped when neither the command nor the method itself speaks of a write;
        // one that asks for approval over a reading command stays in the walk.
        if (!writes && !method->requiresApproval())
            continue;
        SCOPED_TRACE(method->methodName().toStdString());
        // Catches the mismatch in which the command writes but the method does not say that it
        // needs approval.
        EXPECT_TRUE(method->requiresApproval()) << "a write the method list shows as free";
        walked << method->methodName();
        // The steps call() would do, repeated by hand: stale values of ran or decision from the
        // previous method would falsify the check below.
        last = Outcome();
        answer = QByteArray("{}");
        Web3Dispatcher::RequestContext ctx;
        // Built from the method's name and so different for each method, which lets the pending
        // list be searched for this one request.
        ctx.requestId = QStringLiteral("w-") + method->methodName();
        ctx.method = method->methodName();
        // No callbacks are set, so a refusal leaves no message; it shows up as a request that is
        // neither held nor run.
        ctx.params = fullRequest(*method);
        ctx.session = &session;
        dispatcher.dispatch(ctx);
        const bool held = dispatcher.pendingDirectApprovalIds().contains(ctx.requestId);
        // Two outcomes pass: the Web3 dispatcher holds the request, or the command reached the
        // framework handler with a decision other than automatic approval. A request refused for
        // its parameters meets neither condition and fails too, which is why the filled-in values
        // have to be valid.
        EXPECT_TRUE(held || (last.ran && last.decision != QuotaDecision::AutoApproved))
            << "ran=" << last.ran << " decision=" << last.decision;
        // Ends the request without running it, so the pending list does not grow over the walk.
        if (held)
            dispatcher.rejectDirectMethod(ctx.requestId);
    }
    // The walk alone would pass if a method and its command both lost their write marks, because
    // the method would then be skipped. Naming the expected writes makes such a loss visible.
    for (const char* write : {"vorteline_sendTransaction", "vorteline_nodeAdd", "vorteline_txSharedSign",
                              "vorteline_condTxRemove", "vorteline_removeItemQueue", "vorteline_createCertificate",
                              "vorteline_createOrder",
                              "vorteline_stake", "vorteline_unstake", "vorteline_stakeLockHold",
                              "vorteline_stakeLockTake", "vorteline_delegate", "vorteline_srvStakeDelegate",
                              "vorteline_srvStakeInvalidate", "vorteline_createOrderStaker",
                              "vorteline_createOrderValidator", "SrvDexOrderCreate", "SrvDexOrderRemove",
                              "SrvDexOrderUpdate", "SrvDexPurchase", "SrvDexPurchaseMulti", "SrvDexPurchaseAuto",
                              "SrvDexCancelAll", "SrvDexMigrate", "vorteline_cancelXchangeOrder",
                              "vorteline_txCreateJson", "vorteline_condTxCreate", "vorteline_condTxRefill",
                              "vorteline_txSharedHold", "vorteline_txSharedTake", "vorteline_txSharedRefill",
                              "vorteline_votingCreate", "vorteline_votingVote"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(write))) << write;

    // The two older exchange writes answer by themselves, and only once the user has answered.
    for (const char* removed : {"DexOrderCreate", "DexOrderPurchase"}) {
        SCOPED_TRACE(removed);
        // Lives for this iteration and is captured by reference, so the request has to be ended
        // before the loop body is left; the rejection below does that.
        bool answered = false;
        Web3Dispatcher::RequestContext ctx;
        ctx.requestId = QStringLiteral("w-") + QString::fromLatin1(removed);
        ctx.method = QString::fromLatin1(removed);
        // No parameters are set, so the hold checked below shows that these methods ask the user
        // even for an empty request.
        ctx.session = &session;
        // Either callback counts: what matters is when an answer comes, not what it says.
        ctx.onResult = [&answered](const QJsonValue&) { answered = true; };
        ctx.onError = [&answered](int, const QString&) { answered = true; };
        dispatcher.dispatch(ctx);
        // Held and not yet answered: the two checks together show that the method does not reply
        // on its own before the user has decided.
        EXPECT_TRUE(dispatcher.pendingDirectApprovalIds().contains(ctx.requestId));
        EXPECT_FALSE(answered);
        dispatcher.rejectDirectMethod(ctx.requestId);
        // A rejection must reach the dApp too; otherwise its request would stay open for good.
        EXPECT_TRUE(answered);
    }
}

namespace {

// `base` with the keys of `extra` added or replaced.
QJsonObject merged(const char* base, const char* extra)
{
    // Used on both sides of a rule row: the same base request is extended by the extra request,
    // and the base of expected keys by the extra expected keys.
    QJsonObject out = json(base).toObject();
    const QJsonObject more = json(extra).toObject();
    // insert() replaces a key that is already there, so an extra text can also override a base
    // value.
    for (auto it = more.begin(); it != more.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

}  // namespace

// The exchange parameters carry rules that depend on each other: a leftover flag means something
// only with a rate, and a minimum fill only with a policy that uses it. Each row states what is
// left for the command after these rules.
TEST_F(Web3CatalogueTest, SrvDexParameterRules)
{
    // Holds differences instead of full objects, so a row shows just the parameters its rule is
    // about.
    struct RuleRow {
        const char* method;
        const char* extraRequest;
        const char* extraSent;  // what the command receives beyond the method's base keys
    };
    // Written with the dApp's names (net, addr, tokenSell, amount), so each creation row also runs
    // through the renaming to the command's keys in orderSent.
    const char* orderRequest =
        R"({"net":"Dunmoor","addr":"ADDR1","tokenSell":"ZORB","tokenBuy":"QAV","amount":"5","rate":"2","fee":"0.1"})";
    // amount arrives as value here, while the transfer methods send the same dApp name on as
    // amount.
    const char* orderSent = R"({"network":"Dunmoor","wallet_address":"ADDR1","token_sell":"ZORB","token_buy":"QAV",
        "value":"5","rate":"2","fee":"0.1"})";
    // hash in this request is the order to buy from and reaches the command as order.
    const char* buyRequest = R"({"network":"Dunmoor","address":"ADDR1","hash":"0xO","value":"5","fee":"0.1"})";
    const char* buySent = R"({"network":"Dunmoor","wallet_address":"ADDR1","order":"0xO","value":"5","fee":"0.1"})";
    // A leftover flag without a rate is dropped; with a blank rate the flag still goes, but the
    // blanks are sent as they are. The policy any, trimmed, removes both fill keys, as does a
    // minimum without a policy. The comparison is case-sensitive, so ANY is sent on with its
    // minimum, and " aon " is recognised as something else and kept with its blanks. min_fill_pct
    // 25 becomes min_fill_value 25.
    const std::vector<RuleRow> rows = {
        {"SrvDexPurchase", R"({"leftoverEnabled":true})", "{}"},
        {"SrvDexPurchase", R"({"leftoverEnabled":true,"leftoverRate":"0.5"})",
         R"({"leftover_enabled":true,"leftover_rate":"0.5"})"},
        {"SrvDexPurchase", R"({"create_leftover_order":true,"leftover_rate":"   "})", R"({"leftover_rate":"   "})"},
        // A text is no Boolean: the flag converts to false and still follows the rate.
        {"SrvDexPurchase", R"({"leftoverEnabled":"true","leftoverRate":"0.5"})",
         R"({"leftover_enabled":false,"leftover_rate":"0.5"})"},
        {"SrvDexOrderCreate", R"({"fillPolicy":" any ","minFillValue":"10"})", "{}"},
        {"SrvDexOrderCreate", R"({"fill_policy":"any","min_fill_value":"10"})", "{}"},
        {"SrvDexOrderCreate", R"({"fillPolicy":"ANY","minFillValue":"10"})",
         R"({"fill_policy":"ANY","min_fill_value":"10"})"},
        {"SrvDexOrderCreate", R"({"minFillValue":"10"})", "{}"},
        {"SrvDexOrderCreate", R"({"fillPolicy":"min","minFillValue":"10"})",
         R"({"fill_policy":"min","min_fill_value":"10"})"},
        {"SrvDexOrderCreate", R"({"fillPolicy":"min_percent","min_fill_pct":"25"})",
         R"({"fill_policy":"min_percent","min_fill_value":"25"})"},
        {"SrvDexOrderCreate", R"({"fillPolicy":" aon "})", R"({"fill_policy":" aon "})"},
    };
    for (const RuleRow& row : rows) {
        // The rows use two methods, so the method's name alone selects the matching pair of base
        // request and base result.
        const bool create = QLatin1String(row.method) == QLatin1String("SrvDexOrderCreate");
        SCOPED_TRACE(std::string(row.method) + " " + row.extraRequest);
        const Outcome out =
            call(QString::fromLatin1(row.method), merged(create ? orderRequest : buyRequest, row.extraRequest));
        // Fatal: an empty sent object would otherwise be compared and hide the refusal message
        // printed here.
        ASSERT_TRUE(out.ran) << out.message.toStdString();
        // Compares the whole object, so an extraSent of {} states that the extra parameters were
        // removed completely.
        EXPECT_EQ(out.sent, merged(create ? orderSent : buySent, row.extraSent));
    }

    // The shared rows come fresh on every call and are appended as they are, twice if asked.
    using namespace Web3::SrvDexParams;
    // The argument decides whether pair, at index 1, is required; network stands before it.
    QList<Web3::ParamDef> list = networkAndPair(false);
    EXPECT_FALSE(list.at(1).required);
    EXPECT_TRUE(networkAndPair(true).at(1).required);
    // Appending an empty list changes nothing, so the size stays at the two entries for network
    // and pair.
    appendParams(list, {});
    EXPECT_EQ(list.size(), 2);
    // No check for duplicates is made: network is now in the list at index 0 and again at index 2.
    appendParams(list, networkOnly());
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(2).name, QStringLiteral("network"));
    // Input that is already in its final form: a rate with its flag, and a policy without a
    // minimum. The blanks around the 1 must survive, since trimming serves the test for emptiness
    // and is not written back.
    QVariantMap untouched{{QStringLiteral("leftover_rate"), QStringLiteral(" 1 ")},
                          {QStringLiteral("leftover_enabled"), true},
                          {QStringLiteral("fill_policy"), QStringLiteral("aon")}};
    // Both functions change the map in place, so a copy taken beforehand is needed to show that
    // nothing moved.
    const QVariantMap before = untouched;
    normalizeLeftoverParams(untouched);
    normalizeFillPolicyParams(untouched);
    EXPECT_EQ(untouched, before);
}

// The reading side of the exchange: these methods rename and check parameters in the same way as
// the writes, and the replies are the unwrapped results.
TEST_F(Web3CatalogueTest, SrvDexQueryMethods)
{
    // network_list may be an array or a text holding one and is passed on in that form. For the
    // history, hash means the order and becomes order, while limit stays the text "10". The dry
    // run sends rate as min_rate, and its leftoverEnabled is dropped because no leftover rate
    // comes with it.
    runRows({
        {"GetSrvDexPairs", R"({"network":"Kestrel","network_list":["Dunmoor","Halvern"]})",
         R"({"network":"Kestrel","network_list":["Dunmoor","Halvern"]})",
         R"({"result":{"Dunmoor":{},"Halvern":{},"Kestrel":{}}})", R"({"Dunmoor":{},"Halvern":{},"Kestrel":{}})"},
        {"vorteline_getSrvDexPairs", R"({"net":"Dunmoor","networkList":"[\"Halvern\"]"})",
         R"({"network":"Dunmoor","network_list":"[\"Halvern\"]"})", "{}", "{}"},
        {"getSrvDexOrders", R"({"net":"Dunmoor","pair":"ZORB/QAV","seller":"ADDR1"})",
         R"({"network":"Dunmoor","pair":"ZORB/QAV","seller":"ADDR1"})", R"({"result":[]})", "[]"},
        {"GetSrvDexStatus", R"({"network":"Dunmoor","pair":"ZORB/QAV"})", R"({"network":"Dunmoor","pair":"ZORB/QAV"})",
         "{}", "{}"},
        {"GetSrvDexOrderBook", R"({"network":"Dunmoor","pair":"ZORB/QAV"})",
         R"({"network":"Dunmoor","pair":"ZORB/QAV"})", R"({"result":{"bids":[],"asks":[]}})",
         R"({"bids":[],"asks":[]})"},
        {"GetSrvDexOrderBook", R"({"network":"Dunmoor","pair":"ZORB/QAV","depth":"5"})",
         R"({"network":"Dunmoor","pair":"ZORB/QAV","depth":"5"})", "{}", "{}"},
        {"GetSrvDexHistory", R"({"network":"Dunmoor","hash":"0xO"})", R"({"network":"Dunmoor","order":"0xO"})", "{}",
         "{}"},
        {"GetSrvDexHistory", R"({"network":"Dunmoor","pair":"ZORB/QAV","limit":"10","bucket":"1h","view":"ohlc"})",
         R"({"network":"Dunmoor","pair":"ZORB/QAV","limit":"10","bucket":"1h","view":"ohlc"})", "{}", "{}"},
        {"GetSrvDexPurchaseAutoDryRun",
         R"({"network":"Dunmoor","addr":"ADDR1","token_sell":"ZORB","token_buy":"QAV","amount":"5","rate":"2",
             "leftoverEnabled":true})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","token_sell":"ZORB","token_buy":"QAV","value":"5",
             "min_rate":"2"})",
         R"({"result":{"matched":[]}})", R"({"matched":[]})"},
    });
    // The history needs a pair or an order, and an empty pair counts as none. The refused list is
    // reported as networkList, the spelling used in the request, not as the command's
    // network_list.
    runRefusals({
        {"GetSrvDexHistory", R"({"network":"Dunmoor","pair":""})", "Either pair or order must be specified"},
        {"GetSrvDexOrders", R"({"network":"Dunmoor"})", "Missing required parameter: pair"},
        {"GetSrvDexPairs", R"({"pair":"ZORB/QAV"})", "Missing required parameter: network"},
        {"GetSrvDexPairs", R"({"network":"Dunmoor","networkList":5})", "Parameter 'networkList' must be an array"},
    });
    const Outcome read = call(QStringLiteral("GetSrvDexOrderBook"),
                              json(R"({"network":"Dunmoor","pair":"ZORB/QAV"})").toObject());
    // Denied is also the default of an Outcome, so this shows that the read reached the handler
    // and that the quota let it through.
    EXPECT_NE(read.decision, QuotaDecision::Denied);
}

// Orders, purchases and bulk cancelling. Most rows differ in the name the dApp uses for the wallet
// address, the order or the amount, and meet in the same command keys.
TEST_F(Web3CatalogueTest, SrvDexOrderAndPurchaseMethods)
{
    // An array of orders becomes one comma-separated text without its empty and non-text entries:
    // ["h1","",7,"h2"] is sent as h1,h2. A text is left alone, blanks included. rate_cap becomes
    // min_rate for the automatic purchase, whose flag and rate for the leftover both pass because
    // both are given. For SrvDexMigrate the order to move is sent as from.
    runRows({
        {"SrvDexPurchaseMulti", R"({"network":"Dunmoor","addr":"ADDR1","orders":["h1","",7,"h2"],"value":"5","fee":"1"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","orders":"h1,h2","value":"5","fee":"1"})",
         R"({"result":{"tx_hash":"0xT","success":true}})", R"({"tx_hash":"0xT","success":true})"},
        {"srvDexPurchaseMulti", R"({"network":"Dunmoor","addr":"ADDR1","orders":" h1, h2","value":"5","fee":"1"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","orders":" h1, h2","value":"5","fee":"1"})", "{}", "{}"},
        // The alias the method's description offers an array under is joined the same way.
        {"SrvDexPurchaseMulti",
         R"({"network":"Dunmoor","addr":"ADDR1","orderHashes":["h1","h2"],"value":"5","fee":"1","unit":"sell"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","orders":"h1,h2","value":"5","fee":"1","unit":"sell"})", "{}",
         "{}"},
        {"vorteline_srvDexOrderCreate",
         R"({"network":"Dunmoor","walletAddress":"ADDR1","token_sell":"ZORB","token_buy":"QAV","value":"5","rate":"2",
             "fee":"1","side":"sell"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","token_sell":"ZORB","token_buy":"QAV","value":"5","rate":"2",
             "fee":"1","side":"sell"})",
         "{}", "{}"},
        {"SrvDexOrderRemove", R"({"network":"Dunmoor","addr":"ADDR1","orderHash":"0xO","fee":"1"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","order":"0xO","fee":"1"})", "{}", "{}"},
        {"SrvDexOrderUpdate", R"({"network":"Dunmoor","addr":"ADDR1","order":"0xO","amount":"7","fee":"1"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","order":"0xO","value":"7","fee":"1"})", "{}", "{}"},
        {"SrvDexPurchaseAuto", R"({"network":"Dunmoor","addr":"ADDR1","tokenSell":"ZORB","tokenBuy":"QAV","value":"5",
                                  "rate_cap":"3","side":"buy","leftoverRate":"2.5","create_leftover_order":true})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","token_sell":"ZORB","token_buy":"QAV","value":"5",
             "min_rate":"3","side":"buy","leftover_rate":"2.5","leftover_enabled":true})",
         "{}", "{}"},
        {"SrvDexCancelAll",
         R"({"network":"Dunmoor","addr":"ADDR1","seller":"ADDR1","pair":"ZORB/QAV","fee":"1","side":"buy","limit":"3"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","seller":"ADDR1","pair":"ZORB/QAV","fee":"1","side":"buy",
             "limit":"3"})",
         "{}", "{}"},
        {"SrvDexMigrate", R"({"network":"Dunmoor","addr":"ADDR1","order":"0xL","rate":"2","fee":"1"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","from":"0xL","rate":"2","fee":"1"})", "{}", "{}"},
    });
    // An orders array of ["",7] is filtered down to nothing and then refused as empty, not as
    // missing. Cancelling all orders demands a side, so a dApp has to say which side of the pair
    // it means. A missing address is reported under the dApp's name walletAddress, not as
    // wallet_address.
    runRefusals({
        {"SrvDexCancelAll", R"({"network":"Dunmoor","addr":"ADDR1","seller":"ADDR1","pair":"ZORB/QAV","fee":"1"})",
         "Missing required parameter: side"},
        {"SrvDexPurchaseMulti", R"({"network":"Dunmoor","addr":"ADDR1","orders":["",7],"value":"5","fee":"1"})",
         "Parameter 'orders' cannot be empty"},
        {"SrvDexPurchase", R"({"network":"Dunmoor","addr":"ADDR1","order":"0xO","value":"5"})",
         "Missing required parameter: fee"},
        {"SrvDexOrderCreate", R"({"network":"Dunmoor","tokenSell":"ZORB","tokenBuy":"QAV","value":"5","rate":"2",
                                 "fee":"1"})",
         "Missing required parameter: walletAddress"},
    });
}

// Staking has two generations of names over the same command keys: vorteline_stake and
// vorteline_stakeLockHold send the same parameters, as do vorteline_unstake and
// vorteline_stakeLockTake.
TEST_F(Web3CatalogueTest, StakingAndDelegationMethods)
{
    const auto* registry = Web3::Web3MethodRegistry::instance();
    const auto nameOf = [registry](const char* alias) {
        return registry->findMethod(QString::fromLatin1(alias))->methodName();
    };
    // StakeLockHold and StakeLockTake are each declared by two methods and go to the later one;
    // Unstake has a single owner and stays with vorteline_unstake.
    EXPECT_EQ(nameOf("StakeLockHold"), QStringLiteral("vorteline_stakeLockHold"));
    EXPECT_EQ(nameOf("StakeLockTake"), QStringLiteral("vorteline_stakeLockTake"));
    EXPECT_EQ(nameOf("Unstake"), QStringLiteral("vorteline_unstake"));
    // The signature is headed by the method's alias, although a call to StakeLockHold is answered
    // by the other staking method. It lists duration, the name this method uses for timeStaking.
    EXPECT_EQ(registry->findMethod(QStringLiteral("vorteline_stake"))->methodSignature(),
              QStringLiteral("StakeLockHold(network, wallet, token, amount, duration, reinvest)"));

    // Sent unchanged under two names, once to vorteline_stake and once through the alias, to show
    // that both methods take timeStaking and produce stakeSent.
    const char* stake = R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5","timeStaking":"271231"})";
    const char* stakeSent =
        R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","timeStaking":"271231"})";
    // Expected by three methods, for which hash and hashTx, and wallet and walletName, come down
    // to the same three keys.
    const char* hashSent = R"({"network":"Dunmoor","wallet":"w1","tx_hash":"0xS"})";
    // reinvest reaches the command as a text: the number 100 becomes "100", "12.5" stays, and
    // false means no reinvestment, so the key is left out and the result equals stakeSent.
    // stakeNoBaseFlag goes the other way, from the text "1" to the number 1. nodeAddress and cert
    // are sent as nodeAddr and certName.
    runRows({
        {"vorteline_stake", stake, stakeSent, R"({"result":{"tx_hash":"0xS"}})", R"({"tx_hash":"0xS"})"},
        {"StakeLockHold", stake, stakeSent, "{}", "{}"},
        {"vorteline_stakeLockHold",
         R"({"net":"Dunmoor","walletName":"w1","tokenName":"ZORB","value":"5","duration":"271231",
             "stakeNoBaseFlag":"1","reinvest":"12.5"})",
         R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","timeStaking":"271231",
             "stakeNoBaseFlag":1,"reinvest":"12.5"})",
         "{}", "{}"},
        {"vorteline_stake", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","value":"5","duration":"271231",
                               "reinvest":100})",
         R"({"network":"Dunmoor","wallet":"w1","token_name":"ZORB","amount":"5","timeStaking":"271231",
             "reinvest":"100"})",
         "{}", "{}"},
        {"vorteline_stake", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5","duration":"271231",
                               "reinvest":false})",
         stakeSent, "{}", "{}"},
        {"Unstake", R"({"network":"Dunmoor","wallet":"w1","hash":"0xS"})", hashSent, "{}", "{}"},
        {"StakeLockTake", R"({"network":"Dunmoor","walletName":"w1","hashTx":"0xS"})", hashSent, "{}", "{}"},
        {"SrvStakeInvalidate", R"({"network":"Dunmoor","wallet":"w1","hashTx":"0xS"})", hashSent, "{}", "{}"},
        {"Delegate", R"({"network":"Dunmoor","wallet":"w1","certName":"c1","value":"5"})",
         R"({"network":"Dunmoor","wallet":"w1","certName":"c1","amount":"5"})", "{}", "{}"},
        {"SrvStakeDelegate", R"({"network":"Dunmoor","wallet":"w1","nodeAddress":"AB::CD","cert":"c1","amount":"5"})",
         R"({"network":"Dunmoor","wallet":"w1","nodeAddr":"AB::CD","certName":"c1","amount":"5"})", "{}", "{}"},
        {"CreateOrderStaker", R"({"network":"Dunmoor","wallet":"w1"})", R"({"network":"Dunmoor","wallet":"w1"})", "{}",
         "{}"},
        {"CreateOrderValidator", R"({"network":"Dunmoor","valueMin":"1","valueMax":"9","tax":"20.0","cert":"c1"})",
         R"({"network":"Dunmoor","valueMin":"1","valueMax":"9","tax":"20.0","certName":"c1"})",
         R"({"result":{"hash":"0xV","status":"ok"}})", R"({"hash":"0xV","status":"ok"})"},
        {"GetStakeKeys", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":{"keys":[]}})",
         R"({"keys":[]})"},
        {"GetListKeys", R"({"net":"Dunmoor"})", R"({"network":"Dunmoor"})", R"({"result":{"keys":[]}})",
         R"({"keys":[]})"},
    });
    // The same missing value has two names: vorteline_stake asks for duration,
    // vorteline_stakeLockHold for timeStaking. reinvest false is accepted as "none", but true
    // gives no percentage and is refused; 101 lies just outside the range and half is no number,
    // and for these texts the message quotes the value.
    runRefusals({
        {"vorteline_stakeLockHold", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","value":"5",
                                       "timeStaking":"271231","stakeNoBaseFlag":"yes"})",
         "Parameter 'stakeNoBaseFlag' must be a valid number, got: 'yes'"},
        {"vorteline_stake", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5"})",
         "Missing required parameter: duration"},
        {"vorteline_stakeLockHold", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5"})",
         "Missing required parameter: timeStaking"},
        {"SrvStakeDelegate", R"({"network":"Dunmoor","wallet":"w1","cert":"c1","amount":"5"})",
         "Missing required parameter: nodeAddr"},
        {"vorteline_stake", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5","duration":"271231",
                               "reinvest":true})",
         "Parameter 'reinvest' must be a percentage from 0 to 100"},
        {"vorteline_stake", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","amount":"5","duration":"271231",
                               "reinvest":"101"})",
         "Parameter 'reinvest' must be a percentage from 0 to 100, got: '101'"},
        {"vorteline_stakeLockHold", R"({"network":"Dunmoor","wallet":"w1","token":"ZORB","value":"5",
                                       "timeStaking":"271231","reinvest":"half"})",
         "Parameter 'reinvest' must be a percentage from 0 to 100, got: 'half'"},
    });
    // The delegation's own check of the node address is the command's, not the method's.
    const Outcome delegate =
        call(QStringLiteral("Delegate"), json(R"({"network":"Dunmoor","wallet":"w1","cert":"c1","amount":"5"})").toObject());
    // Without a node address Delegate still runs its command, while SrvStakeDelegate refuses the
    // same request for the missing nodeAddr.
    EXPECT_TRUE(delegate.ran);
}

namespace {

// At namespace scope because qInstallMessageHandler takes a plain function pointer, which cannot
// capture a list belonging to the test.
QStringList s_legacyLines;

void collectLegacyLines(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // Keeps the lines with this tag and swallows the rest, so other log output is not printed
    // while the handler is installed.
    if (message.contains(QStringLiteral("[Web3LegacyDex]")))
        s_legacyLines << message;
}

}  // namespace

// Legacy methods log a notice on use. The calls are made first, with the log captured in between,
// and the checks follow once normal logging is back.
TEST_F(Web3CatalogueTest, LegacyExchangeMethods)
{
    s_legacyLines.clear();
    // The former handler is returned and must be kept, since it is put back after the calls.
    const QtMessageHandler previous = qInstallMessageHandler(collectLegacyLines);
    const Outcome pairs = call(QStringLiteral("GetDexPairs"), json(R"({"network":"Dunmoor"})").toObject(),
                               R"({"result":{"Dunmoor":["ZORB/QAV"]}})");
    // The log is copied and cleared after a call, so that the lines can be matched to the request
    // that caused them.
    const QStringList pairsLines = s_legacyLines;
    s_legacyLines.clear();
    // Sent without parameters on purpose: the notice is expected even when the request itself is
    // refused.
    const Outcome noNetwork = call(QStringLiteral("GetDexPairs"), {});
    const QStringList noNetworkLines = s_legacyLines;
    s_legacyLines.clear();
    const Outcome cancel = call(QStringLiteral("CancelXchangeOrder"),
                                json(R"({"network":"Dunmoor","addr":"ADDR1","orderHash":"0xX","fee":"1"})").toObject());
    const QStringList cancelLines = s_legacyLines;
    s_legacyLines.clear();
    // Creation is called without parameters and the purchase with a few, to show that neither the
    // missing nor the given ones change the answer.
    const Outcome create = call(QStringLiteral("DexOrderCreate"), {});
    const Outcome purchase = call(QStringLiteral("dexOrderPurchase"),
                                  json(R"({"network":"Dunmoor","wallet":"w1","hash":"0xO"})").toObject());
    // These two calls share one copy of the log, which is why its size is checked against two.
    const QStringList removedLines = s_legacyLines;
    // Put back before the first check, so that nothing logged from here on is swallowed.
    qInstallMessageHandler(previous);

    EXPECT_EQ(pairs.reply, json(R"({"Dunmoor":["ZORB/QAV"]})"));
    // Fatal, because first() needs a non-empty list. One successful call must leave exactly one
    // notice.
    ASSERT_EQ(pairsLines.size(), 1);
    // Compared in full, with the quotes around the names and the blank after each equals sign, so
    // the notice can be searched for by a fixed text.
    EXPECT_EQ(pairsLines.first(),
              QStringLiteral(R"([Web3LegacyDex] method= "GetDexPairs" recommended= "GetSrvDexPairs" )"
                             "action=migrate_to_srv_dex"));
    EXPECT_FALSE(noNetworkLines.isEmpty());
    EXPECT_EQ(noNetwork.code, -32602);
    EXPECT_EQ(noNetwork.message, QStringLiteral("Missing required parameter: network"));
    ASSERT_FALSE(cancelLines.isEmpty());
    // The call used the alias CancelXchangeOrder, but the notice gives the method's own name.
    EXPECT_TRUE(cancelLines.first().contains(QStringLiteral(R"(method= "vorteline_cancelXchangeOrder")")));
    // orderHash becomes tx_hash here, while the newer order removal sends the same dApp name on as
    // order.
    EXPECT_EQ(cancel.sent, json(R"({"network":"Dunmoor","wallet_address":"ADDR1","tx_hash":"0xX","fee":"1"})"));

    // The removed methods wait for the user, then name their successor and run nothing.
    EXPECT_FALSE(create.ran);
    // An empty request gets this answer and not a -32602 refusal, so the parameters are not
    // checked before the successor is named. call() had approved the held request first.
    EXPECT_EQ(create.code, -32000);
    EXPECT_EQ(create.message, QStringLiteral("Legacy method DexOrderCreate is not supported. Use SrvDexOrderCreate."));
    EXPECT_FALSE(purchase.ran);
    EXPECT_EQ(purchase.code, -32000);
    EXPECT_EQ(purchase.message, QStringLiteral("Legacy method DexOrderPurchase is not supported. Use SrvDexPurchase "
                                               "with parameters: network, walletAddress, order, value, fee."));
    EXPECT_EQ(removedLines.size(), 2);

    // Legacy reads still work: the order list takes the seller as the wallet address, and the pair
    // rate keeps tokenFrom and tokenTo as they are.
    runRows({
        {"GetDexOrderList", R"({"network":"Dunmoor","seller":"ADDR1","status":"opened"})",
         R"({"network":"Dunmoor","wallet_address":"ADDR1","status":"opened"})", R"({"result":[]})", "[]"},
        {"getDexPairRate", R"({"net":"Dunmoor","tokenFrom":"ZORB","tokenTo":"QAV"})",
         R"({"network":"Dunmoor","tokenFrom":"ZORB","tokenTo":"QAV"})", R"({"result":{"rate":"2"}})",
         R"({"rate":"2"})"},
    });
    const Web3::Web3Method* rate = Web3::Web3MethodRegistry::instance()->findMethod(QStringLiteral("GetDexPairRate"));
    // The description is what a dApp developer reads, so the deprecation mark and the name of the
    // replacement are pinned word for word.
    EXPECT_EQ(rate->description(), QStringLiteral("[DEPRECATED] Get legacy Xchange pair exchange rate. Use "
                                                  "GetSrvDexMarketRate (extended API) instead."));
}

// The catalogue as a whole: names sort by code units (bare capitalised names first), the
// exchange methods make up the dex category, and no method is left in the base category.
TEST_F(Web3CatalogueTest, WholeCatalogueOrderAndCategories)
{
    // A catalogue of its own: other tests add probe methods to the process-wide one.
    Web3::Web3MethodRegistry catalogue;
    // Fills the empty registry with the whole catalogue, so the counts below depend on nothing but
    // the catalogue itself.
    Web3::registerWeb3Catalogue(catalogue);
    const Web3::Web3MethodRegistry* registry = &catalogue;
    const QStringList names = registry->getMethodNames();
    // first() and last() need a non-empty list, so this check is fatal.
    ASSERT_FALSE(names.isEmpty());
    // Capital letters sort before lower-case ones, so D, G and S come ahead of the v of the
    // prefix; among the names in D, Create precedes Purchase.
    EXPECT_EQ(names.first(), QStringLiteral("DexOrderCreate"));
    EXPECT_EQ(names.last(), QStringLiteral("vorteline_votingVote"));
    const qsizetype firstPrefixed = names.indexOf(QStringLiteral("vorteline_cancelXchangeOrder"));
    // indexOf gives -1 for a missing name, and the next check looks one place to the left, so
    // anything below 1 has to stop the test.
    ASSERT_GT(firstPrefixed, 0);
    EXPECT_EQ(names.at(firstPrefixed - 1), QStringLiteral("SrvDexPurchaseMulti"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Checks the split at every position: left of firstPrefixed no name carries the prefix,
        // and from there on each one does. A single misplaced name fails at its own index.
        EXPECT_EQ(names.at(i).startsWith(QStringLiteral("vorteline_")), i >= firstPrefixed) << names.at(i).toStdString();
        // No alias is spelled like a method name.
        EXPECT_TRUE(registry->resolveAlias(names.at(i)).isEmpty()) << names.at(i).toStdString();
    }
    QStringList dex;
    for (const Web3::Web3Method* method : registry->getMethodsByCategory(QStringLiteral("dex")))
        dex << method->methodName();
    // The count covers the legacy and the newer exchange methods together, so a method filed under
    // another category changes it; the joined names show which ones are there.
    EXPECT_EQ(dex.size(), 20) << dex.join(QLatin1Char(' ')).toStdString();
    // A method that does not set a category of its own would turn up here.
    EXPECT_TRUE(registry->getMethodsByCategory(QStringLiteral("general")).isEmpty());
    EXPECT_EQ(registry->getMethodsByCategory(QStringLiteral("staking")).size(), 11);
}

// The catalogue holds exactly the methods a dApp is promised, no more and no fewer.
TEST_F(Web3CatalogueTest, CatalogueHoldsExactlyTheListedNames)
{
    // Written out by hand and not derived from the registry, so that adding, renaming or removing
    // a method needs a deliberate change here. The order does not matter; both sides are sorted
    // before they are compared.
    const QStringList listed = {
        "vorteline_getWallets", "vorteline_getWalletData", "vorteline_getWalletsWithData",
        "vorteline_getWalletOutputs", "vorteline_getNetworks", "vorteline_getFee", "vorteline_getNetId",
        "vorteline_getNodeNetState", "vorteline_getNodeStatus", "vorteline_getNodeIP", "vorteline_nodeDump",
        "vorteline_nodeList", "vorteline_nodeAdd", "vorteline_getTransactions", "vorteline_getLedgerTxHash",
        "vorteline_sendTransaction", "vorteline_txCreateJson", "vorteline_condTxCreate", "vorteline_condTxRefill",
        "vorteline_condTxRemove", "vorteline_condTxInfo", "vorteline_condTxHistory", "vorteline_condTxList",
        "vorteline_txSharedHold", "vorteline_txSharedTake", "vorteline_txSharedRefill", "vorteline_txSharedSign",
        "vorteline_stake", "vorteline_unstake", "vorteline_stakeLockHold", "vorteline_stakeLockTake",
        "vorteline_delegate", "vorteline_srvStakeDelegate", "vorteline_srvStakeInvalidate",
        "vorteline_createOrderStaker", "vorteline_createOrderValidator", "vorteline_getStakeKeys",
        "vorteline_getListKeys", "vorteline_getCertificates", "vorteline_createCertificate", "vorteline_getOrdersList",
        "vorteline_createOrder", "vorteline_getMempoolList", "vorteline_getMempoolTxHash", "GetQueueList",
        "vorteline_getQueueHash", "vorteline_removeItemQueue", "GetDexOrderList", "GetDexPairs", "GetDexPairRate",
        "DexOrderPurchase", "DexOrderCreate", "vorteline_cancelXchangeOrder", "GetSrvDexPairs", "GetSrvDexOrderBook",
        "GetSrvDexOrders", "GetSrvDexHistory", "GetSrvDexStatus", "SrvDexOrderCreate", "SrvDexOrderRemove",
        "SrvDexOrderUpdate", "SrvDexPurchase", "SrvDexPurchaseMulti", "GetSrvDexPurchaseAutoDryRun",
        "SrvDexPurchaseAuto", "SrvDexCancelAll", "SrvDexMigrate", "vorteline_votingList", "vorteline_votingDump",
        "vorteline_votingCreate", "vorteline_votingVote", "vorteline_getVpnServerList", "vorteline_ping",
        "vorteline_getMethods", "vorteline_getVersions", "vorteline_connect", "vorteline_disconnect",
        "vorteline_checkMethodPermission"};
    // A registry of its own again, because an exact comparison would fail on methods that other
    // tests add to the shared one.
    Web3::Web3MethodRegistry catalogue;
    Web3::registerWeb3Catalogue(catalogue);
    QStringList expected = listed;
    expected.sort();
    QStringList names = catalogue.getMethodNames();
    names.sort();
    // Compares sorted lists and not sets, so a name listed twice would fail as well.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 78);
    // Every alias a method offers reaches a method (a few are shared by two: the later answers).
    for (const QString& name : std::as_const(names))
        for (const QString& alias : catalogue.findMethod(name)->methodAliases())
            EXPECT_FALSE(catalogue.resolveAlias(alias).isEmpty()) << alias.toStdString();
    // Looked up by alias; the listing method and the creating one differ in approval: creating an
    // order needs the user, reading the server list does not.
    EXPECT_EQ(catalogue.findMethod(QStringLiteral("CreateOrder"))->category(), QStringLiteral("orders"));
    EXPECT_TRUE(catalogue.findMethod(QStringLiteral("CreateOrder"))->requiresApproval());
    EXPECT_EQ(catalogue.findMethod(QStringLiteral("GetVpnServerList"))->category(), QStringLiteral("vpn"));
    EXPECT_FALSE(catalogue.findMethod(QStringLiteral("GetVpnServerList"))->requiresApproval());
}

namespace {

// Filled by the message handler below, which as a plain function has no access to the test's own
// variables.
QStringList s_registered;

void collectRegistrations(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // The registration order is read from the log, since getMethodNames() returns the names
    // sorted. The first word after this head is taken as the method's name, so the test depends on
    // the wording of that message.
    const QString head = QStringLiteral("[Web3Method] Registering method: ");
    if (message.startsWith(head))
        s_registered << message.mid(head.size()).section(QLatin1Char(' '), 0, 0);
}

}  // namespace

// The catalogue registers the 78 methods in its fixed order, each with exactly the aliases it
// promises: 106 declarations naming 103 aliases, since three are declared twice and the later
// registration keeps them. The method list a dApp reads counts the same 78.
TEST_F(Web3CatalogueTest, RegistrationOrderAndAliasTable)
{
    // One method with the aliases it declares; the place of the entry in the table stands for its
    // place in the registration order.
    struct Entry {
        const char* name;
        const char* aliases;  // space-separated, in declaration order
    };
    // Both the order of the entries and the order of the aliases within one are checked. The
    // aliases must be separated by exactly one blank, since splitting keeps empty parts and a
    // double blank would produce an empty alias.
    const Entry promised[] = {
        {"vorteline_getWallets", "GetWallets"},
        {"vorteline_getWalletData", "GetDataWallet"},
        {"vorteline_getWalletsWithData", "GetWallets"},
        {"vorteline_getWalletOutputs", "GetWalletOutputs"},
        {"vorteline_getNetworks", "GetNetworks"},
        {"vorteline_getFee", "GetFee"},
        {"vorteline_getNetId", "GetNetId"},
        {"vorteline_getNodeNetState", "GetNodeNetState"},
        {"vorteline_getNodeStatus", "GetNodeStatus"},
        {"vorteline_getNodeIP", "GetNodeIP"},
        {"vorteline_nodeDump", "NodeDump"},
        {"vorteline_nodeList", "NodeList"},
        {"vorteline_nodeAdd", "NodeAdd"},
        {"vorteline_getTransactions", "GetTransactions"},
        {"vorteline_getLedgerTxHash", "GetLedgerTxHash"},
        {"vorteline_sendTransaction", "SendTransaction"},
        {"vorteline_txCreateJson", "TxCreateJson"},
        {"vorteline_condTxCreate", "CondTxCreate"},
        {"vorteline_condTxRefill", "CondTxRefill"},
        {"vorteline_condTxRemove", "CondTxRemove"},
        {"vorteline_condTxInfo", "CondTxInfo"},
        {"vorteline_condTxHistory", "CondTxHistory"},
        {"vorteline_condTxList", "CondTxList"},
        {"vorteline_txSharedHold", "TxSharedHold"},
        {"vorteline_txSharedTake", "TxSharedTake"},
        {"vorteline_txSharedRefill", "TxSharedRefill"},
        {"vorteline_txSharedSign", "TxSharedSign"},
        {"vorteline_stake", "StakeLockHold"},
        {"vorteline_unstake", "StakeLockTake Unstake"},
        {"vorteline_stakeLockHold", "StakeLockHold"},
        {"vorteline_stakeLockTake", "StakeLockTake"},
        {"vorteline_delegate", "Delegate"},
        {"vorteline_srvStakeDelegate", "SrvStakeDelegate"},
        {"vorteline_srvStakeInvalidate", "SrvStakeInvalidate"},
        {"vorteline_createOrderStaker", "CreateOrderStaker"},
        {"vorteline_createOrderValidator", "CreateOrderValidator"},
        {"vorteline_getStakeKeys", "GetStakeKeys"},
        {"vorteline_getListKeys", "GetListKeys"},
        {"vorteline_getCertificates", "GetCertificates"},
        {"vorteline_createCertificate", "CreateCertificate"},
        {"vorteline_getOrdersList", "GetOrdersList"},
        {"vorteline_createOrder", "CreateOrder"},
        {"vorteline_getMempoolList", "GetMempoolList"},
        {"vorteline_getMempoolTxHash", "GetMempoolTxHash"},
        {"GetQueueList", "vorteline_getQueueList getQueueList"},
        {"vorteline_getQueueHash", "GetQueueHash"},
        {"vorteline_removeItemQueue", "RemoveItemQueue"},
        {"GetDexOrderList", "vorteline_getDexOrderList getDexOrderList"},
        {"GetDexPairs", "vorteline_getDexPairs getDexPairs"},
        {"GetDexPairRate", "vorteline_getDexPairRate getDexPairRate"},
        {"DexOrderPurchase", "vorteline_dexOrderPurchase dexOrderPurchase"},
        {"DexOrderCreate", "vorteline_dexOrderCreate dexOrderCreate"},
        {"vorteline_cancelXchangeOrder", "CancelXchangeOrder cancelXchangeOrder"},
        {"GetSrvDexPairs", "vorteline_getSrvDexPairs getSrvDexPairs"},
        {"GetSrvDexOrderBook", "vorteline_getSrvDexOrderBook getSrvDexOrderBook"},
        {"GetSrvDexOrders", "vorteline_getSrvDexOrders getSrvDexOrders"},
        {"GetSrvDexHistory", "vorteline_getSrvDexHistory getSrvDexHistory"},
        {"GetSrvDexStatus", "vorteline_getSrvDexStatus getSrvDexStatus"},
        {"SrvDexOrderCreate", "vorteline_srvDexOrderCreate srvDexOrderCreate"},
        {"SrvDexOrderRemove", "vorteline_srvDexOrderRemove srvDexOrderRemove"},
        {"SrvDexOrderUpdate", "vorteline_srvDexOrderUpdate srvDexOrderUpdate"},
        {"SrvDexPurchase", "vorteline_srvDexPurchase srvDexPurchase"},
        {"SrvDexPurchaseMulti", "vorteline_srvDexPurchaseMulti srvDexPurchaseMulti"},
        {"GetSrvDexPurchaseAutoDryRun", "vorteline_getSrvDexPurchaseAutoDryRun getSrvDexPurchaseAutoDryRun"},
        {"SrvDexPurchaseAuto", "vorteline_srvDexPurchaseAuto srvDexPurchaseAuto"},
        {"SrvDexCancelAll", "vorteline_srvDexCancelAll srvDexCancelAll"},
        {"SrvDexMigrate", "vorteline_srvDexMigrate srvDexMigrate"},
        {"vorteline_votingList", "VotingList"},
        {"vorteline_votingDump", "VotingDump"},
        {"vorteline_votingCreate", "VotingCreate"},
        {"vorteline_votingVote", "VotingVote"},
        {"vorteline_getVpnServerList", "GetVpnServerList"},
        {"vorteline_ping", "ping Ping"},
        {"vorteline_getMethods", "GetMethods"},
        {"vorteline_getVersions", "GetVersions"},
        {"vorteline_connect", "connect Connect session_connect"},
        {"vorteline_disconnect", "disconnect Disconnect session_disconnect"},
        {"vorteline_checkMethodPermission", "checkMethodPermission checkPermission"},
    };
    // Cleared first so that just the registrations of this registry are collected.
    s_registered.clear();
    Web3::Web3MethodRegistry catalogue;
    // Installed right around the registration and removed straight after it: the handler swallows
    // the messages it does not collect.
    const QtMessageHandler previous = qInstallMessageHandler(collectRegistrations);
    Web3::registerWeb3Catalogue(catalogue);
    qInstallMessageHandler(previous);

    QStringList order;
    // Assigning overwrites an earlier owner, so walking the table in registration order copies the
    // rule that the later method gets a shared alias.
    std::map<QString, QString> owner;  // alias -> the last method that declared it
    // Counts declarations, repeated aliases included, while the map's size counts different
    // aliases; the gap between 106 and 103 is the three shared ones.
    int declared = 0;
    for (const Entry& entry : promised) {
        const QString name = QString::fromLatin1(entry.name);
        order << name;
        const QStringList aliases = QString::fromLatin1(entry.aliases).split(QLatin1Char(' '));
        const Web3::Web3Method* method = catalogue.findMethod(name);
        // Fatal, because the method is dereferenced next; the name printed tells which entry is
        // missing.
        ASSERT_NE(method, nullptr) << entry.name;
        // findMethod() accepts aliases too, so this makes sure that the entry is a method's own
        // name and not another method's alias.
        EXPECT_EQ(method->methodName(), name);
        EXPECT_EQ(method->methodAliases(), aliases) << entry.name;
        for (const QString& alias : aliases) {
            owner[alias] = name;
            ++declared;
        }
    }
    // Compares the logged order with the table's order; a method moved within the catalogue fails
    // here even if the set of names is unchanged.
    EXPECT_EQ(s_registered, order);
    EXPECT_EQ(order.size(), 78);
    EXPECT_EQ(declared, 106);
    EXPECT_EQ(owner.size(), 103u);
    // Checks each alias against its last declaring method, which covers the shared ones without
    // treating them specially.
    for (const auto& [alias, name] : owner)
        EXPECT_EQ(catalogue.resolveAlias(alias), name) << alias.toStdString();
    // The shared aliases are spelled out once more, independent of the table's order: if two
    // entries were swapped in both catalogue and table, the loop above would still pass.
    EXPECT_EQ(owner[QStringLiteral("GetWallets")], QStringLiteral("vorteline_getWalletsWithData"));
    EXPECT_EQ(owner[QStringLiteral("StakeLockHold")], QStringLiteral("vorteline_stakeLockHold"));
    EXPECT_EQ(owner[QStringLiteral("StakeLockTake")], QStringLiteral("vorteline_stakeLockTake"));
    EXPECT_EQ(owner[QStringLiteral("Unstake")], QStringLiteral("vorteline_unstake"));

    // The method list as a dApp gets it (the process-wide catalogue may also hold the probe
    // methods other tests of this program add).
    const Outcome listed = call(QStringLiteral("vorteline_getMethods"), {});
    // Looks at answered and not at ran, since what counts here is the reply and not whether a
    // command stood behind it.
    ASSERT_TRUE(listed.answered);
    const QJsonObject reply = listed.reply.toObject();
    const QJsonArray names = reply.value(QStringLiteral("methods")).toArray();
    // Compared with the unfiltered list, because the count covers whatever the shared registry
    // holds, probe methods included.
    EXPECT_EQ(reply.value(QStringLiteral("count")).toInteger(), names.size());
    QStringList ours;
    for (const QJsonValue& name : names) {
        if (!name.toString().startsWith(QStringLiteral("vorteline_probe")))
            ours << name.toString();
    }
    // The reply's order matters as well: it has to match the sorted names of the separate
    // catalogue.
    EXPECT_EQ(ours, catalogue.getMethodNames());
    EXPECT_EQ(ours.size(), 78);
    // The keys of details join the method's name with its alias. The alias shown is the declared
    // one, so GetWallets appears here although calling it reaches vorteline_getWalletsWithData.
    EXPECT_TRUE(reply.value(QStringLiteral("details")).toObject().contains(QStringLiteral("vorteline_getWallets (GetWallets)")));
}
