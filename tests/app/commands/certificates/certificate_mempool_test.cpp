// A certificate handed to a network's mempool through the node's tool stand-in, and the
// add-signature command's fixed failure.
#include "certificate_test_util.h"

using namespace CertTest;

namespace {

using CertificateMempool = Fixture;

// This is the name the worker factory is asked for, so it has to match the registered command name
// exactly.
const char kMempool[] = "ExportPublicCertificateToMempoolCommand";

TEST_F(CertificateMempool, SubmittedOnlyWhenTheToolSucceeded)
{
    // No node installed: a failure that says so, not a submission.
    const Answer none = runA(kMempool, R"({"certName":"node.key"})");
    EXPECT_EQ(none.member, "result");
    EXPECT_EQ(none.status, "FAIL");
    EXPECT_EQ(none.message, "No local node installed");

    const auto install = installNode();
    const QString line = QStringLiteral("vorteline-node-tool mempool_add_ca -net ostrel-testnet -ca_name node.key");
    install->setOutput(line, "datum 0xC0FFEE placed in mempool\n");
    const Answer ok = runA(kMempool, R"({"certName":"node.key"})");
    ASSERT_EQ(ok.status, "OK") << ok.message;
    const ZyrJsonObject data = ok.data.toObject();
    EXPECT_EQ(data.value("network").toString(), "ostrel-testnet");
    EXPECT_EQ(data.value("certName").toString(), "node.key");
    EXPECT_EQ(data.value("status").toString(), "submitted");
    EXPECT_EQ(data.value("response").toString(), "datum 0xC0FFEE placed in mempool\n");
    // toolRuns drops the program's name, so the expected text starts at the subcommand.
    EXPECT_EQ(toolRuns(*install).back(), "mempool_add_ca -net ostrel-testnet -ca_name node.key");

    // The node's refusals: an error line, a non-zero status (its text kept), a silent failure.
    struct Case {
        const char* output;
        int status;
        const char* message;
    };
    const Case refusals[] = {
        {"Error: certificate node.key not found\n", 0, "Error: certificate node.key not found"},
        {"no such network\n", 2, "no such network"},
        {"", 1, "The node's tool failed with status 1"},
    };
    // The empty network in these requests counts as left out: the reply is still scripted for the
    // ostrel-testnet line. The first row shows that an error line is a failure even with status 0,
    // and the last that the status is named when there is no text to pass on.
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.message);
        install->setOutput(line, c.output, c.status);
        const Answer a = runA(kMempool, R"({"certName":"node.key","network":""})");
        EXPECT_EQ(a.member, "result");
        EXPECT_EQ(a.status, "FAIL");
        EXPECT_EQ(a.message, c.message);
    }

    // A run that succeeds without printing is still a submission, and its answer leaves "response"
    // out instead of holding an empty text.
    install->setOutput(QStringLiteral("vorteline-node-tool mempool_add_ca -net Dunmoor -ca_name node.key"), "");
    const Answer dunmoor = runA(kMempool, R"({"certName":"node.key","network":"Dunmoor"})");
    EXPECT_EQ(dunmoor.status, "OK");
    EXPECT_EQ(dunmoor.data.toObject().value("network").toString(), "Dunmoor");
    EXPECT_FALSE(dunmoor.data.toObject().contains("response"));
}

TEST_F(CertificateMempool, BadNamesNeverReachTheTool)
{
    const auto install = installNode();
    // A name such as "-h" would reach the tool as an option and "two words" would not be one plain
    // word, so both are refused along with the empty name and "..".
    for (const char* name : {"", "a..b", "-h", "two words"}) {
        const Answer a = runA(kMempool, std::string(R"({"certName":)") + jsonQuote(name) + "}");
        EXPECT_EQ(a.member, "result") << name;
        EXPECT_EQ(a.message, "Invalid certificate name provided") << name;
    }
    EXPECT_EQ(runA(kMempool, R"({"certName":"k","network":"-all"})").message, "Invalid network name provided");
    // The names are checked before anything is started, so even the good name "k" beside a bad
    // network leaves no run behind.
    EXPECT_TRUE(toolRuns(*install).empty());
}

TEST_F(CertificateMempool, AddSignatureIsNotAvailable)
{
    // Empty and filled parameters must get the same answer, which shows that the parameters play
    // no part in the failure.
    for (const char* params : {"{}", R"({"certName":"node.key","sign":"x"})"}) {
        const Answer a = runA("AddSignatureToCertificateCommand", params);
        EXPECT_EQ(a.member, "result");
        EXPECT_EQ(a.status, "FAIL");
        EXPECT_EQ(a.message, "AddSignatureToCertificate command is not yet implemented");
        EXPECT_TRUE(a.data.toObject().isEmpty());
    }
}

}  // namespace
