// The explorer of the node command "block": "count", "last", "find", "dump" and "list"; see
// zyr_chain_node_cli_block_internal.h.
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <json-c/json.h>

#include <string>
#include <utility>

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_cs_blocks_dump.h"
#include "chain/common/zyr_chain_cs_blocks_internal.h"
#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_dump_text.h"
#include "chain/node/cli/zyr_chain_node_cli_block_internal.h"

// Answers read-only questions about the blocks of one chain and appends the result as JSON to the
// reply array. Count, last, find and dump build their answers directly, while list fills a
// list_ctx from the options and hands it to s_list_visit, which filters, counts and collects
// during one walk over the chain. Version 1 of the reply uses other key names, and in dump another
// layout, so a changed key usually has to be handled for both. JSON objects added to an array or
// object belong to it afterwards, and keys taken from certificates or signatures are freed here.
#define LOG_TAG "zyr_chain_cs_blocks"

namespace zyr_block_cli {

namespace {

// Hash texts of the command: hex or Base58.
std::string s_hash_text(const zyr_hash_fast_t *h, const char *form)
{
    // A null form and any text other than "base58" give hex.
    bool b58 = form && !strcmp(form, "base58");
    return zyr_chain_dump_hash_str(h, b58 ? "base58" : "hex").s;
}

} // namespace

int s_cmd_count(zyr_chain_t *chain, json_object *reply)
{
    // The chain's name is part of the key itself: chain "c" of network "n" answers under "n.c has
    // blocks - ".
    std::string key = std::string(chain->net_name) + "." + chain->name + " has blocks - ";
    json_object *o = json_object_new_object();
    json_object_object_add(o, key.c_str(), json_object_new_uint64(zyr_chain_cs_blocks_count(chain)));
    json_object_array_add(reply, o);
    return 0;
}

int s_cmd_last(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, json_object *reply, int version)
{
    // With no last block the reply keeps its shape and shows number 0, hash "empty" and time
    // "never". The hash text is what tells this from a real block number 0.
    zyr_chain_block_cache_t *last = zyr_chain_cs_blocks_last(blocks);
    bool v1 = version == 1;
    json_object *o = json_object_new_object();
    json_object_object_add(o, v1 ? "Last block num" : "last_block_num",
                           json_object_new_uint64(last ? last->block_number : 0));
    json_object_object_add(o, v1 ? "Last block hash" : "last_block_hash",
                           json_object_new_string(last ? last->block_hash_str : "empty"));
    json_object_object_add(o, "ts_created",
                           json_object_new_string(last ? s_time_text(last->ts_created).c_str() : "never"));
    std::string key = std::string(chain->net_name) + "." + chain->name + " has blocks";
    json_object_object_add(o, key.c_str(), json_object_new_uint64(zyr_chain_cs_blocks_count(chain)));
    // Blocks beside the main chain: branches that may yet replace it, or that it replaced.
    json_object_object_add(o, v1 ? "Fork branches" : "fork_branches",
                           json_object_new_uint64(zyr_chain_cs_blocks_fork_count(blocks)));
    json_object_array_add(reply, o);
    return 0;
}

int s_cmd_find(zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version)
{
    const char *text = a.val("-datum");
    if (!text) {
        zyr_json_rpc_error_add(reply, 1, "Command 'event find' requires parameter '-datum'");
        return 1;
    }
    // Text that does not parse as a hash is searched for as an all-zero hash, so the reply is then
    // still a list and a total, not an error.
    zyr_hash_fast_t target{};
    if (zyr_chain_hash_fast_from_str(text, &target))
        memset(&target, 0, sizeof(target));
    json_object *arr = json_object_new_array();
    uint64_t total = 0;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    // Both read locks are held for the whole scan, because it reads the block list and the datum
    // hashes of its entries. They are released in the reverse order.
    pthread_rwlock_rdlock(&st->datum_lock);
    pthread_rwlock_rdlock(&st->main_lock);
    for (zyr_chain_block_cache_t *e : st->blocks)
        for (size_t i = 0; i < e->datum_count; i++)
            if (!memcmp(&e->datum_hash[i], &target, sizeof(target))) {
                // One entry is added for each matching datum, not for each block, so the total
                // equals the length of the array.
                json_object_array_add(arr, json_object_new_string(e->block_hash_str));
                total++;
            }
    pthread_rwlock_unlock(&st->main_lock);
    pthread_rwlock_unlock(&st->datum_lock);
    json_object *o = json_object_new_object();
    json_object_object_add(o, version == 1 ? "Blocks" : "blocks", arr);
    json_object_object_add(o, version == 1 ? "Total" : "total", json_object_new_uint64(total));
    json_object_array_add(reply, o);
    return 0;
}

int s_cmd_dump(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version)
{
    // Brief mode shortens the datum entries to number and hash; header, metadata and signatures
    // are the same in both modes.
    bool brief = a.has("-brief");
    const char *form;
    if (!s_parse_hash_form(a, reply, &form))
        return 1;
    // When both are given, -hash wins and -num is not looked at.
    const char *hash_text = a.val("-hash"), *num_text = a.val("-num");
    zyr_chain_block_cache_t *e = nullptr;
    if (hash_text) {
        // A hash that does not parse leaves e null and is answered like an unknown block, with
        // code 7.
        zyr_hash_fast_t h;
        if (!zyr_chain_hash_fast_from_str(hash_text, &h))
            e = zyr_chain_block_cache_get_by_hash(blocks, &h);
    } else if (num_text) {
        uint64_t num = 0;
        zyr_digit_from_string(num_text, &num, sizeof(num));
        // A parsed 0 is believed only if the text is exactly "0". Other text that leaves num at 0
        // is refused with code 6 and does not select block 0.
        if (!num && strcmp(num_text, "0")) {
            zyr_json_rpc_error_add(reply, 6, "Invalid block number %s", num_text);
            return 6;
        }
        e = zyr_chain_block_cache_get_by_number(blocks, num);
    } else {
        zyr_json_rpc_error_add(reply, 6, "Enter block hash or block number");
        return 6;
    }
    if (!e) {
        zyr_json_rpc_error_add(reply, 7, "Can't find block %s ", hash_text ? hash_text : num_text);
        return 7;
    }
    bool v1 = version == 1;
    // The longest text written here is "0x" with 16 hex digits and the closing zero, 19 of the 32
    // bytes.
    char buf[32];
    json_object *head = json_object_new_object();
    json_object_object_add(head, v1 ? "Block number" : "block_num", json_object_new_uint64(e->block_number));
    json_object_object_add(head, v1 ? "hash" : "block_hash", json_object_new_string(e->block_hash_str));
    snprintf(buf, sizeof(buf), "0x%04X", (unsigned)e->block->hdr.version);
    json_object_object_add(head, "version", json_object_new_string(buf));
    snprintf(buf, sizeof(buf), "0x%016llX", (unsigned long long)e->block->hdr.cell_id);
    json_object_object_add(head, "cell_id", json_object_new_string(buf));
    snprintf(buf, sizeof(buf), "0x%016llX", (unsigned long long)e->block->hdr.chain_id);
    json_object_object_add(head, "chain_id", json_object_new_string(buf));
    json_object_object_add(head, "ts_created", json_object_new_string(s_time_text(e->ts_created).c_str()));
    json_object_object_add(head, v1 ? "Metadata: count" : "metadata_count",
                           json_object_new_int(e->block->hdr.meta_count));

    json_object *metas = json_object_new_array();
    const uint8_t *sec = e->block->meta_n_datum_n_sign;
    // Length of everything after the block header, so it bounds the metadata walk by the end of
    // the block and not by the end of the metadata.
    size_t sec_len = e->block_size - ZYR_CHAIN_BLOCK_HEADER_SIZE, off = 0;
    // The header's count alone is not relied on: a section is read only if its 3 header bytes
    // still fit.
    for (size_t i = 0; i < e->block->hdr.meta_count && off + 3 <= sec_len; i++) {
        auto *m = (const zyr_chain_block_meta_t *)(sec + off);
        // The data must fit as well, or the walk ends. With sec_len 10, a first section of 4 data
        // bytes takes 7 and leaves 3; a second claiming 1 byte needs 4 and is left out. The array
        // can thus be shorter than the count shown in the header.
        if (3 + (size_t)m->hdr.data_size > sec_len - off)
            break;
        json_object_array_add(metas, zyr_chain_cs_blocks_meta_json(m, i, form, version, true));
        off += 3 + m->hdr.data_size;
    }
    json_object *datums = json_object_new_array();
    for (size_t i = 0; i < e->datum_count; i++) {
        const zyr_chain_datum_t *d = e->datum[i];
        // A missing datum ends the datum list with an error entry, but the signatures still follow
        // and the command returns 0.
        if (!d) {
            zyr_json_rpc_error_add(reply, 8, "ERROR: datum size %zu is smaller than header size %zu \n", (size_t)0,
                                   (size_t)ZYR_CHAIN_DATUM_HEADER_SIZE);
            break;
        }
        json_object *jd;
        if (brief) {
            jd = json_object_new_object();
            json_object_object_add(jd, "num", json_object_new_uint64(i));
            json_object_object_add(jd, v1 ? "hash" : "datum_hash",
                                   json_object_new_string(s_hash_text(&e->datum_hash[i], form).c_str()));
        } else {
            // The head supplies the common fields, then the datum dump adds the contents to the
            // same object.
            jd = zyr_chain_cs_blocks_datum_head_json(d, version);
            zyr_chain_datum_dump_json(reply, jd, d, form, chain->net_id, true, version);
        }
        json_object_array_add(datums, jd);
    }
    json_object *signs = json_object_new_array();
    for (uint16_t i = 0; i < e->sign_count; i++) {
        zyr_sign_t *s = zyr_chain_block_sign_get(e->block, e->block_size, i);
        json_object *js = zyr_chain_cs_blocks_sign_json(s, form, version);
        // Stays zero when the signature gives no key or the chain has no reward callback, so the
        // reply has a reward object in both cases.
        uint256_t reward = uint256_0;
        zyr_pkey_t *pk = s ? zyr_pkey_get_from_sign(s) : nullptr;
        if (pk && chain->cb.callback_calc_reward)
            reward = chain->cb.callback_calc_reward(chain, &e->block_hash, pk);
        // The key taken from the signature is ours to release; free() accepts null when there was
        // none.
        free(pk);
        const char *coins = nullptr;
        const char *datoshi = zyr_uint256_to_char(reward, &coins);
        json_object *jr = json_object_new_object();
        json_object_object_add(jr, "coins", json_object_new_string(coins ? coins : "0.0"));
        json_object_object_add(jr, "value", json_object_new_string(datoshi ? datoshi : "0"));
        json_object_object_add(js, "reward", jr);
        json_object_array_add(signs, js);
    }
    // Version 1 puts six separate elements into the reply, in this order: header, metadata, datum
    // count, datums, signature count, signatures. Readers of that form go by position, so keep the
    // order.
    if (v1) {
        json_object_array_add(reply, head);
        json_object_array_add(reply, metas);
        json_object *dc = json_object_new_object();
        json_object_object_add(dc, "Datums: count", json_object_new_uint64(e->datum_count));
        json_object_array_add(reply, dc);
        json_object_array_add(reply, datums);
        json_object *sc = json_object_new_object();
        json_object_object_add(sc, "signatures count", json_object_new_uint64(e->sign_count));
        json_object_array_add(reply, sc);
        json_object_array_add(reply, signs);
    } else {
        // Other versions give a single object. It may still be filled after being added, because
        // the array holds this same object and not a copy.
        json_object_array_add(reply, head);
        json_object_object_add(head, "metadata", metas);
        json_object_object_add(head, "datums_count", json_object_new_uint64(e->datum_count));
        json_object_object_add(head, "datums", datums);
        json_object_object_add(head, "sig_count", json_object_new_uint64(e->sign_count));
        json_object_object_add(head, "signs", signs);
    }
    return 0;
}

// ---- list ----

namespace {

// Options and running state of one "list" command, shared by s_cmd_list, which fills it, and
// s_list_visit, which gets it as an untyped argument for each block. It lives on the stack of
// s_cmd_list and points at locals there, so it must not outlast the walk.
struct list_ctx {
    const zyr_chain_cs_blocks_t *blocks;
    json_object *arr;
    int version;
    bool first_signed, any_signed, unspent;
    // Owned here: s_cmd_list frees it on its way out. Null when the signer was given by
    // -pkey_hash.
    zyr_pkey_t *pkey;          // with -cert
    zyr_hash_fast_t pkey_hash; // the signer's hash
    bool has_signer;
    // 0 means no bound on that side.
    time_t from_date, to_date;
    // Walk from older to newer blocks; this also swaps the roles of the two dates in s_list_visit.
    bool forward;
    const zyr_hash_fast_t *from_hash, *to_hash;
    bool from_found;
    // Listing window over the matching blocks, start included and end excluded, and the number of
    // matches so far.
    uint64_t start, end, matched;
};

// A missing signature, or one whose key hash can't be had, does not match.
bool s_sign_hash_is(const zyr_sign_t *s, const zyr_hash_fast_t *h)
{
    zyr_hash_fast_t sh;
    return s && zyr_sign_get_pkey_hash(s, &sh) && !memcmp(&sh, h, sizeof(sh));
}

// Decides on one block. Returning true moves on, both for a block filtered out and for one taken;
// false ends the walk at the -to_hash block. The order of tests matters: matched grows only after
// the filters, so that offset and limit count matching blocks.
bool s_list_visit(zyr_chain_block_cache_t *e, void *arg)
{
    auto *c = (list_ctx *)arg;
    time_t t = (time_t)e->ts_created;
    // Going backward, from_date is the lower bound and to_date the upper; going forward it is the
    // reverse. The forward case arises here only from dates given in reverse order, since
    // s_cmd_list refuses to mix dates with -head or hashes. Both bounds are inclusive.
    if (!c->forward) {
        if ((c->from_date && t < c->from_date) || (c->to_date && t > c->to_date))
            return true;
    } else if ((c->from_date && t > c->from_date) || (c->to_date && t < c->to_date))
        return true;
    // Blocks are passed over until the walk meets -from_hash, which is itself included. If the
    // walk does not meet it, nothing matches. This stands before the signer filter, so the
    // starting block counts as found even if that filter then drops it.
    if (c->from_hash && !c->from_found) {
        if (memcmp(&e->block_hash, c->from_hash, sizeof(zyr_hash_fast_t)))
            return true;
        c->from_found = true;
    }
    // A signer given without the word "signed" is handled like "first_signed": only signature 0 is
    // compared. In this mode -unspent asks about fees, in the "signed" mode below about rewards.
    // Without a signer, -unspent has no effect.
    if (c->has_signer && !c->any_signed) {
        zyr_sign_t *s = zyr_chain_block_sign_get(e->block, e->block_size, 0);
        bool ok = c->pkey ? zyr_chain_block_sign_is_made_by(s, c->pkey) : s_sign_hash_is(s, &c->pkey_hash);
        if (!ok || (c->unspent && !s_block_has_unspent_fee(c->blocks, e)))
            return true;
    } else if (c->has_signer) {
        // Drops blocks from before the reward era by a simple time comparison, before the search
        // through the signatures.
        if (c->unspent && e->ts_created < c_reward_era_start)
            return true;
        bool ok = false;
        if (c->pkey)
            ok = zyr_chain_block_sign_match_pkey(e->block, e->block_size, c->pkey);
        else
            for (uint16_t i = 0; i < e->sign_count && !ok; i++)
                ok = s_sign_hash_is(zyr_chain_block_sign_get(e->block, e->block_size, i), &c->pkey_hash);
        // The reward question needs the signer's key hash even when the match was made by key,
        // which is why s_cmd_list fills both for -cert.
        if (!ok || (c->unspent && s_reward_taken(c->blocks, &e->block_hash, &c->pkey_hash)))
            return true;
    }
    // Counts matches outside the window too, because the summary reports them all. With -offset 5
    // -limit 10 the window is 5 to 15, so matches 5 to 14 are listed and later ones are only
    // counted.
    uint64_t index = c->matched++;
    if (index >= c->start && index < c->end) {
        bool v1 = c->version == 1;
        json_object *o = json_object_new_object();
        json_object_object_add(o, v1 ? "block number" : "block_num", json_object_new_uint64(e->block_number));
        json_object_object_add(o, v1 ? "hash" : "block_hash", json_object_new_string(e->block_hash_str));
        // Carried for sorting only; s_cmd_list deletes it before the reply goes out.
        json_object_object_add(o, "timestamp", json_object_new_int64((int64_t)e->ts_created));
        json_object_object_add(o, "ts_create", json_object_new_string(s_time_text(e->ts_created).c_str()));
        json_object_array_add(c->arr, o);
    }
    // Tested after the block was added, so the end block is part of the list.
    if (c->to_hash && !memcmp(&e->block_hash, c->to_hash, sizeof(zyr_hash_fast_t)))
        return false;
    return true;
}

// Moves a time on by one calendar day in local time.
time_t s_day_later(time_t t)
{
    struct tm tmv;
    localtime_r(&t, &tmv);
    // mktime brings an overrun day back into range: 31 January becomes day 32, which is read as 1
    // February.
    tmv.tm_mday += 1;
    return mktime(&tmv);
}

} // namespace

// Checks the option combinations first, then converts texts, settles the direction and window,
// walks the chain once and sorts what was collected. Nothing is added to the reply except errors
// until the walk is done.
int s_cmd_list(zyr_chain_t *chain, zyr_chain_cs_blocks_t *blocks, const args &a, json_object *reply, int version)
{
    list_ctx c{};
    c.blocks = blocks;
    c.version = version;
    c.any_signed = a.has("signed");
    c.first_signed = a.has("first_signed");
    c.unspent = a.has("-unspent");
    const char *cert_name = a.val("-cert"), *pkey_hash_text = a.val("-pkey_hash");
    const char *from_hash_text = a.val("-from_hash"), *to_hash_text = a.val("-to_hash");
    const char *from_date_text = a.val("-from_date"), *to_date_text = a.val("-to_date");
    const char *limit_text = a.val("-limit"), *offset_text = a.val("-offset");
    bool head = a.has("-head");
    // Each bracket is a bool and adds 0 or 1, so options of one set count once. -limit with
    // -offset gives 1 and passes; -limit with -from_date gives 2 and is refused.
    int groups = (limit_text || offset_text || head) + (from_date_text || to_date_text) +
                 (from_hash_text || to_hash_text);
    if (groups > 1) {
        zyr_json_rpc_error_add(reply, 1,
                               "Invalid flags combination: use only one of sets: {-limit/-offset/-head} or "
                               "{-from_date/-to_date} or {-from_hash/-to_hash}");
        return 1;
    }
    if (c.any_signed && c.first_signed) {
        zyr_json_rpc_error_add(reply, 1, "Choose only one option from 'singed' and 'first_signed'");
        return 1;
    }
    if ((c.any_signed || c.first_signed) && !cert_name && !pkey_hash_text) {
        zyr_json_rpc_error_add(reply, 1, "Option from '%s' requires parameter '-cert' or 'pkey_hash'",
                               c.first_signed ? "first_signed" : "signed");
        return 1;
    }
    int rc = 0;
    // -cert takes precedence over -pkey_hash when both are present.
    if (cert_name) {
        int code = 0;
        if (!(c.pkey = s_cert_pkey(cert_name, reply, &code)))
            return code;
        // Hashes the raw key bytes, so that the signer can also be named to the ledger by hash.
        zyr_hash_fast(c.pkey->pkey, c.pkey->header.size, &c.pkey_hash);
        c.has_signer = true;
    } else if (pkey_hash_text) {
        // Returning directly is fine in this branch, as no key has been taken yet. After this
        // block c.pkey may be set, so later failures go through rc to the common free.
        if (zyr_chain_hash_fast_from_str(pkey_hash_text, &c.pkey_hash)) {
            zyr_json_rpc_error_add(reply, 11, "Can't convert \"%s\" to hash", pkey_hash_text);
            return 11;
        }
        c.has_signer = true;
    }
    zyr_hash_fast_t from_hash, to_hash;
    for (auto [text, out] : {std::pair{from_hash_text, &from_hash}, std::pair{to_hash_text, &to_hash}})
        if (text && zyr_chain_hash_fast_from_str(text, out)) {
            zyr_json_rpc_error_add(reply, 11, "Can't convert \"%s\" to hash", text);
            rc = 11;
            break;
        }
    // Skipped after an earlier failure, so a single conversion error is reported. A date that
    // converts to 0 is an error, which keeps 0 free to mean no bound.
    for (auto [text, out] : {std::pair{from_date_text, &c.from_date}, std::pair{to_date_text, &c.to_date}})
        if (!rc && text && !(*out = (time_t)zyr_time_from_str_simplified(text))) {
            zyr_json_rpc_error_add(reply, 11, "Can't convert \"%s\" to date", text);
            rc = 11;
        }
    if (rc) {
        free(c.pkey);
        return rc;
    }
    // The locals hold a value only if their text was given, so the pointers stay null otherwise.
    c.from_hash = from_hash_text ? &from_hash : nullptr;
    c.to_hash = to_hash_text ? &to_hash : nullptr;
    // The later of the two dates is moved on by a day to take in that whole day. For 240103 to
    // 240105 the upper bound becomes 6 January; for 240105 to 240103 from_date becomes 6 January
    // and the walk turns forward. A lone -to_date is moved the same way.
    if (c.to_date) {
        if (c.from_date && c.to_date < c.from_date) {
            c.from_date = s_day_later(c.from_date);
            c.forward = true;
        } else
            c.to_date = s_day_later(c.to_date);
    }
    // The walk has to meet -from_hash before -to_hash, so an older start block turns it forward.
    // If either block is unknown the direction stays backward.
    if (c.from_hash && c.to_hash) {
        zyr_chain_block_cache_t *fb = zyr_chain_block_cache_get_by_hash(blocks, c.from_hash),
                                *tb = zyr_chain_block_cache_get_by_hash(blocks, c.to_hash);
        if (fb && tb && fb->ts_created < tb->ts_created)
            c.forward = true;
    }
    if (head)
        c.forward = true;
    // Missing, zero and non-numeric texts all give 0, which means no limit or no offset below.
    uint32_t limit = limit_text ? (uint32_t)strtoul(limit_text, nullptr, 10) : 0;
    uint32_t offset = offset_text ? (uint32_t)strtoul(offset_text, nullptr, 10) : 0;
    c.arr = json_object_new_array();
    uint64_t total = zyr_chain_cs_blocks_count(chain);
    // Paging window over the matched blocks.
    c.start = 0;
    // Without a limit the window ends at the chain's block count.
    c.end = total;
    json_object *paging = json_object_new_object();
    if (offset) {
        c.start = offset;
        json_object_object_add(paging, "offset", json_object_new_uint64(offset));
    }
    if (limit) {
        // Counted from the offset and in 64 bits, so adding two 32-bit values can't overflow.
        c.end = c.start + limit;
        json_object_object_add(paging, "limit", json_object_new_uint64(limit));
    } else
        json_object_object_add(paging, "limit", json_object_new_string("unlimit"));
    json_object_array_add(c.arr, paging);
    // The walk gets the opposite of forward, as its flag asks for the backward direction.
    zyr_chain_cs_blocks_walk(blocks, !c.forward, s_list_visit, &c);
    // The array also holds the paging object, which has no "timestamp", so both comparison
    // functions must cope with an entry lacking it.
    json_object_array_sort(c.arr, c.forward ? zyr_block_list_sort_by_date : zyr_block_list_sort_by_date_back);
    // The sort needs the key, so it can be removed only now.
    for (size_t i = 0; i < json_object_array_length(c.arr); i++)
        json_object_object_del(json_object_array_get_idx(c.arr, i), "timestamp");
    json_object_array_add(reply, c.arr);
    // Options that only choose a page or a direction are left out, since they do not change the
    // number of matches reported below.
    bool filtered = cert_name || pkey_hash_text || from_hash_text || to_hash_text || from_date_text || to_date_text;
    std::string key = std::string(chain->net_name) + "." + chain->name + " with filter - " +
                      (filtered ? " filtered according to the specified criteria" : "none") + ", have blocks";
    json_object *sum = json_object_new_object();
    // The number of matches, which can be larger than the number of blocks listed when a window is
    // set.
    json_object_object_add(sum, key.c_str(), json_object_new_uint64(c.matched));
    json_object_array_add(reply, sum);
    free(c.pkey);
    return 0;
}

} // namespace zyr_block_cli
