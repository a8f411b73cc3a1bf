// The service-orders module; see zyr_module_orders.h.
#include "app/ui/orders/zyr_module_orders.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/vpn/register_vpn_commands.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// The position is the tab index, and the text is what a row's srv_uid must equal to be shown on
// that tab.
const char* const kTabKinds[] = {"VPN", "DEX", "Stake"};
const char kDexKind[] = "DEX";

// A missing member and one that is no string both give an empty text; numbers are not converted.
QString textOf(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonValue v = object.value(key);
    return v.isString() ? QString::fromStdString(v.toString()) : QString();
}

// The comparison is case-sensitive and looks for the lower-case letter anywhere: "mABC" is listed
// out, "MABC" is not.
bool isListedOut(const QString& ticker)
{
    return ticker == QLatin1String("BUSD") || ticker == QLatin1String("USDT") || ticker.contains(QLatin1Char('m'));
}

ZyrServiceOrder serviceOrder(const ZyrJsonObject& o, const QString& network)
{
    ZyrServiceOrder r;
    r.hash = textOf(o, "hash");
    r.network = network;
    r.version = textOf(o, "version");
    // Any direction other than the sell constant, a missing one included, is stored as "BUY".
    r.direction = textOf(o, "direction") == QLatin1String("SERV_DIR_SELL") ? QStringLiteral("SELL")
                                                                           : QStringLiteral("BUY");
    r.created = textOf(o, "created");
    r.srv_uid = textOf(o, "srv_uid");
    r.price = textOf(o, "price_coins");
    r.price_unit = textOf(o, "price_unit");
    r.price_token = textOf(o, "price_token");
    r.node_addr = textOf(o, "node_addr");
    r.node_location = textOf(o, "node_location");
    r.tx_cond_hash = textOf(o, "tx_cond_hash");
    r.ext = textOf(o, "ext");
    r.pkey = textOf(o, "pkey");
    r.units = textOf(o, "units");
    return r;
}

ZyrServiceOrder exchangeOrder(const ZyrJsonObject& o, const QString& network)
{
    ZyrServiceOrder r;
    r.hash = textOf(o, "order_hash");
    r.network = network;
    r.created = textOf(o, "created");
    // The exchange order list reports the node's state as "availability" ("opened", ...).
    r.status = textOf(o, "status");
    // Falls back only when "status" is empty, and upper-cases the text: "opened" is stored as
    // "OPENED".
    if (r.status.isEmpty())
        r.status = textOf(o, "availability").toUpper();
    r.amount = textOf(o, "amount");
    r.sellToken = textOf(o, "sell_token");
    r.buyToken = textOf(o, "buy_token");
    r.filled = textOf(o, "filled");
    r.rate = textOf(o, "rate");
    // Marks the row as an exchange order. mergeList tells the two lists apart by this text, and
    // publishTab finds the rows of the exchange tab by it.
    r.srv_uid = QString::fromLatin1(kDexKind);
    return r;
}

}  // namespace

ZyrModuleOrders::ZyrModuleOrders(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller),
      m_updateTimer(new QTimer(this)),
      m_filter(new OrdersProxyModel(this)),
      m_fullList(new ZyrOrdersModel(this))
{
    // The filter works on the full list of all kinds, while "modelOrders" is the shared model that
    // publishTab fills with the current tab's rows alone.
    m_filter->setSourceModel(m_fullList);
    if (controller && controller->engine()) {
        QQmlContext* root = controller->engine()->rootContext();
        root->setContextProperty(QStringLiteral("modelOrders"), ZyrOrdersModel::global());
        root->setContextProperty(QStringLiteral("modelOrdersProxy"), m_filter);
    }
    if (controller) {
        connect(controller, &ZyrModuleHost::initDone, this, [this] {
            qDebug() << "[ZyrModuleOrders] initDone";
            // One connection whatever the number of initDone signals.
            connect(m_updateTimer, &QTimer::timeout, this, &ZyrModuleOrders::slotUpdateOrders,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        });
    }
}

ZyrModuleOrders::~ZyrModuleOrders()
{
    // The timer is a child and outlives this class's part of the object for a moment, so its link
    // is cut first.
    disconnect(m_updateTimer, nullptr, this, nullptr);
}

QStringList ZyrModuleOrders::currentNetworks() const
{
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    return data ? data->getNetworkList() : QStringList();
}

// Built anew for each fetch, so a change of mode, network list or node address takes effect with
// the next poll. Every mode but local is sent as "remote".
QVariantMap ZyrModuleOrders::listParams() const
{
    return {{QStringLiteral("nodeMode"),
             ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
            {QStringLiteral("network_list"), currentNetworks()},
            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
}

// Sends two independent commands whose answers may come in either order; receiveList keeps a
// loaded flag for each. The session tells a fetch asked for by the screens from one made by
// polling.
void ZyrModuleOrders::fetchLists(bool uiSession)
{
    const QVariantMap params = listParams();
    const auto session = uiSession ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System;
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetListOrders), params, this,
        [this](const ZyrCommandResult& r) { receiveList(ListKind::Service, r); }, session);
    ZyrCommandClient::run(
        QString(ZyrCommandName::kGetXchangeOrdersList), params, this,
        [this](const ZyrCommandResult& r) { receiveList(ListKind::Exchange, r); }, session);
}

// Stopping and starting the timer around the fetch makes the next poll a full period away from
// this one, whether a tick, a screen or a created order led here.
void ZyrModuleOrders::restartPolling()
{
    m_updateTimer->stop();
    fetchLists(false);
    m_updateTimer->start(kUpdatePeriodMs);
}

void ZyrModuleOrders::getOrdersList() { fetchLists(true); }

void ZyrModuleOrders::slotUpdateOrders() { restartPolling(); }

void ZyrModuleOrders::setStatusProcessing(bool processing)
{
    ZyrAbstractModule::setStatusProcessing(processing);
    qDebug() << "m_statusProcessing" << processing;
    if (processing) {
        // If both lists have arrived before and the tab has rows, they count as loaded at once,
        // without waiting for the fetch below. Otherwise receiveList reports it later.
        if (m_serviceLoaded && m_exchangeLoaded && ZyrOrdersModel::global()->size() > 0)
            setDataIsLoad(true);
        restartPolling();
    } else {
        // Only the reported state is lowered. The two loaded flags and the rows stay, which lets
        // the branch above show them when processing starts again.
        setDataIsLoad(false);
        m_updateTimer->stop();
    }
}

// Turns one reply, an object of arrays keyed by network, into rows, merges them into the full
// list, and publishes the tab once both lists have loaded.
void ZyrModuleOrders::receiveList(ListKind kind, const ZyrCommandResult& result)
{
    // A command that failed leaves everything as it was.
    if (!result.ok)
        return;
    // A reference to the flag of the list this reply belongs to. It is lowered before parsing, so
    // data of an unusable type leaves it false and holds publication back until a later reply
    // succeeds.
    bool& loaded = kind == ListKind::Service ? m_serviceLoaded : m_exchangeLoaded;
    loaded = false;
    if (!result.data.isObject() && !result.data.isArray())
        return;
    QStringList networks;
    QList<ZyrServiceOrder> fresh;
    const ZyrJsonObject byNetwork = result.data.toObject();
    for (const std::string& key : byNetwork.keys()) {
        const ZyrJsonValue value = byNetwork.value(key);
        // A network whose value is no array is not noted as replied, so its old rows survive the
        // merge. An empty array is noted and clears them: {"A": [], "B": "x"} empties A and keeps
        // B.
        if (!value.isArray())
            continue;
        const QString network = QString::fromStdString(key);
        networks.append(network);
        const ZyrJsonArray elements = value.toArray();
        for (const ZyrJsonValue& element : elements.elements()) {
            if (!element.isObject())
                continue;
            const ZyrJsonObject o = element.toObject();
            if (kind == ListKind::Service) {
                if (textOf(o, "srv_uid") == QLatin1String("Other"))
                    continue;
                fresh.append(serviceOrder(o, network));
            } else {
                // One listed-out token on either side is enough to drop the order.
                if (isListedOut(textOf(o, "sell_token")) || isListedOut(textOf(o, "buy_token")))
                    continue;
                fresh.append(exchangeOrder(o, network));
            }
        }
    }
    mergeList(kind, networks, fresh);
    loaded = true;
    // Whichever list comes second triggers the first publication; after that each good reply
    // publishes again.
    if (m_serviceLoaded && m_exchangeLoaded) {
        setDataIsLoad(true);
        publishTab();
    }
}

void ZyrModuleOrders::mergeList(ListKind kind, const QStringList& networks, const QList<ZyrServiceOrder>& fresh)
{
    // Networks absent from the reply keep their rows, so a partial answer does not wipe the
    // others.
    const QSet<QString> replied(networks.begin(), networks.end());
    const auto isOfKind = [kind](const ZyrServiceOrder& o) {
        return (o.srv_uid == QLatin1String(kDexKind)) == (kind == ListKind::Exchange);
    };
    // The rows of the replied networks of this list are replaced by the reply.
    QList<ZyrServiceOrder> rows;
    for (const ZyrServiceOrder& o : m_fullList->items())
        if (!(isOfKind(o) && replied.contains(o.network)))
            rows.append(o);
    // Maps each kept row's hash to its position, so a fresh order with a known hash replaces that
    // row in place. Kept rows h1, h2 and fresh h2, h3 give h1, the new h2, h3.
    QHash<QString, int> rowOfHash;
    for (int i = 0; i < rows.size(); ++i)
        rowOfHash.insert(rows.at(i).hash, i);
    for (const ZyrServiceOrder& o : fresh) {
        const auto it = rowOfHash.constFind(o.hash);
        if (it != rowOfHash.constEnd()) {
            rows[*it] = o;
        } else {
            // The size is taken before the append, which makes it the index of the row about to be
            // added. Recording it also lets a repeated hash later in the same reply overwrite the
            // earlier entry.
            rowOfHash.insert(o.hash, rows.size());
            rows.append(o);
        }
    }
    // A poll that brought nothing new leaves the model alone, so its views are not rebuilt each
    // period. Order counts in this comparison.
    if (rows != m_fullList->items())
        m_fullList->replaceAll(rows);
}

// Copies the current tab's rows from the full list to the shared model. A tab index outside 0 to 2
// selects nothing, so the shared model is emptied.
void ZyrModuleOrders::publishTab()
{
    const bool knownTab = m_currentTab >= 0 && m_currentTab < 3;
    QList<ZyrServiceOrder> shown;
    if (knownTab)
        for (const ZyrServiceOrder& o : m_fullList->items())
            if (o.srv_uid == QLatin1String(kTabKinds[m_currentTab]))
                shown.append(o);
    // Comparing with the last publication spares the screens a needless rebuild. The first call, a
    // changed tab and an unknown tab publish regardless of content.
    const bool changed = m_firstPublication || m_currentTab != m_lastPublishedTab || !knownTab ||
                         shown != m_lastPublished;
    m_firstPublication = false;
    m_lastPublishedTab = m_currentTab;
    if (!changed)
        return;
    m_lastPublished = shown;
    ZyrOrdersModel::global()->replaceAll(shown);
}

void ZyrModuleOrders::setCurrentTab(int tabIndex)
{
    if (tabIndex == m_currentTab)
        return;
    m_currentTab = tabIndex;
    // Published before the signal, so a listener that reacts to the new tab already finds its
    // rows.
    publishTab();
    emit currentTabChanged();
}

void ZyrModuleOrders::setPkeyFilterText(const QString& pkey)
{
    m_pkeyFilter = pkey;
    m_filter->setPkeyFilter(pkey);
    emit pkeyFilterChanged(m_pkeyFilter);
}

void ZyrModuleOrders::setNodeAddrFilterText(const QString& nodeAddr)
{
    // An empty address is ignored and the filter in force stays, whereas setPkeyFilterText passes
    // an empty key on.
    if (nodeAddr.isEmpty())
        return;
    m_nodeAddrFilter = nodeAddr;
    m_filter->setNodeAddrFilter(nodeAddr);
    emit nodeAddrFilterChanged(m_nodeAddrFilter);
}

// The arguments are positional and take their names from kKeys. Three arguments fill network,
// direction and srv_uid and leave the other eight as empty texts; arguments beyond the eleventh
// are ignored.
void ZyrModuleOrders::createVPNOrder(const QStringList& args)
{
    static const char* const kKeys[] = {"network", "direction", "srv_uid", "amount", "unit", "token_name",
                                        "units",   "addr",      "certName", "region", "continent"};
    QVariantMap params;
    for (int i = 0; i < int(std::size(kKeys)); ++i)
        params.insert(QString::fromLatin1(kKeys[i]), i < args.size() ? args.at(i) : QString());
    params.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    ZyrCommandClient::run(QString(ZyrCommandName::kCreateVPNOrder), params, this,
                          [this](const ZyrCommandResult& r) { creationDone(r, true); });
}

void ZyrModuleOrders::createStakeOrder(const QString& net, const QString& fee, const QString& certName)
{
    const QVariantMap params{{QStringLiteral("network"), net},
                             {QStringLiteral("fee"), fee},
                             {QStringLiteral("certName"), certName},
                             {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    ZyrCommandClient::run(QString(ZyrCommandName::kCreateStakeOrder), params, this,
                          [this](const ZyrCommandResult& r) { creationDone(r, false); });
}

// Gives the screens one shape of answer: the outcome holds "success" in every case, and a refusal
// also has a "message" entry.
void ZyrModuleOrders::creationDone(const ZyrCommandResult& result, bool vpn)
{
    // A refusal (the command's own error reply or the framework's) is shown like a node failure.
    QVariantMap outcome;
    if (result.ok && result.data.isObject())
        outcome = Zyr::toQVariantMap(result.data.toObject());
    // A reply that succeeded but lacks "success" is treated as refused too.
    if (!result.ok || !outcome.contains(QStringLiteral("success"))) {
        outcome.insert(QStringLiteral("success"), false);
        // A message the reply brought itself is kept; the command's own message only fills an
        // empty place.
        if (outcome.value(QStringLiteral("message")).toString().isEmpty())
            outcome.insert(QStringLiteral("message"), result.message);
    }
    // Both lists are requested before the outcome is signalled, after a refusal as well, so a new
    // order need not wait for the next tick.
    restartPolling();
    if (vpn)
        emit sigCreateVPNOrder(outcome);
    else
        emit sigCreateStakeOrder(outcome);
}
