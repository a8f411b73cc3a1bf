// Export and import of wallet files (".vwallet") between the application's wallet folder
// and a place the user picks. Files are copied, never opened for writing: an export is
// written to a temporary file beside the destination and renamed over it, so a failed copy
// leaves the old destination alone; an import never replaces a wallet that exists and
// refuses a file that does not open as a wallet. Both answer a map {"success", "message" |
// "error"} and emit nothing themselves; the wallet module turns the map into its signals.
// Main thread only.
#pragma once

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace CommonWallet {
struct WalletInfo;
}

class ZWalletController : public QObject {
    Q_OBJECT
public:
    // Looks a wallet record up by name; false when there is none.
    using WalletLookup = std::function<bool(const QString& walletName, CommonWallet::WalletInfo& out)>;

    // `walletFolder` is where imports go (the application's wallet folder).
    ZWalletController(WalletLookup lookup, const QString& walletFolder, QObject* parent = nullptr);

    QVariantMap exportWallet(const QString& walletName, const QString& exportPath);
    QVariantMap importWallet(const QString& importPath);

    // "file://" and "file:///" URLs become local paths; anything else ("content://"
    // included) is returned as it is.
    static QString convertFileUrlToLocalPath(const QString& path);
    static bool validateWalletFile(const QFileInfo& file);
    bool isNodeWallet(const QString& walletName) const;
    QString generateWalletPath(const QString& walletName) const;
    static bool cleanupTempFile(const QString& path);

signals:
    void operationSuccess(const QString& message);
    void operationError(const QString& error);

private:
    WalletLookup m_lookup;
    QString m_folder;
};
