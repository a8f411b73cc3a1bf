// The exchange module's order list and transaction list, the current wallet's balances and
// the ownership of orders; see zyr_module_dex.h.
#include "app/ui/exchange/zyr_module_dex.h"

#include "app/commands/xchange/register_xchange_commands.h"
#include "app/json/json_document.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "app/ui/exchange/zyr_token_filter_models.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The order list of an answer's "result": an object or an array as it is; a text (a command
// that hands the node's list on as text) read as the JSON it holds, or kept as the text when
// it holds none; nothing (Null) for anything else.
ZyrJsonValue s_orderList(const ZyrJsonValue& result)
{
    if (result.isObject() || result.isArray())
        return result;
    if (!result.isString())
        return {};
    const std::string text = result.toString();
    if (text.empty())
        return {};
    const QByteArray bytes = QByteArray::fromStdString(text);
    const ZyrJsonValue list = ZyrExchangeReaders::parseOrderList(bytes);
    return list.isNull() ? result : list;
}

// True when the pairs match orders alike: the same networks and tokens in the same order.
bool s_samePairs(const QList<DEX::InfoTokenPair>& a, const QList<DEX::InfoTokenPair>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DEX::InfoTokenPair& x, const DEX::InfoTokenPair& y) {
        return x.network == y.network && x.token1 == y.token1 && x.token2 == y.token2;
    });
}

}  // namespace

// --- transaction list -----------------------------------------------------------------------

void ZyrModuleDex::startTxListTimer()
{
    if (m_txListUserCount++ != 0)
        return;
    requestTXList();
    m_txListTimer->start(kTxListIntervalMs);
}

void ZyrModuleDex::stopTxListTimer()
{
    if (m_txListUserCount > 0)
        --m_txListUserCount;
    if (m_txListUserCount == 0)
        m_txListTimer->stop();
}

void ZyrModuleDex::manualRefreshOrders()
{
    requestTXList();
    requestHistoryOrders();
}

void ZyrModuleDex::executeRequestTXList(Session session)
{
    if (!statusProcessing())
        return;
    const QStringList nodeNetworks = getListNetwork();
    const CommonWallet::WalletInfo wallet = currentWalletInfo();
    const QStringList walletNetworks = wallet.networks.keys();
    if (QSet<QString>(walletNetworks.begin(), walletNetworks.end()) !=
        QSet<QString>(nodeNetworks.begin(), nodeNetworks.end())) {
        qDebug() << "[ZyrModuleDex] net list is not equal.";
        return;
    }
    QVariantMap addresses;
    for (const QString& network : walletNetworks) {
        const QString address = wallet.networks.value(network).address;
        if (!address.isEmpty())
            addresses.insert(network, address);
    }
    if (addresses.isEmpty()) {
        qDebug() << "[ZyrModuleDex] No networks or wallet addresses were found.";
        return;
    }
    runForResult(QString(ZyrCommandName::kGetXchangeTxList),
        {{QStringLiteral("walletAddreses"), addresses},
         {QStringLiteral("wallet"), currentWalletName()},
         {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}},
        session, &ZyrModuleDex::respondTxList);
}

void ZyrModuleDex::respondTxList(const ZyrCommandResult& answer)
{
    if (answer.answer == m_lastTxListAnswer)
        return;
    m_lastTxListAnswer = answer.answer;
    QString wallet;
    QSet<QString> hashes;
    ZyrExchangeModuleReaders::readTxListResult(answer.answer.toObject().value("result"), wallet, hashes);
    m_walletTxHashes.insert(wallet, hashes);
    m_orderHistoryFilter->tryUpdateFilter();
    emit txListChanged();
}

bool ZyrModuleDex::isOwnOrder(const QString& hash) const
{
    const auto it = m_walletTxHashes.constFind(currentWalletName());
    return it != m_walletTxHashes.constEnd() && it->contains(hash);
}

// --- order list -----------------------------------------------------------------------------

void ZyrModuleDex::executeRequestHistoryOrders(Session session)
{
    // Every network's orders are the exchange screen's alone: asked for (and kept) only while
    // it is open. A wallet chosen at start, with the screen closed (always so in Light mode,
    // where no screen shows them), asks for none; opening the screen asks at once.
    if (!statusProcessing())
        return;
    const quint64 request = ++m_ordersRequest;
    const QStringList networks = getListNetwork();
    runForResult(QString(ZyrCommandName::kGetXchangeOrdersList),
        {{QStringLiteral("nodeMode"),
          ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
         {QStringLiteral("network_list"), networks},
         {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}},
        session, [this, request, networks](const ZyrCommandResult& answer) {
            // An answer older than one already taken, one that comes after the screen closed
            // or for networks the node no longer lists is not shown.
            if (request <= m_ordersTaken || !statusProcessing()) {
                qDebug() << "[ZyrModuleDex] order list answer dropped: a newer one was taken or the screen closed";
                emit initRequestCompleted();
                return;
            }
            if (networks != getListNetwork()) {
                qDebug() << "[ZyrModuleDex] order list answer dropped: the networks changed; asked again";
                emit initRequestCompleted();
                requestHistoryOrders();
                return;
            }
            m_ordersTaken = request;
            respondOrdersHistory(answer);
        });
}

void ZyrModuleDex::dropOrderReads()
{
    // Answers on their way and reads in flight are for a screen or networks that are gone.
    m_ordersTaken = m_ordersRequest;
    m_orderReads.clear();
}

void ZyrModuleDex::forgetOrders()
{
    dropOrderReads();
    // Freed on the pool, like the rows: the last list can be a tree of a million values.
    if (!m_lastOrdersList.isNull())
        zyrReleaseOnPool(std::exchange(m_lastOrdersList, ZyrJsonValue()));
    m_orderRowsPairs.clear();
    m_orderHistoryModel->clear();
}

void ZyrModuleDex::respondOrdersHistory(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    emit initRequestCompleted();
    takeOrderList(answer.answer.toObject().value("result"), false);
}

void ZyrModuleDex::takeOrderList(const ZyrJsonValue& answered, bool again)
{
    const ZyrJsonValue& sized = again ? m_lastOrdersList : answered;
    const qsizetype weight =
        sized.isString() ? qsizetype(sized.toString().size()) : ZyrExchangeReaders::orderListWeight(sized);
    // The list is compared, read and made into rows on the pool (at once on this thread for a
    // small one); the rows reach the model in one step, for the networks they were asked for.
    // The job is made when its turn comes, so it compares with the list and pairs shown by then
    // (and the last list read again is the one taken by then).
    ZyrSerialPoolReads::Job job = [this, answered, again, networks = getListNetwork()]() -> ZyrSerialPoolReads::Work {
        return [this, result = again ? m_lastOrdersList : answered, networks, last = m_lastOrdersList,
                lastPairs = m_orderRowsPairs,
                pairs = m_pairs]() -> ZyrSerialPoolReads::Apply {
            ZyrJsonValue list = s_orderList(result);
            // The same list seen from the same pairs changes nothing; from other pairs only
            // the rows' sides and prices.
            const bool sameList = list == last;
            if (sameList && s_samePairs(pairs, lastPairs))
                return {};
            struct Read {
                ZyrJsonValue list;
                bool ok = false;
                ZyrOrderRows rows;
                QStringList pairList;
                QList<DEX::InfoTokenPair> pairs;
            };
            auto read = std::make_shared<Read>();
            read->ok = ZyrExchangeModuleReaders::readOrderRows(list, pairs, read->rows, read->pairList);
            read->list = std::move(list);
            read->pairs = pairs;
            return [this, read, networks, sameList]() {
                if (networks != getListNetwork()) {
                    qDebug() << "[ZyrModuleDex] order rows dropped: the networks changed";
                    zyrReleaseOnPool(std::move(read->rows));
                    requestHistoryOrders();  // nothing while the screen is closed
                    return;
                }
                if (sameList) {
                    if (read->ok)
                        showOrderRows(std::move(read->rows), read->pairList, read->pairs);
                    return;
                }
                applyOrders(read->list, read->ok, std::move(read->rows), read->pairList, read->pairs);
            };
        };
    };
    m_orderReads.take(weight, std::move(job));
}

void ZyrModuleDex::showOrderRows(ZyrOrderRows rows, const QStringList& pairList,
                                 const QList<DEX::InfoTokenPair>& pairs)
{
    m_orderRowsPairs = pairs;
    m_rightPairModel->setStringList(pairList);
    m_orderHistoryModel->setRows(std::move(rows));
    emit orderHistoryChanged();
}

void ZyrModuleDex::applyOrders(const ZyrJsonValue& list, bool ok, ZyrOrderRows rows, const QStringList& pairList,
                               const QList<DEX::InfoTokenPair>& pairs)
{
    m_lastOrdersList = list;
    if (ok)
        showOrderRows(std::move(rows), pairList, pairs);
    OrderBookWorker* book = m_workers->orderBookWorker();
    book->setCurrentRate(m_currentPair.rate);
    book->setBookList(list);
    m_ordersLastUpdateTime = nowHHmm();
    emit ordersLastUpdateTimeChanged();
    setOrdersLoaded(true);
}

void ZyrModuleDex::setOrdersHistory(const ZyrJsonValue& orders)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrOrderRows rows;
    QStringList pairList;
    if (!ZyrExchangeModuleReaders::readOrderRows(orders, m_pairs, rows, pairList))
        return;
    showOrderRows(std::move(rows), pairList, m_pairs);
}

// --- balances -------------------------------------------------------------------------------

void ZyrModuleDex::updateDexTokenModel()
{
    const QString name = currentWalletName();
    ZyrWalletsManager* wallets = getWalletManager();
    QList<CommonWallet::WalletTokensInfo> tokens;
    if (wallets && !name.isEmpty()) {
        const CommonWallet::WalletInfo wallet = wallets->getWalletInfo(name);
        for (const CommonWallet::WalletNetworkInfo& network : wallet.networks)
            tokens += network.tokens;
    }
    m_walletTokenModel->updateAllToken(tokens);
    m_walletTokenFilter->updateCount();
    emit currentBalanceChanged();
    setWalletInfoIsLoad(wallets && !name.isEmpty() && wallets->walletIsLoad(name));
}

QString ZyrModuleDex::getBalance(const QString& tokenName) const
{
    const QString none = tokenName.isEmpty() ? QString() : QStringLiteral("0.0");
    if (m_walletTokenModel->size() == 0)
        return none;
    const QString token = tokenName.isEmpty() ? m_currentToken : tokenName;
    const QString& network = m_walletTokenFilter->networkFilter();
    for (const ZyrTokensWalletItem& row : m_walletTokenModel->items()) {
        if (row.tokenName == token && (network.isEmpty() || row.network == network))
            return row.value;
    }
    return none;
}

void ZyrModuleDex::setCurrentToken(const QString& token)
{
    m_currentToken = token;
    emit currentBalanceChanged();
}

void ZyrModuleDex::walletInfoChangedSlot(const QString& walletName, const QString&)
{
    if (walletName == currentWalletName())
        updateDexTokenModel();
}

void ZyrModuleDex::currentWalletChangedSlot()
{
    setWalletInfoIsLoad(false);
    requestTXList();
    requestHistoryOrders();
    emit currentBalanceChanged();
    updateDexTokenModel();
    m_orderHistoryFilter->tryUpdateFilter();
}

void ZyrModuleDex::onAllAddressesAssigned(const QString& walletName)
{
    if (walletName == currentWalletName())
        requestTXList();
}
