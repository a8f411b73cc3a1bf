/*
 * Transaction events: the allowed event keys, the verification of a transaction's event
 * item (structure inside the transaction's own bytes, the event signature, the allowed key,
 * the addressed service's verdict), the event records and their subscribers, and the
 * registrations of the services' event callbacks.
 *
 * While the allowed-key list is empty every key may sign events (and so issue service
 * decrees): every node applies that rule, so a network must set its event keys.
 *
 * Locks: events_rwlock is held across a whole verification, the service's callback
 * included; event_pkeys_rwlock is taken inside it. srv_callbacks_rwlock is held only to copy
 * a callback out; subscribers run after events_rwlock is released.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_sign.h"

#include <new>

#define LOG_TAG "zyr_ledger"

namespace {

struct hash_text {
    char s[ZYR_HASH_FAST_STR_SIZE];
    explicit hash_text(const zyr_hash_fast_t *a_hash) { zyr_chain_hash_fast_to_hex_str(a_hash, s); }
};

using event_ptr = std::unique_ptr<zyr_ledger_event_item_t, zyr_ledger_detail::event_item_free>;

// A copy of the notifier list, taken under the callbacks lock.
std::vector<zyr_ledger_detail::notifier> s_notifiers(zyr_ledger_private_t *a_priv)
{
    std::shared_lock l_lock(a_priv->srv_callbacks_rwlock);
    try {
        return a_priv->event_notifiers;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return {};
    }
}

void s_notify(zyr_ledger_t *a_ledger, zyr_chain_tx_event_t *a_event, const zyr_hash_fast_t *a_tx_hash, char a_op)
{
    if (!a_event)
        return;
    for (const auto &n : s_notifiers(a_ledger->priv))
        ((zyr_ledger_event_notify_t)n.callback)(n.arg, a_ledger, a_event, a_tx_hash, a_op);
}

// What the item walk found in a transaction.
struct event_parts {
    const zyr_chain_tx_item_event_t *event = nullptr;
    const zyr_tsd_t *data = nullptr; // the event-data record
    const zyr_sign_t *sign = nullptr; // the second signature
};

// The walk of step 2; 0 or the refusal's code.
int s_event_parts(const zyr_chain_datum_tx_t *a_tx, const char *a_hash_str, event_parts *a_out)
{
    const uint8_t *l_pos = a_tx->tx_items, *l_end = a_tx->tx_items + a_tx->header.tx_items_size;
    int l_signs = 0;
    while (l_pos < l_end) {
        size_t l_size = zyr_chain_datum_item_tx_get_size(l_pos, (size_t)(l_end - l_pos));
        if (!l_size || l_size > (size_t)(l_end - l_pos))
            break;
        switch (*l_pos) {
        case ZYR_CHAIN_TX_ITEM_TYPE_TSD: {
            if (l_size < sizeof(zyr_chain_tx_tsd_t))
                break;
            const auto *l_item = (const zyr_chain_tx_tsd_t *)l_pos;
            if (l_item->size < ZYR_TSD_HEADER_SIZE || l_size - sizeof(zyr_chain_tx_tsd_t) < ZYR_TSD_HEADER_SIZE) {
                log_it(ZYR_LOG_WARNING, "TSD size is less than expected in tx %s", a_hash_str);
                return -5;
            }
            const auto *l_rec = (const zyr_tsd_t *)l_item->tsd;
            if (l_item->size != (uint64_t)l_rec->size + ZYR_TSD_HEADER_SIZE ||
                l_item->size > l_size - sizeof(zyr_chain_tx_tsd_t)) {
                log_it(ZYR_LOG_WARNING, "TSD size is not equal to expected in tx %s", a_hash_str);
                return -5;
            }
            if (l_rec->type == ZYR_LEDGER_EVENT_DATA_TSD_TYPE) {
                if (a_out->data) {
                    log_it(ZYR_LOG_WARNING, "Multiple TSD items in tx %s", a_hash_str);
                    return -6;
                }
                a_out->data = l_rec;
            }
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_EVENT: {
            if (l_size < sizeof(zyr_chain_tx_item_event_t))
                break;
            const auto *l_event = (const zyr_chain_tx_item_event_t *)l_pos;
            if (a_out->event) {
                log_it(ZYR_LOG_WARNING, "Multiple event items in tx %s", a_hash_str);
                return -2;
            }
            if (l_event->version != ZYR_CHAIN_TX_EVENT_VERSION) {
                log_it(ZYR_LOG_WARNING, "Event version is not supported in tx %s", a_hash_str);
                return -3;
            }
            if (!l_event->group_name_size ||
                (size_t)l_event->group_name_size > l_size - sizeof(zyr_chain_tx_item_event_t)) {
                log_it(ZYR_LOG_WARNING, "Event group size is 0 in tx %s", a_hash_str);
                return -4;
            }
            a_out->event = l_event;
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_SIG:
            if (++l_signs == 2)
                a_out->sign = zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)l_pos);
            break;
        default:
            break;
        }
        l_pos += l_size;
    }
    return 0;
}

template <typename Map>
typename Map::mapped_type s_callback_of(zyr_ledger_private_t *a_priv, Map &a_map, uint64_t a_uid)
{
    std::shared_lock l_lock(a_priv->srv_callbacks_rwlock);
    auto l_it = a_map.find(a_uid);
    return l_it == a_map.end() ? nullptr : l_it->second;
}

template <typename Map, typename Cb>
int s_callback_add(zyr_ledger_t *a_ledger, Map zyr_ledger_private_t::*a_map, uint64_t a_uid, Cb a_cb,
                   const char *a_what)
{
    if (!a_ledger || !a_cb)
        return -1;
    zyr_ledger_private_t *l_priv = a_ledger->priv;
    std::unique_lock l_lock(l_priv->srv_callbacks_rwlock);
    try {
        if (!(l_priv->*a_map).emplace(a_uid, a_cb).second) {
            log_it(ZYR_LOG_WARNING, "Service callback for %s already exists for srv %llu", a_what,
                   (unsigned long long)a_uid);
            return -1;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

} // namespace

/* ---- allowed keys ---- */

int zyr_ledger_event_pkey_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash)
{
    if (!ledger || !pkey_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->event_pkeys_rwlock);
    try {
        return l_priv->event_pkeys.insert(*pkey_hash).second ? 0 : -1;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -1;
    }
}

int zyr_ledger_event_pkey_check(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash)
{
    if (!ledger || !pkey_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::shared_lock l_lock(l_priv->event_pkeys_rwlock);
    if (l_priv->event_pkeys.empty())
        return 1;
    return l_priv->event_pkeys.count(*pkey_hash) ? 0 : -1;
}

int zyr_ledger_event_pkey_rm(zyr_ledger_t *ledger, const zyr_hash_fast_t *pkey_hash)
{
    if (!ledger || !pkey_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->event_pkeys_rwlock);
    return l_priv->event_pkeys.erase(*pkey_hash) ? 0 : -1;
}

/* ---- registrations ---- */

int zyr_ledger_srv_callback_decree_add(zyr_ledger_t *ledger, uint64_t srv_uid, zyr_ledger_srv_decree_callback_t callback)
{
    return s_callback_add(ledger, &zyr_ledger_private_t::event_verificators_type_8000, srv_uid, callback, "decree");
}

int zyr_ledger_event_verificator_add(zyr_ledger_t *ledger, uint64_t srv_uid, zyr_ledger_event_verify_callback_t callback)
{
    return s_callback_add(ledger, &zyr_ledger_private_t::event_verificators, srv_uid, callback, "event verify");
}

int zyr_ledger_event_notify_add(zyr_ledger_t *ledger, zyr_ledger_event_notify_t callback, void *arg)
{
    if (!ledger || !callback)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->srv_callbacks_rwlock);
    try {
        l_priv->event_notifiers.push_back({(void *)callback, arg});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

/* ---- records ---- */

zyr_chain_tx_event_t *zyr_ledger_pvt_event_to_tx_event(const zyr_ledger_event_item_t *item)
{
    if (!item)
        return nullptr;
    auto *l_event = (zyr_chain_tx_event_t *)calloc(1, sizeof(zyr_chain_tx_event_t));
    if (!l_event) {
        zyr_log_alloc_error();
        return nullptr;
    }
    l_event->srv_uid = item->srv_uid;
    l_event->timestamp = item->timestamp;
    l_event->tx_hash = item->tx_hash;
    l_event->pkey_hash = item->pkey_hash;
    l_event->event_type = item->event_type;
    l_event->group_name = strdup(item->group_name ? item->group_name : "");
    if (item->event_data && item->event_data_size) {
        l_event->event_data = malloc(item->event_data_size);
        if (l_event->event_data) {
            memcpy(l_event->event_data, item->event_data, item->event_data_size);
            l_event->event_data_size = item->event_data_size;
        }
    }
    if (!l_event->group_name || (item->event_data && item->event_data_size && !l_event->event_data)) {
        zyr_log_alloc_error();
        zyr_chain_datum_tx_event_delete(l_event);
        return nullptr;
    }
    return l_event;
}

zyr_chain_tx_event_t *zyr_ledger_event_find(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash)
{
    if (!ledger || !tx_hash)
        return nullptr;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::shared_lock l_lock(l_priv->events_rwlock);
    auto l_it = l_priv->events.find(*tx_hash);
    return l_it == l_priv->events.end() ? nullptr : zyr_ledger_pvt_event_to_tx_event(l_it->second.get());
}

int zyr_ledger_pvt_event_remove(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash)
{
    if (!ledger || !tx_hash)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    event_ptr l_item;
    {
        std::unique_lock l_lock(l_priv->events_rwlock);
        auto l_it = l_priv->events.find(*tx_hash);
        if (l_it == l_priv->events.end())
            return -1;
        l_item = std::move(l_it->second);
        l_priv->events.erase(l_it);
    }
    zyr_chain_tx_event_t *l_event = zyr_ledger_pvt_event_to_tx_event(l_item.get());
    s_notify(ledger, l_event, tx_hash, 'd');
    zyr_chain_datum_tx_event_delete(l_event);
    return 0;
}

int zyr_ledger_pvt_event_verify_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, zyr_chain_datum_tx_t *tx,
                                    bool add, bool for_apply)
{
    if (!ledger || !tx_hash || !tx)
        return -1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::shared_lock l_read(l_priv->events_rwlock, std::defer_lock);
    std::unique_lock l_write(l_priv->events_rwlock, std::defer_lock);
    if (add)
        l_write.lock();
    else
        l_read.lock();
    if (l_priv->events.count(*tx_hash))
        return -1;
    hash_text l_hash_str(tx_hash);
    event_parts l_parts;
    if (int l_ret = s_event_parts(tx, l_hash_str.s, &l_parts))
        return l_ret;
    if (!l_parts.event || !l_parts.sign) {
        log_it(ZYR_LOG_WARNING, "Event item or sign not found in tx %s", l_hash_str.s);
        return -7;
    }
    if (zyr_chain_datum_tx_verify_sign(tx, 1) != 0) {
        log_it(ZYR_LOG_WARNING, "Sign verification failed in tx %s", l_hash_str.s);
        return -8;
    }
    zyr_hash_fast_t l_pkey_hash = {};
    if (!zyr_sign_get_pkey_hash(l_parts.sign, &l_pkey_hash) || zyr_ledger_event_pkey_check(ledger, &l_pkey_hash) == -1) {
        hash_text l_pkey_str(&l_pkey_hash);
        log_it(ZYR_LOG_WARNING, "Event pkey %s is not allowed in tx %s", l_pkey_str.s, l_hash_str.s);
        return -9;
    }
    const zyr_chain_tx_item_event_t *l_event = l_parts.event;
    const void *l_data = l_parts.data ? l_parts.data->data : nullptr;
    size_t l_data_size = l_parts.data ? l_parts.data->size : 0;
    if (l_event->event_type == ZYR_LEDGER_EVENT_TYPE_SERVICE_DECREE) {
        zyr_ledger_srv_decree_callback_t l_cb =
            s_callback_of(l_priv, l_priv->event_verificators_type_8000, l_event->srv_uid);
        int l_ret = l_cb ? l_cb(ledger, add, l_data, l_data_size) : -1;
        return for_apply ? 0 : l_ret;
    }
    char *l_group = strndup((const char *)l_event->group_name, l_event->group_name_size);
    if (!l_group)
        return -11;
    zyr_ledger_event_verify_callback_t l_cb = s_callback_of(l_priv, l_priv->event_verificators, l_event->srv_uid);
    int l_ret = l_cb ? l_cb(ledger, l_group, l_event->event_type, l_data, l_data_size, tx_hash) : -1;
    if (l_ret) {
        log_it(ZYR_LOG_WARNING, "Event %s rejected by service verificator with code %d", l_hash_str.s, l_ret);
        free(l_group);
        return for_apply ? 0 : l_ret;
    }
    if (!add) {
        free(l_group);
        return 0;
    }
    event_ptr l_item((zyr_ledger_event_item_t *)calloc(1, sizeof(zyr_ledger_event_item_t)));
    if (!l_item) {
        zyr_log_alloc_error();
        free(l_group);
        return -8;
    }
    l_item->group_name = l_group;
    l_item->srv_uid = l_event->srv_uid;
    l_item->timestamp = l_event->timestamp;
    l_item->tx_hash = *tx_hash;
    l_item->pkey_hash = l_pkey_hash;
    l_item->event_type = l_event->event_type;
    if (l_data_size) {
        l_item->event_data = malloc(l_data_size);
        if (!l_item->event_data)
            return -12;
        memcpy(l_item->event_data, l_data, l_data_size);
        l_item->event_data_size = l_data_size;
    }
    zyr_chain_tx_event_t *l_form = zyr_ledger_pvt_event_to_tx_event(l_item.get());
    try {
        l_priv->events.emplace(*tx_hash, std::move(l_item));
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        zyr_chain_datum_tx_event_delete(l_form);
        return -8;
    }
    l_write.unlock();
    s_notify(ledger, l_form, tx_hash, 'a');
    zyr_chain_datum_tx_event_delete(l_form);
    return 0;
}
