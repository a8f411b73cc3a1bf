// The certificate command base: registration of the family, the name rules, the check of
// creation parameters, the parameter normaliser and the result builders.
#include "app/commands/certificates/zyr_certificate_command_base.h"
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "certificate_test_util.h"

#include <set>

using namespace CommandExecution;
using Base = ZyrAbstractCertificateCommand;

namespace {

// These four names and the nine in kWrites make the thirteen that the registration test expects in
// the family. A new certificate command needs its name in the matching list and the count raised
// with it.
const char* const kReads[] = {"ZyrPkeyShowDirectCommand", "DumpCertificateCommand", "GetCertificateListCommand",
                              "PkeyShowCommand"};
const char* const kWrites[] = {"AddSignatureToCertificateCommand",
                               "CopyCertificateCommand",
                               "CreateCertificateCommand",
                               "CreateCertificateDirectCommand",
                               "DeleteCertificateCommand",
                               "ExportPublicCertificateToFileCommand",
                               "ExportPublicCertificateToFileDirectCommand",
                               "ExportPublicCertificateToMempoolCommand",
                               "MoveCertificateCommand"};

}  // namespace

TEST(CertificateRegistration, ThirteenCertificateCommandsNoneQueuedAndTheUiSessionApprovesFour)
{
    // The registries are process-wide and the dispatch test registers the same family, so where
    // both run in one process the count of 13 holds only if a repeated registration adds no second
    // entry.
    registerCertificateCommands(ZyrWorkerFactory::instance());
    const auto family = CommandRegistry::instance().getCommandsByCategory("certificate");
    EXPECT_EQ(family.size(), 13u);
    // A subset of kWrites. The other five writes must get some other decision from the UI session.
    const std::set<std::string> autoApproved = {"CreateCertificateCommand", "CreateCertificateDirectCommand",
                                                "CopyCertificateCommand", "DeleteCertificateCommand"};
    const UISession* ui = SessionRegistry::instance()->uiSession();
    ASSERT_NE(ui, nullptr);
    for (const char* name : kReads) {
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(name);
        // Stops the test before a null descriptor is dereferenced, so a missing name also hides
        // the results for the names after it.
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->type(), CommandType::Read) << name;
        EXPECT_EQ(d->approvalRequirement(), ApprovalRequirement::None) << name;
        EXPECT_FALSE(d->usesTransactionQueue()) << name;
        EXPECT_TRUE(ZyrWorkerFactory::instance().hasWorker(name)) << name;
    }
    for (const char* name : kWrites) {
        const ICommandDescriptor* d = CommandRegistry::instance().findCommand(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->category(), "certificate");
        EXPECT_EQ(d->type(), CommandType::Write) << name;
        EXPECT_EQ(d->approvalRequirement(), ApprovalRequirement::Default) << name;
        EXPECT_FALSE(d->usesTransactionQueue()) << name;
        EXPECT_TRUE(d->requiresEnrichment()) << name;
        EXPECT_TRUE(d->aliases().empty());
        const QuotaDecision q = ui->checkQuotas(d, ZyrJsonObject());
        // Both sides are booleans, so the check works in both directions: MoveCertificateCommand
        // has count 0 and must not be auto-approved, while CopyCertificateCommand has count 1 and
        // must be. The descriptor says Default for both; the difference comes from the session.
        EXPECT_EQ(q.decision == QuotaDecision::AutoApproved, autoApproved.count(name) == 1) << name;
    }
}

TEST(CertificateRegistration, TheCreationSeedIsMaskedInTheCommandHistory)
{
    const ZyrJsonObject masked = CommandHistoryService::maskSecrets(
        ZyrJsonDocument::fromJson(R"({"certName":"n","signCert":"sig_dil","seed":"0xAB12"})").object());
    // The mask does not follow the length of the secret: the six characters of 0xAB12 become eight
    // asterisks.
    EXPECT_EQ(masked.value("seed").toString(), "********");
    EXPECT_EQ(masked.value("certName").toString(), "n");
}

TEST(CertificateBase, NameRules)
{
    // toolSafe is the stricter rule: no row has it true where valid is false.
    struct Row {
        const char* name;
        bool valid;     // the base rule
        bool toolSafe;  // may also reach the node's tool and a file name
    };
    // Two dots in a row are refused anywhere in the name, so "ab.." fails while "a." and "." pass.
    // Blanks, quotes, separators and control characters, DEL (0x7f) among them, pass the base rule
    // but not the tool rule. A hyphen counts only in first place: "-seed" is not tool-safe,
    // "a-b_c:1" is.
    const Row rows[] = {
        {"", false, false},      {"..", false, false},        {"a..b", false, false}, {"ab..", false, false},
        {".a", true, true},      {"a.", true, true},          {"a.b", true, true},    {".", true, true},
        {"a/b", true, false},    {"a\\b", true, false},       {"a b", true, false},   {"a\"b", true, false},
        {"a'b", true, false},    {"-seed", true, false},      {"a\tb", true, false},  {"a\x7f", true, false},
        {"a-b_c:1", true, true}, {"node.master", true, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Base::isValidCertName(r.name), r.valid) << r.name;
        EXPECT_EQ(Base::isSafeToolName(r.name), r.toolSafe) << r.name;
    }
}

TEST(CertificateBase, CreateParameterCheck)
{
    // Must outlive rows, which keep only the pointer from c_str().
    const std::string nameText = "Invalid certificate name. Name cannot be empty or contain '..'";
    struct Row {
        const char* params;
        const char* error;  // "" when accepted
    };
    // An absent, null or object name is treated like an empty one, while the number 42 is accepted
    // as a name. The first row breaks both rules and gets the name message, so the name is checked
    // before the signature type. The type must match exactly: a change of case or one trailing
    // blank is refused, and the message repeats the value as it was given.
    const Row rows[] = {
        {R"({"certName":"","signCert":""})", nameText.c_str()},
        {R"({"signCert":"sig_dil"})", nameText.c_str()},
        {R"({"certName":null,"signCert":"sig_dil"})", nameText.c_str()},
        {R"({"certName":{"a":1},"signCert":"sig_dil"})", nameText.c_str()},
        {R"({"certName":"a..b","signCert":"sig_dil"})", nameText.c_str()},
        {R"({"certName":"n"})", "Signature type is required for certificate creation"},
        {R"({"certName":"n","signCert":"SIG_DIL"})",
         "Unsupported signature type: SIG_DIL. Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":"n","signCert":"sig_dil "})",
         "Unsupported signature type: sig_dil . Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":"n","signCert":"sig_bliss"})",
         "Unsupported signature type: sig_bliss. Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":"n","signCert":"sig_multi_chained"})",
         "Unsupported signature type: sig_multi_chained. Supported types: sig_dil, sig_falcon, sig_sphincs"},
        {R"({"certName":42,"signCert":"sig_dil"})", ""},
        {R"({"certName":"n","signCert":"sig_falcon"})", ""},
        {R"({"certName":"n","signCert":"sig_sphincs"})", ""},
    };
    for (const Row& r : rows) {
        // A marker value, to show that validateCreateParams writes to error only when it refuses.
        // A caller cannot rely on it to clear an old message.
        std::string error = "untouched";
        // The expected verdict comes from the error column: an empty text there means the
        // parameters must be accepted.
        const bool ok = Base::validateCreateParams(ZyrJsonDocument::fromJson(r.params).object(), error);
        EXPECT_EQ(ok, std::string(r.error).empty()) << r.params;
        EXPECT_EQ(error, ok ? std::string("untouched") : std::string(r.error)) << r.params;
    }
}

TEST(CertificateBase, ParseCommonParamsAndResults)
{
    const ZyrJsonObject out =
        Base::parseCommonParams(ZyrJsonDocument::fromJson(R"({"pathCert":"p","certPath":"q","x":1})").object());
    // Where both path keys are given, pathCert wins: "p" replaces "q", and both keys leave with
    // the same value. Known keys that were absent appear as empty strings, and the unknown key x
    // passes through untouched.
    EXPECT_EQ(
        ZyrJsonDocument(out).toJson(),
        R"({"categoryCert":"","certName":"","certPath":"p","certSign":"","network":"","newCertName":"","pathCert":"p","x":1})");

    // Status is FAIL even with an empty message, so callers must judge by status and not by
    // whether errorMessage holds text.
    EXPECT_EQ(ZyrJsonDocument(Base::createErrorResult("")).toJson(),
              R"({"data":{},"errorMessage":"","status":"FAIL"})");
    // The value goes into data as it is, here a bare number, so data is not an object in every
    // answer.
    EXPECT_EQ(ZyrJsonDocument(Base::createSuccessResult(ZyrJsonValue(7))).toJson(),
              R"({"data":7,"errorMessage":"","status":"OK"})");
}
