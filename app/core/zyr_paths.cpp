// Path constants of the wallet tree and of the locally installed node; see zyr_paths.h.
#include "app/core/zyr_paths.h"

#include "sdk/core/zyr_file_utils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyr {

namespace {

QString s_clean(QString p)
{
    p = QDir::fromNativeSeparators(p);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString s_env(const char* name)
{
    return s_clean(qEnvironmentVariable(name).trimmed());
}

// Why the program's folders cannot be named (empty when they can); see pathProblem().
QString& s_problem()
{
    static QString problem;
    return problem;
}

// The toolkit carries paths as text: a folder whose name holds bytes that are not UTF-8
// would become a name with U+FFFD in it, a sibling folder the program would make and fill.
// The program does not start on such a folder and says why (an alias of the folder through
// /proc/self/fd was tried, but its name reached the files the program writes, where a later
// start could find it naming another folder).
bool s_readsAsText(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// Once, before any folder is looked up: a folder variable whose bytes are not text makes the
// problem the start-up refuses with.
void s_aliasFoldersNamedByBytes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"HOME", "ZYR_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const QByteArray bytes = qgetenv(name);
        if (bytes.isEmpty() || s_readsAsText(bytes))
            continue;
        s_problem() = QStringLiteral("the folder named by %1 has a name that is not UTF-8 text (%2); the wallet "
                                     "keeps its files only in folders whose names are text: set ZYR_DOCUMENTS_DIR "
                                     "to such a folder")
                          .arg(QString::fromLatin1(name), QString::fromLatin1(bytes.toPercentEncoding("/")));
        return;
    }
}

// The documents folder by the SDK's rules (ZYR_DOCUMENTS_DIR, else an absolute
// XDG_DATA_HOME, else $HOME/.local/share). The constants below are made while the program
// is loaded, before the SDK's own cached lookup may be used from another file's static
// initialiser, so they look the folder up here.
QString s_documentsAtLoad()
{
    s_aliasFoldersNamedByBytes();
    const QByteArray over = qgetenv("ZYR_DOCUMENTS_DIR");
    if (!over.isEmpty())
        return s_clean(QFile::decodeName(over));
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    if (xdg.startsWith('/'))
        return s_clean(QFile::decodeName(xdg));
    QByteArray home = qgetenv("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    return home.isEmpty() ? QString() : s_clean(QFile::decodeName(home) + QStringLiteral("/.local/share"));
}

}  // namespace

QString documentsFolder()
{
    s_aliasFoldersNamedByBytes();
    const char* folder = regGetUsrPath();  // read once by the SDK and cached there
    return folder ? s_clean(QFile::decodeName(folder)) : QString();
}

QString pathProblem()
{
    s_aliasFoldersNamedByBytes();
    return s_problem();
}

namespace WalletDefines {

StorageTree storageFor(const QString& documents)
{
    StorageTree t;
    const QChar sep = QLatin1Char('/');
    t.storage = QDir::toNativeSeparators(QStringLiteral("%1/%2").arg(documents, QStringLiteral("Vorteline-Wallet")));
    t.log = t.storage + sep + QStringLiteral("log");
    t.dapps = t.storage + sep + QStringLiteral("dapps");
    t.dappsDownload = t.dapps + sep + QStringLiteral("download");
    t.data = t.storage + sep + QStringLiteral("data");
    t.wallet = t.data + sep + QStringLiteral("wallet");
    t.walletNode = t.wallet + sep + QStringLiteral("node");
    t.defaultCa = t.data + sep + QStringLiteral("ca") + sep + QStringLiteral("private");
    t.shareCa = t.data + sep + QStringLiteral("ca") + sep + QStringLiteral("share");
    t.pluginsPath = t.dapps;
    t.pluginsDownloadPath = t.dappsDownload + sep;
    t.pluginsConfig = t.pluginsPath + sep + QStringLiteral("config_dApps.ini");
    return t;
}

namespace {
const StorageTree s_tree = storageFor(s_documentsAtLoad());
}

namespace WalletStorage {
const QString STORAGE_PATH = s_tree.storage;
const QString LOG_PATH = s_tree.log;
const QString DAPPS_PATH = s_tree.dapps;
const QString DAPPS_DOWNLOAD_PATH = s_tree.dappsDownload;
const QString DATA_PATH = s_tree.data;
const QString WALLET_PATH = s_tree.wallet;
const QString WALLET_NODE_PATH = s_tree.walletNode;
const QString DEFAULT_CA_DIR = s_tree.defaultCa;
const QString SHARE_CA_DIR = s_tree.shareCa;
}  // namespace WalletStorage

namespace DApps {
const QString PLUGINS_PATH = s_tree.pluginsPath;
const QString PLUGINS_DOWNLOAD_PATH = s_tree.pluginsDownloadPath;
const QString PLUGINS_CONFIG = s_tree.pluginsConfig;
}  // namespace DApps

QString nativeSettingsFolder()
{
    return qEnvironmentVariableIsEmpty("ZYR_DOCUMENTS_DIR") ? QString()
                                                            : s_tree.data + QStringLiteral("/native-settings");
}

QString nativeStoreFile(const QString& brand)
{
    const QString own = nativeSettingsFolder();
    return (own.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : own) +
           QStringLiteral("/Vorteline Network/") + brand + QStringLiteral(".conf");
}

void placeNativeSettings()
{
    const QString folder = nativeSettingsFolder();
    if (folder.isEmpty())
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QString qmlCacheFolder()
{
    return qEnvironmentVariableIsEmpty("ZYR_DOCUMENTS_DIR") ? QString() : s_tree.data + QStringLiteral("/qmlcache");
}

void placeQmlCache()
{
    const QString folder = qmlCacheFolder();
    if (folder.isEmpty() || !qEnvironmentVariableIsEmpty("QML_DISK_CACHE_PATH"))
        return;
    qputenv("QML_DISK_CACHE_PATH", QFile::encodeName(folder));
}

namespace {
// Before the node folder below reads its native setting.
[[maybe_unused]] const bool s_nativePlaced = (placeNativeSettings(), true);
}  // namespace

}  // namespace WalletDefines

namespace UiSdkDefines {

namespace {
const char NODE_BASE[] = "vorteline-node";
const char ETC_DIR[] = "etc";
const char VAR_LOG[] = "var/log";
const char VAR_CA[] = "var/lib/ca";
const char SHARE_CA[] = "share/ca";

std::string s_explicitNodeBase()
{
    QString base = s_env("ZYR_NODE_DIR");
    // The toolkit reads the store as the object is made: only a regular file is read (a FIFO
    // would block the program before it starts; the start sets it aside).
    struct stat st{};
    const QByteArray store = QFile::encodeName(WalletDefines::nativeStoreFile(QStringLiteral("Vorteline-Wallet")));
    if (base.isEmpty() && (::stat(store.constData(), &st) != 0 || S_ISREG(st.st_mode))) {
        QSettings native(QStringLiteral("Vorteline Network"), QStringLiteral("Vorteline-Wallet"));
        base = s_clean(native.value(QStringLiteral("node_install_path")).toString().trimmed());
    }
    return base.toStdString();
}
}  // namespace

std::string buildPath(const std::string& base, const std::string& part)
{
    return base + "/" + NODE_BASE + "/" + part;
}

namespace {
std::string s_join(const std::string& nodeBase, const char* part)
{
    return nodeBase + "/" + part;
}
}  // namespace

std::string toNativeSeparators(const std::string& text)
{
    return text;
}

std::string nodeBaseFor(const std::string& documents, const std::string& explicitBase)
{
    if (!explicitBase.empty())
        return explicitBase;
    return documents + "/" + NODE_BASE;
}

NodeTree nodeTreeFor(const std::string& documents, const std::string& nodeBase)
{
    NodeTree t;
    t.privCert = toNativeSeparators(s_join(nodeBase, VAR_CA));
    t.config = toNativeSeparators(s_join(nodeBase, ETC_DIR));
    t.defaultCa = toNativeSeparators(s_join(nodeBase, VAR_CA));
    t.shareCa = toNativeSeparators(s_join(nodeBase, SHARE_CA));
    t.log = toNativeSeparators(s_join(nodeBase, VAR_LOG));
    t.defaultData = toNativeSeparators(documents + "/");
    return t;
}

namespace {
const std::string s_documents = s_documentsAtLoad().toStdString();
const NodeTree s_node = nodeTreeFor(s_documents, nodeBaseFor(s_documents, s_explicitNodeBase()));
}  // namespace

namespace VortelineNode {
const std::string PRIV_CERT_PATH = s_node.privCert;
const std::string CONFIG_PATH = s_node.config;
const std::string DEFAULT_CA_DIR = s_node.defaultCa;
const std::string SHARE_CA_DIR = s_node.shareCa;
const std::string LOG_PATH = s_node.log;
}  // namespace VortelineNode

const std::string DEFAULT_DATA_PATH = s_node.defaultData;

}  // namespace UiSdkDefines
}  // namespace Zyr
