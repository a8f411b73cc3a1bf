// Access to the wallet's settings file "config.conf" (ini format) in the data folder.
//
// A component that reads or writes a setting makes a short-lived ConfigDataManger, uses
// its public `settings`, and destroys it, which writes the change. Settings objects of the
// same file share the toolkit's cache, so what one writes the next one reads. The class
// also carries the one-time start-up migration of the native per-user store (of the
// former and the current product name) into the file. Main thread only.
//
// Integrity: every save leaves the file's SHA-256 and the names of its keys beside it
// ("config.digest"). A file that does not match its digest was changed outside the wallet: it
// is taken only when every value in it still reads (each line a key, every key of the last save
// still there, each known key's value readable as its reader takes it), and then kept once as
// found ("<name>.as-found") before the wallet saves over it. When anything does not read, the
// file as found is copied aside as "<name>.damaged-<UTC>" before anything writes to it and
// reported once (takeDamagedFiles); the settings keep what still reads.
// Format: every save states the file's format (kFormat, the key "format", which an earlier
// version's reader passes over and keeps); a file without it is of format 1. A file of a newer
// format is kept once as found ("<name>.format-<N>") before this version first saves over it,
// and that is told once (ZyrStorageAlerts).
// Writing: `settings` works on a copy of the file of its own (the user's runtime folder) and
// never writes the file; each save writes the text the toolkit made there through
// Zyr::PrivateFiles::writeWhole (checked writes, sync and close, a rename; no hard link), so a
// failed save leaves the file byte for byte. Leftovers of those writes are swept at the
// file's first use and after saves.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QSettings;

// Names of the settings; F marks the file "config.conf", N the native store.
namespace Zyr::SettingsKeys {
inline constexpr char FILE_FORMAT[] = "format";                         // F int, the file's format (none: 1)
inline constexpr char NODE_MODE[] = "node_mode";                       // F int, default 2
inline constexpr char RPC_ADDRESS_REMOTE[] = "rpc_address_remote";     // F text
inline constexpr char RPC_ADDRESS_LIGHT[] = "rpc_address_light";       // F text
inline constexpr char DONT_SHOW_NODE_MODE[] = "dontShowNodeModeFlag";  // F bool, false
inline constexpr char GUI_MODE[] = "gui_mode";                         // F text
inline constexpr char CURRENT_LANGUAGE[] = "currentLanguageName";      // F and N, "en"
inline constexpr char WINDOW_SCALE[] = "window_scale";                 // F float, 0 = none
inline constexpr char WALLET_NAME[] = "walletName";                    // F text
inline constexpr char NETWORK_NAME[] = "networkName";                  // F text
inline constexpr char CONSOLE_MODE[] = "ConsoleMode";                  // F int, 0
inline constexpr char NODE_ENABLE[] = "nodeEnable";                    // F bool, true
inline constexpr char SHOW_WALLET_UPDATE_POPUP[] = "showWalletUpdatePopup";  // F bool, true
inline constexpr char SHOW_NODE_UPDATE_POPUP[] = "showNodeUpdatePopup";      // F bool, true
inline constexpr char SEND_DATA[] = "SendData";                              // F bool
inline constexpr char NODE_LIST_SELECTED[] = "s_node_list_selected";         // F JSON
inline constexpr char MASTER_NODES[] = "masterNodes";                        // F section
inline constexpr char CURRENT_START_MASTER[] = "currentStartMaster";         // F map
inline constexpr char START_STAGE_NODE[] = "startStageNode";                 // F int list
inline constexpr char START_INDEX_NODE[] = "startIndexNode";                 // F int list
inline constexpr char ERROR_STAGE_MASTER_NODE[] = "errorStageMasterNode";    // F int
inline constexpr char ERROR_MESSAGE_MASTER_NODE[] = "errorMessageMasterNode";  // F int
inline constexpr char FULL_STAGES_STAGE_NODE[] = "currentFullStagesStageNode";  // F int list
inline constexpr char FULL_STAGES_INDEX_NODE[] = "currentFullStagesIndexNode";  // F int list
inline constexpr char WEB3_WC_SESSION[] = "web3/wc_session";       // F JSON text, protected
inline constexpr char WEB3_HTTP_SESSIONS[] = "web3/http_sessions"; // F JSON text
inline constexpr char WEB3_HTTP_TOKENS[] = "web3/http_tokens";     // F JSON text, protected
inline constexpr char WEB3_SITES[] = "web3/sites";                 // F text list
inline constexpr char ADDRESS_BOOK[] = "address_book";             // F JSON array text
inline constexpr char NOTIFICATIONS_ENABLED[] = "notifications/enabled";  // N bool, true
inline constexpr char NOTIFICATIONS_SOUND[] = "notifications/sound";      // N bool, true
inline constexpr char IP_ADDRESS_HISTORY[] = "ip_address_history";        // N text list
}  // namespace Zyr::SettingsKeys

class ConfigDataManger : public QObject {
    Q_OBJECT
public:
    // The settings over DATA_PATH + "/config.conf".
    explicit ConfigDataManger(QObject* parent = nullptr);
    // The settings over another ini file (for tools and tests). `settings->fileName()` is the
    // working copy's, not the file's.
    ConfigDataManger(const QString& filePath, QObject* parent);
    ~ConfigDataManger() override;

    // The format this version writes: 2 states itself (the first had no "format" key).
    static constexpr int kFormat = 2;

    // Copies the native settings of the former, then of the current product name into
    // the file, each at most once per file (a "<brand>-migrate" marker records it).
    void migrateNativeToFile();
    void migrateBrand(const QString& brand);
    // Makes the native file of `brand` (once copied into this file) 0600 when it is looser.
    void narrowCopiedNative(const QString& brand);

    // Writes pending changes now and records the file's digest. False when they could not be
    // written (a full disk, a read-only folder): the file on disk is then as it was before,
    // and the failure was reported to ZyrStorageAlerts.
    bool sync();

    // The kept-aside copies of damaged settings files found so far in this run, each
    // returned once (the caller tells the user).
    static QStringList takeDamagedFiles();

    // The value of `key` in "config.conf" as the main thread last read or wrote it, from any
    // thread: read from the run's own working copy, never from the file itself (whose reads,
    // checks and set-asides are the main thread's). Empty before the file's first use.
    static QVariant readFromAnyThread(const QString& key);
    // How a store of a higher floor reads the value of `key` (true when it reads whole, as its
    // reader would take it: a sealed value that opens, say). The check of a file changed outside
    // the wallet applies it besides its own table of value kinds; registered by the shell before
    // the file's first use (a later registration replaces the earlier one). Main thread only.
    using ValueCheck = std::function<bool(const QVariant& value)>;
    static void setValueCheck(const QString& key, ValueCheck check);

    // The native store's file ("Vorteline Network"/"Vorteline-Wallet", where QSettings puts
    // it now) made owner-only before anything writes it: its folder, and the wallet's own
    // folder above it when the store lives in the data folder, 0700; the file 0600, created
    // empty when missing. The toolkit's saves keep the mode of the file they replace, so
    // every later save stays 0600. Returns the file's path.
    static QString keepNativeStorePrivate();
    // The toolkit reads a native store (the current product's and the former one's) as soon as
    // a settings object of it is made: what is there that is not a regular file (a FIFO would
    // block the start for ever) is set aside as a damaged file is, and told with them. Called
    // at start before anything makes such an object.
    static void setAsideOddNativeStores();

    QSettings* settings = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_filePath;
    QString m_fileName = QStringLiteral("config.conf");
    QString m_formerProductName = QStringLiteral("Vorteline-Dashboard");
    QString m_productName = QStringLiteral("Vorteline-Wallet");
    QString m_migrateSuffix = QStringLiteral("-migrate");
};
