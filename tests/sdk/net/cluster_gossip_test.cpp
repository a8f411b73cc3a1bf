// Stream clusters, gossip issuing and the link manager's refusals.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include "net_test_support.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"
#include "sdk/net/zyr_stream.h"

namespace {

struct counter {
    int added = 0, removed = 0;
};
void on_add(zyr_cluster_member_t *, void *a) { ((counter *)a)->added++; }
void on_del(zyr_cluster_member_t *, void *a) { ((counter *)a)->removed++; }

TEST(StreamCluster, RegistryRefusesDuplicates) {
    net_test::LogCapture log;
    zyr_guuid_t id = {0xC1, 1}, id2 = {0xC1, 2};
    zyr_cluster_t *c = zyr_cluster_new("net-a", &id, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(zyr_cluster_new("other", &id, 1), nullptr);
    EXPECT_TRUE(log.has("GUUID 0x00000000000000C10000000000000001 already in use"));
    EXPECT_EQ(zyr_cluster_new("net-a", &id2, 1), nullptr);
    EXPECT_TRUE(log.has("Mnemonim net-a already in use"));
    EXPECT_EQ(zyr_cluster_find(&id), c);
    EXPECT_EQ(zyr_cluster_by_mnemonim("net-a"), c);
    zyr_cluster_t *r1 = zyr_cluster_new(nullptr, &id, ZYR_CLUSTER_TYPE_ROLE);
    zyr_cluster_t *r2 = zyr_cluster_new(nullptr, &id, ZYR_CLUSTER_TYPE_ROLE);
    ASSERT_TRUE(r1 && r2);
    zyr_cluster_delete(r1);
    EXPECT_EQ(zyr_cluster_find(&id), c);
    zyr_cluster_delete(r2);
    zyr_cluster_delete(c);
    EXPECT_EQ(zyr_cluster_find(&id), nullptr);
    c = zyr_cluster_new("net-a", &id2, 1);  // the registry is usable again
    EXPECT_NE(c, nullptr);
    zyr_cluster_delete(c);
}

TEST(StreamCluster, MembersRolesAndCallbacks) {
    zyr_guuid_t id = {0xC2, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    counter cnt;
    c->on_member_added = on_add;
    c->on_member_removed = on_del;
    c->callback_arg = &cnt;
    zyr_stream_node_addr_t a = {0x10}, b = {0x20}, z = {0x30};
    ASSERT_NE(zyr_cluster_member_add(c, &a, 2, nullptr), nullptr);
    EXPECT_EQ(zyr_cluster_member_add(c, &a, 3, nullptr), nullptr);
    ASSERT_NE(zyr_cluster_member_add(c, &b, 3, malloc(4)), nullptr);
    EXPECT_EQ(cnt.added, 2);
    EXPECT_EQ(zyr_cluster_member_find_role(c, &a), 2);
    EXPECT_EQ(zyr_cluster_member_find_role(c, &z), -1);
    size_t n = 9;
    EXPECT_EQ(zyr_cluster_get_all_members_addrs(c, &n, 1), nullptr);
    EXPECT_EQ(n, 0u);
    zyr_stream_node_addr_t *addrs = zyr_cluster_get_all_members_addrs(c, &n, 3);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(addrs[0].uint64, 0x20u);
    free(addrs);
    EXPECT_EQ(zyr_cluster_member_delete(c, &z), 1);
    EXPECT_EQ(cnt.removed, 0);
    zyr_list_t *list = zyr_list_append(nullptr, c);
    zyr_cluster_link_delete_from_all(list, &a);
    zyr_list_free(list);
    EXPECT_EQ(cnt.removed, 1);
    EXPECT_EQ(zyr_cluster_members_count(c), 1u);
    zyr_stream_node_addr_t r = zyr_cluster_get_random_link(c);
    EXPECT_EQ(r.uint64, 0x20u);
    zyr_cluster_delete_all_members(c);
    EXPECT_EQ(cnt.removed, 2);
    EXPECT_EQ(zyr_cluster_get_random_link(c).uint64, 0u);
    zyr_cluster_delete(c);
}

TEST(StreamCluster, LinksReportWithoutLinks) {
    zyr_guuid_t id = {0xC3, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    json_object *j = zyr_cluster_get_links_info_json(c);
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(json_object_to_json_string_ext(j, JSON_C_TO_STRING_PLAIN), "{\"uplinks\":null,\"downlinks\":null}");
    json_object_put(j);
    char *text = zyr_cluster_get_links_info(c);
    ASSERT_NE(text, nullptr);
    std::string t = text;
    free(text);
    EXPECT_EQ(t.rfind("Link inforamtion for cluster GUUID 0x00000000000000C30000000000000001 \n", 0), 0u);
    EXPECT_NE(t.find(std::string(86, '-') + "\nTotal links: 0 | Uplinks: 0 | Downlinks: 0\n"), std::string::npos);
    zyr_cluster_delete(c);
}

TEST(Gossip, IssueOnceAndCallbacksPerChannel) {
    net_test::LogCapture log;
    zyr_guuid_t id = {0xC4, 1};
    zyr_cluster_t *c = zyr_cluster_new(nullptr, &id, 3);
    uint8_t hash[32] = {0xAB};
    const char payload[] = "record";
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);  // no members: nothing stored
    EXPECT_EQ(zyr_gossip_msg_find(hash, nullptr), nullptr);
    zyr_stream_node_addr_t peer = {0x77};
    zyr_cluster_member_add(c, &peer, 0, nullptr);
    g_node_addr.uint64 = 0x1234;
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);
    size_t size = 0;
    zyr_gossip_msg_t *m = zyr_gossip_msg_find(hash, &size);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(size, 64 + 8 + sizeof(payload));
    EXPECT_EQ(m->version, 1);
    EXPECT_EQ(m->payload_channel, 'D');
    EXPECT_EQ(m->tracepath_size, 8u);
    EXPECT_EQ(m->payload_size, sizeof(payload));
    uint64_t trace;
    memcpy(&trace, m->trace_n_payload, 8);
    EXPECT_EQ(trace, 0x1234u);
    EXPECT_EQ(memcmp(m->trace_n_payload + 8, payload, sizeof(payload)), 0);
    free(m);
    zyr_gossip_msg_issue(c, 'D', payload, sizeof(payload), hash);
    EXPECT_TRUE(log.has("Hash 0xAB000000"));
    EXPECT_TRUE(log.has("already exist"));
    g_node_addr.uint64 = 0;

    auto cb1 = [](const void *, size_t, zyr_stream_node_addr_t) {};
    auto cb2 = [](const void *, size_t, zyr_stream_node_addr_t) {};
    EXPECT_EQ(zyr_stream_ch_gossip_callback_add('C', cb1), 0);
    EXPECT_EQ(zyr_stream_ch_gossip_callback_add('C', cb2), -1);
    EXPECT_EQ(zyr_gossip_callback_find('C'), (zyr_gossip_callback_t)cb1);
    zyr_cluster_delete(c);
}

TEST(LinkManager, RefusesOwnAndLoopbackAddresses) {
    zyr_stream_node_addr_t self = {0xABCD}, zero = {0}, other = {0x99};
    EXPECT_EQ(zyr_link_manager_link_create(&other, 1), -3);  // no manager yet
    struct {
        const char *host;
        uint16_t port;
        int rc;
    } cases[] = {{"127.0.0.1", 8079, -6}, {"::1", 8079, -6},         {"127.3.4.5", 8079, -6},
                 {"0.0.0.0", 8079, -6},   {"255.255.255.255", 1, -6}, {"::", 8079, -2},
                 {"10.0.0.1", 0, -2},     {"", 8079, -2}};
    for (auto &c : cases) EXPECT_EQ(zyr_link_manager_link_update(&self, c.host, c.port), c.rc) << c.host;
    EXPECT_EQ(zyr_link_manager_link_update(nullptr, "10.0.0.1", 1), -1);

    zyr_link_manager_callbacks_t cb = {};
    EXPECT_EQ(zyr_link_manager_new(&cb), nullptr);  // fill_net_info is required
    g_node_addr = self;
    EXPECT_EQ(zyr_link_manager_link_create(&self, 1), -1);
    EXPECT_EQ(zyr_link_manager_link_create(&zero, 1), -5);
    EXPECT_EQ(zyr_link_manager_link_find(&self, 1), 0);
    EXPECT_EQ(zyr_link_manager_add_net_associate(5, nullptr), -2);
    g_node_addr.uint64 = 0;
}

}  // namespace
