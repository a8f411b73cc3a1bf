// Fixture of the global-database tests: the in-memory driver, a default instance with a
// Dilithium signing key, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sdk/net/net_test_support.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream.h"

namespace gdb_test {

inline zyr_enc_key_t *sign_key(const char *a_seed) {
    return zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, a_seed, strlen(a_seed), 0);
}

class GdbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        zyr_global_db_driver_mem_init(&m_drv);
        zyr_global_db_driver_register("memory", &m_drv);
        m_key = sign_key("gdb-test-node");
        ASSERT_NE(m_key, nullptr);
        m_dbi = zyr_global_db_instance_new(0, m_key, 30);
        zyr_global_db_instance_set_default(m_dbi);
    }
    void TearDown() override {
        zyr_global_db_pinned_reset();
        zyr_global_db_instance_delete(m_dbi);
        // The links cluster the test clusters share stays registered until deleted by hand.
        if (zyr_cluster_t *l_local = zyr_cluster_by_mnemonim("local")) zyr_cluster_delete(l_local);
        zyr_global_db_driver_register(nullptr, nullptr);
        zyr_enc_key_delete(m_key);
    }
    // A cluster that everybody may write (role USER or ROOT for non-members); "local" keeps
    // the synchronisation timer off.
    zyr_global_db_cluster_t *add_cluster(const char *a_mask, uint64_t a_ttl, int a_nonmember_role = ZYR_GDB_ROLE_ROOT,
                                         bool a_owner = false) {
        static uint64_t s_n = 1;
        zyr_guuid_t l_id = {0x6762640000000000ULL, s_n++};
        return zyr_global_db_cluster_add(m_dbi, "local", l_id, a_mask, a_ttl, a_owner, a_nonmember_role, 0);
    }
    zyr_global_db_driver_callbacks_t m_drv = {};
    zyr_enc_key_t *m_key = nullptr;
    zyr_global_db_instance_t *m_dbi = nullptr;
    net_test::LogCapture m_log;
};

inline uint64_t now_ns() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (uint64_t)ts.tv_sec * 1000000000ULL + (uint64_t)ts.tv_nsec;
}

}  // namespace gdb_test
