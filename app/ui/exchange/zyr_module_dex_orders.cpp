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
    // Freed on the pool, like the model's rows, whose store the kept rows share.
    zyrReleaseOnPool(std::exchange(m_lastOrders, ZyrExchangeModuleReaders::OrderListRead()));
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
    using ZyrExchangeModuleReaders::OrderListRead;
    const qsizetype weight = again ? ZyrExchangeReaders::rowsWeight(m_lastOrders.rows)
                             : answered.isString() ? qsizetype(answered.toString().size())
                                                   : ZyrExchangeReaders::orderListWeight(answered);
    // The list is read, compared and made into rows on the pool (at once on this thread for a
    // small one); the rows reach the model in one step, for the networks they were asked for.
    // The job is made when its turn comes, so it compares with the orders and pairs kept by
    // then (and the orders read again are the last ones taken by then). Only the compact read
    // of a list is kept, never the list: its rows, shared with the model, and its digest.
    ZyrSerialPoolReads::Job job = [this, answered, again, networks = getListNetwork()]() -> ZyrSerialPoolReads::Work {
        return [this, answered, again, networks, last = m_lastOrders, lastPairs = m_orderRowsPairs,
                pairs = m_pairs]() -> ZyrSerialPoolReads::Apply {
            const bool samePairs = s_samePairs(pairs, lastPairs);
            // The same list seen from the same pairs changes nothing; from other pairs only
            // the rows' sides and prices. The same list is told by its digest.
            std::shared_ptr<OrderListRead> read;
            bool sameList = again;
            if (again) {
                if (samePairs)
                    return {};
                read = std::make_shared<OrderListRead>(ZyrExchangeModuleReaders::seeOrderListFrom(last, pairs));
            } else if (last.digest.isEmpty()) {
                // Nothing to compare with (the first list since the screen opened): the list is
                // read and digested in one pass.
                read = std::make_shared<OrderListRead>(
                    ZyrExchangeModuleReaders::readOrderList(s_orderList(answered), pairs, true));
                sameList = read->digest.isEmpty();  // a Null answer, as the one kept
                if (sameList && samePairs)
                    return {};
            } else {
                const ZyrJsonValue list = s_orderList(answered);
                QByteArray digest = ZyrExchangeModuleReaders::orderListDigest(list);
                sameList = digest == last.digest;
                if (sameList && samePairs)
                    return {};
                read = std::make_shared<OrderListRead>(ZyrExchangeModuleReaders::readOrderList(list, pairs));
                read->digest = std::move(digest);
            }
            if (sameList && read->shape != OrderListRead::Shape::List)
                return {};
            return [this, read, networks, sameList, pairs]() {
                if (networks != getListNetwork()) {
                    qDebug() << "[ZyrModuleDex] order rows dropped: the networks changed";
                    zyrReleaseOnPool(std::move(*read));
                    requestHistoryOrders();  // nothing while the screen is closed
                    return;
                }
                if (sameList) {
                    showOrderRows(std::move(*read), pairs);
                    return;
                }
                applyOrders(std::move(*read), pairs);
            };
        };
    };
    m_orderReads.take(weight, std::move(job));
}

void ZyrModuleDex::showOrderRows(ZyrExchangeModuleReaders::OrderListRead read, const QList<DEX::InfoTokenPair>& pairs)
{
    m_orderRowsPairs = pairs;
    m_rightPairModel->setStringList(read.pairList);
    // The model's rows and the kept ones are one store.
    m_orderHistoryModel->setRows(read.rows);
    zyrReleaseOnPool(std::exchange(m_lastOrders, std::move(read)));
    emit orderHistoryChanged();
}

void ZyrModuleDex::applyOrders(ZyrExchangeModuleReaders::OrderListRead read, const QList<DEX::InfoTokenPair>& pairs)
{
    using ZyrExchangeModuleReaders::OrderListRead;
    if (read.shape == OrderListRead::Shape::List) {
        showOrderRows(std::move(read), pairs);
    } else {
        // No list: the rows shown stay (the model's), and nothing else of the former list.
        zyrReleaseOnPool(std::exchange(m_lastOrders, std::move(read)));
    }
    OrderBookWorker* book = m_workers->orderBookWorker();
    book->setCurrentRate(m_currentPair.rate);
    // An answer without a list (Null too) leaves the book as it is.
    book->setBookRows(m_lastOrders.rows, m_lastOrders.shape == OrderListRead::Shape::List);
    m_ordersLastUpdateTime = nowHHmm();
    emit ordersLastUpdateTimeChanged();
    setOrdersLoaded(true);
}

void ZyrModuleDex::setBookFromLastOrders()
{
    using ZyrExchangeModuleReaders::OrderListRead;
    OrderBookWorker* book = m_workers->orderBookWorker();
    if (m_lastOrders.shape == OrderListRead::Shape::None)
        book->resetBookModel();
    else
        book->setBookRows(m_lastOrders.rows, m_lastOrders.shape == OrderListRead::Shape::List);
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
