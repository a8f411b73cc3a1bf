// Test main of the application core. Every test process runs in a fresh temporary home:
// the first start makes one, points the documents folder, the settings and the runtime
// folder into it, runs itself again there, and removes the home afterwards. The re-run
// creates the one GUI application object all tests share.
#include "app/core/config_data_manager.h"
#include "app/core/zyr_gui_application.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int s_runInFreshHome(char** argv)
{
    char tmpl[] = "/tmp/zyr-app-test-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string home = tmpl;
    for (const char* sub : {"/docs", "/config", "/data", "/run"})
        QDir().mkpath(QString::fromStdString(home + sub));
    chmod((home + "/run").c_str(), 0700);
    setenv("ZYR_APP_TEST_HOME", home.c_str(), 1);
    setenv("ZYR_DOCUMENTS_DIR", (home + "/docs").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    // No test ever asks the real update server: a closed loopback port unless a test
    // starts its own fake one.
    setenv("ZYR_UPDATE_SERVER", "http://127.0.0.1:1", 1);
    // Nor the telemetry server of the diagnostics screen.
    setenv("ZYR_TELEMETRY_SERVER", "http://127.0.0.1:1", 1);
    // Nor the real dApps repository.
    setenv("ZYR_DAPPS_REPOSITORY", "http://127.0.0.1:1", 1);
    // Nor the real WalletConnect relay.
    setenv("ZYR_WC_RELAY_URL", "ws://127.0.0.1:1", 1);
    // Nor the local Web3 server's fixed port, which parallel test processes would share.
    setenv("ZYR_WEB3_PORT", "0", 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const pid_t pid = fork();
    if (pid == 0) {
        execv("/proc/self/exe", argv);
        std::perror("execv");
        _exit(127);
    }
    int status = 0;
    if (pid < 0) {
        std::perror("fork");
        return 2;
    }
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            status = 2 << 8;
            break;
        }
    }
    QDir(QString::fromStdString(home)).removeRecursively();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv)
{
    // Tests run as any user, root included, where Chromium's sandbox will not start (the DEX
    // chart's web engine). Set first, before any thread of the test process exists: a test
    // that wrote the environment later raced the worker threads reading it.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    if (!getenv("ZYR_APP_TEST_HOME"))
        return s_runInFreshHome(argv);
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild |= std::string(argv[i]).rfind("--gtest_internal_run_death_test", 0) == 0;
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (deathTestChild) {
        // Death tests end their process with exit(): only an event loop is needed there, and
        // a live QML engine would leave the toolkit's own allocations behind at exit.
        QCoreApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // A process may start in an interface language, written into the settings file before
    // the application reads it, as a user's "config.conf" would hold it.
    if (const char* language = getenv("ZYR_TEST_LANGUAGE"))
        ConfigDataManger().settings->setValue(QString::fromLatin1(Zyr::SettingsKeys::CURRENT_LANGUAGE),
                                              QString::fromUtf8(language));
    ZyrGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
