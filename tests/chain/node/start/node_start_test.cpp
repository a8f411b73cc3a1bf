// The node's one start-up from a configuration folder alone: every registration it makes, table by
// table (chain types and consensuses, its certificate and address, its global database, the
// services), for a network loaded from the folder with a PoA certificate.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/dex/zyr_dex.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/node/start/zyr_chain_node_start.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/chain/node/net/net_test_folder.h"

namespace {

using net_test::ConfigFolder;
using net_test::LogLines;

int s_dex_decree_probe(zyr_ledger_t *, bool, const void *, size_t) { return 0; }

// A network "Dunmoor" whose chain names one authority certificate, started by the node's start.
struct NodeStart : ::testing::Test {
    ConfigFolder f;
    zyr_cert_t *cert = nullptr;
    void SetUp() override
    {
        f.net("Dunmoor", "id=0x1A\nnode-role=full\nnative_ticker=ZORB\n");
        f.chain("Dunmoor", "main", 1, "[tessal]\nauth_certs_prefix=dunmoor.auth\nauth_certs_count=1\n");
        ASSERT_EQ(zyr_config_init(f.path.c_str()), 0);
        // Nothing registered before the start: it makes every registration itself.
        zyr_chain_cs_registries_clear();
        ASSERT_EQ(zyr_global_db_instance_get_default(), nullptr);
        cert = zyr_cert_generate_mem_with_seed("dunmoor.auth.0", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "seed", 4);
        ASSERT_NE(cert, nullptr);
        ASSERT_EQ(zyr_cert_add(cert), 0);
        ASSERT_EQ(zyr_chain_node_start(), 0);
    }
    void TearDown() override
    {
        zyr_chain_node_stop();
        zyr_cert_delete(cert);
    }
};

// The node address the key of the database's signatures stands for.
uint64_t s_db_signer()
{
    zyr_global_db_instance_t *dbi = zyr_global_db_instance_get_default();
    zyr_sign_t *sign = dbi && dbi->signing_key ? zyr_sign_create(dbi->signing_key, "", 0) : nullptr;
    uint64_t addr = sign ? zyr_stream_node_addr_from_sign(sign).uint64 : 0;
    free(sign);
    return addr;
}

// A receipt's transaction described in JSON with the service named by "service" (the DEX's)
// instead of its uid; the code of its composition, and with 0 whether it is the transaction
// whose receipt carries that service's uid.
int s_compose_receipt_named(bool *a_same)
{
    const zyr_hash_fast_t prev = {{7}};
    zyr_chain_datum_tx_t *expect = zyr_chain_datum_tx_create();
    expect->header.ts_created = 1798800000;
    zyr_chain_tx_receipt_t *r =
        zyr_chain_datum_tx_receipt_create(ZYR_DEX_SRV_UID, ZYR_CHAIN_SRV_UNIT_SEC, 60, {0, 1000}, nullptr, 0, &prev);
    EXPECT_EQ(zyr_chain_datum_tx_add_item(&expect, r), 1);
    free(r);
    char prev_text[67];
    zyr_chain_hash_fast_to_hex_str(&prev, prev_text);
    const std::string text = std::string(R"({"ts_created":1798800000,"items":[{"type":"receipt","service":"srv_dex",)") +
                             R"("price_unit":"sec","units":60,"value":"1000","prev_tx":")" + prev_text + "\"}]}";
    json_object *j = json_tokener_parse(text.c_str());
    EXPECT_NE(j, nullptr);
    zyr_chain_datum_tx_t *back = nullptr;
    int rc = zyr_chain_tx_datum_from_json(j, nullptr, nullptr, &back, nullptr, nullptr);
    *a_same = back && zyr_chain_datum_tx_get_size(back) == zyr_chain_datum_tx_get_size(expect) &&
              !memcmp(back, expect, zyr_chain_datum_tx_get_size(expect));
    zyr_chain_datum_tx_delete(back);
    zyr_chain_datum_tx_delete(expect);
    json_object_put(j);
    return rc;
}

TEST_F(NodeStart, EveryRegistrationIsMade)
{
    // The chain types and consensuses the chains may name, and TESSAL's channel.
    EXPECT_TRUE(zyr_chain_cs_type_registered("blocks"));
    EXPECT_TRUE(zyr_chain_cs_registered("none"));
    EXPECT_TRUE(zyr_chain_cs_registered("tessal"));
    EXPECT_NE(zyr_stream_ch_proc_find('E'), nullptr);
    // The node's certificate, kept in the folder, gives the node address, and the global
    // database signs with its key.
    EXPECT_TRUE(std::filesystem::is_regular_file(f.path + "/ca/node-addr.vcert"));
    zyr_cert_t *node = zyr_cert_find_by_name("node-addr");
    ASSERT_NE(node, nullptr);
    zyr_sign_t *sign = zyr_sign_create(node->enc_key, "", 0);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(g_node_addr.uint64, zyr_stream_node_addr_from_sign(sign).uint64);
    free(sign);
    EXPECT_NE(g_node_addr.uint64, 0u);
    EXPECT_EQ(s_db_signer(), g_node_addr.uint64);
    // Without a "global_db" section: the file database in the node's folder.
    EXPECT_STREQ(zyr_global_db_driver_name(), "sqlite");
    EXPECT_TRUE(std::filesystem::is_regular_file(f.path + "/var/lib/global_db/gdb-sqlite.db"));
    // With no reactor before, the node runs its own, and its networks' link manager on it.
    EXPECT_GT(zyr_events_thread_get_count(), 0u);
    EXPECT_NE(zyr_link_manager_get_default(), nullptr);

    // The ledger's checks: one for every conditional output subtype.
    for (int s = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY; s <= ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_EXT_LOCK; s++) {
        SCOPED_TRACE(s);
        zyr_ledger_verificator l_v;
        ASSERT_TRUE(zyr_ledger_pvt_verificator_find(s, &l_v));
        EXPECT_NE(l_v.callback, nullptr);
    }
    // The DEX service's word, the node's words and the stream channels of the network layer.
    EXPECT_NE(zyr_cli_server_cmd_find("srv_dex"), nullptr);
    EXPECT_NE(zyr_cli_server_cmd_find("net"), nullptr);
    EXPECT_NE(zyr_cli_server_cmd_find("block"), nullptr);
    // A transaction described in JSON may name one of them.
    bool same = false;
    EXPECT_EQ(s_compose_receipt_named(&same), 0);
    EXPECT_TRUE(same);
    // The service registry names the services this node runs.
    const zyr_chain_net_srv_t *l_dex = zyr_chain_net_srv_get_by_name("srv_dex");
    ASSERT_NE(l_dex, nullptr);
    EXPECT_EQ(l_dex->uid, ZYR_DEX_SRV_UID);
    EXPECT_NE(zyr_chain_net_srv_get_by_name("srv_xchange"), nullptr);
    EXPECT_NE(zyr_stream_ch_proc_find('C'), nullptr);
    EXPECT_NE(zyr_stream_ch_proc_find('N'), nullptr);

    zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(zyr_chain_net_get_state(n), NET_STATE_OFFLINE);
    // The PoA keys, and the decree state their owners make.
    ASSERT_EQ(n->poa_keys_count, 1u);
    zyr_chain_net_decree_t *l_decree = zyr_chain_net_get_net_decree(n);
    ASSERT_NE(l_decree, nullptr);
    EXPECT_EQ(l_decree->num_of_owners, 1u);
    // The DEX decree decision is the ledger's: a second one for the DEX is refused.
    EXPECT_EQ(zyr_ledger_srv_callback_decree_add(n->ledger, ZYR_DEX_SRV_UID, s_dex_decree_probe), -1);
    // The ledger follows the transaction chain's time and confirmations.
    zyr_chain_t *c = n->chains[0];
    EXPECT_NE(c->timer_notifiers, nullptr);
    EXPECT_NE(c->confirmed_notifiers, nullptr);
}

TEST_F(NodeStart, StopRemovesTheChecksAndAReloadAttachesAgain)
{
    zyr_chain_node_stop();
    zyr_ledger_verificator l_v;
    EXPECT_FALSE(zyr_ledger_pvt_verificator_find(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_v));
    EXPECT_EQ(zyr_cli_server_cmd_find("srv_dex"), nullptr);
    EXPECT_EQ(zyr_cli_server_cmd_find("net"), nullptr);
    EXPECT_EQ(zyr_chain_net_srv_get_by_name("srv_dex"), nullptr);
    EXPECT_EQ(zyr_chain_net_by_name("Dunmoor"), nullptr);
    EXPECT_EQ(zyr_global_db_instance_get_default(), nullptr);
    EXPECT_EQ(zyr_cert_find_by_name("node-addr"), nullptr);
    EXPECT_EQ(zyr_link_manager_get_default(), nullptr);
    EXPECT_EQ(zyr_events_thread_get_count(), 0u);
    // Without the node's services (as in the wallet) a named service is unknown.
    bool same = true;
    EXPECT_NE(s_compose_receipt_named(&same), 0);
    EXPECT_FALSE(same);
    // A second start does it all again, the DEX decision on the new ledger too; the node keeps
    // its certificate and so its address.
    const uint64_t addr = g_node_addr.uint64;
    ASSERT_EQ(zyr_chain_node_start(), 0);
    EXPECT_EQ(g_node_addr.uint64, addr);
    EXPECT_EQ(s_db_signer(), addr);
    zyr_chain_net_t *n = zyr_chain_net_by_name("Dunmoor");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(zyr_ledger_pvt_verificator_find(ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_v));
    EXPECT_EQ(zyr_ledger_srv_callback_decree_add(n->ledger, ZYR_DEX_SRV_UID, s_dex_decree_probe), -1);
}

// The file database: made at the configured path ("%s" the node's prefix: the configuration
// folder, or its parent when that is an "etc"), and what a start wrote is read by the next
// start. The first start makes the node's certificate without an error about the file it
// looked for.
TEST(NodeStartDatabase, TheFileDatabaseIsMadeWhereConfiguredAndReadAgainAfterARestart)
{
    const struct {
        const char *what, *conf_sub, *global_db, *file;
    } cases[] = {
        {"configured path", "", "[global_db]\ndriver=sqlite\npath=%s/data/gdb\n", "/data/gdb/gdb-sqlite.db"},
        {"relative path", "", "[global_db]\npath=db\n", "/db/gdb-sqlite.db"},
        {"installed tree, default path", "/etc", "", "/var/lib/global_db/gdb-sqlite.db"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ConfigFolder f;
        const std::string conf = f.path + c.conf_sub;
        f.write(std::string(c.conf_sub).empty() ? "node.cfg" : std::string(c.conf_sub + 1) + "/node.cfg",
                std::string(c.global_db) + "[resources]\nca_folders=[" + conf + "/ca]\n");
        ASSERT_EQ(zyr_config_init(conf.c_str()), 0);
        g_config = zyr_config_open("node");
        ASSERT_NE(g_config, nullptr);
        {
            LogLines log;
            ASSERT_EQ(zyr_chain_node_start(), 0);
            EXPECT_TRUE(log.has("The node's certificate is made")) << log.dump();
            EXPECT_FALSE(log.has("Can't open cert file")) << "a first start looks for the file quietly";
        }
        EXPECT_STREQ(zyr_global_db_driver_name(), "sqlite");
        EXPECT_TRUE(std::filesystem::is_regular_file(f.path + c.file));
        ASSERT_EQ(zyr_global_db_set_sync("local.test", "kept", "across", 6, false), 0);
        zyr_chain_node_stop();
        ASSERT_EQ(zyr_chain_node_start(), 0);
        size_t len = 0;
        uint8_t *v = (uint8_t *)zyr_global_db_get_sync("local.test", "kept", &len, nullptr, nullptr);
        EXPECT_EQ(std::string(v ? (const char *)v : "", v ? len : 0), "across");
        free(v);
        zyr_chain_node_stop();
        zyr_config_close(g_config);
        g_config = nullptr;
        // The second start took the certificate from the folder through the registry, where it stays.
        zyr_cert_delete(zyr_cert_find_by_name("node-addr"));
    }
}

// A node's folder is one run's at a time, whatever its database driver: a start over a folder
// whose lock another run holds (here an open of the lock file of the test's own, which conflicts
// as another process's would) is refused before it makes or opens anything there, and told; the
// lock is held while the node runs and free once it stops.
TEST(NodeStartRunLock, ASecondRunOverTheSameFolderIsRefusedBeforeItTouchesAnything)
{
    for (const char *driver : {"memory", "sqlite"}) {
        SCOPED_TRACE(driver);
        ConfigFolder f;
        f.write("node.cfg", std::string("[global_db]\ndriver=") + driver + "\n[resources]\nca_folders=[" + f.path + "/ca]\n");
        ASSERT_EQ(zyr_config_init(f.path.c_str()), 0);
        g_config = zyr_config_open("node");
        ASSERT_NE(g_config, nullptr);
        const std::string lock = f.path + "/var/run/node.lock";
        auto held_elsewhere = [&] {
            int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return false;
            const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            close(fd);
            return held;
        };
        ASSERT_EQ(zyr_chain_node_start(), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(lock));
        EXPECT_TRUE(held_elsewhere()) << "the running node holds its folder";
        zyr_chain_node_stop();
        EXPECT_FALSE(held_elsewhere()) << "a stopped node leaves its folder free";
        zyr_cert_delete(zyr_cert_find_by_name("node-addr"));

        // Another run holds the folder: nothing is made or opened.
        std::filesystem::remove_all(f.path + "/ca");
        std::filesystem::remove_all(f.path + "/var/lib");
        const int other = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        {
            LogLines log;
            EXPECT_EQ(zyr_chain_node_start(), -6);
            EXPECT_TRUE(log.has("Another node runs over this folder (it holds " + lock + ")")) << log.dump();
        }
        EXPECT_FALSE(std::filesystem::exists(f.path + "/ca/node-addr.vcert"));
        EXPECT_FALSE(std::filesystem::exists(f.path + "/var/lib"));
        EXPECT_EQ(zyr_global_db_instance_get_default(), nullptr);
        close(other);
        // Once that run is gone the folder takes a node again.
        ASSERT_EQ(zyr_chain_node_start(), 0);
        zyr_chain_node_stop();
        zyr_cert_delete(zyr_cert_find_by_name("node-addr"));
        zyr_config_close(g_config);
        g_config = nullptr;
    }
}

}  // namespace
