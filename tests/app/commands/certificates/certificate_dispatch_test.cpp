// A certificate creation asked by the wallet's own screens, through the dispatcher and the
// router: approved without asking, run directly (no transaction queue), and recorded in the
// command history with its seed masked.
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "certificate_test_util.h"
#include "tests/app/commands/router_dispatch_setup.h"

#include <QFileInfo>

using namespace CertTest;

TEST(CertificateDispatch, UiCreationRunsWithoutAskingAndTheHistoryHidesTheSeed)
{
    // The shutdown state belongs to the whole process, so the test skips when an earlier one has
    // already ended the runner.
    if (ZyrTaskRunner::isShutDown())
        GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
    // No fixture clears the folders here. A ui-made.vcert left by an earlier run would turn the
    // creation into a refusal.
    resetFolders();
    registerCertificateCommands(ZyrWorkerFactory::instance());
    routeDispatchThroughTheRouter();

    const QString dir = QString::fromStdString(ZyrCertificateFiles::walletPrivateDir());
    const std::string answerText =
        dispatchAndWait(QStringLiteral("CreateCertificateDirectCommand"),
                        {{"certName", "ui-made"}, {"signCert", "sig_dil"}, {"pathCert", dir}, {"seed", "0xFEEDFACE"}});
    const Answer a = answer(ZyrJsonDocument::fromJson(answerText).object());
    EXPECT_EQ(a.member, "result") << answerText;
    EXPECT_EQ(a.status, "OK") << answerText;
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/ui-made.vcert")));
    // The seed must not come back in the answer either, a path separate from the history's
    // masking.
    EXPECT_EQ(answerText.find("FEEDFACE"), std::string::npos);

    // Asks for the newest entry alone, so no other command may be dispatched between the creation
    // and this call.
    const auto recent = CommandExecution::CommandHistoryService::instance().getRecentHistory(1);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].commandName, "CreateCertificateDirectCommand");
    EXPECT_EQ(recent[0].params.value("seed").toString(), "********");
    EXPECT_EQ(ZyrJsonDocument(recent[0].toJson()).toJson().find("FEEDFACE"), std::string::npos);

    // The poster is process-wide; clearing it keeps this test's setting away from later tests.
    ZyrTaskRunner::setMainThreadPoster(nullptr);
    resetFolders();
}
