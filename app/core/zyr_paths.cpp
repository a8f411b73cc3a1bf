// Path constants of the wallet tree and of the locally installed node; see zyr_paths.h.
#include "app/core/zyr_paths.h"

#include "sdk/core/zyr_file_utils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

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
// would become a name with U+FFFD in it, a sibling folder the program makes and fills. Such
// a folder is reached instead through a descriptor opened on its own bytes, as
// "/proc/self/fd/<n>" (the kernel resolves that to the very folder). The descriptor is kept
// open and handed to child processes, whose /proc/self/fd/<n> names the same folder; it takes
// a fixed number (kAliasFd and up, when the limit on open files allows) so that the names come
// out the same at every start.
constexpr int kAliasFd = 900;

bool s_readsAsText(const QByteArray& bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// Makes the folder and its missing parents by their bytes (0700, as a new XDG folder is).
void s_makeFolderBytes(const QByteArray& bytes)
{
    for (qsizetype at = 1; at <= bytes.size(); ++at) {
        if (at == bytes.size() || bytes[at] == '/') {
            const QByteArray part = bytes.left(at);
            if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
                return;
        }
    }
}

// The alias of the folder named by `bytes`, or empty (and a problem said) when none can be made.
QByteArray s_aliasFor(const char* variable, const QByteArray& bytes, bool make)
{
    if (make)
        s_makeFolderBytes(bytes);
    const int opened = ::open(bytes.constData(), O_PATH | O_DIRECTORY);
    int fd = opened;
    if (opened >= 0) {
        int target = kAliasFd;
        while (target < kAliasFd + 64 && ::fcntl(target, F_GETFD) != -1)
            ++target;
        fd = ::fcntl(opened, F_DUPFD, target);  // not close-on-exec: see above
        if (fd < 0)
            fd = opened;  // a limit on open files below the fixed numbers: the number it got
        else
            ::close(opened);
    }
    const QByteArray alias = "/proc/self/fd/" + QByteArray::number(fd);
    struct stat viaAlias {}, direct {};
    if (fd < 0 || ::stat(alias.constData(), &viaAlias) != 0 || ::fstat(fd, &direct) != 0 ||
        viaAlias.st_ino != direct.st_ino || viaAlias.st_dev != direct.st_dev) {
        if (fd >= 0)
            ::close(fd);
        if (s_problem().isEmpty())
            s_problem() = QStringLiteral("the folder named by %1 has a name that is not UTF-8 text (%2), and it cannot "
                                         "be reached another way here (%3)")
                              .arg(QString::fromLatin1(variable), QString::fromLatin1(bytes.toPercentEncoding("/")),
                                   QString::fromLocal8Bit(std::strerror(errno ? errno : ENOENT)));
        return {};
    }
    return alias;
}

// Once, before any folder is looked up: every folder variable whose bytes are not text is
// replaced by the alias of its folder, for this program, the toolkit and the SDK alike.
void s_aliasFoldersNamedByBytes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    struct Variable {
        const char* name;
        bool make;  // a folder the program may make (HOME is never made)
    };
    for (const Variable& v : {Variable{"HOME", false}, Variable{"ZYR_DOCUMENTS_DIR", true},
                              Variable{"XDG_DATA_HOME", true}, Variable{"XDG_CONFIG_HOME", true},
                              Variable{"XDG_CACHE_HOME", true}, Variable{"XDG_RUNTIME_DIR", false}}) {
        const QByteArray bytes = qgetenv(v.name);
        if (bytes.isEmpty() || !bytes.startsWith('/') || s_readsAsText(bytes))
            continue;
        const QByteArray alias = s_aliasFor(v.name, bytes, v.make);
        if (alias.isEmpty())
            continue;
        qputenv(v.name, alias);
        qInfo().noquote() << "[Paths]" << v.name << "names a folder whose name is not UTF-8 text ("
                          << QString::fromLatin1(bytes.toPercentEncoding("/")) << "); it is reached as" << alias;
    }
    zyr_usr_path_reset_cache();  // the SDK looks its documents folder up again, in the new names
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

void placeNativeSettings()
{
    const QString folder = nativeSettingsFolder();
    if (folder.isEmpty())
        return;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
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
    if (base.isEmpty()) {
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
