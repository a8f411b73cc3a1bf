// Wallet cache record form; see zyr_wallet_cache.h.
#include "app/ui/wallet/zyr_wallet_cache.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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
        const QJsonArray list = tokens.toArray();
        n.tokens.reserve(list.size());
        for (const QJsonValue& t : list)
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

namespace {

// The cache document written directly in the toolkit's indented layout: the same bytes as
// building the document and serialising it, without the tens of thousands of intermediate
// JSON objects a large cache would need. Members go in the order the toolkit sorts them in.
class IndentedWriter {
public:
    explicit IndentedWriter(qsizetype reserve) { m_out.reserve(reserve); }
    QByteArray take() { return std::move(m_out); }

    void open(char bracket)
    {
        m_out += bracket;
        m_out += '\n';
        ++m_depth;
        m_first = true;
    }
    void close(char bracket)
    {
        --m_depth;
        if (!m_first)
            m_out += '\n';
        m_out.append(4 * m_depth, ' ');
        m_out += bracket;
        m_first = false;
    }
    void element()
    {
        if (!m_first)
            m_out += ",\n";
        m_first = false;
        m_out.append(4 * m_depth, ' ');
    }
    void name(const QString& key)
    {
        element();
        string(key);
        m_out += ": ";
    }
    // A fixed member name: plain ASCII, nothing to escape.
    void name(const char* key)
    {
        element();
        m_out += '"';
        m_out += key;
        m_out += "\": ";
    }
    void text(const char* key, const QString& value)
    {
        name(key);
        string(value);
    }
    void flag(const char* key, bool value)
    {
        name(key);
        m_out += value ? "true" : "false";
    }
    void raw(const char* text) { m_out += text; }
    // Quotes and backslashes escaped, the rest as UTF-8; only characters of the basic plane
    // arrive here (plainText), so each takes at most three bytes.
    void string(const QString& s)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + 2 + 3 * s.size());
        char* p = m_out.data() + at;
        *p++ = '"';
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 0x80) {
                if (u == u'"' || u == u'\\')
                    *p++ = '\\';
                *p++ = char(u);
            } else if (u < 0x800) {
                *p++ = char(0xC0 | (u >> 6));
                *p++ = char(0x80 | (u & 0x3F));
            } else {
                *p++ = char(0xE0 | (u >> 12));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
            }
        }
        *p++ = '"';
        m_out.resize(p - m_out.constData());
    }

private:
    QByteArray m_out;
    int m_depth = 0;
    bool m_first = true;
};

// Texts the direct writer leaves to the toolkit: control characters (escaped) and anything
// outside the basic plane or broken UTF-16, all rare enough to cost nothing.
bool plainText(const QString& s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || QChar::isSurrogate(u))
            return false;
    }
    return true;
}

bool plainRecords(const ZyrWalletCache::Records& records)
{
    for (auto w = records.cbegin(); w != records.cend(); ++w) {
        for (const QString* t : {&w.key(), &w->walletName, &w->status, &w->path, &w->publicKeyHash, &w->walletSign})
            if (!plainText(*t))
                return false;
        for (auto n = w->networks.cbegin(); n != w->networks.cend(); ++n) {
            if (!plainText(n.key()) || !plainText(n->network) || !plainText(n->address))
                return false;
            for (const CommonWallet::WalletTokensInfo& t : n->tokens)
                for (const QString* x : {&t.tokenName, &t.value, &t.mivanto, &t.ticker, &t.network, &t.availableMivanto,
                                         &t.availableCoins})
                    if (!plainText(*x))
                        return false;
        }
    }
    return true;
}

}  // namespace

QByteArray ZyrWalletCache::documentText(const Records& records)
{
    if (!plainRecords(records))
        return buildDocument(records).toJson(QJsonDocument::Indented);  // QJsonObject sorts its members
    qsizetype tokens = 0;
    for (const CommonWallet::WalletInfo& w : records)
        for (const CommonWallet::WalletNetworkInfo& n : w.networks)
            tokens += n.tokens.size() + 1;
    IndentedWriter out(512 * records.size() + 512 * tokens + 64);
    out.open('{');
    out.name("version");
    out.raw("1");
    out.name("wallets");
    out.open('{');
    for (auto w = records.cbegin(); w != records.cend(); ++w) {
        out.name(w.key());
        out.open('{');
        out.flag("isMigrate", w->isMigrate);
        out.flag("isNodeWallet", w->isNodeWallet);
        out.flag("isSignDeprecated", w->isSignDeprecated);
        out.name("networks");
        out.open('{');
        for (auto n = w->networks.cbegin(); n != w->networks.cend(); ++n) {
            out.name(n.key());
            out.open('{');
            out.text("address", n->address);
            out.text("network", n->network);
            out.name("tokens");
            out.open('[');
            for (const CommonWallet::WalletTokensInfo& t : n->tokens) {
                out.element();
                out.open('{');
                out.text("availableCoins", t.availableCoins);
                out.text("availableMivanto", t.availableMivanto);
                out.text("mivanto", t.mivanto);
                out.text("network", t.network);
                out.text("ticker", t.ticker);
                out.text("tokenName", t.tokenName);
                out.text("value", t.value);
                out.close('}');
            }
            out.close(']');
            out.close('}');
        }
        out.close('}');
        out.text("path", w->path);
        out.text("publicKeyHash", w->publicKeyHash);
        out.text("status", storedStatus(w->status));
        out.text("walletName", w->walletName);
        out.text("walletSign", w->walletSign);
        out.close('}');
    }
    out.close('}');
    out.close('}');
    out.raw("\n");
    return out.take();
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

// ---- the file ----

ZyrWalletCache::Records ZyrWalletCache::load()
{
    m_records.clear();
    m_corrupt = false;
    QFile file(m_filePath);
    if (!file.exists()) {
        m_loadAttempted = true;
        return m_records;
    }
    if (file.size() > kMaxFileBytes) {
        qWarning() << "[ZyrWalletCache]" << "Cache file too large, ignoring:" << m_filePath << file.size() << "bytes";
        m_corrupt = true;  // kept aside before the next write replaces it
        m_loadAttempted = true;
        return m_records;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "[ZyrWalletCache]" << "Failed to open cache file for reading:" << m_filePath;
        m_loadAttempted = true;
        return m_records;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || bytes.size() > kMaxFileBytes) {
        qWarning() << "[ZyrWalletCache]" << "Cache file corrupted, ignoring:" << error.errorString();
        m_corrupt = true;
        m_loadAttempted = true;
        return m_records;
    }
    m_records = recordsFromDocument(document);
    m_lastText = bytes;
    m_loadAttempted = true;
    qDebug() << "[ZyrWalletCache]" << "Loaded" << m_records.size() << "wallets from cache";
    return m_records;
}

namespace {

bool sameTokens(const QList<CommonWallet::WalletTokensInfo>& a, const QList<CommonWallet::WalletTokensInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const CommonWallet::WalletTokensInfo &x = a.at(i), &y = b.at(i);
        if (x.tokenName != y.tokenName || x.value != y.value || x.mivanto != y.mivanto || x.ticker != y.ticker ||
            x.network != y.network || x.availableMivanto != y.availableMivanto || x.availableCoins != y.availableCoins)
            return false;
    }
    return true;
}

}  // namespace

void ZyrWalletCache::merge(const Records& liveWallets)
{
    m_dirty = false;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (liveWallets.contains(it.key())) {
            ++it;
            continue;
        }
        qDebug() << "[ZyrWalletCache]" << "Removing deleted wallet from cache:" << it.key();
        it = m_records.erase(it);
        m_dirty = true;
    }
    for (auto l = liveWallets.cbegin(); l != liveWallets.cend(); ++l) {
        const CommonWallet::WalletInfo& live = l.value();
        auto c = m_records.find(l.key());
        if (c == m_records.end()) {
            if (live.path.isEmpty())
                continue;
            CommonWallet::WalletInfo fresh;
            fresh.walletName = live.walletName;
            fresh.path = live.path;
            c = m_records.insert(l.key(), fresh);
            m_dirty = true;
        }
        CommonWallet::WalletInfo& cached = *c;
        auto takeText = [this](QString& mine, const QString& theirs) {
            if (!theirs.isEmpty() && mine != theirs) {
                mine = theirs;
                m_dirty = true;
            }
        };
        auto takeFlag = [this](bool& mine, bool theirs) {
            if (mine != theirs) {
                mine = theirs;
                m_dirty = true;
            }
        };
        if (cached.status != live.status) {
            cached.status = live.status;
            m_dirty = true;
        }
        takeText(cached.path, live.path);
        takeText(cached.publicKeyHash, live.publicKeyHash);
        takeText(cached.walletSign, live.walletSign);
        takeFlag(cached.isSignDeprecated, live.isSignDeprecated);
        takeFlag(cached.isNodeWallet, live.isNodeWallet);
        takeFlag(cached.isMigrate, live.isMigrate);
        for (auto n = live.networks.cbegin(); n != live.networks.cend(); ++n) {
            if (!isNetworkDataValid(n.value()))
                continue;  // an entry without an address never replaces one that has it
            if (!m_dirty) {
                auto old = cached.networks.constFind(n.key());
                if (old == cached.networks.cend() || old->address != n->address || !sameTokens(old->tokens, n->tokens))
                    m_dirty = true;
            }
            cached.networks.insert(n.key(), n.value());
        }
        takeFlag(cached.isLoad, !cached.networks.isEmpty());
    }
    if (m_dirty)
        writeToDisk();
}

void ZyrWalletCache::keepDamagedFile()
{
    if (!m_corrupt || !QFileInfo::exists(m_filePath))
        return;
    const QString kept = m_filePath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (QFile::rename(m_filePath, kept))
        qWarning() << "[ZyrWalletCache]" << "Damaged cache file kept as" << kept;
    else
        qWarning() << "[ZyrWalletCache]" << "Could not keep the damaged cache file" << m_filePath << "as" << kept;
}

void ZyrWalletCache::writeToDisk()
{
    if (m_records.isEmpty()) {
        keepDamagedFile();
        if (QFileInfo::exists(m_filePath)) {
            QFile::remove(m_filePath);
            qDebug() << "[ZyrWalletCache]" << "All wallets removed — cache file deleted";
        }
        m_corrupt = false;
        m_lastText.clear();
        m_dirty = false;
        return;
    }
    const QByteArray text = documentText(m_records);
    if (text == m_lastText)
        return;
    const QFileInfo info(m_filePath);
    QDir dir = info.absoluteDir();
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        qWarning() << "[ZyrWalletCache]" << "Failed to create cache directory:" << dir.absolutePath();
        return;
    }
    keepDamagedFile();
    // The old file is replaced only by a complete new one that is on the disk.
    QSaveFile file(m_filePath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "[ZyrWalletCache]" << "Failed to open cache file for writing:" << m_filePath << "Error:"
                   << file.errorString();
        return;
    }
    bool written = file.write(text) == text.size() && file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written) {
        file.cancelWriting();
        file.commit();
        qWarning() << "[ZyrWalletCache]" << "Failed to commit cache file:" << m_filePath;
        return;
    }
    if (!file.commit()) {
        qWarning() << "[ZyrWalletCache]" << "Failed to commit cache file:" << m_filePath;
        return;
    }
    m_lastText = text;
    m_corrupt = false;
    m_dirty = false;
    qDebug() << "[ZyrWalletCache]" << "Cache updated:" << m_records.size() << "wallets";
}
