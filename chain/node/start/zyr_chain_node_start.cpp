// The node side's one start-up (zyr_chain_node_start.h).
#include "chain/node/start/zyr_chain_node_start.h"

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/cli/dex/zyr_dex_cli.h"
#include "chain/node/cli/zyr_chain_node_cli_commands.h"
#include "chain/node/dex/zyr_dex.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"

#define LOG_TAG "zyr_chain_node_start"

namespace {

struct cond_check {
    zyr_chain_tx_out_cond_subtype_t subtype;
    zyr_ledger_cond_check_callback_t check;
};

// Every conditional output subtype and the service that judges its spending.
const cond_check c_checks[] = {
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, zyr_chain_net_srv_pay_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, zyr_chain_net_srv_xchange_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, zyr_chain_net_srv_stake_delegate_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, zyr_chain_net_srv_fee_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, zyr_chain_net_srv_dex_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_LOCK, zyr_chain_net_srv_stake_lock_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, zyr_chain_wallet_shared_verificator},
    {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK, zyr_chain_net_srv_stake_lock_verificator},
};

bool s_services_started = false;

// The services this node runs, by the names transactions described in JSON may give.
zyr_chain_net_srv_t s_srv_xchange = {ZYR_CHAIN_NET_SRV_XCHANGE_UID}, s_srv_dex = {ZYR_DEX_SRV_UID},
                    s_srv_stake = {ZYR_CHAIN_NET_SRV_STAKE_FEE_UID};
const struct {
    const char *name;
    zyr_chain_net_srv_t *srv;
} c_services[] = {{"srv_xchange", &s_srv_xchange}, {"srv_dex", &s_srv_dex}, {"srv_stake", &s_srv_stake}};

// Chain-loading progress goes out through the node's notification server.
void s_notify_send(const char *a_json) { (void)zyr_notify_server_send_mt(a_json); }

}  // namespace

extern "C" int zyr_chain_node_services_start(void)
{
    if (s_services_started)
        return 0;
    for (const cond_check &c : c_checks)
        if (zyr_ledger_verificator_add(c.subtype, c.check, nullptr, nullptr) < 0)
            log_it(ZYR_LOG_ERROR, "Can't register the check of conditional outputs of subtype %d", (int)c.subtype);
    // One seller's exchange and DEX orders in a transaction are judged together.
    if (!zyr_chain_net_srv_xchange_orders_join() || !zyr_chain_net_srv_dex_orders_join())
        log_it(ZYR_LOG_ERROR, "Can't judge the exchange's and the DEX's orders together");
    for (const auto &c : c_services)
        if (zyr_chain_net_srv_register(c.name, c.srv) != 0)
            log_it(ZYR_LOG_ERROR, "Can't register the service %s", c.name);
    s_services_started = true;
    return zyr_chain_net_srv_dex_init();
}

extern "C" void zyr_chain_node_net_attach(zyr_chain_net_t *net)
{
    if (!net || !net->ledger)
        return;
    if (zyr_ledger_srv_callback_decree_add(net->ledger, ZYR_DEX_SRV_UID, zyr_chain_net_srv_dex_decree_callback) < 0)
        log_it(ZYR_LOG_WARNING, "Network %s: the DEX decree decision is not registered", net->name);
    if (zyr_chain_net_srv_dex_net_attach(net) != 0)
        log_it(ZYR_LOG_WARNING, "Network %s: the DEX service does not follow its ledger", net->name);
}

extern "C" int zyr_chain_node_start(void)
{
    if (zyr_chain_node_services_start() != 0)
        log_it(ZYR_LOG_ERROR, "Can't bind the \"srv_dex\" command");
    zyr_chain_net_set_loaded_notifier(zyr_chain_node_net_attach);
    zyr_chain_set_notify_sender(s_notify_send);
    // The wallet layer's composers see this node's networks and ledgers.
    zyr_chain_wallet_set_net_view(zyr_chain_net_wallet_view());
    // The node's command words ("net", "block", "mempool", ...).
    if (zyr_chain_node_cli_commands_init() != 0)
        log_it(ZYR_LOG_ERROR, "Can't bind every node command");
    if (int rc = zyr_chain_net_init())
        return rc;
    if (int l_failed = zyr_chain_net_load_all())
        log_it(ZYR_LOG_WARNING, "%d network(s) did not load", l_failed);
    return 0;
}

extern "C" void zyr_chain_node_stop(void)
{
    zyr_chain_net_deinit();
    zyr_chain_net_set_loaded_notifier(nullptr);
    zyr_chain_set_notify_sender(nullptr);
    zyr_chain_wallet_set_net_view(nullptr);
    zyr_chain_node_cli_commands_deinit();
    if (!s_services_started)
        return;
    zyr_chain_net_srv_dex_deinit();
    for (const auto &c : c_services)
        zyr_chain_net_srv_unregister(c.srv);
    for (const cond_check &c : c_checks)
        (void)zyr_ledger_verificator_remove(c.subtype);
    s_services_started = false;
}
