// Wallet file export and import; see zyr_wallet_file_controller.h.
#include "app/core/zyr_display_text.h"
#include "app/ui/wallet/zyr_wallet_file_controller.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/zyr_wallet_info_types.h"
#include "app/core/zyr_private_files.h"
#include "app/json/wallet_interface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>

namespace {

const QString kExtension = QStringLiteral(".vwallet");

QVariantMap s_fail(const QString& error)
{
    return {{QStringLiteral("success"), false}, {QStringLiteral("error"), error}};
}

QVariantMap s_done(const QString& message)
{
    return {{QStringLiteral("success"), true}, {QStringLiteral("message"), message}};
}

// Copies through a temporary file beside `destination`, written to disk and renamed over it,
// so an existing file at `destination` stays whole unless the new one is complete. The copy
// is readable by its owner only: a wallet file holds keys. 0, or the errno of the failure.
int s_copyReplacing(const QString& source, const QString& destination)
{
    QByteArray bytes;
    int err = 0;
    switch (Zyr::PrivateFiles::readRegular(source, &bytes, &err)) {
    case Zyr::PrivateFiles::ReadResult::Read: return Zyr::PrivateFiles::writeWhole(destination, bytes);
    case Zyr::PrivateFiles::ReadResult::NotRegular: return EINVAL;
    default: return err ? err : EIO;
    }
}

// The message of a copy that failed: a full disk or a folder that cannot be written says so
// (and that the file there, if any, is as it was); anything else the operation's own text.
QString s_copyFailure(int err, const QString& otherwise)
{
    if (err == ENOSPC || err == EDQUOT || err == EROFS)
        return Zyr::PrivateFiles::writeFailureText(err);
    return otherwise;
}

}  // namespace

ZWalletController::ZWalletController(WalletLookup lookup, const QString& walletFolder, QObject* parent)
    : QObject(parent), m_lookup(std::move(lookup)), m_folder(walletFolder)
{
    ZYR_ASSERT_MAIN_THREAD();
}

QString ZWalletController::convertFileUrlToLocalPath(const QString& path)
{
    if (path.startsWith(QLatin1String("file:///")) || path.startsWith(QLatin1String("file://")))
        return QUrl(path).toLocalFile();
    return path;
}

bool ZWalletController::validateWalletFile(const QFileInfo& file)
{
    if (!file.exists() || !file.isFile()) {
        qDebug() << "[ZWalletController::validateWalletFile] ERROR: File does not exist:" << file.filePath();
        return false;
    }
    const QString suffix = file.suffix().toLower();
    if (suffix != kExtension.mid(1)) {
        qDebug() << "[ZWalletController::validateWalletFile] ERROR: Invalid file format, expected '.vwallet', got:"
                 << suffix;
        return false;
    }
    return true;
}

bool ZWalletController::isNodeWallet(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    CommonWallet::WalletInfo info;
    return m_lookup && m_lookup(walletName, info) && info.isNodeWallet;
}

QString ZWalletController::generateWalletPath(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_folder + QLatin1Char('/') + walletName + kExtension;
}

bool ZWalletController::cleanupTempFile(const QString& path)
{
    return QFile::exists(path) && QFile::remove(path);
}

QVariantMap ZWalletController::exportWallet(const QString& walletName, const QString& exportPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (walletName.isEmpty()) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Wallet name is empty";
        return s_fail(tr("No wallet selected for export"));
    }
    if (exportPath.isEmpty()) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Export path is empty";
        return s_fail(tr("Export path not provided"));
    }
    CommonWallet::WalletInfo info;
    if (!m_lookup || !m_lookup(walletName, info)) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Wallet not found:" << walletName;
        return s_fail(tr("Wallet '%1' not found").arg(walletName));
    }
    if (info.isNodeWallet) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Cannot export node wallet:" << walletName;
        return s_fail(tr("Export error"));
    }
    QString destination = convertFileUrlToLocalPath(exportPath);
    const bool content = destination.startsWith(QLatin1String("content://"));
    if (!content && !destination.endsWith(kExtension, Qt::CaseInsensitive))
        destination += kExtension;
    QString source = info.path;
    if (!source.isEmpty() && !source.endsWith(QLatin1Char('/')))
        source += QLatin1Char('/');
    source += walletName;
    if (!QFileInfo(source).isFile() && QFileInfo(source + kExtension).isFile())
        source += kExtension;
    if (!QFileInfo(source).isFile()) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Source file not found:" << source;
        return s_fail(tr("Source wallet file not found"));
    }
    const bool sameFile = QFileInfo(destination).exists() &&
                          QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath();
    // Android's document URLs are not written to here; the wallet's own file is never its
    // own destination. "Exported" only once the whole file is in place.
    if (content || sameFile)
        return s_fail(tr("Export error"));
    if (const int err = s_copyReplacing(source, destination)) {
        qDebug() << "[ZWalletController::exportWallet] ERROR: Copy failed from" << source << "to" << destination;
        return s_fail(s_copyFailure(err, tr("Export error")));
    }
    return s_done(tr("Exported"));
}

QVariantMap ZWalletController::importWallet(const QString& importPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (importPath.isEmpty())
        return s_fail(tr("Path not provided"));
    const QString source = convertFileUrlToLocalPath(importPath);
    const QFileInfo file(source);
    if (!validateWalletFile(file))
        return s_fail(tr("Invalid file format"));
    if (ZyrWalletInterface::getWalletStatus(file.absoluteFilePath().toStdString()) ==
        Zyr::WalletStatusValues::INVALID_KEY) {
        qDebug() << "[ZWalletController::importWallet] ERROR: not a wallet file:" << file.fileName();
        return s_fail(tr("The file is not a wallet file"));
    }
    // The copy is named as the list and the wallet readers name wallet files ("X.VWALLET"
    // becomes "X.vwallet"), and it is put in place only when nothing has that name: never over
    // another wallet's keys, also where the disk folds case ("savings" is "Savings" there).
    const QString name = file.completeBaseName();
    if (!ZyrWalletInterface::isSafeWalletName(name.toStdString()))
        return s_fail(tr("Invalid file format"));
    if (const std::string problem = ZyrWalletInterface::walletNameProblem(name.toStdString()); !problem.empty())
        return s_fail(QString::fromStdString(problem));
    // A name that is one name with a wallet of the folder, or looks like its name, would list
    // two wallets the user cannot tell apart (and, by the list's tie-break, one of them as
    // unusable): refused, naming the wallet, which stays as it is.
    bool lookalike = false;
    const std::string taken = ZyrWalletInterface::walletNameTakenBy(name.toStdString(), m_folder.toStdString(), &lookalike);
    if (!taken.empty()) {
        const QString existing = Zyr::displayLine(QString::fromStdString(taken), 64);
        const QString named = Zyr::displayLine(name, 64);
        qDebug() << "[ZWalletController::importWallet] refused: the name" << name << "is taken by"
                 << QString::fromStdString(taken) << (lookalike ? "(looks alike)" : "(one name)");
        return s_fail(lookalike ? tr("The wallet %1 was not imported: its name looks like the name of the wallet %2 "
                                     "(their letters look alike), so the two could be taken for one another. The "
                                     "existing wallet was kept; rename the file to import it under another name.")
                                      .arg(named, existing)
                                : tr("The wallet %1 was not imported: a wallet named %2 already exists, and names "
                                     "that differ only by letter case or by how their letters are composed are the "
                                     "same name. The existing wallet was kept; rename the file to import it under "
                                     "another name.")
                                      .arg(named, existing));
    }
    const QString destination = generateWalletPath(name);
    Zyr::PrivateFiles::makeFolder(m_folder);
    QByteArray bytes;
    if (Zyr::PrivateFiles::readRegular(source, &bytes) != Zyr::PrivateFiles::ReadResult::Read)
        return s_fail(tr("Import error"));
    if (const int err = Zyr::PrivateFiles::writeNew(destination, bytes)) {
        if (err == EEXIST)
            return s_fail(tr("Wallet already exists"));
        qDebug() << "[ZWalletController::importWallet] ERROR: Failed to copy from" << source << "to" << destination;
        return s_fail(s_copyFailure(err, tr("Import error")));
    }
    qDebug() << "[ZWalletController::importWallet] Wallet imported successfully:" << file.completeBaseName();
    return s_done(tr("Imported"));
}
