// Command history entries and the command history service.
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/execution_session.h"
#include "app/json/json_document.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace CommandExecution;

namespace {

// Drives the history service through its public calls and checks what comes back by request id, by
// tracking index, as JSON text or in the captured log. A start call stores an entry with masked
// parameters and returns a tracking index, and a success or error call later uses that index to
// complete the entry. The tests pin what must hold between the two: eviction, shrinking or
// clearing may remove the entry, and a late completion must then leave the others alone. Entries
// also have to survive a round trip through JSON and through a file.
ZyrJsonObject parseObject(const std::string& text) { return ZyrJsonDocument::fromJson(text).object(); }

// The process id keeps test processes that run at the same time from writing to one file; the name
// separates files within a process.
std::string tempPath(const char* name)
{
    return std::string(testing::TempDir()) + "zyr_history_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

TEST(CommandHistoryEntry, JsonFormHasAll21KeysAndRoundTrips)
{
    const CommandHistoryEntry empty;
    const ZyrJsonObject json = empty.toJson();
    EXPECT_EQ(json.size(), 21);
    // A default entry still writes each key, in alphabetical order, with null for the response and
    // {} for the two objects. Comparing whole text means a renamed, dropped or added key fails
    // here.
    EXPECT_EQ(ZyrJsonDocument(json).toJson(),
              R"({"commandName":"","completed":false,"durationMs":0,"errorCode":0,"errorMessage":"",)"
              R"("network":"","nodeMode":"","nodeUrl":"","params":{},"peerMetadata":{},"queueHash":"",)"
              R"("requestId":"","response":null,"sessionDisplayName":"","sessionId":"","sessionSource":"",)"
              R"("success":false,"timestampEnd":0,"timestampStart":0,"txHash":"","walletAddress":""})");

    CommandHistoryEntry full;
    full.requestId = "r1";
    full.commandName = "ZyrTx";
    // Too large for 32 bits, so a narrowed field would lose the value. The text check below also
    // requires plain digits, not exponent form. The duration is the difference of the two stamps:
    // 456 - 123 = 333.
    full.timestampStart = 1765940000123;
    full.timestampEnd = 1765940000456;
    full.durationMs = 333;
    full.params = parseObject(R"({"network":"Dunmoor"})");
    full.queueHash = "0xAB";
    full.walletAddress = "addr";
    full.network = "Dunmoor";
    full.nodeUrl = "http://n";
    full.nodeMode = "remote";
    full.sessionId = "ui-session";
    full.sessionSource = "UI";
    full.sessionDisplayName = "Wallet UI";
    full.peerMetadata = parseObject(R"({"name":"x"})");
    full.completed = true;
    full.success = false;
    full.errorCode = -32000;
    full.errorMessage = "denied";
    full.response = ZyrJsonDocument::fromJson(R"([1,"a"])").root();
    full.txHash = "0xCD";
    const std::string text = ZyrJsonDocument(full.toJson()).toJson();
    EXPECT_NE(text.find(R"("timestampStart":1765940000123,)"), std::string::npos) << text;
    const CommandHistoryEntry back =
        CommandHistoryEntry::fromJson(ZyrJsonDocument::fromJson(text).object());
    // Comparing the second serialization with the first covers all the fields at once; a key that
    // is written but not read back would return as its default and differ.
    EXPECT_EQ(ZyrJsonDocument(back.toJson()).toJson(), text);
    EXPECT_EQ(back.timestampStart, full.timestampStart);
    EXPECT_EQ(back.errorCode, -32000);
}

TEST(CommandHistoryEntry, FromJsonToleratesWrongKinds)
{
    // Each row gives the input and the four values expected from it. A value of the wrong kind
    // falls back to the default instead of failing, so the string "123" gives a start of 0.
    // Numbers are converted: 123.9 is cut to 123, and 1e300, which does not fit int64_t, gives 0.
    // The string "false" reads as true while the number 0 reads as false. 4294967297 is 2^32 + 1,
    // so its low 32 bits leave an error code of 1.
    struct Case {
        const char* json;
        int64_t start;
        bool success;
        int32_t errorCode;
        bool paramsEmpty;
    } cases[] = {
        {R"({})", 0, false, 0, true},
        {R"({"timestampStart":"123"})", 0, false, 0, true},
        {R"({"timestampStart":123})", 123, false, 0, true},
        {R"({"timestampStart":123.9})", 123, false, 0, true},
        {R"({"timestampStart":1e300})", 0, false, 0, true},
        {R"({"success":"false"})", 0, true, 0, true},
        {R"({"success":0})", 0, false, 0, true},
        {R"({"errorCode":4294967297})", 0, false, 1, true},
        {R"({"params":[1]})", 0, false, 0, true},
        {R"({"params":"x"})", 0, false, 0, true},
        {R"({"params":{"a":1}})", 0, false, 0, false},
    };
    for (const auto& c : cases) {
        const auto e = CommandHistoryEntry::fromJson(parseObject(c.json));
        EXPECT_EQ(e.timestampStart, c.start) << c.json;
        EXPECT_EQ(e.success, c.success) << c.json;
        EXPECT_EQ(e.errorCode, c.errorCode) << c.json;
        EXPECT_EQ(e.params.isEmpty(), c.paramsEmpty) << c.json;
    }
    EXPECT_EQ(CommandHistoryEntry::fromJson(parseObject(R"({"commandName":"C"})")).commandName, "C");
    EXPECT_TRUE(CommandHistoryEntry::fromJson(parseObject(R"({"response":"s"})")).response.isString());
}

TEST(CommandHistoryService, StartFillsEntryFromParamsContextAndSession)
{
    CommandHistoryService history;
    UISession ui;
    OperationContext context;
    context.queueHash = "0xQ";
    context.walletAddress = "ctx-addr";
    context.nodeUrl = "http://node";
    context.nodeMode = "remote";

    // Both the parameters and the context carry a wallet address here, and the one from the
    // parameters must win.
    history.recordStart("r1", "ZyrTx", parseObject(R"({"network":"Dunmoor","wallet_address":"param-addr"})"), &ui,
                        &context);
    // An empty address in the parameters counts as absent, so the context's address is used. The
    // null session makes the entry take the placeholder id, source and display name checked below.
    history.recordStart("r2", "ZyrTx", parseObject(R"({"wallet_address":""})"), nullptr, &context);
    const auto first = history.getByRequestId("r1");
    EXPECT_EQ(first.walletAddress, "param-addr");
    EXPECT_EQ(first.network, "Dunmoor");
    EXPECT_EQ(first.queueHash, "0xQ");
    EXPECT_EQ(first.sessionSource, "UI");
    EXPECT_EQ(first.sessionDisplayName, "Wallet UI");
    const auto second = history.getByRequestId("r2");
    EXPECT_EQ(second.walletAddress, "ctx-addr");
    EXPECT_EQ(second.sessionId, "unknown");
    EXPECT_EQ(second.sessionSource, "Unknown");
    EXPECT_EQ(second.sessionDisplayName, "Unknown Session");
    // An id that was not recorded yields a default entry, so callers detect a miss by its empty
    // requestId.
    EXPECT_EQ(history.getByRequestId("never").requestId, "");
}

TEST(CommandHistoryService, MasksSecretsButKeepsOtherParams)
{
    CommandHistoryService history;
    // Secrets sit at the top level, in a nested object and in an object within an array, so
    // masking has to recurse. "Password" with a capital shows that case does not matter.
    const ZyrJsonObject params = parseObject(
        R"({"wallet_password":"p1","password":"p2","hash":"seedhash","seed_phrase":"words","privateKey":"k",)"
        R"("cert_secret":"s","network":"Dunmoor","nested":{"Password":"p3","value":5},"list":[{"pass":"p4"}]})");
    history.recordStart("r", "ZyrCreateWalletCommand", params, nullptr, nullptr);
    const std::string stored = ZyrJsonDocument(history.getByRequestId("r").params).toJson();
    // The one-letter secrets are searched with their quotes, because a bare k or s also occurs in
    // key names such as "network" and "list".
    for (const char* secret : {"p1", "p2", "seedhash", "words", "\"k\"", "\"s\"", "p3", "p4"})
        EXPECT_EQ(stored.find(secret), std::string::npos) << secret << " in " << stored;
    EXPECT_NE(stored.find(R"("network":"Dunmoor")"), std::string::npos);
    EXPECT_NE(stored.find(R"("value":5)"), std::string::npos);
    // Only the value is replaced; the key stays, so a reader can still see that a password was
    // passed.
    EXPECT_TRUE(history.getByRequestId("r").params.contains("wallet_password"));
    // The caller's own object is untouched.
    EXPECT_EQ(params.value("password").toString(), "p2");
    // The parameter "hash" is masked above, yet txHash is not a secret key, so matching every name
    // that contains "hash" would be too broad.
    EXPECT_FALSE(CommandHistoryService::isSecretKey("txHash"));
    EXPECT_FALSE(CommandHistoryService::isSecretKey("wallet_address"));
}

// Secrets that travel inside other values: a console command line, JSON text in a
// parameter, the node's ';'-joined words. Everything that is not a secret stays as it was.
TEST(CommandHistoryService, MasksSecretsInsideCommandLinesAndJsonTexts)
{
    struct Case {
        const char* params;
        const char* stored;  // the stored "v"
    };
    // The mask is eight asterisks whatever the secret's length, and a quoted value with a space is
    // replaced as one piece, quotes included. JSON text that holds a secret is written again in
    // compact form, so the space after "a": disappears, while JSON text without one keeps its
    // spacing. In the last row -password ends the line, so there is no value to mask.
    const Case cases[] = {
        {R"({"v":"wallet activate -w w1 -password hunter2 -ttl 60"})",
         R"("wallet activate -w w1 -password ******** -ttl 60")"},
        {R"({"v":"wallet new -w w2 --seed=hunter2 -sign sig_dil"})", R"("wallet new -w w2 --seed=******** -sign sig_dil")"},
        {R"({"v":"wallet activate -w w1 -password \"hunter 2\" -ttl 60"})",
         R"("wallet activate -w w1 -password ******** -ttl 60")"},
        {R"({"v":"wallet;activate;-w;w1;-password;hunter2"})", R"("wallet;activate;-w;w1;-password;********")"},
        {R"({"v":"{\"arguments\":{\"password\":\"hunter2\",\"w\":\"w1\"}}"})",
         R"("{\"arguments\":{\"password\":\"********\",\"w\":\"w1\"}}")"},
        {R"({"v":["x",{"cmd":"wallet activate -password hunter2"}]})", R"(["x",{"cmd":"wallet activate -password ********"}])"},
        {R"({"v":"{\"a\": [\"wallet activate -password hunter2\"]}"})", R"("{\"a\":[\"wallet activate -password ********\"]}")"},
        // Not secrets: kept byte for byte.
        {R"({"v":"ledger info -hash 0xAB -net Dunmoor"})", R"("ledger info -hash 0xAB -net Dunmoor")"},
        {R"({"v":"{ \"w\": \"w1\" }"})", R"("{ \"w\": \"w1\" }")"},
        {R"({"v":"pass the -password"})", R"("pass the -password")"},
    };
    CommandHistoryService history;
    int n = 0;
    for (const Case& c : cases) {
        // A separate id per row (m0, m1 and so on) makes each lookup return that row's own entry
        // from the shared history.
        const std::string id = "m" + std::to_string(n++);
        history.recordStart(id, "ZyrConsoleCommand", parseObject(c.params), nullptr, nullptr);
        const std::string stored = ZyrJsonDocument(history.getByRequestId(id).params).toJson();
        EXPECT_EQ(stored, std::string(R"({"v":)") + c.stored + "}") << c.params;
        EXPECT_EQ(stored.find("hunter"), std::string::npos) << stored;
    }
}

TEST(CommandHistoryService, RingEvictsOldestAndKeepsTracking)
{
    CommandHistoryService history;
    std::vector<int> tracking;
    // One more than the default capacity of 100, so adding r100 pushes out r0 and moves the
    // remaining entries down one place.
    for (int i = 0; i < 101; ++i)
        tracking.push_back(history.recordStart("r" + std::to_string(i), "C", {}, nullptr, nullptr));
    EXPECT_EQ(history.count(), 100);
    EXPECT_EQ(history.getByRequestId("r0").requestId, "");
    EXPECT_EQ(history.findByTrackingIndex(tracking[0]), -1);

    // Created only now, so the counts below cover just the completion calls that follow.
    LogCapture log;
    history.recordSuccess(tracking[0], ZyrJsonValue("late"), "");
    EXPECT_EQ(log.count("Cannot find entry for tracking index: " + std::to_string(tracking[0])), 1);
    // After the eviction r50 sits at position 49, so this passes only if the tracking index is
    // mapped to the moved position and not used as one.
    history.recordSuccess(tracking[50], ZyrJsonValue("ok"), "0xH");
    const auto e50 = history.getByRequestId("r50");
    EXPECT_TRUE(e50.completed);
    EXPECT_TRUE(e50.success);
    EXPECT_EQ(e50.txHash, "0xH");
    EXPECT_EQ(e50.durationMs, e50.timestampEnd - e50.timestampStart);

    // A second completion only warns.
    history.recordError(tracking[50], 7, "boom");
    // A finished entry gives the same message as an evicted one, and the earlier success must
    // stand.
    EXPECT_EQ(log.count("Cannot find entry for tracking index: " + std::to_string(tracking[50])), 1);
    EXPECT_TRUE(history.getByRequestId("r50").success);

    const auto recent = history.getRecentHistory(3);
    // ASSERT stops the test here on a wrong size, before recent[2] would read past the end.
    // Results run newest first.
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].requestId, "r100");
    EXPECT_EQ(recent[2].requestId, "r98");
    EXPECT_TRUE(history.getRecentHistory(0).empty());
    EXPECT_TRUE(history.getRecentHistory(-1).empty());
    EXPECT_EQ(history.getHistory().front().requestId, "r100");
}

TEST(CommandHistoryService, MaxSizeShrinksAndShiftsTracking)
{
    CommandHistoryService history;
    std::vector<int> tracking;
    for (int i = 0; i < 5; ++i)
        tracking.push_back(history.recordStart("r" + std::to_string(i), "C", {}, nullptr, nullptr));
    history.setMaxSize(2);
    EXPECT_EQ(history.count(), 2);
    // Shrinking from 5 to 2 leaves r3 at position 0 and r4 at position 1. Storage is oldest first,
    // the reverse of getHistory().
    EXPECT_EQ(history.findByTrackingIndex(tracking[4]), 1);
    EXPECT_EQ(history.findByTrackingIndex(tracking[2]), -1);
    LogCapture log;
    // Zero is raised to 1, which drops r3 and keeps the newest entry, r4.
    history.setMaxSize(0);
    EXPECT_EQ(log.count("Invalid max size: 0 , using 1"), 1);
    EXPECT_EQ(history.maxSize(), 1);
    EXPECT_EQ(history.getHistory().front().requestId, "r4");
}

TEST(CommandHistoryService, TruncatesOnlyLongStrings)
{
    const std::string exact(4096, 'a');
    EXPECT_EQ(CommandHistoryService::truncateResponse(ZyrJsonValue(exact)).toString(), exact);
    const std::string cut = CommandHistoryService::truncateResponse(ZyrJsonValue(exact + "b")).toString();
    // 4096 kept characters plus the 15 of "... [truncated]" make 4111. A string of exactly 4096
    // passes unchanged, so the limit is inclusive.
    EXPECT_EQ(cut.size(), 4111u);
    EXPECT_EQ(cut, exact + "... [truncated]");
    // About 8 million characters in total, yet the array keeps its 2000 elements: the limit
    // applies to a response that is itself a string.
    ZyrJsonArray big;
    for (int i = 0; i < 2000; ++i)
        big.append(exact);
    EXPECT_EQ(CommandHistoryService::truncateResponse(ZyrJsonValue(big)).toArray().size(), 2000);

    CommandHistoryService history;
    const int t = history.recordStart("r", "C", {}, nullptr, nullptr);
    history.recordSuccess(t, ZyrJsonValue(exact + exact), "");
    EXPECT_EQ(history.getByRequestId("r").response.toString().size(), 4111u);
}

TEST(CommandHistoryService, TrackingIndexKeepsIncreasingAfterClear)
{
    CommandHistoryService history;
    int cleared = 0;
    history.onHistoryCleared = [&] { ++cleared; };
    const int before = history.recordStart("old", "C", {}, nullptr, nullptr);
    history.setMaxSize(7);
    history.clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(history.maxSize(), 7);
    const int after = history.recordStart("new", "C", {}, nullptr, nullptr);
    // Clearing must not restart the numbering. If the new entry got the old index again, the late
    // error below would complete the wrong request.
    EXPECT_GT(after, before);
    // The late completion of the request started before the clear does not touch the new entry.
    history.recordError(before, 1, "late");
    EXPECT_FALSE(history.getByRequestId("new").completed);
}

TEST(CommandHistoryService, HooksMayCallBackIn)
{
    CommandHistoryService history;
    int seenCount = -1;
    std::string completedId;
    // Hooks run once the entry is stored, hence a count of 1, and may query the service. A
    // non-recursive lock held across the call would deadlock here.
    history.onEntryAdded = [&](const CommandHistoryEntry&) { seenCount = history.count(); };
    history.onEntryCompleted = [&](const std::string& id, bool) { completedId = history.getByRequestId(id).requestId; };
    const int t = history.recordStart("r", "C", {}, nullptr, nullptr);
    history.recordSuccess(t, ZyrJsonValue(), "");
    EXPECT_EQ(seenCount, 1);
    EXPECT_EQ(completedId, "r");
}

TEST(CommandHistoryService, SaveAndLoad)
{
    const std::string path = tempPath("save.json");
    CommandHistoryService history;
    UISession ui;
    const int t = history.recordStart("r1", "ZyrTx", parseObject(R"({"network":"Dunmoor"})"), &ui, nullptr);
    history.recordSuccess(t, ZyrJsonValue("done"), "0xH");
    // Left without a completion on purpose, so the saved file holds a finished and a pending
    // entry.
    history.recordStart("r2", "ZyrGet", {}, nullptr, nullptr);
    ASSERT_TRUE(history.saveToFile(path));
    const std::string saved = ZyrJsonDocument(history.toJsonArray()).toJson();

    CommandHistoryService loaded;
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(ZyrJsonDocument(loaded.toJsonArray()).toJson(), saved);
    EXPECT_EQ(loaded.getHistoryBySession("ui-session").size(), 1u);
    EXPECT_EQ(loaded.getHistoryByCommand("ZyrGet").size(), 1u);

    // A root that is not an array leaves the history as it was; non-objects are skipped.
    std::ofstream(path, std::ios::trunc) << R"({"requestId":"x"})";
    EXPECT_FALSE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.count(), 2);
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // load. The 3 and "s" are skipped, and the two objects replace the earlier two entries;
    // appending would give 4.
    std::ofstream(path, std::ios::trunc) << R"([{"requestId":"a","params":{"password":"p"}},3,"s",{"requestId":"b"}])";
    ASSERT_TRUE(loaded.loadFromFile(path));
    EXPECT_EQ(loaded.count(), 2);
    // The file holds the password in plain text, so this shows that loading masks parameters as
    // well as recording does.
    EXPECT_EQ(loaded.getByRequestId("a").params.value("password").toString().find('p'), std::string::npos);
    EXPECT_FALSE(loaded.loadFromFile(path + ".missing"));
    std::remove(path.c_str());
}
