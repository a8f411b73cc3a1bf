/*
 * Turns the node's pairs answer into one flat list of rows covering the networks, and keeps a
 * current pair chosen from it. The current pair is held twice, as a row index and as a copy of
 * that row. A refresh replaces the rows first, then finds the index again by tokens and network,
 * and only then copies the row, because an old index may point at another pair in the new list.
 * The setters end in the same copying step, which signals a change only when the pair's identity
 * differs. Token lists are computed from the rows on request.
 */
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"

#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"

#include <QDebug>
#include <QMap>
#include <QQmlContext>
#include <QSet>

#include <cmath>
#include <utility>

namespace {

// The pair the screen opens with on each network, when the user has not chosen one.
const QMap<QString, std::pair<QString, QString>>& s_defaultPairs()
{
    // Built once, on the first call, and handed out by reference afterwards. The key is the
    // network and the value holds base, then quote.
    static const QMap<QString, std::pair<QString, QString>> pairs{
        {QStringLiteral("Dunmoor"), {QStringLiteral("ZORB"), QStringLiteral("USDC")}},
    };
    return pairs;
}

// A whole number that fits 64 bits; 0 for anything else.
qint64 s_netId(const ZyrJsonValue& value)
{
    if (value.isInt())
        return value.toInt64();
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The bound lies just under 2^63, about 9.223e18, so the cast below cannot overflow. 42.0
    // gives 42, while 42.5, 1e19 and NaN give 0.
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) >= 9.2e18)
        return 0;
    return static_cast<qint64>(number);
}

QStringList s_sorted(const QSet<QString>& tokens)
{
    QStringList list(tokens.begin(), tokens.end());
    // A set has no stable order, so sorting keeps the list the same between calls. Upper case
    // sorts before lower case.
    list.sort(Qt::CaseSensitive);
    return list;
}

// Identity is both tokens in their order plus the network, so ZORB/USDC and USDC/ZORB are
// different pairs. Fees and net ids take no part.
bool s_samePair(const ZyrSrvDexPairItem& a, const ZyrSrvDexPairItem& b)
{
    return a.baseToken == b.baseToken && a.quoteToken == b.quoteToken && a.network == b.network;
}

} // namespace

ZyrSrvDexPairsWorker::ZyrSrvDexPairsWorker(QQmlContext* context, QObject* parent)
    : QObject(parent), m_pairsModel(new ZyrSrvDexPairModel(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a context the model is reachable through pairsModel() only. The worker is the
    // model's parent and deletes it.
    if (context)
        context->setContextProperty(QStringLiteral("srvDexPairsModel"), m_pairsModel);
}

// Exact match, with the tokens in the listed order; callers that accept either order call it a
// second time with the tokens swapped. Returns -1 when no row matches.
int ZyrSrvDexPairsWorker::findPairIndex(const QString& base, const QString& quote, const QString& network) const
{
    ZYR_ASSERT_MAIN_THREAD();
    for (int row = 0; row < m_pairsModel->size(); ++row) {
        const ZyrSrvDexPairItem& pair = m_pairsModel->at(row);
        if (pair.baseToken == base && pair.quoteToken == quote && pair.network == network)
            return row;
    }
    return -1;
}

int ZyrSrvDexPairsWorker::findDefaultPairIndex() const
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto& defaults = s_defaultPairs();
    for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
        // The node may list the pair the other way round, so USDC/ZORB also satisfies a ZORB/USDC
        // default. The listed order is tried first.
        int row = findPairIndex(it->first, it->second, it.key());
        if (row < 0)
            row = findPairIndex(it->second, it->first, it.key());
        if (row >= 0)
            return row;
    }
    return -1;
}

void ZyrSrvDexPairsWorker::updateFromJson(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(json.constData(), static_cast<size_t>(json.size()));
    if (doc.hasError()) {
        qWarning() << "[SrvDexPairsWorker] Invalid JSON";
        return;
    }
    updateFromResult(doc.object().value("result"));
}

void ZyrSrvDexPairsWorker::updateFromResult(const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrJsonObject result = answer.toObject();
    // An empty or non-object result leaves the rows and the current pair as they were. A result
    // that names networks but holds no pairs passes this check and replaces the rows with an empty
    // list.
    if (result.isEmpty()) {
        qWarning() << "[SrvDexPairsWorker] Empty result";
        return;
    }

    const ZyrSrvDexPairItem previous = m_currentPair;
    QList<ZyrSrvDexPairItem> pairs;
    // The networks in the byte order of their names.
    for (const auto& [network, entry] : result.members()) {
        const ZyrJsonArray list = entry.toObject().value("pairs").toArray();
        for (const ZyrJsonValue& value : list.elements()) {
            const ZyrJsonObject element = value.toObject();
            const ZyrJsonObject fee = element.value("fee").toObject();
            ZyrSrvDexPairItem pair;
            pair.baseToken = ZyrJsonReading::text(element, "base_token");
            pair.quoteToken = ZyrJsonReading::text(element, "quote_token");
            pair.network = QString::fromStdString(network);
            pair.feeAmount = ZyrJsonReading::text(fee, "value");
            pair.feeTicker = ZyrJsonReading::text(fee, "ticker");
            pair.feeType = ZyrJsonReading::text(fee, "type");
            // Both arguments are filled in one pass, so a token text that itself contains a
            // percent mark and a digit is not expanded again.
            pair.displayText = QStringLiteral("%1/%2").arg(pair.baseToken, pair.quoteToken);
            pair.netIdBase = s_netId(element.value("net_id_base"));
            pair.netIdQuote = s_netId(element.value("net_id_quote"));
            pairs.append(pair);
        }
    }
    m_pairsModel->updateModel(pairs);
    qDebug() << "[SrvDexPairsWorker] Updated pairs count:" << m_pairsModel->size();

    // All three parts must be set for a pair to count as held. The default lookup below runs only
    // when none is held, for example on the first refresh or after clearCurrentPair().
    const bool hadPair = !previous.baseToken.isEmpty() && !previous.quoteToken.isEmpty() && !previous.network.isEmpty();
    if (hadPair) {
        // Rows may have moved: if two pairs were added ahead of row 3, the same pair is now found
        // at row 5.
        const int row = findPairIndex(previous.baseToken, previous.quoteToken, previous.network);
        if (row >= 0)
            m_currentPairIndex = row;
        else if (!pairs.isEmpty())
            m_currentPairIndex = 0;
    } else if (!pairs.isEmpty()) {
        const int row = findDefaultPairIndex();
        m_currentPairIndex = row >= 0 ? row : 0;
    }
    // Must follow both the model update and the index choice, since it reads the row at that
    // index. With no rows left it resets the current pair to an empty one.
    updateCurrentPairFromIndex();
    emit pairsCountChanged();
    emit pairsUpdated();
}

// Copies the row at the index into m_currentPair, or empties it when the index is out of range, as
// with -1. The copy is refreshed even when no signal goes out, so new fee values are taken over
// for an unchanged pair.
void ZyrSrvDexPairsWorker::updateCurrentPairFromIndex()
{
    const ZyrSrvDexPairItem previous = m_currentPair;
    if (m_currentPairIndex >= 0 && m_currentPairIndex < m_pairsModel->size()) {
        m_currentPair = m_pairsModel->at(m_currentPairIndex);
        qDebug() << "[SrvDexPairsWorker] Current pair:" << m_currentPair.displayText << "network:"
                 << m_currentPair.network;
    } else {
        m_currentPair = ZyrSrvDexPairItem();
    }
    if (!s_samePair(previous, m_currentPair))
        emit currentPairChanged();
}

void ZyrSrvDexPairsWorker::setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    int index = findPairIndex(baseToken, quoteToken, network);
    if (index >= 0) {
        qDebug() << "[SrvDexPairsWorker] setCurrentPair found (direct):" << baseToken << "/" << quoteToken;
    } else {
        // The listed order wins: with ZORB/USDC listed, asking for USDC/ZORB selects that row and
        // baseToken() then returns ZORB. A pair listed in neither order leaves the selection
        // unchanged.
        index = findPairIndex(quoteToken, baseToken, network);
        if (index < 0) {
            qDebug() << "[SrvDexPairsWorker] setCurrentPair not found:" << baseToken << "/" << quoteToken
                     << "network:" << network;
            return;
        }
        qDebug() << "[SrvDexPairsWorker] setCurrentPair found (reverse):" << quoteToken << "/" << baseToken;
    }
    setCurrentPairIndex(index);
}

void ZyrSrvDexPairsWorker::setCurrentPairIndex(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= m_pairsModel->size() || index == m_currentPairIndex)
        return;
    m_currentPairIndex = index;
    // The pair is copied before the index signal, so a listener on currentPairIndexChanged already
    // reads the new tokens.
    updateCurrentPairFromIndex();
    emit currentPairIndexChanged(index);
}

void ZyrSrvDexPairsWorker::clearCurrentPair()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_currentPair = ZyrSrvDexPairItem();
    // No row has index -1, so choosing any row afterwards, row 0 included, counts as a change. The
    // rows themselves stay.
    m_currentPairIndex = -1;
    emit currentPairChanged();
}

void ZyrSrvDexPairsWorker::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pairsModel->clear();
    m_currentPair = ZyrSrvDexPairItem();
    m_currentPairIndex = 0;
    emit pairsCountChanged();
    emit currentPairChanged();
}

QStringList ZyrSrvDexPairsWorker::getAllTokens() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QSet<QString> tokens;
    // Tokens of every network are merged, and the set drops repeats: ZORB/USDC and ZORB/ABC give
    // ABC, USDC, ZORB.
    for (const ZyrSrvDexPairItem& pair : m_pairsModel->getItems()) {
        tokens.insert(pair.baseToken);
        tokens.insert(pair.quoteToken);
    }
    const QStringList list = s_sorted(tokens);
    qDebug() << "[SrvDexPairsWorker] getAllTokens: model size=" << m_pairsModel->size() << "tokens=" << list;
    return list;
}

// Looks at both sides of each row, since a token may be base in one pair and quote in another. The
// network is not considered, and a token that is in no pair gives an empty list.
QStringList ZyrSrvDexPairsWorker::getCompatibleTokens(const QString& token) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QSet<QString> tokens;
    for (const ZyrSrvDexPairItem& pair : m_pairsModel->getItems()) {
        if (pair.baseToken == token)
            tokens.insert(pair.quoteToken);
        else if (pair.quoteToken == token)
            tokens.insert(pair.baseToken);
    }
    return s_sorted(tokens);
}
