// Datum verification by kind with its texts, and node mempool processing over the in-memory
// global database: what is handed to the chain, what stays and what is deleted with its reason,
// and the consensus minimum fee of a "tessal" chain.
#include "tests/chain/node/net/decree_test_support.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"
#include "sdk/net/zyr_cluster.h"
#include "tests/chain/node/consensus/tessal_test_support.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_time.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZYR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZYR_TEST_ASAN 1
#endif
#endif
#ifdef ZYR_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);  // from the sanitizer runtime
#endif

namespace {

using namespace decree_test;

// The ledger's answer per transaction hash (0 when not listed).
std::map<std::string, int> &tx_codes()
{
    static std::map<std::string, int> m;
    return m;
}
int tx_check(zyr_ledger_t *, zyr_chain_datum_tx_t *, size_t, const zyr_hash_fast_t *a_hash)
{
    auto it = tx_codes().find(hex(*a_hash));
    return it == tx_codes().end() ? 0 : it->second;
}

const zyr_chain_datum_t *s_in_chain = nullptr;
zyr_chain_datum_t *find_in_chain(zyr_chain_t *, const zyr_hash_fast_t *, zyr_hash_fast_t *a_atom, int *a_rc)
{
    *a_atom = hash(0xAB);
    *a_rc = 0;
    return const_cast<zyr_chain_datum_t *>(s_in_chain);
}

class VerifyTest : public DecreeFixture {
protected:
    void SetUp() override
    {
        DecreeFixture::SetUp();
        tx_codes().clear();
        m_node.tx_add_check = tx_check;
    }
    certs m_owners{{"Dunmoor owner 1"}};
};

TEST_F(VerifyTest, CodeTextsByDatumKind)
{
    tx_builder tx;
    tx.out(addr(1), 5);
    zyr_chain_datum_t *d_tx = tx.datum();
    zyr_chain_datum_t *d_decree = datum(ZYR_CHAIN_DATUM_DECREE, "x", 1);
    struct {
        const zyr_chain_datum_t *datum;
        int code;
        const char *text;
    } rows[] = {
        {d_tx, 0, "No error"},
        {d_tx, 24, "No previous transaction found"},
        {d_tx, 57, "Standard output cannot target a non-regular address type"},
        {d_tx, 58, "Unknown error"},
        {d_decree, 0, "ZYR_CHAIN_DATUM_VERIFY_OK"},
        {d_decree, 5, "UNKNOWN_ERROR"},
        {d_decree, -107, "UNKNOWN_ERROR"},
    };
    for (auto &r : rows)
        EXPECT_STREQ(zyr_chain_net_verify_datum_err_code_to_str(r.datum, r.code), r.text) << r.code;
    // Transactions, token declarations and emissions share the ledger's whole list.
    for (uint16_t type : {ZYR_CHAIN_DATUM_TX, ZYR_CHAIN_DATUM_TOKEN, ZYR_CHAIN_DATUM_TOKEN_EMISSION}) {
        zyr_chain_datum_t *d = datum(type, "x", 1);
        for (int code = 0; code <= 58; code++)
            EXPECT_STREQ(zyr_chain_net_verify_datum_err_code_to_str(d, code), zyr_ledger_check_code_text(code));
        free(d);
    }
    free(d_tx);
    free(d_decree);
}

TEST_F(VerifyTest, DispatchByKind)
{
    owners({m_owners[0]}, 1);
    tx_builder tx;
    tx.out(addr(1), 5);
    zyr_chain_datum_t *d_tx = tx.datum();
    zyr_hash_fast_t h_tx = tx.tx_hash();
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, d_tx, &h_tx), 0);
    tx_codes()[hex(h_tx)] = 24;
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, d_tx, &h_tx), 24);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, nullptr, &h_tx), -10);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(nullptr, d_tx, &h_tx), -11);
    // A network without a ledger (nor a check of its own), or a chain of no known network, has
    // nothing to accept a transaction against: refused as the ledger's check refuses it then.
    m_node.tx_add_check = nullptr;
    ASSERT_EQ(m_node.ledger, nullptr);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, d_tx, &h_tx), ZYR_LEDGER_CHECK_BAD_ARGS);
    m_node.tx_add_check = tx_check;
    zyr_chain_t *l_stray = zyr_chain_create("nowhere", "main", 0x5EEDull, 1);
    ASSERT_NE(l_stray, nullptr);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(l_stray, d_tx, &h_tx), ZYR_LEDGER_CHECK_BAD_ARGS);
    zyr_chain_delete(l_stray);

    // A decree goes to the decree verification.
    owned<zyr_chain_datum_decree_t> dec = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), {});
    zyr_chain_datum_t *d_dec = datum(ZYR_CHAIN_DATUM_DECREE, dec.get(), size_of(dec.get()));
    zyr_hash_fast_t h_dec = hash_of(dec.get());
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_decrees, d_dec, &h_dec), -100);

    // An anchor its verification accepts is still refused when the chain holds it.
    owned<zyr_chain_datum_decree_t> signed_dec = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)),
                                                        {m_owners[0]});
    zyr_hash_fast_t h_signed = hash_of(signed_dec.get());
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, signed_dec.get(), size_of(signed_dec.get()), &h_signed), 0);
    owned<zyr_chain_datum_anchor_t> a = anchor(h_signed, {m_owners[0]});
    zyr_chain_datum_t *d_anchor = datum(ZYR_CHAIN_DATUM_ANCHOR, a.get(), size_of(a.get()));
    zyr_hash_fast_t h_anchor = hash_of(a.get(), size_of(a.get()));
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_decrees, d_anchor, &h_anchor), 0);
    m_decrees->cb.callback_datum_find_by_hash = find_in_chain;
    s_in_chain = d_anchor;
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_decrees, d_anchor, &h_anchor), -1);

    // A kind without a check of its own: the chain decides, and without find-datum accepts.
    zyr_chain_datum_t *d_ca = datum(ZYR_CHAIN_DATUM_CA, "cert", 4);
    zyr_hash_fast_t h_ca = hash_of("cert", 4);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_decrees, d_ca, &h_ca), -1);
    EXPECT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, d_ca, &h_ca), 0);
    s_in_chain = nullptr;
    m_decrees->cb.callback_datum_find_by_hash = nullptr;
    for (zyr_chain_datum_t *d : {d_tx, d_dec, d_anchor, d_ca})
        free(d);
}

// ---- processing ----

class ProcessTest : public VerifyTest {
protected:
    void SetUp() override
    {
        VerifyTest::SetUp();
        ASSERT_EQ(zyr_proc_thread_init(1), 0);
        m_autoproc = {ZYR_CHAIN_DATUM_TX};
        m_chain->autoproc_datum_types = m_autoproc.data();
        m_chain->autoproc_datum_types_count = (uint16_t)m_autoproc.size();
        zyr_chain_node_mempool_forget(m_chain);
        zyr_char_group();
        m_chain->cb.callback_count_atom = [](zyr_chain_t *) { return s_atoms(); };
    }
    // The chain's atom count: a block that came (what a waiting datum needs may be in it).
    static uint64_t &s_atoms()
    {
        static uint64_t n = 0;
        return n;
    }
    static void atoms_came() { s_atoms()++; }
    void TearDown() override
    {
        drop_config();
        zyr_chain_node_mempool_forget(m_chain);
        m_chain->cb.callback_count_atom = nullptr;
        m_chain->autoproc_datum_types = nullptr;
        m_chain->autoproc_datum_types_count = 0;
        zyr_proc_thread_deinit();
        VerifyTest::TearDown();
    }
    void zyr_char_group()
    {
        char *g = zyr_chain_mempool_group_new(m_chain);
        m_group = g ? g : "";
        free(g);
    }
    // Stores raw bytes under the key.
    void store(const std::string &a_key, const void *a_value, size_t a_size)
    {
        ASSERT_EQ(zyr_global_db_set_sync(m_group.c_str(), a_key.c_str(), a_value, a_size, false), 0);
    }
    // Stores the datum under its hash; the key.
    std::string store(const zyr_chain_datum_t *d)
    {
        zyr_hash_fast_t h;
        zyr_chain_datum_calc_hash(d, &h);
        store(hex(h), d, zyr_chain_datum_size(d));
        return hex(h);
    }
    // Erases the record from the file with no deletion mark, as a peer's record given back for
    // its sender's share is.
    void give_back(const std::string &a_key)
    {
        zyr_store_obj_t gone = {};
        gone.group = (char *)m_group.c_str();
        gone.key = (char *)a_key.c_str();
        gone.timestamp = zyr_clock_wall_ns();
        ASSERT_EQ(zyr_global_db_driver_delete(&gone, 1), 0);
        ASSERT_FALSE(present(a_key));
    }
    bool present(const std::string &a_key)
    {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync(m_group.c_str(), a_key.c_str(), &len, nullptr, nullptr);
        free(v);
        return v != nullptr;
    }
    // Waits (bounded) until the key is deleted; the deletion's value.
    std::string deleted_with(const std::string &a_key)
    {
        for (int i = 0; i < 500 && present(a_key); i++)
            usleep(2000);
        zyr_store_obj_t *o = zyr_global_db_get_raw_sync(m_group.c_str(), a_key.c_str());
        std::string v = o && o->value ? std::string((const char *)o->value, strnlen((const char *)o->value, o->value_len))
                                      : "";
        zyr_store_obj_free(o, 1);
        return v;
    }
    // Puts the node's configuration text in place until the test ends.
    void use_config(const std::string &a_text)
    {
        char dir[] = "/tmp/zyr_mempool_cfg_XXXXXX";
        ASSERT_TRUE(mkdtemp(dir));
        m_cfg_dir = dir;
        const std::string path = m_cfg_dir + "/node.cfg";
        FILE *f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(a_text.c_str(), f);
        fclose(f);
        m_cfg = zyr_config_open(path.c_str());
        ASSERT_NE(m_cfg, nullptr);
        m_saved_cfg = g_config;
        g_config = m_cfg;
    }
    void drop_config()
    {
        if (m_cfg) {
            g_config = m_saved_cfg;
            zyr_config_close(m_cfg);
            m_cfg = nullptr;
        }
        if (!m_cfg_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_cfg_dir, ec);
            m_cfg_dir.clear();
        }
    }
    size_t count()
    {
        size_t n = 0;
        zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(m_group.c_str(), &n);
        zyr_global_db_objs_delete(objs, n);
        return n;
    }
    // A waiting transaction (the ledger answers 24) to address n, carrying the sign item given;
    // stored by this node, or as written by the node of a_writer when one is given, noted as
    // come over the links given, in that order (as the sync channel stores a peer's record).
    // Its key.
    std::string store_waiting(uint64_t a_n, const std::vector<uint8_t> &a_sign_item, zyr_enc_key_t *a_writer = nullptr,
                              const std::vector<uint64_t> &a_links = {})
    {
        tx_builder t;
        t.out(addr(9), a_n);
        if (!a_sign_item.empty()) {
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&t.tx, a_sign_item.data()), 1);
        }
        zyr_chain_datum_t *d = t.datum();
        zyr_hash_fast_t h;
        zyr_chain_datum_calc_hash(d, &h);
        const std::string k = hex(h);
        tx_codes()[k] = ZYR_LEDGER_TX_PREV_NOT_FOUND;
        for (uint64_t l : a_links)
            zyr_chain_mempool_arrival_note(m_group.c_str(), k.c_str(), l);
        if (!a_writer) {
            store(k, d, zyr_chain_datum_size(d));
        } else {
            zyr_store_obj_t o = {};
            o.group = (char *)m_group.c_str();
            o.key = (char *)k.c_str();
            o.value = (uint8_t *)d;
            o.value_len = zyr_chain_datum_size(d);
            o.flags = ZYR_GLOBAL_DB_RECORD_NEW;
            o.timestamp = gdb_test::now_ns();
            o.sign = zyr_store_obj_sign(&o, a_writer, &o.crc);
            EXPECT_EQ(zyr_global_db_set_raw_one(m_dbi, &o), 0);
            free(o.sign);
        }
        free(d);
        return k;
    }
    // Stores a flood of a_count waiting transactions, each under a key of its own (the sign item's
    // key changed by its number, from a_n on), noted over the links given, and runs a pass; true
    // once a_places are left.
    bool flood_pass(uint64_t &a_n, size_t a_count, const std::vector<uint8_t> &a_sig, const std::vector<uint64_t> &a_links,
                    size_t a_places)
    {
        for (size_t i = 0; i < a_count; i++, a_n++)
            store_waiting(a_n, other_key(a_sig, (uint32_t)a_n), nullptr, a_links);
        zyr_chain_node_mempool_process_all(m_chain, false);
        return zyr_test::wait_until([&] { return count() == a_places; }, std::chrono::milliseconds(10000));
    }
    size_t kept(const std::vector<std::string> &a_keys)
    {
        size_t n = 0;
        for (const std::string &k : a_keys)
            n += present(k);
        return n;
    }
    void empty_group()
    {
        size_t n = 0;
        zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(m_group.c_str(), &n);
        for (size_t i = 0; i < n; i++)
            zyr_global_db_del_sync(m_group.c_str(), objs[i].key);
        zyr_global_db_objs_delete(objs, n);
    }
    // A sign item of the key (over some transaction: the ledger double does not check it), as
    // bytes.
    static std::vector<uint8_t> sign_item(zyr_enc_key_t *a_key)
    {
        tx_builder t;
        t.out(addr(1), 1);
        zyr_chain_tx_sign_t *item = zyr_chain_datum_tx_item_sign_create(a_key, t.tx);
        EXPECT_NE(item, nullptr);
        if (!item)
            return {};
        const size_t size = zyr_chain_datum_item_tx_get_size((const uint8_t *)item, SIZE_MAX);
        std::vector<uint8_t> out((uint8_t *)item, (uint8_t *)item + size);
        free(item);
        return out;
    }
    // The sign item with its key bytes changed by the variant: it names another key.
    static std::vector<uint8_t> other_key(std::vector<uint8_t> a_item, uint32_t a_variant)
    {
        zyr_sign_t *sig = zyr_chain_datum_tx_item_sign_get_sig((const zyr_chain_tx_sign_t *)a_item.data());
        uint64_t pkey_size = 0;
        uint8_t *pkey = sig ? zyr_sign_get_pkey(sig, &pkey_size) : nullptr;
        EXPECT_GE(pkey_size, sizeof a_variant);
        if (pkey && pkey_size >= sizeof a_variant)
            memcpy(pkey, &a_variant, sizeof a_variant);
        return a_item;
    }
    std::vector<uint16_t> m_autoproc;
    std::string m_group;
    zyr_config_t *m_cfg = nullptr, *m_saved_cfg = nullptr;
    std::string m_cfg_dir;
};

TEST_F(ProcessTest, RecordsStayLeaveOrGoToTheChain)
{
    tx_builder ok, later, gone, other_later;
    ok.out(addr(1), 1);
    later.out(addr(2), 2);
    gone.out(addr(3), 3);
    other_later.out(addr(4), 4);
    tx_codes()[hex(later.tx_hash())] = 24;
    tx_codes()[hex(gone.tx_hash())] = 3;
    tx_codes()[hex(other_later.tx_hash())] = -1113;
    zyr_chain_datum_t *d_ok = ok.datum(), *d_later = later.datum(), *d_gone = gone.datum(),
                      *d_other = other_later.datum();
    std::string k_ok = store(d_ok), k_later = store(d_later), k_gone = store(d_gone), k_other = store(d_other);
    // A record one byte longer than its datum, one under another datum's key, one of a type the
    // chain does not take automatically.
    tx_builder longer_tx, keyed_tx;
    longer_tx.out(addr(5), 5);
    keyed_tx.out(addr(6), 6);
    zyr_chain_datum_t *d_long = longer_tx.datum(), *d_keyed = keyed_tx.datum();
    std::vector<uint8_t> longer((uint8_t *)d_long, (uint8_t *)d_long + zyr_chain_datum_size(d_long));
    longer.push_back(0);
    const std::string k_long = hex(longer_tx.tx_hash());
    store(k_long, longer.data(), longer.size());
    const std::string k_keyed = hex(hash(0x42));
    store(k_keyed, d_keyed, zyr_chain_datum_size(d_keyed));
    zyr_chain_datum_t *d_ca = datum(ZYR_CHAIN_DATUM_CA, "cert", 4);
    std::string k_ca = store(d_ca);

    // Without force nothing happens unless the network processes automatically.
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(s_taken().empty());
    m_node.mempool_autoproc = true;
    zyr_chain_node_mempool_process_all(m_chain, false);

    EXPECT_EQ(s_taken(), std::vector<uint16_t>{ZYR_CHAIN_DATUM_TX}); // only `ok`
    EXPECT_EQ(deleted_with(k_gone), "3");
    EXPECT_TRUE(m_log.has(" ! Delete datum " + k_gone + " from mempool"));
    for (const std::string &k : {k_later, k_other, k_long, k_keyed, k_ca, k_ok})
        EXPECT_TRUE(present(k)) << k;
    EXPECT_TRUE(m_log.has(" ! Datum " + k_later + " remains in mempool"));
    EXPECT_TRUE(m_log.has("Datum hash from mempool key and real datum hash are different"));
    for (zyr_chain_datum_t *d : {d_ok, d_later, d_gone, d_other, d_long, d_keyed, d_ca})
        free(d);
}

// A peer's mempool record is refused when no pass could ever take it: a transaction datum under
// another datum's key, whose bytes are no transaction, or that the ledger refuses for a reason no
// later datum mends (a signature that does not verify among them). One that waits for what the
// node lacks yet (its previous transaction, an emission, more signatures) is kept for the pass, as
// are kinds the chain does not take by itself.
TEST_F(ProcessTest, APeersRecordIsRefusedOnlyWhenNoPassCouldTakeIt)
{
    tx_builder ok, gone, spent, waits, signs, spoilt, keyed;
    ok.out(addr(1), 1);
    gone.out(addr(3), 3);
    spent.out(addr(4), 4);
    waits.out(addr(5), 5);
    signs.out(addr(7), 7);
    spoilt.out(addr(8), 8);
    keyed.out(addr(6), 6);
    // Signed by a key, and a copy whose signature's last byte was spoilt.
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "intake", 6, 0);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&signs.tx, key), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&spoilt.tx, key), 1);
    zyr_enc_key_delete(key);
    ((uint8_t *)spoilt.tx)[zyr_chain_datum_tx_get_size(spoilt.tx) - 1] ^= 0x01;
    tx_codes()[hex(gone.tx_hash())] = 3;
    tx_codes()[hex(spent.tx_hash())] = 10;
    tx_codes()[hex(waits.tx_hash())] = 24;
    tx_codes()[hex(signs.tx_hash())] = 8;
    tx_codes()[hex(spoilt.tx_hash())] = 8;
    zyr_chain_datum_t *d_junk = datum(ZYR_CHAIN_DATUM_TX, "junk", 4), *d_ca = datum(ZYR_CHAIN_DATUM_CA, "cert", 4);
    auto key_of = [](const zyr_chain_datum_t *d) {
        zyr_hash_fast_t h;
        EXPECT_TRUE(zyr_chain_datum_calc_hash(d, &h));
        return hex(h);
    };
    struct row {
        const char *name;
        zyr_chain_datum_t *d;
        std::string key;
        bool kept;
        int code;
    } rows[] = {
        {"a transaction", ok.datum(), hex(ok.tx_hash()), true, 0},
        {"one the ledger refuses", gone.datum(), hex(gone.tx_hash()), false, 3},
        {"another refusal of the ledger", spent.datum(), hex(spent.tx_hash()), false, 10},
        {"one waiting for its previous transaction", waits.datum(), hex(waits.tx_hash()), true, 0},
        {"one waiting for more signatures", signs.datum(), hex(signs.tx_hash()), true, 0},
        {"one whose signature does not verify", spoilt.datum(), hex(spoilt.tx_hash()), false, 8},
        {"under another key", keyed.datum(), hex(hash(0x42)), false, 0},
        {"no transaction's bytes", d_junk, key_of(d_junk), false, 0},
        {"another kind", d_ca, hex(hash(0x43)), true, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int code = -99;
        EXPECT_EQ(zyr_chain_node_mempool_peer_record_keep(m_chain, r.d, zyr_chain_datum_size(r.d), r.key.c_str(), &code),
                  r.kept);
        EXPECT_EQ(code, r.code);
        free(r.d);
    }
    EXPECT_TRUE(s_taken().empty());  // judged, not taken
}

// Transactions that wait for their previous transaction: one whose previous transaction comes
// is taken then; 3,000 that name outputs nobody made are logged once, not on every pass, the
// ones past the count bound go at once and the rest once they have waited the time bound.
TEST_F(ProcessTest, WaitingTransactionsAreBoundedInTimeAndCount)
{
    use_config("[mempool]\nwaiting_ttl=2\nwaiting_max=500\n");
    m_node.mempool_autoproc = true;

    // Its previous transaction arrives between two passes: the second pass takes it.
    tx_builder later;
    later.out(addr(7), 7);
    zyr_chain_datum_t *d_later = later.datum();
    const std::string k_later = store(d_later);
    free(d_later);
    tx_codes()[k_later] = ZYR_LEDGER_TX_PREV_NOT_FOUND;
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(present(k_later));
    EXPECT_TRUE(s_taken().empty());
    tx_codes()[k_later] = 0;
    zyr_chain_node_mempool_process_all(m_chain, false);  // nothing came: not judged again
    EXPECT_TRUE(s_taken().empty());
    atoms_came();
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_EQ(s_taken(), std::vector<uint16_t>{ZYR_CHAIN_DATUM_TX});
    ASSERT_EQ(zyr_global_db_del_sync(m_group.c_str(), k_later.c_str()), 0);  // as the chain would
    s_taken().clear();

    constexpr size_t c_unspendable = 3000, c_max = 500;
    std::vector<std::string> keys;
    for (size_t i = 0; i < c_unspendable; i++) {
        tx_builder t;
        t.out(addr(9), 100 + i);
        zyr_chain_datum_t *d = t.datum();
        keys.push_back(store(d));
        free(d);
        tx_codes()[keys.back()] = ZYR_LEDGER_TX_PREV_NOT_FOUND;
    }
    zyr_chain_node_mempool_forget(m_chain);  // a fresh table, with a fresh minute's budget of lines
    m_log.clear();
    const auto t0 = std::chrono::steady_clock::now();
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(zyr_test::wait_until([&] { return count() == c_max; }, std::chrono::milliseconds(5000)))
        << count() << " records";
    // The deleted ones carry the code of their wait.
    size_t with_code = 0;
    for (const std::string &k : keys)
        if (!present(k))
            with_code += deleted_with(k) == "24";
    EXPECT_EQ(with_code, c_unspendable - c_max);
    // One line each for the first hundred of the minute, the rest counted in one line.
    const size_t remains = m_log.count(" remains in mempool");
    EXPECT_EQ(remains, 100u) << m_log.dump().substr(0, 3000);
    EXPECT_TRUE(m_log.has("Chain 'main': 2900 more datums stay or leave the mempool")) << m_log.dump().substr(0, 3000);
    const size_t summaries = m_log.count("more datums stay or leave the mempool");
    // Later passes inside the time bound keep the rest and log none of them again.
    for (int pass = 0; pass < 3 && std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(1500); pass++)
        zyr_chain_node_mempool_process_all(m_chain, false);
    if (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2)) {
        EXPECT_EQ(count(), c_max);
    }
    EXPECT_EQ(m_log.count(" remains in mempool"), remains) << "a waiting datum is logged once";
    EXPECT_EQ(m_log.count("more datums stay or leave the mempool"), summaries) << "nor counted again";
    // Past the time bound every one is gone.
    EXPECT_TRUE(zyr_test::wait_until(
        [&] {
            zyr_chain_node_mempool_process_all(m_chain, false);
            return count() == 0;
        },
        std::chrono::milliseconds(10000)))
        << count() << " records";
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_TRUE(s_taken().empty());
    EXPECT_EQ(m_log.count(" remains in mempool"), remains);
}

// A transaction waiting for its input is told once (" ! Datum … remains in mempool"), however
// often its record is given back (erased, no deletion mark) and brought again; a new one is told.
TEST_F(ProcessTest, AWaitingDatumThatGoesAndComesBackIsToldOnce)
{
    // A datum is stamped with the clock's second: brought again across a second's turn it would
    // be another datum under another hash (a 15-core run met it), so the clock stands still here.
    zyr_test::stepped_clock clock;
    zyr_chain_node_mempool_forget(m_chain);  // a fresh table, with a fresh minute's budget of lines
    std::vector<std::string> keys;
    for (uint64_t n = 1; n <= 3; n++)
        keys.push_back(store_waiting(700 + n, {}));
    zyr_chain_node_mempool_process_all(m_chain, true);
    for (const std::string &k : keys)
        EXPECT_EQ(m_log.count(" ! Datum " + k + " remains in mempool"), 1u) << m_log.dump().substr(0, 2000);
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        for (const std::string &k : keys)
            ASSERT_NO_FATAL_FAILURE(give_back(k));
        zyr_chain_node_mempool_process_all(m_chain, true);
        for (uint64_t n = 1; n <= 3; n++)
            EXPECT_EQ(store_waiting(700 + n, {}), keys[n - 1]);
        zyr_chain_node_mempool_process_all(m_chain, true);
        EXPECT_EQ(count(), keys.size());
        EXPECT_EQ(m_log.count(" remains in mempool"), keys.size());
    }
    const std::string fresh = store_waiting(800, {});
    zyr_chain_node_mempool_process_all(m_chain, true);
    EXPECT_EQ(m_log.count(" ! Datum " + fresh + " remains in mempool"), 1u);
    EXPECT_EQ(m_log.count(" remains in mempool"), keys.size() + 1);
    EXPECT_TRUE(s_taken().empty());
}

// The 1,000 waiting places are shared by the key that signed and the node that wrote the record:
// one key's bursts of 1,001 evict that key's own, never an honest transaction waiting before or
// after them, also when each of the flood's transactions names a key of its own but all come
// from one peer. Lines per datum stay within their budget a minute, one summary line a pass.
TEST_F(ProcessTest, AFloodOfWaitingTransactionsEvictsItsOwnShare)
{
    use_config("[mempool]\nwaiting_ttl=3600\n");  // waiting_max left at its default, 1000
    m_node.mempool_autoproc = true;
    certs keys{{"Dunmoor honest", "Dunmoor flood", "Dunmoor peer node"}};
    const std::vector<uint8_t> honest_sig = sign_item(keys[0]->enc_key), flood_sig = sign_item(keys[1]->enc_key);
    constexpr size_t c_burst = 1001, c_places = 1000;
    const std::string first = store_waiting(1, honest_sig);
    zyr_chain_node_mempool_process_all(m_chain, false);
    m_log.clear();
    uint64_t n = 1000;
    size_t passes = 0;
    auto settle = [&] {
        return zyr_test::wait_until([&] { return count() == c_places; }, std::chrono::milliseconds(10000));
    };
    for (int burst = 0; burst < 8; burst++) {
        for (size_t i = 0; i < c_burst; i++)
            store_waiting(n++, flood_sig);
        zyr_chain_node_mempool_process_all(m_chain, false);
        passes++;
        ASSERT_TRUE(settle()) << count();
        ASSERT_TRUE(present(first)) << "burst " << burst;
        EXPECT_EQ(count(), c_places);
    }
    // An honest transaction that arrives after the flood filled every place is not the one
    // that goes either.
    const std::string last = store_waiting(2, honest_sig);
    zyr_chain_node_mempool_process_all(m_chain, false);
    passes++;
    ASSERT_TRUE(settle());
    EXPECT_TRUE(present(last));
    EXPECT_TRUE(present(first));
    EXPECT_TRUE(zyr_test::wait_until([&] { return count() == c_places; }, std::chrono::milliseconds(10000)));
    EXPECT_EQ(m_log.count(" ! Delete datum "), 0u) << "evictions are counted, not listed";
    EXPECT_EQ(m_log.count("more than the 1000 that may wait were deleted from the mempool"), passes);
    EXPECT_LE(m_log.count(" remains in mempool"), 100u);
    EXPECT_LE(m_log.count(""), 100u + 3 * passes) << "lines a minute";

    // One peer's node writes a flood whose every transaction names another key: the node's
    // share goes first, the honest ones written here stay.
    for (int burst = 0; burst < 2; burst++) {
        for (size_t i = 0; i < c_burst; i++) {
            store_waiting(n, other_key(flood_sig, (uint32_t)n), keys[2]->enc_key);
            n++;
        }
        zyr_chain_node_mempool_process_all(m_chain, false);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(present(first) && present(last)) << "burst " << burst;
    }
    EXPECT_TRUE(zyr_test::wait_until([&] { return count() == c_places; }, std::chrono::milliseconds(10000)));
}

// A flood over one link whose every transaction names a key of its own and whose every record
// is signed by a node key of its own: the link's share goes, the honest transactions (this
// node's own and ones from another link, also one that arrives after the flood) stay, also
// when the flooding link races copies of the honest link's transactions to this node first.
TEST_F(ProcessTest, ALinksFloodUnderFreshKeysEvictsItsOwn)
{
    use_config("[mempool]\nwaiting_ttl=3600\nwaiting_max=20\n");
    m_node.mempool_autoproc = true;
    constexpr size_t c_burst = 21, c_places = 20;
    constexpr uint64_t c_flood_link = 0x6666, c_honest_link = 0x2222;
    certs keys{{"Dunmoor honest", "Dunmoor other honest", "Dunmoor flood", "Dunmoor honest node"}};
    const std::vector<uint8_t> flood_sig = sign_item(keys[2]->enc_key);
    const std::string own = store_waiting(1, sign_item(keys[0]->enc_key));
    const std::string peer = store_waiting(2, sign_item(keys[1]->enc_key), keys[3]->enc_key, {c_honest_link});
    const std::string raced =
        store_waiting(4, sign_item(keys[1]->enc_key), keys[3]->enc_key, {c_flood_link, c_honest_link});
    // Raced by the flood over several links of its own, all of them before the honest link.
    const std::vector<uint64_t> flood_links{c_flood_link, 0x6667, 0x6668, 0x6669};
    std::vector<uint64_t> raced_links = flood_links;
    raced_links.push_back(c_honest_link);
    const std::string raced_by_many = store_waiting(5, sign_item(keys[1]->enc_key), keys[3]->enc_key, raced_links);
    zyr_chain_node_mempool_process_all(m_chain, false);
    auto settle = [&] {
        return zyr_test::wait_until([&] { return count() == c_places; }, std::chrono::milliseconds(10000));
    };
    std::vector<std::string> writer_names;
    uint64_t n = 1000;
    auto burst = [&] {
        for (size_t i = 0; i < c_burst; i++, n++)
            writer_names.push_back("Dunmoor flood node " + std::to_string(n));
        certs writers{std::vector<std::string>(writer_names.end() - c_burst, writer_names.end())};
        for (size_t i = 0; i < c_burst; i++)
            store_waiting(n - c_burst + i, other_key(flood_sig, (uint32_t)(n - c_burst + i)), writers[i]->enc_key,
                          flood_links);
    };
    for (int round = 0; round < 8; round++) {
        burst();
        zyr_chain_node_mempool_process_all(m_chain, false);
        ASSERT_TRUE(settle()) << count();
        EXPECT_TRUE(present(own) && present(peer) && present(raced) && present(raced_by_many)) << "burst " << round;
    }
    // The newest honest transaction, from the honest link, in the same pass as a burst.
    burst();
    const std::string late = store_waiting(3, sign_item(keys[1]->enc_key), keys[3]->enc_key, {c_honest_link});
    zyr_chain_node_mempool_process_all(m_chain, false);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(present(own) && present(peer) && present(raced) && present(raced_by_many) && present(late));
}

// Inside a share a key's several transactions are not the first to go. With the default 1,000
// places, a user's K transactions waiting, and a flood of 1,001 transactions each under a key
// of its own relayed by the same honest link (or, after a restart, with no notes, all in one
// pool: here this node's own records and a fresh waiting table), the flood loses its surplus
// and the user keeps all K, pass after pass.
TEST_F(ProcessTest, AUsersSeveralTransactionsAreNotTheFirstToGoInsideAShare)
{
    use_config("[mempool]\nwaiting_ttl=3600\n");  // waiting_max left at its default, 1000
    m_node.mempool_autoproc = true;
    certs keys{{"Dunmoor user", "Dunmoor flood"}};
    const std::vector<uint8_t> user_sig = sign_item(keys[0]->enc_key), flood_sig = sign_item(keys[1]->enc_key);
    constexpr size_t c_burst = 1001, c_places = 1000;
    constexpr uint64_t c_relay = 0x2222;
    struct row {
        size_t k;
        bool restart;
    };
    uint64_t n = 100000;
    for (const row r : {row{3, false}, row{10, false}, row{3, true}, row{10, true}}) {
        SCOPED_TRACE(std::to_string(r.k) + (r.restart ? " after a restart" : " relayed"));
        const std::vector<uint64_t> links = r.restart ? std::vector<uint64_t>{} : std::vector<uint64_t>{c_relay};
        zyr_chain_node_mempool_forget(m_chain);
        std::vector<std::string> user;
        for (size_t i = 0; i < r.k; i++)
            user.push_back(store_waiting(n++, user_sig, nullptr, links));
        if (!r.restart)
            zyr_chain_node_mempool_process_all(m_chain, false);  // they wait
        for (int burst = 0; burst < 2; burst++) {
            ASSERT_TRUE(flood_pass(n, c_burst, flood_sig, links, c_places));
            EXPECT_EQ(kept(user), r.k) << "burst " << burst;
        }
        empty_group();  // the next row starts from an empty mempool
    }
}

// Links racing an honest link's transactions to this node before it: a record's full list of
// links gives way from the link holding the most notes, so the honest link stays among them and
// its transactions keep their own share against the racing links' flood (each transaction under
// a key of its own, noted over all the racing links). Five honest transactions, of one key and of
// five keys, waiting, stay through eight floods, with 15, 16 and 20 racing links.
TEST_F(ProcessTest, TransactionsRacedByManyLinksStayInTheirShare)
{
    use_config("[mempool]\nwaiting_ttl=3600\nwaiting_max=20\n");
    m_node.mempool_autoproc = true;
    constexpr size_t c_burst = 21, c_places = 20;
    certs keys{{"Dunmoor flood", "Dunmoor honest 1", "Dunmoor honest 2", "Dunmoor honest 3", "Dunmoor honest 4",
                "Dunmoor honest 5"}};
    const std::vector<uint8_t> flood_sig = sign_item(keys[0]->enc_key);
    std::vector<std::vector<uint8_t>> honest_sigs;
    for (size_t i = 1; i <= 5; i++)
        honest_sigs.push_back(sign_item(keys[i]->enc_key));
    uint64_t n = 200000;
    for (const int racers : {ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS - 1, ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS, 20})
        for (const size_t honest_keys : {(size_t)1, (size_t)5}) {
            SCOPED_TRACE(std::to_string(racers) + " racing links, " + std::to_string(honest_keys) + " honest keys");
            zyr_chain_node_mempool_forget(m_chain);
            std::vector<uint64_t> racing;
            for (uint64_t l = 0; l < (uint64_t)racers; l++)
                racing.push_back(0x6600 + l);
            // A link of its own each time, holding no notes from before.
            std::vector<uint64_t> raced = racing;
            raced.push_back(0x7700 + (uint64_t)racers * 16 + honest_keys);
            std::vector<std::string> honest;
            for (size_t i = 0; i < 5; i++)
                honest.push_back(store_waiting(n++, honest_sigs[i % honest_keys], nullptr, raced));
            zyr_chain_node_mempool_process_all(m_chain, false);
            for (int burst = 0; burst < 8; burst++) {
                ASSERT_TRUE(flood_pass(n, c_burst, flood_sig, racing, c_places));
                EXPECT_EQ(kept(honest), 5u) << "burst " << burst;
            }
            empty_group();
        }
}

// Records stored before a restart have no note of their link: a flood whose every record is
// signed by a node key of its own (and every transaction by a key of its own) is one share, so
// the transactions a linked node wrote, more than one, stay.
TEST_F(ProcessTest, AfterARestartAFloodOfFreshWritersIsOneShare)
{
    use_config("[mempool]\nwaiting_ttl=3600\nwaiting_max=20\n");
    m_node.mempool_autoproc = true;
    constexpr size_t c_burst = 21, c_places = 20;
    certs keys{{"Dunmoor honest", "Dunmoor flood", "Dunmoor honest node"}};
    zyr_global_db_cluster_t *cluster = add_cluster((m_group.substr(0, m_group.find('.')) + ".*").c_str(), 0);
    ASSERT_NE(cluster, nullptr);
    zyr_sign_t *node_sign = zyr_sign_create(keys[2]->enc_key, "n", 1);
    ASSERT_NE(node_sign, nullptr);
    const zyr_stream_node_addr_t node_addr = zyr_stream_node_addr_from_sign(node_sign);
    free(node_sign);
    ASSERT_NE(zyr_cluster_member_add(cluster->links_cluster, &node_addr, 1, nullptr), nullptr);
    const std::vector<uint8_t> honest_sig = sign_item(keys[0]->enc_key), flood_sig = sign_item(keys[1]->enc_key);
    std::vector<std::string> honest;
    for (uint32_t i = 0; i < 5; i++)
        honest.push_back(store_waiting(10 + i, other_key(honest_sig, i), keys[2]->enc_key));
    std::vector<std::string> writer_names;
    uint64_t n = 1000;
    for (int round = 0; round < 4; round++) {
        for (size_t i = 0; i < c_burst; i++, n++)
            writer_names.push_back("Dunmoor flood node " + std::to_string(n));
        certs writers{std::vector<std::string>(writer_names.end() - c_burst, writer_names.end())};
        for (size_t i = 0; i < c_burst; i++)
            store_waiting(n - c_burst + i, other_key(flood_sig, (uint32_t)(n - c_burst + i)), writers[i]->enc_key);
        zyr_chain_node_mempool_process_all(m_chain, false);
        ASSERT_TRUE(zyr_test::wait_until([&] { return count() == c_places; }, std::chrono::milliseconds(10000)));
        for (const std::string &k : honest)
            EXPECT_TRUE(present(k)) << "round " << round;
    }
}

// A record is noted before it is stored: a pass whose read came between the two leaves the note
// to the next pass, which then shares the record out by its link; a note whose record never
// came goes the pass after.
TEST_F(ProcessTest, ANoteMadeJustBeforeAReadIsKeptForTheNextPass)
{
    use_config("[mempool]\nwaiting_ttl=3600\n");
    m_node.mempool_autoproc = true;
    zyr_chain_node_mempool_process_all(m_chain, false);
    const std::string g = m_group, k = "0x" + std::string(64, 'A');
    zyr_chain_mempool_arrival_note(g.c_str(), k.c_str(), 0x2222);
    zyr_chain_node_mempool_process_all(m_chain, false);  // read before the record was stored
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS] = {};
    ASSERT_EQ(zyr_chain_mempool_arrival_take(g.c_str(), k.c_str(), links), 1u);
    EXPECT_EQ(links[0], 0x2222u);
    zyr_chain_mempool_arrival_note(g.c_str(), k.c_str(), 0x2222);
    zyr_chain_node_mempool_process_all(m_chain, false);
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_EQ(zyr_chain_mempool_arrival_take(g.c_str(), k.c_str(), links), 0u) << "never stored";
}

// The notes of the links records came over: each link keeps its own newest ones, however many
// another link sends; a record keeps the first links it came over; a pass forgets what it did
// not take.
TEST(MempoolArrivals, ALinksNotesPushOutOnlyItsOwn)
{
    constexpr const char *g = "dunmoor.chain-arrivals.mempool";
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS + 1] = {};
    auto take = [&](const char *a_key) {
        const size_t n = zyr_chain_mempool_arrival_take(g, a_key, links);
        return std::vector<uint64_t>(links, links + n);
    };
    using v = std::vector<uint64_t>;
    // Keys of one length: every note costs the same, and a link holds that many.
    auto numbered = [](const char *a_word, size_t i) {
        char k[32];
        snprintf(k, sizeof k, "%s %06zu", a_word, i);
        return std::string(k);
    };
    const size_t fits = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / zyr_chain_mempool_arrival_note_cost(g, "flood 000000");
    zyr_chain_mempool_arrival_note(g, "honest", 0x2222);
    for (size_t i = 0; i < fits + 10; i++)
        zyr_chain_mempool_arrival_note(g, numbered("flood", i).c_str(), 0x6666);
    EXPECT_EQ(take("honest"), v{0x2222});
    EXPECT_EQ(take("honest"), v{}) << "a note is taken once";
    EXPECT_EQ(take(numbered("flood", 9).c_str()), v{}) << "the flood's oldest went";
    EXPECT_EQ(take(numbered("flood", 10).c_str()), v{0x6666});
    // Over several links: the first ones, each once, in order, until the list is full; then a
    // link holding fewer notes takes the place of the flood link, which holds the most.
    v first{0x6666, 0x2222};
    const std::string eleven = numbered("flood", 11);
    zyr_chain_mempool_arrival_note(g, eleven.c_str(), 0x6666);
    zyr_chain_mempool_arrival_note(g, eleven.c_str(), 0x2222);
    zyr_chain_mempool_arrival_note(g, eleven.c_str(), 0x6666);
    for (uint64_t l = 0x3000; l < 0x3000 + ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS - 2; l++) {
        zyr_chain_mempool_arrival_note(g, eleven.c_str(), l);
        first.push_back(l);
    }
    zyr_chain_mempool_arrival_note(g, eleven.c_str(), 0x4000);  // no notes: in, for the flood link
    first[0] = 0x4000;
    EXPECT_EQ(take(eleven.c_str()), first);
    zyr_chain_mempool_arrival_note(g, "both", 0x6666);
    zyr_chain_mempool_arrival_note(g, "both", 0x2222);
    for (size_t i = 0; i <= fits; i++)
        zyr_chain_mempool_arrival_note(g, numbered("flood", 100000 + i).c_str(), 0x6666);
    EXPECT_EQ(take("both"), v{0x2222});
    const uint64_t mark = zyr_chain_mempool_arrival_mark();
    zyr_chain_mempool_arrival_note(g, "after", 0x2222);
    zyr_chain_mempool_arrival_forget_to(g, mark);
    EXPECT_EQ(take(numbered("flood", 100012).c_str()), v{});
    EXPECT_EQ(take("after"), v{0x2222});
    EXPECT_FALSE(zyr_chain_mempool_group_is("dunmoor.legacy.notes"));
    EXPECT_FALSE(zyr_chain_mempool_group_is(".mempool"));
    EXPECT_TRUE(zyr_chain_mempool_group_is(g));
}

// A link's notes are bounded over all groups: a flood into groups no pass ever reads (any name
// the name test and the network's groups take) pushes out its own oldest, never keeps more; and
// links that come and go are bounded together, the link holding the most losing first.
TEST(MempoolArrivals, NotesAreBoundedOverGroupsAndLinks)
{
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS] = {};
    auto noted = [&](const std::string &a_group, const std::string &a_key) {
        return zyr_chain_mempool_arrival_take(a_group.c_str(), a_key.c_str(), links) == 1;
    };
    // Group names and keys of one length: every note costs the same.
    auto fake = [](size_t i) {
        char name[64];
        snprintf(name, sizeof name, "dunmoor.chain-fake%07zu.mempool", i);
        return std::string(name);
    };
    auto key = [](size_t i) {
        char k[16];
        snprintf(k, sizeof k, "%06zu", i);
        return std::string(k);
    };
    constexpr const char *g = "dunmoor.chain-bounded.mempool";
    const size_t fits = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / zyr_chain_mempool_arrival_note_cost(fake(0).c_str(), "k");
    zyr_chain_mempool_arrival_note(g, "honest", 0x2222);
    for (size_t i = 0; i < fits + 10; i++)
        zyr_chain_mempool_arrival_note(fake(i).c_str(), "k", 0x6666);
    EXPECT_FALSE(noted(fake(9), "k")) << "the link's oldest went, in another group";
    EXPECT_TRUE(noted(fake(10), "k"));
    // Links that came and went, each with its bytes full of notes in a group of its own.
    const size_t cost = zyr_chain_mempool_arrival_note_cost(fake(0).c_str(), key(0).c_str());
    const size_t each = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / cost, all = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL / cost;
    constexpr size_t c_links = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL / ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK + 2;
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < each; i++)
            zyr_chain_mempool_arrival_note(fake(1000000 + l).c_str(), key(i).c_str(), 0x7000 + l);
    EXPECT_TRUE(noted(g, "honest")) << "the smallest link keeps its note";
    size_t kept = 0;
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < each; i++)
            kept += noted(fake(1000000 + l), key(i));
    EXPECT_LE(kept, all);
    EXPECT_GE(kept, all / 2);
    zyr_chain_mempool_arrival_forget_to("dunmoor.chain-none.mempool", zyr_chain_mempool_arrival_mark());
}

// A note costs its strings: a link's notes and all links' notes are bounded in bytes, not in
// notes. A link noting records under a group of 4,000 bytes keeps only as many as its bytes
// hold, the newest; links that come and go with such notes are bounded together.
TEST(MempoolArrivals, NotesAreCountedInBytes)
{
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS] = {};
    const std::string g = "dunmoor" + std::string(4000, 'n') + ".chain-main.mempool";
    auto key = [](size_t i) {
        char k[67];
        snprintf(k, sizeof k, "0x%064zX", i);
        return std::string(k);
    };
    auto noted = [&](const std::string &a_group, const std::string &a_key) {
        return zyr_chain_mempool_arrival_take(a_group.c_str(), a_key.c_str(), links) == 1;
    };
    const size_t cost = zyr_chain_mempool_arrival_note_cost(g.c_str(), key(0).c_str());
    EXPECT_GE(cost, 2 * (g.size() + 66)) << "the group and key strings twice, and the entries";
    const size_t per_link = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / cost;
    ASSERT_LT(per_link, 2000u);
    zyr_chain_mempool_arrival_note("dunmoor.chain-main.mempool", key(7).c_str(), 0x2222);
    for (size_t i = 0; i < 2000; i++)
        zyr_chain_mempool_arrival_note(g.c_str(), key(i).c_str(), 0x6666);
    size_t kept = 0, oldest_kept = SIZE_MAX;
    for (size_t i = 0; i < 2000; i++)
        if (noted(g, key(i))) {
            kept++;
            oldest_kept = std::min(oldest_kept, i);
        }
    EXPECT_EQ(kept, per_link) << kept * cost << " bytes";
    EXPECT_EQ(oldest_kept, 2000 - per_link) << "the link's oldest went";
    EXPECT_TRUE(noted("dunmoor.chain-main.mempool", key(7))) << "another link's note stays";
    // Links that came and went, each with its bytes full.
    const size_t c_links = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL / ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK + 2;
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < per_link; i++)
            zyr_chain_mempool_arrival_note(g.c_str(), key(l << 20 | i).c_str(), 0x7000 + l);
    size_t all = 0;
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < per_link; i++)
            all += noted(g, key(l << 20 | i));
    EXPECT_LE(all * cost, (size_t)ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL);
    EXPECT_GE(all * cost, (size_t)ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL - ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK);
}

// Past the bound of all notes the links holding notes no pass reads lose first, not the largest:
// an honest relay's notes in a group a pass reads (nine tenths of a link's bytes) stay whole
// beside links holding three fifths of the relay's bytes each, together more than the bound of
// all, in groups no pass reads.
TEST(MempoolArrivals, NotesNoPassReadsGoBeforeTheBusiestRelays)
{
    uint64_t links[ZYR_CHAIN_MEMPOOL_ARRIVAL_LINKS] = {};
    constexpr const char *g = "dunmoor.chain-relayed.mempool";
    auto sybil = [](uint64_t l) {
        char name[64];
        snprintf(name, sizeof name, "dunmoor.chain-sybil%04u.mempool", (unsigned)l);
        return std::string(name);
    };
    auto key = [](size_t i) {
        char k[16];
        snprintf(k, sizeof k, "%06zu", i);
        return std::string(k);
    };
    zyr_chain_mempool_arrival_forget_to(g, zyr_chain_mempool_arrival_mark());  // a pass reads it
    const size_t honest_cost = zyr_chain_mempool_arrival_note_cost(g, key(0).c_str());
    const size_t sybil_cost = zyr_chain_mempool_arrival_note_cost(sybil(0).c_str(), key(0).c_str());
    const size_t c_honest = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / 10 * 9 / honest_cost;
    const size_t c_each = c_honest * honest_cost / 5 * 3 / sybil_cost;
    const size_t c_links = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL / (c_each * sybil_cost) + 2;
    for (size_t i = 0; i < c_honest; i++)
        zyr_chain_mempool_arrival_note(g, key(i).c_str(), 0x2222);
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < c_each; i++)
            zyr_chain_mempool_arrival_note(sybil(l).c_str(), key(i).c_str(), 0x9000 + l);
    size_t kept = 0, sybils_kept = 0;
    for (size_t i = 0; i < c_honest; i++)
        kept += zyr_chain_mempool_arrival_take(g, key(i).c_str(), links) == 1;
    for (uint64_t l = 0; l < c_links; l++)
        for (size_t i = 0; i < c_each; i++)
            sybils_kept += zyr_chain_mempool_arrival_take(sybil(l).c_str(), key(i).c_str(), links) == 1;
    EXPECT_EQ(kept, c_honest);
    EXPECT_LT(sybils_kept, c_links * c_each) << "the bound of all was passed";
    for (uint64_t l = 0; l < c_links; l++)
        zyr_chain_mempool_arrival_forget_to(sybil(l).c_str(), zyr_chain_mempool_arrival_mark());
}

// What the notes hold in memory stays within their bounds (the heap's live bytes, as the
// allocator counts them): one link noting records under fresh keys, past its bound, and links
// that came and went noting one record each, past the bound of all (each link's own entries in
// the table cost about as much as two notes).
TEST(MempoolArrivals, TheNotesHoldNoMoreMemoryThanTheirBounds)
{
    constexpr const char *g = "Dunmoor.chain-main.mempool";
    auto key = [](size_t i) {
        char k[67];
        snprintf(k, sizeof k, "0x%064zX", i);
        return std::string(k);
    };
    auto live_heap_bytes = [] {
#ifdef ZYR_TEST_ASAN
        return __sanitizer_get_current_allocated_bytes();
#else
        const struct mallinfo2 mi = mallinfo2();
        return mi.uordblks + mi.hblkhd;
#endif
    };
    // Every note forgotten and every entry dropped (a forget looks at the entries only when the
    // group holds a note: it is given one of its own).
    auto forget_all = [&] {
        zyr_chain_mempool_arrival_note(g, key(SIZE_MAX).c_str(), 1);
        zyr_chain_mempool_arrival_forget_to(g, zyr_chain_mempool_arrival_mark());
    };
    struct row {
        const char *what;
        size_t links, notes_each, bound;
    };
    const size_t one_link = ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK / zyr_chain_mempool_arrival_note_cost(g, key(0).c_str());
    for (const row r : {row{"one link", 1, one_link * 5 / 4, ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_PER_LINK},
                        row{"links that came and went", 60000, 1, ZYR_CHAIN_MEMPOOL_ARRIVAL_BYTES_ALL}}) {
        SCOPED_TRACE(r.what);
        forget_all();
        const size_t before = live_heap_bytes();
        for (size_t l = 0; l < r.links; l++)
            for (size_t i = 0; i < r.notes_each; i++)
                zyr_chain_mempool_arrival_note(g, key(l << 24 | i).c_str(), 0x10000 + l);
        const size_t after = live_heap_bytes();
        EXPECT_LE(after - std::min(after, before), r.bound) << "before " << before << ", after " << after;
        forget_all();
    }
}

// The waiting bounds one by one: the count bound holds exactly (as many as may wait all stay,
// one more and exactly one goes); the time bound takes the transaction that waited longest and
// keeps the one that started waiting later; other kinds (here an anchor whose decree is not
// there yet) wait past the time bound.
TEST_F(ProcessTest, WaitingBoundsExactlyAtTheirEdges)
{
    use_config("[mempool]\nwaiting_ttl=1\nwaiting_max=5\n");
    m_node.mempool_autoproc = true;
    m_autoproc = {ZYR_CHAIN_DATUM_TX, ZYR_CHAIN_DATUM_ANCHOR};
    m_chain->autoproc_datum_types = m_autoproc.data();
    m_chain->autoproc_datum_types_count = (uint16_t)m_autoproc.size();
    certs keys{{"Dunmoor signer"}};
    const std::vector<uint8_t> sig = sign_item(keys[0]->enc_key);

    owners({m_owners[0]}, 1);
    owned<zyr_chain_datum_anchor_t> a = anchor(hash(0x77), {m_owners[0]});
    zyr_chain_datum_t *d_anchor = datum(ZYR_CHAIN_DATUM_ANCHOR, a.get(), size_of(a.get()));
    zyr_hash_fast_t h_anchor = hash_of(a.get(), size_of(a.get()));
    ASSERT_EQ(zyr_chain_net_verify_datum_for_add(m_chain, d_anchor, &h_anchor), -1113);
    const std::string k_anchor = store(d_anchor);
    free(d_anchor);

    std::vector<std::string> old;
    for (uint64_t i = 0; i < 5; i++)
        old.push_back(store_waiting(10 + i, sig));
    const auto t_old = std::chrono::steady_clock::now();
    zyr_chain_node_mempool_process_all(m_chain, false);
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_EQ(count(), 6u) << "five may wait, and the anchor is not counted";
    const std::string sixth = store_waiting(20, sig);
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(zyr_test::wait_until([&] { return count() == 6; }, std::chrono::milliseconds(5000))) << count();
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_EQ(count(), 6u) << "exactly one went";

    // A transaction that starts waiting half the time bound after the others.
    while (std::chrono::steady_clock::now() - t_old < std::chrono::milliseconds(500))
        usleep(10000);
    std::vector<std::string> live;
    for (const std::string &k : old)
        if (present(k))
            live.push_back(k);
    if (present(sixth))
        live.push_back(sixth);
    ASSERT_EQ(live.size(), 5u);
    ASSERT_TRUE(zyr_global_db_del_sync(m_group.c_str(), live.back().c_str()) == 0);
    live.pop_back();
    const std::string young = store_waiting(30, sig);
    zyr_chain_node_mempool_process_all(m_chain, false);
    const auto t_young = std::chrono::steady_clock::now();
    // Passes until the older ones are gone: the young one stays while it has waited less than
    // the bound (checked only while that holds: a slow machine may pass it too).
    ASSERT_TRUE(zyr_test::wait_until(
        [&] {
            zyr_chain_node_mempool_process_all(m_chain, false);
            for (const std::string &k : live)
                if (present(k))
                    return false;
            return true;
        },
        std::chrono::milliseconds(10000)));
    if (std::chrono::steady_clock::now() - t_young < std::chrono::milliseconds(900)) {
        EXPECT_TRUE(present(young)) << "the one that waited least went with the old ones";
    }
    EXPECT_TRUE(zyr_test::wait_until(
        [&] {
            zyr_chain_node_mempool_process_all(m_chain, false);
            return !present(young);
        },
        std::chrono::milliseconds(10000)));
    // The anchor has waited past the time bound and many passes, and stays.
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(present(k_anchor));
    EXPECT_EQ(count(), 1u);
}

// The driver's reads counted in bytes of values, over the in-memory store.
struct read_meter {
    static inline zyr_global_db_driver_callbacks_t under = {};
    static inline std::atomic<size_t> bytes{0};
    static size_t sum(const zyr_store_obj_t *o, size_t n)
    {
        size_t b = 0;
        for (size_t i = 0; o && i < n; i++)
            b += o[i].value_len;
        return b;
    }
    static zyr_store_obj_t *read(const char *g, const char *k, size_t *n, bool d)
    {
        size_t l_n = 0;
        zyr_store_obj_t *o = under.read_store_obj(g, k, &l_n, d);
        bytes += sum(o, l_n);
        if (n)
            *n = l_n;
        return o;
    }
    static zyr_store_obj_t *cond(const char *g, zyr_global_db_driver_hash_t h, size_t *n, bool d)
    {
        zyr_store_obj_t *o = under.read_cond_store(g, h, n, d);
        bytes += sum(o, *n);
        return o;
    }
};

// The pass reads the group whole once, then only what was written since: 200 custom datums of
// 32 KiB the chain does not take by itself cost one read, not one a pass, while a record written
// between two passes is still judged by the next one.
TEST_F(ProcessTest, APassReadsOnlyWhatChangedSinceTheLast)
{
    m_node.mempool_autoproc = true;
    std::vector<uint8_t> big(32u << 10, 0x5A);
    for (uint32_t i = 0; i < 200; i++) {
        memcpy(big.data(), &i, sizeof i);
        zyr_chain_datum_t *d = datum(ZYR_CHAIN_DATUM_CUSTOM, big.data(), big.size());
        store(d);
        free(d);
    }
    read_meter::under = m_drv;
    zyr_global_db_driver_callbacks_t drv = m_drv;
    drv.read_store_obj = read_meter::read;
    drv.read_cond_store = read_meter::cond;
    zyr_global_db_driver_register("memory", &drv);
    read_meter::bytes = 0;
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_GE(read_meter::bytes.load(), 200u * big.size());
    for (int pass = 0; pass < 5; pass++) {
        SCOPED_TRACE(pass);
        tx_builder t;
        t.out(addr(1), 10 + pass);
        zyr_chain_datum_t *d = t.datum();
        const std::string k = store(d);
        free(d);
        atoms_came();
        read_meter::bytes = 0;
        s_taken().clear();
        zyr_chain_node_mempool_process_all(m_chain, false);
        EXPECT_LT(read_meter::bytes.load(), big.size()) << "the group was read whole again";
        EXPECT_EQ(s_taken(), std::vector<uint16_t>{ZYR_CHAIN_DATUM_TX});
        ASSERT_EQ(zyr_global_db_del_sync(m_group.c_str(), k.c_str()), 0);  // as the chain would
    }
    zyr_global_db_driver_register("memory", &m_drv);
}

// A datum handed to the chain whose block never came (a round that ended without it) is handed
// again once it has stayed a while, and not at once; once the chain carried it (it left the
// group) it is not handed again. Its "remains" line is told once.
TEST_F(ProcessTest, ADatumHandedToTheChainAndStillThereIsHandedAgain)
{
    m_node.mempool_autoproc = true;
    zyr_test::stepped_clock clock;
    tx_builder t;
    t.out(addr(1), 7);
    zyr_chain_datum_t *d = t.datum();
    const std::string k = store(d);
    free(d);
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_EQ(s_taken().size(), 1u);
    s_taken().clear();
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(s_taken().empty()) << "handed again at once";
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        clock.step_s(11);
        zyr_chain_node_mempool_process_all(m_chain, false);
        EXPECT_EQ(s_taken(), std::vector<uint16_t>{ZYR_CHAIN_DATUM_TX}) << "not handed again";
        s_taken().clear();
    }
    EXPECT_EQ(m_log.count(" ! Datum " + k + " remains in mempool"), 1u);
    ASSERT_EQ(zyr_global_db_del_sync(m_group.c_str(), k.c_str()), 0);  // carried by a block
    zyr_chain_node_mempool_process_all(m_chain, false);
    clock.step_s(11);
    zyr_chain_node_mempool_process_all(m_chain, false);
    EXPECT_TRUE(s_taken().empty());
}

TEST_F(ProcessTest, SingleDatumNeedsTheChainCallbackAndItsKey)
{
    tx_builder tx;
    tx.out(addr(1), 1);
    zyr_chain_datum_t *d = tx.datum();
    std::string key = hex(tx.tx_hash());
    int code = 77;
    m_chain->cb.callback_add_datums = nullptr;
    EXPECT_FALSE(zyr_chain_node_mempool_process(m_chain, d, key.c_str(), &code));
    EXPECT_TRUE(m_log.has("Not found chain callback for datums processing"));
    m_chain->cb.callback_add_datums = s_add_datums;
    EXPECT_FALSE(zyr_chain_node_mempool_process(m_chain, d, "0xNOTAHASH", &code));
    EXPECT_TRUE(m_log.has("Can't get datum hash from hash string"));
    tx_codes()[key] = 23;
    EXPECT_TRUE(zyr_chain_node_mempool_process(m_chain, d, key.c_str(), &code));
    EXPECT_EQ(code, 23);
    EXPECT_TRUE(s_taken().empty());
    free(d);
}

// A "tessal" chain of the network whose session asks a minimum fee, over a real ledger with one
// authority key.
class TessalFeeTest : public ProcessTest {
protected:
    void SetUp() override
    {
        ProcessTest::SetUp();
        ASSERT_EQ(zyr_ledger_init(), 0);
        m_tessal = tessal_test::make_chain("testnet", c_net_id, 3, "");
        ASSERT_NE(m_tessal, nullptr);
        m_chains.push_back(m_tessal);
        m_node.chains = m_chains.data();
        m_node.chains_count = m_chains.size();
        m_poa_key = zyr_cert_to_pkey(m_authority[0]);
        m_poa_keys[0] = m_poa_key;
        m_node.poa_keys = m_poa_keys;
        m_node.poa_keys_count = 1;
        ASSERT_EQ(zyr_chain_net_register(&m_node), 0);
        m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
        ASSERT_NE(m_node.ledger, nullptr);
        ASSERT_EQ(zyr_chain_cs_tessal_created(m_tessal, m_tessal->config), -3);
        ASSERT_NE(zyr_chain_tessal_of(m_tessal), nullptr);
        zyr_chain_tessal_of(m_tessal)->config.minimum_fee = u(1000);
        m_tessal->cb.callback_add_datums = s_add_datums;
        m_tessal->autoproc_datum_types = m_autoproc.data();
        m_tessal->autoproc_datum_types_count = (uint16_t)m_autoproc.size();
    }
    void TearDown() override
    {
        m_tessal->autoproc_datum_types = nullptr;
        m_tessal->autoproc_datum_types_count = 0;
        zyr_ledger_handle_free(m_node.ledger);
        m_node.ledger = nullptr;
        m_node.poa_keys = nullptr;
        m_node.poa_keys_count = 0;
        free(m_poa_key);
        ProcessTest::TearDown();
    }
    certs m_authority{{"Dunmoor authority"}};
    zyr_chain_t *m_tessal = nullptr;
    zyr_pkey_t *m_poa_key = nullptr;
    zyr_pkey_t *m_poa_keys[1] = {};
};

TEST_F(TessalFeeTest, MinimumFeeAndAuthoritySignedFeelessTransactions)
{
    ASSERT_TRUE(eq(zyr_chain_tessal_get_fee(c_net_id), u(1000)));
    tx_builder exact, short_by_one, authority, unsigned_feeless;
    exact.out(addr(1), 1).fee(1000);
    short_by_one.out(addr(2), 2).fee(999);
    authority.out(addr(3), 3);
    unsigned_feeless.out(addr(4), 4);
    zyr_chain_tx_sign_t *sig = zyr_chain_datum_tx_item_sign_create(m_authority[0]->enc_key, authority.tx);
    ASSERT_NE(sig, nullptr);
    ASSERT_EQ(zyr_chain_datum_tx_add_item(&authority.tx, sig), 1);
    free(sig);
    zyr_chain_datum_t *ds[] = {exact.datum(), short_by_one.datum(), authority.datum(), unsigned_feeless.datum()};
    std::string keys[4];
    for (int i = 0; i < 4; i++)
        keys[i] = store(ds[i]);

    zyr_chain_node_mempool_process_all(m_tessal, true);
    EXPECT_EQ(s_taken().size(), 2u); // exact and authority
    EXPECT_TRUE(m_log.has(" ! Datum " + keys[0] + " remains in mempool"));
    EXPECT_TRUE(m_log.has(" ! Datum " + keys[2] + " remains in mempool"));
    EXPECT_TRUE(m_log.has("Fee 0.000000000000000999 is lower than minimum fee 0.000000000000001 for tx " + keys[1]))
        << m_log.dump();
    EXPECT_TRUE(m_log.has("Can't get fee value from tx " + keys[3]));
    EXPECT_FALSE(m_log.has(" ! Datum " + keys[1]));
    EXPECT_FALSE(m_log.has(" ! Datum " + keys[3]));
    for (zyr_chain_datum_t *d : ds)
        free(d);
}

// Transfers the fee rule stops (none, or below the minimum; a hostile member's unfunded ones)
// wait like a transfer whose input is not there: each is told once, not once a pass however
// much the chain takes meanwhile, and after the waiting time they go, with the fee's code.
TEST_F(TessalFeeTest, ATransferStoppedByTheFeeRuleIsToldOnceAndWaitsItsTime)
{
    use_config("[mempool]\nwaiting_ttl=1\n");
    std::vector<std::string> keys;
    for (int i = 0; i < 20; i++) {
        tx_builder t;
        t.out(addr(2), 100 + i);
        if (i % 2)
            t.fee(999);
        zyr_chain_datum_t *d = t.datum();
        keys.push_back(store(d));
        free(d);
    }
    zyr_test::stepped_clock clock;
    for (int pass = 0; pass < 5; pass++) {
        zyr_chain_node_mempool_process_all(m_tessal, true);
        atoms_came();
    }
    EXPECT_EQ(m_log.count("Can't get fee value from tx"), 10u) << m_log.dump().substr(0, 2000);
    EXPECT_EQ(m_log.count("is lower than minimum fee"), 10u);
    EXPECT_EQ(count(), keys.size());
    EXPECT_TRUE(s_taken().empty());
    clock.step_ms(1500);
    zyr_chain_node_mempool_process_all(m_tessal, true);
    for (const std::string &k : keys)
        EXPECT_EQ(deleted_with(k), std::to_string(ZYR_LEDGER_TX_FEE_TOO_LOW)) << k;
    EXPECT_EQ(m_log.count("Can't get fee value from tx"), 10u);
}

// A waiting transfer that leaves the group and comes back (a peer's record given back for its
// sender's share, then brought again by the synchronisation) waits again, untold: each is told
// once, however often it goes and comes. A transfer seen for the first time is still told.
TEST_F(TessalFeeTest, AWaitingTransferThatGoesAndComesBackIsNotToldAgain)
{
    std::vector<zyr_chain_datum_t *> datums;
    std::vector<std::string> keys;
    for (int i = 0; i < 6; i++) {
        tx_builder t;
        t.out(addr(3), 200 + i);
        if (i % 2)
            t.fee(999);
        datums.push_back(t.datum());
        keys.push_back(store(datums.back()));
    }
    zyr_chain_node_mempool_process_all(m_tessal, true);
    EXPECT_EQ(m_log.count("Can't get fee value from tx"), 3u);
    EXPECT_EQ(m_log.count("is lower than minimum fee"), 3u);
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        for (const std::string &k : keys)
            ASSERT_NO_FATAL_FAILURE(give_back(k));
        zyr_chain_node_mempool_process_all(m_tessal, true);
        for (const zyr_chain_datum_t *d : datums)
            store(d);
        zyr_chain_node_mempool_process_all(m_tessal, true);
        EXPECT_EQ(count(), keys.size());
        EXPECT_EQ(m_log.count("Can't get fee value from tx"), 3u) << m_log.dump().substr(0, 2000);
        EXPECT_EQ(m_log.count("is lower than minimum fee"), 3u);
    }
    tx_builder fresh;
    fresh.out(addr(3), 300);
    zyr_chain_datum_t *d = fresh.datum();
    const std::string k = store(d);
    free(d);
    zyr_chain_node_mempool_process_all(m_tessal, true);
    EXPECT_TRUE(m_log.has("Can't get fee value from tx " + k));
    EXPECT_EQ(m_log.count("Can't get fee value from tx"), 4u);
    for (zyr_chain_datum_t *x : datums)
        free(x);
}

// The minimum fee is this validator's own price (its order): a transaction below it, or one
// without a fee, waits in the mempool for a validator that takes it, so a peer's record of it is
// kept and passed on at intake as the pass keeps it, not refused by this node's own price.
TEST_F(TessalFeeTest, APeersTransactionBelowThisValidatorsFeeIsKeptAsThePassKeepsIt)
{
    tx_builder exact, short_by_one, unsigned_feeless;
    exact.out(addr(1), 1).fee(1000);
    short_by_one.out(addr(2), 2).fee(999);
    unsigned_feeless.out(addr(4), 4);
    struct row {
        const char *name;
        tx_builder *tx;
    } rows[] = {{"at the fee", &exact}, {"below the fee", &short_by_one}, {"without a fee", &unsigned_feeless}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        zyr_chain_datum_t *d = r.tx->datum();
        const std::string key = hex(r.tx->tx_hash());
        int code = -99;
        EXPECT_TRUE(zyr_chain_node_mempool_peer_record_keep(m_tessal, d, zyr_chain_datum_size(d), key.c_str(), &code));
        EXPECT_EQ(code, 0);
        free(d);
    }
    EXPECT_TRUE(s_taken().empty());
}

// A peer's flood of datums the ledger refuses at intake (emissions of a token this node does not
// know, over a real ledger) is refused record by record, and again each time a peer offers them
// (they are not stored), but the checks' lines are no line a record: the channel tells a sender's
// refused records in one counted line.
TEST_F(TessalFeeTest, AFloodRefusedAtIntakeIsNotALogLineARecord)
{
    m_autoproc.push_back(ZYR_CHAIN_DATUM_TOKEN_EMISSION);
    m_tessal->autoproc_datum_types = m_autoproc.data();
    m_tessal->autoproc_datum_types_count = (uint16_t)m_autoproc.size();
    m_log.clear();
    constexpr int c_flood = 40;
    for (int i = 0; i < c_flood; i++) {
        zyr_chain_datum_token_emission_t e = {};
        e.hdr.version = ZYR_CHAIN_DATUM_EMISSION_VERSION + 1;  // not a legacy one
        e.hdr.type = ZYR_CHAIN_DATUM_TOKEN_EMISSION_TYPE_AUTH;
        memcpy(e.hdr.ticker, "NOSUCH", 6);
        e.hdr.address = addr(1);
        e.hdr.value = u(1000 + i);
        zyr_chain_datum_t *d = datum(ZYR_CHAIN_DATUM_TOKEN_EMISSION, &e, ZYR_CHAIN_DATUM_EMISSION_SIZE);
        zyr_hash_fast_t h;
        ASSERT_TRUE(zyr_chain_datum_calc_hash(d, &h));
        int code = -99;
        EXPECT_FALSE(zyr_chain_node_mempool_peer_record_keep(m_tessal, d, zyr_chain_datum_size(d), hex(h).c_str(), &code));
        EXPECT_EQ(code, ZYR_LEDGER_CHECK_UNKNOWN_TICKER);
        free(d);
    }
    EXPECT_LE(m_log.count("NOSUCH"), 1u) << m_log.dump().substr(0, 2000);
}

} // namespace
