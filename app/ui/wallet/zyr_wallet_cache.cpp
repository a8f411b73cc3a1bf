// Wallet cache record form; see zyr_wallet_cache.h.
#include "app/ui/wallet/zyr_wallet_cache.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_storage_alerts.h"
#include "sdk/core/zyr_hex_digit.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kActive = QStringLiteral("Active");
const QString kNonActive = QStringLiteral("non-Active");

// A missing member and one of another type both read as an empty string, so a single odd value
// does not fail the whole load.
QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// Only a JSON true counts; a missing member, the number 1 or the string "true" reads as false.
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

QString ZyrWalletCache::filePathIn(const QString& dataFolder)
{
    return dataFolder + QDir::separator() + QStringLiteral("wallet_cache.json");
}

ZyrWalletCache::ZyrWalletCache(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_filePath(filePathIn(dataFolder))
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrWalletCache]" << "Cache file path:" << m_filePath;
}

// Seven texts make up a stored token; isLoad, unconfirmed and confirmedMs are left out. The same
// seven names appear in tokenInfoFromJson(), walletText(), sameTokenTexts() and
// DirectReader::tokens(), and a new one has to be added to each.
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

// The load flag and the time of the last update are not stored; networkInfoFromJson() sets both to
// fixed values.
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

// Must give the same members and values as walletText(), since documentText() picks one of the two
// ways by the contents of the records.
QJsonObject ZyrWalletCache::walletInfoToJson(const CommonWallet::WalletInfo& info)
{
    QJsonObject networks;
    // The map key becomes the member name, while the network's own name is stored again inside the
    // entry.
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
    // Whatever comes from the cache counts as loaded, so the row has values to show before the
    // node answers.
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
    // Without a proper array the network is still restored, with no tokens.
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
    // The status is mapped on reading as well as on writing, so a file that says "Active" still
    // gives "non-Active".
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
    // Derived, not stored: a wallet restored without networks has no balances and does not count
    // as loaded.
    w.isLoad = !w.networks.isEmpty();
    return w;
}

// The slower of the two writers, used by documentText() when some text needs the toolkit's own
// escaping. It also sets the layout that walletText() and joinWalletTexts() reproduce.
QJsonDocument ZyrWalletCache::buildDocument(const Records& records)
{
    ZYR_ASSERT_MAIN_THREAD();
    QJsonObject wallets;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        wallets.insert(it.key(), walletInfoToJson(it.value()));
    QJsonObject top;
    top.insert("version", kFormat);
    top.insert("wallets", wallets);
    return QJsonDocument(top);
}

namespace {

// The cache document written directly in the toolkit's indented layout: the same bytes as
// building the document and serialising it, without the tens of thousands of intermediate
// JSON objects a large cache would need. Members go in the order the toolkit sorts them in.
class IndentedWriter {
public:
    // reserve is only a first guess, as string() grows the buffer when needed. depth lets a
    // fragment start already nested, with the indentation it will have in the finished document.
    explicit IndentedWriter(qsizetype reserve, int depth = 0) : m_depth(depth) { m_out.reserve(reserve); }
    QByteArray take() { return std::move(m_out); }

    void open(char bracket)
    {
        m_out += bracket;
        m_out += '\n';
        ++m_depth;
        // The first element after a bracket must not be preceded by a comma.
        m_first = true;
    }
    void close(char bracket)
    {
        --m_depth;
        // open() has already ended its line, so an empty container gets no second newline: "[", a
        // newline, the indentation and "]".
        if (!m_first)
            m_out += '\n';
        indent();
        m_out += bracket;
        // The container just closed is itself an element of its parent, so the parent's next
        // element needs a comma.
        m_first = false;
    }
    // A separator is written before an element rather than after one, because only the arrival of
    // the next element shows that the last one was not final.
    void element()
    {
        if (!m_first)
            m_out += ",\n";
        m_first = false;
        indent();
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
        // The buffer is stretched to the worst case and filled through a raw pointer, then cut to
        // what was used. A text of 4 characters at offset 10 may need 10 + 2 + 12 = 24 bytes. An
        // escaped quote or backslash takes two bytes, which is within the three allowed for each
        // character.
        const qsizetype at = m_out.size();
        const qsizetype most = at + 2 + 3 * s.size();
        // Growing to at least twice the capacity keeps many short strings from causing a
        // reallocation each.
        if (most > m_out.capacity())
            m_out.reserve(std::max(most, 2 * m_out.capacity()));
        m_out.resize(most);
        // The pointer is taken after the resize, which may move the buffer.
        char* p = m_out.data() + at;
        *p++ = '"';
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            // ASCII stays one byte. U+00E9 becomes C3 A9 through the two-byte branch, and U+20AC
            // becomes E2 82 AC through the three-byte one.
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
        // Drops the unused tail; without this the next member would follow leftover bytes.
        m_out.resize(p - m_out.constData());
    }

private:
    void indent()
    {
        static constexpr char kSpaces[] = "                                                                ";
        // Four spaces per level, appended in pieces no longer than kSpaces, so depth is not
        // limited by its length.
        for (int n = 4 * m_depth; n > 0; n -= int(sizeof kSpaces - 1))
            m_out.append(kSpaces, std::min<qsizetype>(n, sizeof kSpaces - 1));
    }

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
        // A surrogate is half of a character outside the basic plane, or a stray one; string()
        // would encode it as three bytes of its own, which is not valid UTF-8.
        if (u < 0x20 || QChar::isSurrogate(u))
            return false;
    }
    return true;
}

// Has to look at each text that walletText() writes, map keys included. A text added there and not
// here would reach string() unchecked.
bool plainWallet(const QString& key, const CommonWallet::WalletInfo& w)
{
    for (const QString* t : {&key, &w.walletName, &w.status, &w.path, &w.publicKeyHash, &w.walletSign})
        if (!plainText(*t))
            return false;
    for (auto n = w.networks.cbegin(); n != w.networks.cend(); ++n) {
        if (!plainText(n.key()) || !plainText(n->network) || !plainText(n->address))
            return false;
        for (const CommonWallet::WalletTokensInfo& t : n->tokens)
            for (const QString* x : {&t.tokenName, &t.value, &t.mivanto, &t.ticker, &t.network, &t.availableMivanto,
                                     &t.availableCoins})
                if (!plainText(*x))
                    return false;
    }
    return true;
}

// One wallet's member of "wallets", from its indentation to its closing brace.
QByteArray walletText(const QString& key, const CommonWallet::WalletInfo& w)
{
    // Counts one unit for the wallet and one for each network besides its tokens. Two networks
    // with three tokens each give 1 + 4 + 4 = 9 units, so 4608 bytes are reserved.
    qsizetype tokens = 1;
    for (const CommonWallet::WalletNetworkInfo& n : w.networks)
        tokens += n.tokens.size() + 1;
    // Depth 2 stands for the top object and "wallets", so the wallet's name is indented by eight
    // spaces.
    IndentedWriter out(512 * tokens, 2);
    out.name(key);
    out.open('{');
    // The names must stay in ascending order, as QJsonObject would write them; DirectReader
    // accepts the members of a wallet in any order.
    out.flag("isMigrate", w.isMigrate);
    out.flag("isNodeWallet", w.isNodeWallet);
    out.flag("isSignDeprecated", w.isSignDeprecated);
    out.name("networks");
    out.open('{');
    for (auto n = w.networks.cbegin(); n != w.networks.cend(); ++n) {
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
    out.text("path", w.path);
    out.text("publicKeyHash", w.publicKeyHash);
    // Mapped as in walletInfoToJson(), so an activated wallet gives the same text as a locked one.
    out.text("status", storedStatus(w.status));
    out.text("walletName", w.walletName);
    out.text("walletSign", w.walletSign);
    out.close('}');
    return out.take();
}

// The document around the wallets' texts, in one buffer of the exact size.
QByteArray joinWalletTexts(const QList<const QByteArray*>& wallets)
{
    static_assert(ZyrWalletCache::kFormat == 1, "the head below states the format");
    static constexpr char kHead[] = "{\n    \"version\": 1,\n    \"wallets\": {\n";
    static constexpr char kTail[] = "\n    }\n}\n";
    // kHead ends with a newline and kTail begins with one, so joining them with nothing between
    // would leave a blank line that the toolkit does not write.
    if (wallets.isEmpty())
        return QByteArray("{\n    \"version\": 1,\n    \"wallets\": {\n    }\n}\n");
    // Each sizeof counts a closing zero byte that is not copied. The separator ",\n" stands
    // between wallets only, so three wallets add four bytes.
    qsizetype size = qsizetype(sizeof kHead - 1 + sizeof kTail - 1) + 2 * (wallets.size() - 1);
    for (const QByteArray* w : wallets)
        size += w->size();
    // The bytes start undefined, so the copies below must fill the buffer exactly; the assertion
    // at the end checks that in debug builds.
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    const auto put = [&p](const char* data, qsizetype n) {
        std::memcpy(p, data, size_t(n));
        p += n;
    };
    put(kHead, sizeof kHead - 1);
    for (qsizetype i = 0; i < wallets.size(); ++i) {
        if (i)
            put(",\n", 2);
        put(wallets.at(i)->constData(), wallets.at(i)->size());
    }
    put(kTail, sizeof kTail - 1);
    Q_ASSERT(p == out.constData() + out.size());
    return out;
}

bool sameTokenTexts(const QList<CommonWallet::WalletTokensInfo>& a, const QList<CommonWallet::WalletTokensInfo>& b)
{
    // Lists that still share one buffer are equal without a look at their texts, the common case
    // for a wallet that was not refreshed.
    if (a.isSharedWith(b))
        return true;
    // Must come before the loop, which indexes b by the size of a.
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

// Whether two records give the same wallet text (the age and load flags are not written).
bool sameStoredForm(const CommonWallet::WalletInfo& a, const CommonWallet::WalletInfo& b)
{
    // The status is compared as it is, not as stored. A change from "Active" to "non-Active"
    // therefore counts as a difference here, and currentText() then finds that the text came out
    // the same.
    if (a.walletName != b.walletName || a.status != b.status || a.path != b.path ||
        a.publicKeyHash != b.publicKeyHash || a.walletSign != b.walletSign || a.isSignDeprecated != b.isSignDeprecated ||
        a.isNodeWallet != b.isNodeWallet || a.isMigrate != b.isMigrate)
        return false;
    if (a.networks.isSharedWith(b.networks))
        return true;
    if (a.networks.size() != b.networks.size())
        return false;
    // y is not tested against its end: the sizes are equal, so both iterators run out together.
    for (auto x = a.networks.cbegin(), y = b.networks.cbegin(); x != a.networks.cend(); ++x, ++y)
        if (x.key() != y.key() || x->network != y->network || x->address != y->address ||
            !sameTokenTexts(x->tokens, y->tokens))
            return false;
    return true;
}

}  // namespace

// One text that is not plain, in any wallet, sends the whole set through the toolkit, so a
// document is never a mix of the two writers.
QByteArray ZyrWalletCache::documentText(const Records& records)
{
    for (auto w = records.cbegin(); w != records.cend(); ++w)
        if (!plainWallet(w.key(), *w))
            return buildDocument(records).toJson(QJsonDocument::Indented);  // QJsonObject sorts its members
    std::vector<QByteArray> texts;
    // parts holds the addresses of elements in texts. Without this reserve a push_back could move
    // the elements and leave those pointers dangling.
    texts.reserve(size_t(records.size()));
    QList<const QByteArray*> parts;
    parts.reserve(records.size());
    for (auto w = records.cbegin(); w != records.cend(); ++w) {
        texts.push_back(walletText(w.key(), *w));
        parts.append(&texts.back());
    }
    return joinWalletTexts(parts);
}

// Rebuilds the text only for wallets whose record differs from the one kept beside their text,
// then joins all of them. When the result is known to be what the file holds, it sets unchanged
// and returns nothing, which spares the join as well. It also replaces m_walletTexts.
QByteArray ZyrWalletCache::currentText(bool& unchanged)
{
    unchanged = false;
    // Catches removals, which the loop cannot see as it visits present records only. If one wallet
    // left and another came the sizes agree, but the new one has no old text and sets changed.
    bool changed = m_walletTexts.size() != m_records.size();
    QMap<QString, WalletText> texts;
    for (auto w = m_records.cbegin(); w != m_records.cend(); ++w) {
        const auto old = m_walletTexts.constFind(w.key());
        if (old != m_walletTexts.cend() && sameStoredForm(old->record, *w)) {
            texts.insert(w.key(), *old);
            continue;
        }
        // The kept texts cannot stand for a document written by the toolkit, so they are dropped
        // and the next call starts from none.
        if (!plainWallet(w.key(), *w)) {
            m_walletTexts.clear();
            m_walletTextsWritten = false;
            return documentText(m_records);
        }
        // The record is kept with its text for the next comparison. Its Qt containers stay shared
        // with the one in m_records until either changes, which lets the isSharedWith() tests
        // answer quickly.
        WalletText fresh{*w, walletText(w.key(), *w)};
        // A different record can still give the same text, for example after a wallet was only
        // locked; that is no reason to write.
        if (old == m_walletTexts.cend() || old->text != fresh.text)
            changed = true;
        texts.insert(w.key(), std::move(fresh));
    }
    // Replacing the whole map also drops the texts of removed wallets.
    m_walletTexts = std::move(texts);
    // Agreement with the kept texts says something about the file only if those texts were the
    // ones written to it.
    if (!changed && m_walletTextsWritten) {
        unchanged = true;
        return {};
    }
    QList<const QByteArray*> parts;
    parts.reserve(m_walletTexts.size());
    for (const WalletText& w : std::as_const(m_walletTexts))
        parts.append(&w.text);
    return joinWalletTexts(parts);
}

ZyrWalletCache::Records ZyrWalletCache::recordsFromDocument(const QJsonDocument& document)
{
    Records out;
    const QJsonValue wallets = document.object().value(QLatin1String("wallets"));
    // A document without a "wallets" object gives no records and is not treated as damaged.
    if (!wallets.isObject())
        return out;
    const QJsonObject w = wallets.toObject();
    for (auto it = w.constBegin(); it != w.constEnd(); ++it) {
        CommonWallet::WalletInfo info = walletInfoFromJson(it.value().toObject());
        // Records are keyed by the name inside the wallet, not by the member's name. An unnamed
        // entry is dropped, and of two with the same name the later one stays.
        if (!info.walletName.isEmpty())
            out.insert(info.walletName, info);
    }
    return out;
}

// The condition for merge() to take a live network over a cached one.
bool ZyrWalletCache::isNetworkDataValid(const CommonWallet::WalletNetworkInfo& info)
{
    return info.isLoad && !info.network.isEmpty() && !info.address.isEmpty();
}

bool ZyrWalletCache::hasCachedData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Before the first load the answer rests on the file's existence alone, so it may be true for
    // a file that turns out to hold nothing. After a load only the records count.
    if (!m_records.isEmpty())
        return true;
    if (!m_loadAttempted && !m_corrupt)
        return QFileInfo::exists(m_filePath);
    return false;
}

// ---- the file ----

namespace {

// Reads a cache file straight into records, without the toolkit's document in between. It
// takes only what it is sure to read as the toolkit would: the members it knows, each once,
// of the types it writes; wallet and network names in ascending order; strings in valid UTF-8
// with the plain escapes. Anything else (also any fault) leaves the file to the toolkit's
// parser, which then decides, as it always did, what the file holds or that it is damaged.
class DirectReader {
public:
    // Works on the caller's bytes without copying them, so they must outlive the reader.
    DirectReader(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    // A false result may leave out partly filled, so the caller passes a set of its own and uses
    // it only on success.
    bool read(ZyrWalletCache::Records& out)
    {
        if (!object([&](QByteArrayView key) {
                if (key == "version") {
                    space();
                    // Marks the first digit, which is why the spaces are skipped before it;
                    // integer() then moves the cursor past the number.
                    const char* begin = m_p;
                    if (!once(0) || !integer())
                        return false;
                    m_version = QByteArrayView(begin, m_p - begin).toLongLong();
                    return true;
                }
                if (key == "wallets")
                    return once(1) && wallets(out);
                return false;
            }))
            return false;
        // Anything but spaces after the closing brace refuses the file.
        space();
        return m_p == m_end;
    }

    // The "version" read (0 when the file has none).
    qint64 version() const { return m_version; }

private:
    // The members seen of the object being read; a repeated one is left to the toolkit.
    bool once(int bit)
    {
        // m_seen belongs to the object being read at the moment, so the same bit number can be
        // used again in a nested one.
        if (*m_seen & (1u << bit))
            return false;
        *m_seen |= 1u << bit;
        return true;
    }

    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    bool take(char c)
    {
        space();
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // "{" [name ":" value ("," name ":" value)*] "}"; member(name) reads the value.
    template <class Member>
    bool object(Member&& member)
    {
        unsigned seen = 0;
        // The set of seen members lives on this call's stack, and the outer one is put back at the
        // end on failure too. An early return would leave m_seen pointing at a dead variable.
        unsigned* outer = std::exchange(m_seen, &seen);
        bool ok = take('{');
        if (ok && !take('}')) {
            // A comma must be followed by another name, so {"a": 1,} is refused when plainName()
            // meets the brace.
            do {
                QByteArrayView key;
                space();
                ok = plainName(key) && take(':') && member(key);
            } while (ok && take(','));
            ok = ok && take('}');
        }
        m_seen = outer;
        return ok;
    }

    // A member name without escapes or non-ASCII bytes, as a view into the file.
    bool plainName(QByteArrayView& key)
    {
        // Skips no spaces itself; object() has done so.
        if (m_p == m_end || *m_p != '"')
            return false;
        const char* begin = ++m_p;
        while (m_p < m_end && *m_p != '"') {
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c < 0x20 || c >= 0x80 || c == '\\')
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        // The increment happens after the subtraction's operand is taken, so the length leaves out
        // the closing quote while the cursor ends up behind it.
        key = QByteArrayView(begin, m_p++ - begin);
        return true;
    }

    bool integer()
    {
        space();
        const char* begin = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        const qsizetype n = m_p - begin;
        // Takes at most 15 digits, which fit a qint64 with room to spare. "0" and "12" pass;
        // "007", "-1" and "1.5" do not.
        return n > 0 && n < 16 && (n == 1 || *begin != '0') &&
               (m_p == m_end || (*m_p != '.' && *m_p != 'e' && *m_p != 'E'));
    }

    bool flag(bool& out)
    {
        space();
        // What follows the word is not checked here: in "truex" the x is refused by object(),
        // which wants a comma or a brace.
        if (m_end - m_p >= 4 && std::memcmp(m_p, "true", 4) == 0) {
            m_p += 4;
            out = true;
            return true;
        }
        if (m_end - m_p >= 5 && std::memcmp(m_p, "false", 5) == 0) {
            m_p += 5;
            out = false;
            return true;
        }
        return false;
    }

    bool text(QString& out)
    {
        space();
        if (m_p == m_end || *m_p != '"')
            return false;
        const char* begin = ++m_p;
        // The quick pass covers plain ASCII, which is copied in one step. It stops at the first
        // escape, control character or multi-byte character.
        while (m_p < m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20 &&
               static_cast<unsigned char>(*m_p) < 0x80)
            ++m_p;
        if (m_p < m_end && *m_p == '"') {
            out = QString::fromLatin1(begin, m_p++ - begin);
            return true;
        }
        // Starts again from the opening quote, so escapedText() sees the whole string and not just
        // the rest.
        m_p = begin;
        return escapedText(out);
    }

    // A string with escapes or multi-byte characters: decoded to UTF-8 and checked.
    bool escapedText(QString& out)
    {
        QByteArray utf8;
        // An escaped quote is consumed together with its backslash below, so a quote met here
        // really ends the string.
        while (m_p < m_end && *m_p != '"') {
            const unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c < 0x20)
                return false;
            if (c != '\\') {
                utf8 += char(c);
                continue;
            }
            if (m_p == m_end)
                return false;
            const char e = *m_p++;
            switch (e) {
            case '"': case '\\': case '/': utf8 += e; break;
            case 'b': utf8 += '\b'; break;
            case 'f': utf8 += '\f'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'u': {
                if (m_end - m_p < 4)
                    return false;
                unsigned u = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = zyr_hex_digit(static_cast<unsigned char>(*m_p++));
                    if (digit < 0)
                        return false;
                    // Each digit shifts the earlier ones up by four bits: the digits 0, 0, e, 9
                    // give 0xE9.
                    u = (u << 4) | unsigned(digit);
                }
                if (u == 0 || (u >= 0xD800 && u <= 0xDFFF))
                    return false;  // NUL and surrogate pairs are left to the toolkit
                // Re-encoded as UTF-8 so that escapes and raw bytes end up in one buffer and go
                // through one check. An escape for U+FFFE is thus refused by validUtf8().
                if (u < 0x80) {
                    utf8 += char(u);
                } else if (u < 0x800) {
                    utf8 += char(0xC0 | (u >> 6));
                    utf8 += char(0x80 | (u & 0x3F));
                } else {
                    utf8 += char(0xE0 | (u >> 12));
                    utf8 += char(0x80 | ((u >> 6) & 0x3F));
                    utf8 += char(0x80 | (u & 0x3F));
                }
                break;
            }
            default:
                return false;
            }
        }
        // The first test covers a file that ends inside the string.
        if (m_p == m_end || !validUtf8(utf8))
            return false;
        ++m_p;
        out = QString::fromUtf8(utf8);
        return true;
    }

    // Well-formed UTF-8 without overlong forms, surrogates or noncharacters.
    static bool validUtf8(const QByteArray& bytes)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        const auto* end = p + bytes.size();
        while (p < end) {
            const unsigned char c = *p++;
            if (c < 0x80)
                continue;
            int more = 0;
            char32_t cp = 0;
            // C0 and C1 could only start overlong forms, and bytes from F5 up would pass U+10FFFF,
            // so neither is accepted as a first byte. A continuation byte in this place is refused
            // as well.
            if (c >= 0xC2 && c <= 0xDF) {
                more = 1;
                cp = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                more = 2;
                cp = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                more = 3;
                cp = c & 0x07;
            } else {
                return false;
            }
            // Stops a sequence cut off at the end before the loop reads past the buffer.
            if (end - p < more)
                return false;
            for (int i = 0; i < more; ++i) {
                if ((p[i] & 0xC0) != 0x80)
                    return false;
                // Each further byte adds six bits. E2 82 AC goes 0x2, 0x82, 0x20AC.
                cp = (cp << 6) | (p[i] & 0x3F);
            }
            p += more;
            // The lower bounds catch overlong forms such as E0 80 80. The last mask matches the
            // final two code points of each plane, for example U+FFFE and U+1FFFF.
            if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE)
                return false;
        }
        return true;
    }

    // Names of a map in ascending order (so none repeats), each read by value(name).
    template <class Value>
    bool ascending(Value&& value)
    {
        QString previous;
        // Needed because the first name may be empty, and an empty name is not greater than the
        // empty starting value of previous.
        bool first = true;
        return object([&](QByteArrayView key) {
            QString name = QString::fromLatin1(key);
            // Strictly ascending, so an equal name is refused along with one out of order.
            // Refusing only means that the toolkit's parser reads the file.
            if (!first && !(previous < name))
                return false;
            first = false;
            previous = name;
            return value(name);
        });
    }

    bool wallets(ZyrWalletCache::Records& out)
    {
        // The member's name serves the order check only; as in recordsFromDocument(), the record
        // is filed under walletName.
        return ascending([&](const QString&) {
            CommonWallet::WalletInfo w;
            if (!wallet(w))
                return false;
            if (w.walletName.isEmpty())
                return true;  // unnamed: dropped, as the toolkit's reading does
            if (out.contains(w.walletName))
                return false;  // which one wins depends on the toolkit's member order
            out.insert(w.walletName, w);
            return true;
        });
    }

    bool wallet(CommonWallet::WalletInfo& w)
    {
        // Each member takes its own bit, and once() runs before the value is read, so the bit
        // lands in this object's set even when the value is an object with a set of its own.
        const bool ok = object([&](QByteArrayView key) {
            if (key == "walletName")
                return once(0) && text(w.walletName);
            if (key == "status")
                return once(1) && text(w.status);
            if (key == "path")
                return once(2) && text(w.path);
            if (key == "publicKeyHash")
                return once(3) && text(w.publicKeyHash);
            if (key == "walletSign")
                return once(4) && text(w.walletSign);
            if (key == "isSignDeprecated")
                return once(5) && flag(w.isSignDeprecated);
            if (key == "isNodeWallet")
                return once(6) && flag(w.isNodeWallet);
            if (key == "isMigrate")
                return once(7) && flag(w.isMigrate);
            if (key == "networks")
                return once(8) && ascending([&](const QString& name) {
                           CommonWallet::WalletNetworkInfo n;
                           if (!network(n))
                               return false;
                           w.networks.insert(name, n);
                           return true;
                       });
            // An unknown member refuses the file here, while the toolkit's path skips it.
            return false;
        });
        // Done after the whole object because members may come in any order. Both steps match
        // walletInfoFromJson().
        w.status = storedStatus(w.status);
        w.isLoad = !w.networks.isEmpty();
        return ok;
    }

    bool network(CommonWallet::WalletNetworkInfo& n)
    {
        // The same fixed values as in networkInfoFromJson(): loaded, but with no time of refresh.
        n.isLoad = true;
        n.lastUpdateMs = 0;
        return object([&](QByteArrayView key) {
            if (key == "network")
                return once(0) && text(n.network);
            if (key == "address")
                return once(1) && text(n.address);
            if (key == "tokens")
                return once(2) && tokens(n.tokens);
            return false;
        });
    }

    bool tokens(QList<CommonWallet::WalletTokensInfo>& out)
    {
        if (!take('['))
            return false;
        // Handled apart because the loop below expects at least one token; this also makes a comma
        // before the closing bracket a fault.
        if (take(']'))
            return true;
        do {
            CommonWallet::WalletTokensInfo t;
            t.isLoad = true;
            space();
            if (!object([&](QByteArrayView key) {
                    if (key == "tokenName")
                        return once(0) && text(t.tokenName);
                    if (key == "value")
                        return once(1) && text(t.value);
                    if (key == "mivanto")
                        return once(2) && text(t.mivanto);
                    if (key == "ticker")
                        return once(3) && text(t.ticker);
                    if (key == "network")
                        return once(4) && text(t.network);
                    if (key == "availableMivanto")
                        return once(5) && text(t.availableMivanto);
                    if (key == "availableCoins")
                        return once(6) && text(t.availableCoins);
                    return false;
                }))
                return false;
            out.append(std::move(t));
        } while (take(','));
        return take(']');
    }

    // The cursor only moves forward, except where text() rewinds to the start of a string. After a
    // failure it stays where it was, as the reader is not used again.
    const char* m_p;
    const char* m_end;
    // Points at a local of the running object() call and is null outside one, so once() may be
    // called only from a member callback.
    unsigned* m_seen = nullptr;
    qint64 m_version = 0;
};

}  // namespace


// Replaces m_records with what the file holds. The direct reader tries first and the toolkit's
// parser takes what it declines; only a fault found by the parser, or an oversized file, marks the
// cache as corrupt. Each way out sets m_loadAttempted, after which hasCachedData() no longer looks
// at the disk.
ZyrWalletCache::Records ZyrWalletCache::load()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Cleared first, so each early return below hands back an empty set rather than the records of
    // an earlier load.
    m_records.clear();
    m_corrupt = false;
    // A FIFO or any other file that is not a regular one would block or mislead the read: the
    // reader sets it aside, and the cache starts empty.
    QByteArray bytes;
    switch (Zyr::PrivateFiles::readDataFile(m_filePath, &bytes, nullptr, nullptr, kMaxFileBytes)) {
    case Zyr::PrivateFiles::ReadResult::Missing:
    case Zyr::PrivateFiles::ReadResult::NotRegular:
        m_loadAttempted = true;
        return m_records;
    case Zyr::PrivateFiles::ReadResult::Failed:
        qWarning() << "[ZyrWalletCache]" << "Failed to open cache file for reading:" << m_filePath;
        m_loadAttempted = true;
        return m_records;
    case Zyr::PrivateFiles::ReadResult::Read: break;
    }
    if (bytes.size() > kMaxFileBytes) {
        qWarning() << "[ZyrWalletCache]" << "Cache file too large, ignoring:" << m_filePath;
        m_corrupt = true;  // kept aside before the next write replaces it
        m_loadAttempted = true;
        return m_records;
    }
    // Filled apart from m_records, because a refused file can leave some wallets already read.
    Records direct;
    DirectReader reader(bytes.constData(), bytes.constData() + bytes.size());
    int format = 1;
    if (bytes.size() <= kMaxFileBytes && reader.read(direct)) {
        m_records = std::move(direct);
        format = Zyr::PrivateFiles::statedFormat(reader.version());
    } else {
        QJsonParseError error{};
        const QJsonDocument document = Zyr::JsonParses::fromQtJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || bytes.size() > kMaxFileBytes) {
            qWarning() << "[ZyrWalletCache]" << "Cache file corrupted, ignoring:" << error.errorString();
            m_corrupt = true;
            m_loadAttempted = true;
            return m_records;
        }
        // A well-formed document with odd contents still ends here, with fewer records or none.
        m_records = recordsFromDocument(document);
        format = Zyr::PrivateFiles::statedFormat(document.object().value(QLatin1String("version")).toVariant());
    }
    // A newer version's cache: kept as found before this version first writes over it.
    if (format > kFormat)
        Zyr::PrivateFiles::keepNewerFormat(m_filePath, bytes, format, kFormat);
    // Kept so that the first save can see that its text equals the file and leave the disk alone.
    m_lastText = bytes;
    // Texts built before this load say nothing about the file just read.
    m_walletTexts.clear();
    m_walletTextsWritten = false;
    m_loadAttempted = true;
    qDebug() << "[ZyrWalletCache]" << "Loaded" << m_records.size() << "wallets from cache";
    return m_records;
}

// Brings the cached records in line with the live ones and saves if something changed. A wallet in
// neither liveWallets nor waiting is dropped; one in waiting alone is kept as it is. Networks are
// added or replaced but not removed, so a wallet that has not loaded all its networks yet keeps
// its cached balances.
void ZyrWalletCache::merge(const Records& liveWallets, const QSet<QString>& waiting)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_dirty = false;
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (liveWallets.contains(it.key()) || waiting.contains(it.key())) {
            ++it;
            continue;
        }
        qDebug() << "[ZyrWalletCache]" << "Removing deleted wallet from cache:" << it.key();
        // erase() returns the next entry, which is why only the keeping branch advances the
        // iterator.
        it = m_records.erase(it);
        m_dirty = true;
    }
    for (auto l = liveWallets.cbegin(); l != liveWallets.cend(); ++l) {
        const CommonWallet::WalletInfo& live = l.value();
        auto c = m_records.find(l.key());
        if (c == m_records.end()) {
            // A wallet without a path is not taken into the cache, though one already cached is
            // still updated below.
            if (live.path.isEmpty())
                continue;
            // Starts with name and path only; the steps below fill in the rest just as they do for
            // a wallet that was already cached.
            CommonWallet::WalletInfo fresh;
            fresh.walletName = live.walletName;
            fresh.path = live.path;
            c = m_records.insert(l.key(), fresh);
            m_dirty = true;
        }
        CommonWallet::WalletInfo& cached = *c;
        auto takeText = [this](QString& mine, const QString& theirs) {
            // An empty live text is taken as not known yet and does not wipe a cached one.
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
        // Unlike the texts, a status is taken even when empty. "Active" may stand in memory;
        // storedStatus() maps it when the text is written.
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
            // The token lists are compared only until a first difference is found, since one is
            // enough to require a save.
            if (!m_dirty) {
                auto old = cached.networks.constFind(n.key());
                if (old == cached.networks.cend() || old->address != n->address || !sameTokenTexts(old->tokens, n->tokens))
                    m_dirty = true;
            }
            // Runs even without a difference, so that the values that are not stored, such as the
            // time of the last update, stay current in memory.
            cached.networks.insert(n.key(), n.value());
        }
        takeFlag(cached.isLoad, !cached.networks.isEmpty());
    }
    if (m_dirty)
        writeToDisk();
}

// Moves a file marked corrupt out of the way under a name with the UTC time. QFile::rename() does
// not replace an existing file, so a second one within the same second fails and is only logged.
// The caller goes on in either case.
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

// Saves m_records, or removes the file when there are none. Returns true also when nothing had to
// be written, and false when the folder or the file could not be made.
bool ZyrWalletCache::writeToDisk()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_records.isEmpty()) {
        // Comes before the removal, so a damaged file is renamed and not deleted.
        keepDamagedFile();
        if (QFileInfo::exists(m_filePath)) {
            QFile::remove(m_filePath);
            qDebug() << "[ZyrWalletCache]" << "All wallets removed — cache file deleted";
        }
        // The remembered state now describes an absent file, and the next save with records builds
        // its text from nothing.
        m_corrupt = false;
        m_lastText.clear();
        m_walletTexts.clear();
        m_walletTextsWritten = false;
        m_dirty = false;
        return true;
    }
    // Only the wallets whose records changed are written out again; the text is compared with
    // the file's only when the file is not known to be the wallets' texts (after a load).
    const bool textsWereWritten = m_walletTextsWritten;
    bool unchanged = false;
    // This call may itself clear m_walletTextsWritten, which is why its value was copied before.
    const QByteArray text = currentText(unchanged);
    // Either the kept texts are known to be in the file, or, after a load, the new text equals the
    // loaded bytes. In both cases the disk is not touched.
    if (unchanged || (!textsWereWritten && text == m_lastText)) {
        // Stays false when the toolkit wrote the text, as m_walletTexts is then empty and
        // m_lastText must remain for the next comparison.
        m_walletTextsWritten = !m_walletTexts.isEmpty();
        if (m_walletTextsWritten)
            m_lastText.clear();  // the wallet texts stand for the file now
        return true;
    }
    m_walletTextsWritten = false;  // until the new text is on the disk
    const QFileInfo info(m_filePath);
    QDir dir = info.absoluteDir();
    if (!Zyr::PrivateFiles::mayMakeFolder(dir.absolutePath()) || (!dir.exists() && !dir.mkpath(QStringLiteral(".")))) {
        qWarning() << "[ZyrWalletCache]" << "Failed to create cache directory:" << dir.absolutePath();
        // No file operation gave an errno here, so ENOENT is passed as the reason.
        ZyrStorageAlerts::instance()->reportWriteFailure(m_filePath, ENOENT);
        return false;
    }
    // Must precede the write, which would put the new file in the damaged one's place.
    keepDamagedFile();
    Zyr::PrivateFiles::sweepSaveTemporaries(m_filePath, 60);
    // The old file is replaced only by a complete new one that is on the disk; it tells the
    // wallets' addresses and balances, so it is owner-only.
    if (const int err = Zyr::PrivateFiles::writeWhole(m_filePath, text)) {
        // A nonzero result is the errno. Leaving here keeps m_walletTextsWritten false, so the
        // next save cannot take the kept texts for the file's contents.
        qWarning() << "[ZyrWalletCache]" << "Failed to commit cache file:" << m_filePath << "errno" << err;
        return false;
    }
    // Empty texts mean that the toolkit wrote the document; the full text is then remembered
    // instead.
    m_walletTextsWritten = !m_walletTexts.isEmpty();
    // While the file is known to be the wallet texts joined, its text is not kept twice.
    m_lastText = m_walletTextsWritten ? QByteArray() : text;
    // Cleared only after a successful write, so a failed one leaves the damaged mark in force for
    // the next try.
    m_corrupt = false;
    m_dirty = false;
    qDebug() << "[ZyrWalletCache]" << "Cache updated:" << m_records.size() << "wallets";
    return true;
}
