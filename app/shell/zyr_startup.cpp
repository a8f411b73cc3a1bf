// Start-up sequence, single-instance guard and the end of the process; see zyr_startup.h.
#include "app/shell/zyr_startup.h"

#include "app/core/config_data_manager.h"
#include "app/core/sdk_runtime.h"
#include "app/core/shutdown_manager.h"
#include "app/shell/zyr_application.h"
#include "app/ui/common/zyr_web_engine_setup.h"
#include "app/core/zyr_gui_application.h"
#include "app/core/zyr_data_folder_check.h"
#include "app/core/zyr_first_frame.h"
#include "app/core/zyr_logger.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/web3/zyr_http_protocol.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/crypto/zyr_cert.h"

#if defined(ZYR_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QMessageBox>
#include <QQmlContext>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

ZyrGuiApplication* g_guiApp = nullptr;
ZyrApplication* g_application = nullptr;
bool alreadyCalled = false;
int s_signalPipe[2] = {-1, -1};

void s_onAboutToQuit()
{
    if (alreadyCalled)
        return;
    alreadyCalled = true;
    qInfo() << "[SignalHandler] QApplication::aboutToQuit received";
    if (g_guiApp) {
        emit g_guiApp->closeApp();
        QThread::msleep(300);
    }
}

// Termination requests of the session (SIGTERM, SIGINT, SIGHUP) end the event loop like
// closing the window does; the handler only writes one byte, the event loop does the rest.
void s_signalHandler(int sig)
{
    const char byte = static_cast<char>(sig);
    const int saved = errno;
    [[maybe_unused]] ssize_t n = ::write(s_signalPipe[1], &byte, 1);
    errno = saved;
}

void s_installQuitSignals(QObject* owner)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_signalPipe) != 0) {
        qWarning() << "[SignalHandler] cannot watch termination signals";
        return;
    }
    auto* notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier]() {
        char sig = 0;
        if (::read(s_signalPipe[0], &sig, 1) == 1) {
            qInfo() << "[SignalHandler] signal" << int(sig) << "received, quitting";
            notifier->setEnabled(false);
            QCoreApplication::quit();
        }
    });
    struct sigaction sa = {};
    sa.sa_handler = s_signalHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

bool s_interactivePlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The only instance of its data folder: temporaries that killed saves left in the
// wallet and certificate folders (often whole keys) belong to no running save.
void s_sweepSaveLeftovers()
{
    using namespace Zyr::WalletDefines::WalletStorage;
    for (const QString& dir : {WALLET_PATH, WALLET_NODE_PATH})
        zyr_chain_wallet_sweep_temporaries(QFile::encodeName(dir).constData());
    for (const QString& dir : {DEFAULT_CA_DIR, SHARE_CA_DIR})
        zyr_cert_sweep_temporaries(QFile::encodeName(dir).constData());
}

// The toolkit's font database starts, at the first font the program asks for, with fontconfig
// reading its configuration and font caches (about 4.5 ms); a thread does that while the
// application object connects to the display. fontconfig builds its configuration once
// whoever asks first, so the toolkit then takes the one made here, or makes its own meanwhile.
// Started only once the program changes the environment no more (see qMain).
void s_prepareFontconfig()
{
#if defined(ZYR_HAVE_FONTCONFIG)
    std::thread([]() { FcInit(); }).detach();
#endif
}

}  // namespace

QString singleInstanceLockPath(const QString& name)
{
    // Inside the wallet's folder itself: every name of that folder (a trailing slash, "/./",
    // a symbolic link, whatever runtime folder the session has) reaches the one lock file.
    return Zyr::WalletDefines::WalletStorage::STORAGE_PATH + QLatin1Char('/') + name + QStringLiteral(".instance.lock");
}

namespace {

// Says why the program does not start, on the standard error and, with a display, in a box.
bool s_refuseToStart(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (s_interactivePlatform())
        QMessageBox::warning(nullptr, QObject::tr("Warning"), text, QMessageBox::Ok);
    return false;
}

// A data folder (or a folder above it) that another user owns or may write into is not
// used: that user could swap what the wallet keeps there while it runs. Said before anything
// is made in it.
bool s_dataFolderIsOwn(int& argc, char** argv)
{
    const QString problem = Zyr::dataFolderOwnershipProblem();
    if (problem.isEmpty())
        return true;
    QApplication box(argc, argv);
    s_refuseToStart(QObject::tr("The application '%1' cannot start: %2.").arg(QStringLiteral("Vorteline-Wallet"), problem));
    return false;
}

}  // namespace

namespace {

// The guard itself, without a word to the user: true when this process is the only instance
// (and holds the lock), else false with the text that says why. Needs no application object,
// so the start takes it before anything reads or sweeps a file another run may hold.
bool s_holdSingleInstance(const QString& name, QString* refusal)
{
    static int lockFd = -1;
    if (lockFd >= 0)
        return true;  // this process already holds the lock
    const auto refuse = [refusal](const QString& text) {
        *refusal = text;
        return false;
    };
    // A folder the program cannot name would put its files elsewhere, beside another run's.
    if (const QString problem = Zyr::pathProblem(); !problem.isEmpty())
        return refuse(QObject::tr("The application '%1' cannot start: %2.").arg(name, problem));
    Zyr::PrivateFiles::makeFolder(Zyr::WalletDefines::WalletStorage::STORAGE_PATH);
    const QByteArray path = QFile::encodeName(singleInstanceLockPath(name));
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EROFS || errno == EACCES))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a read-only folder: lock what is there
    if (fd < 0 && errno == ENAMETOOLONG) {
        // No lock can be held there, and no other file of the folder could be written either:
        // a second copy could not be told, so none runs.
        return refuse(
            QObject::tr("The application '%1' cannot start: the path of its data folder is too long for this system (%2).")
                .arg(name, Zyr::WalletDefines::WalletStorage::STORAGE_PATH));
    }
    if (fd < 0) {
        // Without its lock the guard cannot tell a second copy on the same folder: none runs.
        const int error = errno;
        return refuse(QObject::tr("The application '%1' cannot start: its single-instance lock %2 cannot be opened (%3).")
                          .arg(name, QFile::decodeName(path), QString::fromLocal8Bit(::strerror(error))));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd = fd;  // held until the process ends; the kernel releases it then
        return true;
    }
    ::close(fd);
    return refuse(QObject::tr("The application '%1' is already running.").arg(name));
}

}  // namespace

bool SingleApplicationTest(const QString& name)
{
    QString refusal;
    return s_holdSingleInstance(name, &refusal) || s_refuseToStart(refusal);
}

namespace Zyr {

void stopApplicationServices()
{
    qInfo() << "[Shutdown] Calling zyr_events_stop_all()...";
    SdkRuntime::stopEvents();
    qInfo() << "[Shutdown] ZYR events stopped, stopping proc threads...";
    SdkRuntime::stopProcThreads();
    qInfo() << "[Shutdown] Proc threads stopped";
    if (g_application)
        g_application->stopServices();
    qInfo() << "[Shutdown] Application stopped successfully";
    // End here, without destructors or later phases; keep a failure code of the event loop
    // (for example a main window that failed to load) as the process's exit code.
    std::fflush(nullptr);
    _exit(ShutdownManager::instance()->exitCode());
}

}  // namespace Zyr

void Zyr::keepShaderCachesOff()
{
    // Through the toolkit's own lock of the environment, as its readers take it.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qputenv("MESA_GLSL_CACHE_DISABLE", "true");
    qunsetenv("MESA_SHADER_CACHE_DIR");
    qunsetenv("MESA_GLSL_CACHE_DIR");
    qputenv("__GL_SHADER_DISK_CACHE", "0");
}

int qMain(int argc, char** argv)
{
    // Before anything could draw: a refusal's box is a window too.
    Zyr::keepShaderCachesOff();
    // Web pages run on Qt WebEngine, which needs shared OpenGL contexts and Qt Quick on OpenGL
    // before the application object exists; the engine loads with the first web page.
    zyrPrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, true);
    // The toolkit would keep compiled OpenGL shaders in ~/.cache/qtshadercache-*, outside the
    // data folder, and this toolkit version offers no path of the program's own for them
    // (only the process's XDG_CACHE_HOME, which every program the wallet starts would inherit):
    // the few shaders of the window are compiled at each start instead.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorteline Network"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vorteline.network"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorteline-Wallet"));
    // A folder the program cannot name would put its files elsewhere: said before the
    // application object (which reads the settings) exists.
    if (const QString problem = Zyr::pathProblem(); !problem.isEmpty()) {
        QApplication box(argc, argv);
        s_refuseToStart(QObject::tr("The application '%1' cannot start: %2.")
                            .arg(QStringLiteral("Vorteline-Wallet"), problem));
        return 1;
    }
    // Whose folder it is comes first: nothing is made or locked in a folder another user may
    // change.
    if (!s_dataFolderIsOwn(argc, argv))
        return 1;
    // The guard comes before anything reads the settings (the application object reads the
    // language): a second start, also one from another process-id namespace, must not sweep or
    // read what the running one holds.
    if (QString refusal; !s_holdSingleInstance(QStringLiteral("Vorteline-Wallet"), &refusal)) {
        QApplication box(argc, argv);
        s_refuseToStart(refusal);
        return 1;
    }
    Zyr::WalletDefines::placeNativeSettings();
    Zyr::WalletDefines::placeQmlCache();
    ConfigDataManger::setAsideOddNativeStores();
    // After the folder checks (fontconfig may make its cache folder in the home folder) and
    // after the last change of the environment here (placeQmlCache sets QML_DISK_CACHE_PATH):
    // fontconfig reads the environment on its thread without the toolkit's lock, and a
    // variable added meanwhile moves the environment's array under it (a crash at start).
    s_prepareFontconfig();

    auto* guiApp = new ZyrGuiApplication(argc, argv);
    g_guiApp = guiApp;
    QObject::connect(guiApp, &QCoreApplication::aboutToQuit, guiApp, &s_onAboutToQuit, Qt::DirectConnection);

    // The main window's file and imports are read on the engine's loader thread meanwhile.
    guiApp->prepareMainWindow();
    createZyrLogger();
    s_installQuitSignals(guiApp);
    s_sweepSaveLeftovers();

    ConfigDataManger::keepNativeStorePrivate();
    // The stores' own readers judge their values when the settings file changed outside.
    Web3::HttpProtocol::registerStoredValueChecks();
    {
        ConfigDataManger config;
        config.migrateNativeToFile();
    }

    // Work that can wait starts after the first frame: the SDK's reactor and processing
    // threads, the services, the command families, the modules and their first commands
    // (a third of the start before), and with them the update check and the wallet
    // migration. The window shows its splash first; its layout loads once the services are
    // there. Stopping copes with services that never started (a quit before the frame).
    ZyrFirstFrame::arm();
    auto* application = new ZyrApplication(nullptr);
    g_application = application;
    application->setModulesControllerOption(0);

    QQmlContext* rootContext = guiApp->qmlEngine()->rootContext();
    rootContext->setContextProperty(QStringLiteral("interfaceServicesReady"), false);
    guiApp->initEngine();
    ZyrFirstFrame::whenShown(application, [application, guiApp, rootContext]() {
        Zyr::SdkRuntime::start();
        application->setGuiApp(guiApp);
        rootContext->setContextProperty(QStringLiteral("interfaceServicesReady"), true);
        qInfo() << "[Startup] services started after the first frame";
    });

    ShutdownManager* shutdown = ShutdownManager::instance();
    Zyr::vorteline_node::VortelineNodeHttpClient::setShutdownChecker(
        [shutdown]() { return shutdown->currentPhase() != ShutdownManager::NOT_SHUTTING_DOWN; });
    shutdown->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, QStringLiteral("Stop Application Services"),
                                      &Zyr::stopApplicationServices, 3000);

    const int code = QApplication::exec();
    qInfo() << "Starting graceful shutdown from main()";
    shutdown->initiateShutdown(code);

    g_application = nullptr;
    delete application;
    g_guiApp = nullptr;
    delete guiApp;
    return code;
}
