// The command base, the worker factory, descriptors and the command registry.
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/json_document.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace CommandExecution;

namespace {

ZyrJsonObject parseObject(const std::string& text) { return ZyrJsonDocument::fromJson(text).object(); }

// The smallest command with a result of its own: it runs the base's part first and then returns
// the "text" parameter, so a test can see both the base's effect and the value.
class EchoCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        // The base writes the start line that the log test counts. Without this call an overriding
        // command would start silently; the base's own return value is not used.
        ZyrAbstractCommand::executeCommand(params);
        return params.value("text");
    }
};

// Adds nothing to the base. It exists as a second type, so that a dynamic_cast can tell which
// registration made an object.
class OtherCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
};

// Installs a fee lookup for one test and removes it afterwards.
struct FeeLookupGuard {
    // The lookup is static and so shared by all commands. Clearing it in the destructor also
    // covers a test that ends early, which matters because a lookup may hold references to the
    // test's local variables.
    explicit FeeLookupGuard(ZyrAbstractCommand::FeeLookup lookup) { ZyrAbstractCommand::setFeeLookup(lookup); }
    ~FeeLookupGuard() { ZyrAbstractCommand::setFeeLookup(nullptr); }
};

}  // namespace

TEST(AbstractCommand, BaseLogsStartAndStopsOnRequest)
{
    EchoCommand command("ZyrEchoCommand");
    // The capture has to exist before the command runs, or the start line would be missed.
    LogCapture log;
    EXPECT_EQ(command.executeCommand(parseObject(R"({"text":"hi"})")).toString(), "hi");
    EXPECT_EQ(log.count("[ ZyrEchoCommand ] executeCommand"), 1);
    EXPECT_FALSE(command.stopRequested());
    // A stop request is seen through stopRequested, which was still false after a complete run.
    command.forceStopAllOperations();
    EXPECT_TRUE(command.stopRequested());
    EXPECT_EQ(command.session(), nullptr);
}

TEST(AbstractCommand, GetParamsByKey)
{
    EchoCommand command("ZyrEchoCommand");
    // "-net" appears twice, and the value after the first one wins. "-last" ends the list, so it
    // has no value to give.
    const std::vector<std::string> words = {"wallet", "-net", "Dunmoor", "-net", "Other", "-last"};
    LogCapture log;
    EXPECT_EQ(command.getParamsByKey("-net", words), "Dunmoor");
    EXPECT_EQ(command.getParamsByKey("-absent", words), "");
    // An absent key and a key without a value both return an empty text; only the second is
    // logged. That is why the count is checked between the two calls.
    EXPECT_EQ(log.count("There are not enough parameters"), 0);
    EXPECT_EQ(command.getParamsByKey("-last", words), "");
    EXPECT_EQ(log.count("There are not enough parameters"), 1);
}

TEST(AbstractCommand, CollectNodeErrors)
{
    // The rows rest on these rules. An integer code of 0 or more is put in front, as in "[5] no
    // funds", but -4 and the text "7" are not. An entry without a message is skipped, while a null
    // message is kept as an empty one. Messages are joined by "; ". Nested "errors" lists are
    // followed down to "deep", and the plain 5 beside them is passed over.
    struct Case {
        const char* reply;
        bool hasErrors;
        const char* message;
        int errorObjects;
    } cases[] = {
        {R"({"result":[{"errors":[{"code":5,"message":"no funds"},"bad fee"]}]})", true, "[5] no funds; bad fee", 2},
        {R"({"errors":"node is busy"})", true, "node is busy", 0},
        {R"({"errors":[{"code":1,"message":"m"}]})", true, "", 0},
        {R"({"other":1})", true, "The result block was not found.", 0},
        {R"({"result":[]})", false, "", 0},
        {R"({"result":{"errors":"x"}})", false, "", 0},
        {R"({"result":[{"errors":[{"code":-4,"message":"m"},{"code":"7","message":"s"}]}]})", true, "m; s", 2},
        {R"({"result":[{"errors":[{"code":2}]}]})", false, "", 0},
        {R"({"result":[{"errors":[{"code":2,"message":null}]}]})", true, "[2] ", 1},
        {R"({"result":[5,{"errors":[{"errors":[{"errors":["deep"]}]}]}]})", true, "deep", 1},
    };
    // hasErrors is checked apart from the message because one does not follow from the other: a
    // list of errors at the top level sets the flag but leaves the text empty. A missing result is
    // an error, an empty one is not, and a result that is an object instead of a list is not
    // searched.
    for (const auto& c : cases) {
        const auto info = ZyrAbstractCommand::collectNodeErrors(parseObject(c.reply));
        EXPECT_EQ(info.hasErrors, c.hasErrors) << c.reply;
        EXPECT_EQ(info.errorMessage, c.message) << c.reply;
        EXPECT_EQ(info.errors.size(), c.errorObjects) << c.reply;
    }
    // The first error object is kept whole, the string becomes {"message": ...}.
    const auto info = ZyrAbstractCommand::collectNodeErrors(parseObject(cases[0].reply));
    EXPECT_EQ(ZyrJsonDocument(info.errors).toJson(), R"([{"code":5,"message":"no funds"},{"message":"bad fee"}])");
}

TEST(AbstractCommand, CheckFeeInfo)
{
    int asked = 0;
    std::string askedNetwork;
    // The lookup below captures this and reachable by reference, so changing them later in the
    // test changes what the next call is told.
    ZyrAbstractCommand::FeeInfo answer;
    answer.netFeeBalance = "1000";
    answer.netFeeAddress = "fee-addr";
    answer.tokenNative = "VRT";
    answer.medianValidatorBalance = "250";
    bool reachable = true;
    // Declared after the variables it captures, so it is destroyed first and the lookup is removed
    // while they still exist.
    FeeLookupGuard guard([&](const std::map<std::string, std::string>& params, ZyrAbstractCommand::FeeInfo& out) {
        ++asked;
        // at throws when the key is missing, so the lookup relies on checkFeeInfo having refused a
        // request without a network beforehand.
        askedNetwork = params.at("network");
        out = answer;
        return reachable;
    });

    // With both the fee and the fee address present there is nothing to look up, so the missing
    // network does not matter and the node is not asked.
    ZyrJsonObject complete = parseObject(R"({"fee":"1","fee_net_addr":"a"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(complete), "");
    EXPECT_EQ(asked, 0);

    // The address alone is not enough, because the fee is still missing. The refusal leaves the
    // object as it was, with its single member.
    ZyrJsonObject noNetwork = parseObject(R"({"fee_net_addr":"a"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(noNetwork), "The network is not specified.");
    EXPECT_EQ(noNetwork.size(), 1);

    // The old fee_net is overwritten by the balance from the lookup, and the fee is filled with
    // the validators' median of 250.
    ZyrJsonObject fresh = parseObject(R"({"network":"Dunmoor","fee_net":"old"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(fresh), "");
    EXPECT_EQ(askedNetwork, "Dunmoor");
    EXPECT_EQ(ZyrJsonDocument(fresh).toJson(),
              R"({"fee":"250","fee_net":"1000","fee_net_addr":"fee-addr","network":"Dunmoor","token_native":"VRT"})");

    // A fee set by the user is kept and not replaced by the median, while the missing address is
    // still filled in.
    ZyrJsonObject userFee = parseObject(R"({"network":"Dunmoor","fee":"0.5"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(userFee), "");
    EXPECT_EQ(userFee.value("fee").toString(), "0.5");
    EXPECT_EQ(userFee.value("fee_net_addr").toString(), "fee-addr");

    // Without a median no fee can be proposed, so the request fails unless the user brought one.
    // In that case it passes and nothing is added: the object keeps its two members.
    answer.medianValidatorBalance = "";
    ZyrJsonObject noMedian = parseObject(R"({"network":"Dunmoor"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(noMedian), "There is no information about the validator's commission");
    ZyrJsonObject noMedianUserFee = parseObject(R"({"network":"Dunmoor","fee":"3"})");
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(noMedianUserFee), "");
    EXPECT_EQ(noMedianUserFee.size(), 2);

    // A node that cannot be asked is a failure, never a zero fee.
    reachable = false;
    // The lookup fills its output even when it returns false, so the return value has to decide.
    // The test asks only for some message and leaves its wording open.
    ZyrJsonObject unreachable = parseObject(R"({"network":"Dunmoor"})");
    EXPECT_NE(ZyrAbstractCommand::checkFeeInfo(unreachable), "");
    EXPECT_FALSE(unreachable.contains("fee"));
}

TEST(WorkerFactory, MakesFreshCommandsByExactName)
{
    // A factory of the test's own, so the registrations below do not reach the process-wide one.
    ZyrWorkerFactory factory;
    // The registered name need not resemble the class. The command reports the name it was
    // registered under, which is why an EchoCommand answers to ZyrNetIdCommand here.
    factory.registerCommandClass<EchoCommand>("ZyrNetIdCommand");
    std::unique_ptr<ZyrAbstractCommand> a(factory.createWorker("ZyrNetIdCommand"));
    std::unique_ptr<ZyrAbstractCommand> b(factory.createWorker("ZyrNetIdCommand"));
    ASSERT_TRUE(a && b);
    // Both objects are alive at this point, so different addresses prove that each call made its
    // own.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->commandName(), "ZyrNetIdCommand");
    EXPECT_NE(dynamic_cast<EchoCommand*>(a.get()), nullptr);

    // A later registration replaces the earlier one.
    factory.registerCommandClass<OtherCommand>("ZyrNetIdCommand");
    std::unique_ptr<ZyrAbstractCommand> c(factory.createWorker("ZyrNetIdCommand"));
    EXPECT_NE(dynamic_cast<OtherCommand*>(c.get()), nullptr);

    LogCapture log;
    // Names are compared with their case. An unknown name gives null and a log line, also when it
    // is empty, so the shorter text searched for below is found twice.
    EXPECT_EQ(factory.createWorker("zyrnetidcommand"), nullptr);
    EXPECT_EQ(factory.createWorker(""), nullptr);
    EXPECT_EQ(log.count("zyrnetidcommand not found in ZyrWorkerFactory"), 1);
    EXPECT_EQ(log.count("not found in ZyrWorkerFactory"), 2);
}

TEST(CommandDescriptor, FlagsOnlyCountForWrites)
{
    // The last three arguments are the queue, enrichment and skip-check flags, all set here. The
    // first two are reported as false because the command is a read; the third holds for a read as
    // well.
    const CommandDescriptor read("R", CommandType::Read, "c", ApprovalRequirement::None, "", {}, true, true, true);
    EXPECT_FALSE(read.usesTransactionQueue());
    EXPECT_FALSE(read.requiresEnrichment());
    EXPECT_TRUE(read.skipResourceExistsCheck());
    const CommandDescriptor write("W", CommandType::Write, "c", ApprovalRequirement::Default, "", {"w"}, false, true,
                                  false);
    // Being a write does not switch the queue on by itself: the flag was given as false and stays
    // so, while enrichment was given as true and now counts.
    EXPECT_FALSE(write.usesTransactionQueue());
    EXPECT_TRUE(write.requiresEnrichment());
    EXPECT_FALSE(write.skipResourceExistsCheck());
    EXPECT_EQ(write.workerClassName(), "W");
    // auto makes a copy, so the added alias stays in the local list and the descriptor keeps its
    // one.
    auto aliases = write.aliases();
    aliases.push_back("x");
    EXPECT_EQ(write.aliases().size(), 1u);
}

TEST(CommandRegistry, RegistersFindsAndLists)
{
    CommandRegistry& registry = CommandRegistry::instance();
    // Every descriptor made here asks for the queue and enrichment and differs only in name, type,
    // category and aliases.
    auto make = [](const std::string& name, CommandType type, const std::string& category,
                   std::vector<std::string> aliases) {
        return std::make_unique<CommandDescriptor>(name, type, category, ApprovalRequirement::Default, "",
                                                   std::move(aliases), true, true, false);
    };
    LogCapture log;
    registry.registerCommand(nullptr);
    EXPECT_EQ(log.count("[CommandRegistry] Attempted to register null descriptor"), 1);

    registry.registerCommand(make("TestSend", CommandType::Write, "tx", {"send", "", "shared"}));
    // A name that is already taken is refused as a whole: the first category stays, and the alias
    // offered with the second descriptor is not recorded either.
    registry.registerCommand(make("TestSend", CommandType::Read, "other", {"dupAlias"}));
    EXPECT_EQ(log.count("[CommandRegistry] Command already registered: TestSend"), 1);
    // The logger writes the tag once; the message does not repeat it.
    EXPECT_EQ(log.count("[CommandRegistry] [CommandRegistry]"), 0);
    EXPECT_EQ(log.count("[CommandRegistry] Registering command: TestSend type: Write category: tx"), 1);
    EXPECT_EQ(registry.findCommand("TestSend")->category(), "tx");
    EXPECT_EQ(registry.findCommand("dupAlias"), nullptr);

    // Claims three aliases that clash: "shared" belongs to TestSend, "TestSend" is a command's
    // name, and "send2" becomes one on the next line. Registering send2 afterwards shows that a
    // name beats even an older alias.
    registry.registerCommand(make("TestBalance", CommandType::Read, "tx", {"shared", "TestSend", "send2"}));
    registry.registerCommand(make("send2", CommandType::Read, "misc", {}));
    registry.registerReadCommand("TestInfo", "misc", "");
    registry.registerWriteCommand("TestQueued", "tx", "", true);

    EXPECT_EQ(registry.findCommand("send")->commandName(), "TestSend");
    EXPECT_EQ(registry.findCommand("shared")->commandName(), "TestBalance");  // the later alias wins
    EXPECT_EQ(registry.findCommand("TestSend")->commandName(), "TestSend");   // names beat aliases
    // resolveAlias looks only at aliases, so it gives TestBalance for the same word for which
    // findCommand gives TestSend. A name that is nobody's alias, such as TestInfo, gives an empty
    // text.
    EXPECT_EQ(registry.resolveAlias("TestSend"), "TestBalance");
    EXPECT_EQ(registry.findCommand("send2")->commandName(), "send2");
    EXPECT_EQ(registry.resolveAlias("TestInfo"), "");
    // TestSend was registered with an empty alias among its own, yet an empty name must still find
    // nothing.
    EXPECT_EQ(registry.findCommand(""), nullptr);
    EXPECT_EQ(registry.findCommand("testsend"), nullptr);
    EXPECT_TRUE(registry.isRegistered("send"));

    std::vector<std::string> tx;
    for (const auto* d : registry.getCommandsByCategory("tx"))
        tx.push_back(d->commandName());
    // The list comes back in name order, although TestSend was registered first.
    EXPECT_EQ(tx, (std::vector<std::string>{"TestBalance", "TestQueued", "TestSend"}));
    // A category has to match as a whole, so the first letter of "tx" finds nothing.
    EXPECT_TRUE(registry.getCommandsByCategory("t").empty());
    // Other suites share the process-wide registry: only this test's names are compared.
    auto ours = [](const std::string& name) { return name.rfind("Test", 0) == 0 || name == "send2"; };
    std::vector<std::string> writes;
    for (const auto* d : registry.getCommandsByType(CommandType::Write))
        if (ours(d->commandName()))
            writes.push_back(d->commandName());
    EXPECT_EQ(writes, (std::vector<std::string>{"TestQueued", "TestSend"}));
    std::vector<std::string> all;
    for (const std::string& name : registry.getAllCommandNames())
        if (ours(name))
            all.push_back(name);
    // The order is by character code, so "send2" with its small letter comes after all the names
    // that start with a capital.
    EXPECT_EQ(all, (std::vector<std::string>{"TestBalance", "TestInfo", "TestQueued", "TestSend", "send2"}));

    // A command from registerReadCommand needs no approval and stays out of the queue. For
    // registerWriteCommand the last argument decides about the queue, and TestQueued was given
    // true.
    const auto* info = registry.findCommand("TestInfo");
    EXPECT_FALSE(info->usesTransactionQueue());
    EXPECT_EQ(info->approvalRequirement(), ApprovalRequirement::None);
    EXPECT_TRUE(registry.findCommand("TestQueued")->usesTransactionQueue());
}
