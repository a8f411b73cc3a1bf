// Where the wallet keeps its files and where the locally installed node lives.
//
// Every value is computed once, while the program is loaded, and never changes. The
// wallet tree hangs under the documents folder D (see documentsFolder()) as
// D/Vorteline-Wallet/...; the node's folders under D/vorteline-node/... unless the node's
// install folder is given explicitly. Nothing here creates a directory.
//
// Linux layer: D is the SDK's documents folder (regGetUsrPath: $ZYR_DOCUMENTS_DIR when set,
// else the XDG data folder, by default ~/.local/share). The node's install folder is
// $ZYR_NODE_DIR when set, else the native setting "node_install_path" of
// "Vorteline Network"/"Vorteline-Wallet", else D/vorteline-node. Separators are "/".
#pragma once

#include <QString>
#include <string>

namespace Zyr {

// The documents folder ("/" separators, no trailing one); empty when the SDK finds none.
QString documentsFolder();

// Paths are the file system's bytes read as UTF-8 (QFile::encodeName/decodeName). Why the
// program cannot keep its files where its folder variables (HOME, ZYR_DOCUMENTS_DIR,
// XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR) point, or empty: one whose
// bytes are not UTF-8 would send every file to a sibling folder named with U+FFFD, so the
// start-up refuses to run while this is not empty.
QString pathProblem();

namespace WalletDefines {

// The wallet tree for a documents folder; the constants below are storageFor(documentsFolder()).
struct StorageTree {
    QString storage, log, dapps, dappsDownload, data, wallet, walletNode, defaultCa, shareCa;
    QString pluginsPath, pluginsDownloadPath, pluginsConfig;
};
StorageTree storageFor(const QString& documents);

namespace WalletStorage {
extern const QString STORAGE_PATH;
extern const QString LOG_PATH;
extern const QString DAPPS_PATH;
extern const QString DAPPS_DOWNLOAD_PATH;
extern const QString DATA_PATH;
extern const QString WALLET_PATH;
extern const QString WALLET_NODE_PATH;
extern const QString DEFAULT_CA_DIR;
extern const QString SHARE_CA_DIR;
}  // namespace WalletStorage

namespace DApps {
extern const QString PLUGINS_PATH;
extern const QString PLUGINS_DOWNLOAD_PATH;  // ends with a separator
extern const QString PLUGINS_CONFIG;
}  // namespace DApps

// The per-user native settings store (organization "Vorteline Network") lives in the
// platform's place ($XDG_CONFIG_HOME, by default ~/.config) unless ZYR_DOCUMENTS_DIR names the
// documents folder: then it moves with the wallet tree, to DATA_PATH + "/native-settings", so
// a documents folder of its own keeps a run apart from the user's settings.
// nativeSettingsFolder() is that folder, empty when the store stays in its place;
// placeNativeSettings() points every settings object made afterwards there. It runs while the
// program is loaded, before any setting is read, and may run again (the start-up does).
QString nativeSettingsFolder();
void placeNativeSettings();
// The file of the native store of `brand` ("Vorteline-Wallet", or the former product's), found
// without making a settings object (which reads the file at once).
QString nativeStoreFile(const QString& brand);

// The toolkit's cache of compiled QML likewise: in its place ($XDG_CACHE_HOME, by default
// ~/.cache/Vorteline Network/Vorteline-Wallet/qmlcache) unless ZYR_DOCUMENTS_DIR names the
// documents folder; then DATA_PATH + "/qmlcache". qmlCacheFolder() is that folder, empty
// when the cache stays in its place; placeQmlCache() points the toolkit there (through
// QML_DISK_CACHE_PATH, unless that is set already) and must run before the first QML engine.
QString qmlCacheFolder();
void placeQmlCache();

}  // namespace WalletDefines

namespace UiSdkDefines {

// base + "/vorteline-node/" + part: a node folder under a documents folder.
std::string buildPath(const std::string& base, const std::string& part);
// The platform's separator form of a path; "/" on this platform, so the text is unchanged.
std::string toNativeSeparators(const std::string& text);

// The node's install folder: the explicit one when given (environment or settings), else
// documents + "/vorteline-node".
std::string nodeBaseFor(const std::string& documents, const std::string& explicitBase);

struct NodeTree {
    std::string privCert, config, defaultCa, shareCa, log, defaultData;
};
NodeTree nodeTreeFor(const std::string& documents, const std::string& nodeBase);

namespace VortelineNode {
extern const std::string PRIV_CERT_PATH;
extern const std::string CONFIG_PATH;
extern const std::string DEFAULT_CA_DIR;
extern const std::string SHARE_CA_DIR;
extern const std::string LOG_PATH;
}  // namespace VortelineNode

extern const std::string DEFAULT_DATA_PATH;

}  // namespace UiSdkDefines
}  // namespace Zyr
