// Wallet cache record form; see zyr_wallet_cache.h.
#include "app/ui/wallet/zyr_wallet_cache.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString kActive = QStringLiteral("Active");
const QString kNonActive = QStringLiteral("non-Active");

QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

bool flagOf(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isBool() && v.toBool();
}

// Activation is never cached: an activated wallet comes back locked.
QString storedStatus(const QString& status)
{
    return status == kActive ? kNonActive : status;
}

}  // namespace

ZyrWalletCache::ZyrWalletCache(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_filePath(dataFolder + QDir::separator() + QStringLiteral("wallet_cache.json"))
{
    qDebug() << "[ZyrWalletCache]" << "Cache file path:" << m_filePath;
}

QJsonObject ZyrWalletCache::tokenInfoToJson(const CommonWallet::WalletTokensInfo& info)
{
    QJsonObject o;
    o.insert("tokenName", info.tokenName);
    o.insert("value", info.value);
    o.insert("mivanto", info.mivanto);
    o.insert("ticker", info.ticker);
    o.insert("network", info.network);
    o.insert("availableMivanto", info.availableMivanto);
    o.insert("availableCoins", info.availableCoins);
    return o;
}

QJsonObject ZyrWalletCache::networkInfoToJson(const CommonWallet::WalletNetworkInfo& info)
{
    QJsonArray tokens;
    for (const CommonWallet::WalletTokensInfo& t : info.tokens)
        tokens.append(tokenInfoToJson(t));
    QJsonObject o;
    o.insert("network", info.network);
    o.insert("address", info.address);
    o.insert("tokens", tokens);
    return o;
}

QJsonObject ZyrWalletCache::walletInfoToJson(const CommonWallet::WalletInfo& info)
{
    QJsonObject networks;
    for (auto it = info.networks.cbegin(); it != info.networks.cend(); ++it)
        networks.insert(it.key(), networkInfoToJson(it.value()));
    QJsonObject o;
    o.insert("walletName", info.walletName);
    o.insert("status", storedStatus(info.status));
    o.insert("path", info.path);
    o.insert("publicKeyHash", info.publicKeyHash);
    o.insert("walletSign", info.walletSign);
    o.insert("isSignDeprecated", info.isSignDeprecated);
    o.insert("isNodeWallet", info.isNodeWallet);
    o.insert("isMigrate", info.isMigrate);
    o.insert("networks", networks);
    return o;
}

CommonWallet::WalletTokensInfo ZyrWalletCache::tokenInfoFromJson(const QJsonObject& object)
{
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = textOf(object, "tokenName");
    t.value = textOf(object, "value");
    t.mivanto = textOf(object, "mivanto");
    t.ticker = textOf(object, "ticker");
    t.network = textOf(object, "network");
    t.availableMivanto = textOf(object, "availableMivanto");
    t.availableCoins = textOf(object, "availableCoins");
    return t;
}

CommonWallet::WalletNetworkInfo ZyrWalletCache::networkInfoFromJson(const QJsonObject& object)
{
    CommonWallet::WalletNetworkInfo n;
    n.network = textOf(object, "network");
    n.address = textOf(object, "address");
    n.isLoad = true;
    n.lastUpdateMs = 0;  // restored, never refreshed: readers that look at the age ask the node
    const QJsonValue tokens = object.value(QLatin1String("tokens"));
    if (tokens.isArray()) {
        for (const QJsonValue& t : tokens.toArray())
            n.tokens.append(tokenInfoFromJson(t.toObject()));  // a non-object reads as all empty
    }
    return n;
}

CommonWallet::WalletInfo ZyrWalletCache::walletInfoFromJson(const QJsonObject& object)
{
    CommonWallet::WalletInfo w;
    w.walletName = textOf(object, "walletName");
    w.status = storedStatus(textOf(object, "status"));
    w.path = textOf(object, "path");
    w.publicKeyHash = textOf(object, "publicKeyHash");
    w.walletSign = textOf(object, "walletSign");
    w.isSignDeprecated = flagOf(object, "isSignDeprecated");
    w.isNodeWallet = flagOf(object, "isNodeWallet");
    w.isMigrate = flagOf(object, "isMigrate");
    const QJsonValue networks = object.value(QLatin1String("networks"));
    if (networks.isObject()) {
        const QJsonObject n = networks.toObject();
        for (auto it = n.constBegin(); it != n.constEnd(); ++it)
            w.networks.insert(it.key(), networkInfoFromJson(it.value().toObject()));
    }
    w.isLoad = !w.networks.isEmpty();
    return w;
}

QJsonDocument ZyrWalletCache::buildDocument(const Records& records)
{
    QJsonObject wallets;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        wallets.insert(it.key(), walletInfoToJson(it.value()));
    QJsonObject top;
    top.insert("version", 1);
    top.insert("wallets", wallets);
    return QJsonDocument(top);
}

QByteArray ZyrWalletCache::documentText(const Records& records)
{
    // QJsonObject keeps its members sorted, so the text depends on the records alone.
    return buildDocument(records).toJson(QJsonDocument::Indented);
}

ZyrWalletCache::Records ZyrWalletCache::recordsFromDocument(const QJsonDocument& document)
{
    Records out;
    const QJsonValue wallets = document.object().value(QLatin1String("wallets"));
    if (!wallets.isObject())
        return out;
    const QJsonObject w = wallets.toObject();
    for (auto it = w.constBegin(); it != w.constEnd(); ++it) {
        CommonWallet::WalletInfo info = walletInfoFromJson(it.value().toObject());
        if (!info.walletName.isEmpty())
            out.insert(info.walletName, info);
    }
    return out;
}

bool ZyrWalletCache::isNetworkDataValid(const CommonWallet::WalletNetworkInfo& info)
{
    return info.isLoad && !info.network.isEmpty() && !info.address.isEmpty();
}

bool ZyrWalletCache::hasCachedData() const
{
    if (!m_records.isEmpty())
        return true;
    if (!m_loadAttempted && !m_corrupt)
        return QFileInfo::exists(m_filePath);
    return false;
}
