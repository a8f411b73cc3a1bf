// Shared by the network tests: a temporary configuration folder with network and chain files
// written by the test, the network layer started from it, and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/net/zyr_chain_net_load.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/zyr_link_manager.h"

namespace net_test {

// Collects every log line while alive.
class LogLines {
public:
    LogLines() : m_prev(zyr_log_set_print_callback(s_cb)), m_level(zyr_log_level_get())
    {
        zyr_log_level_set(ZYR_LOG_DEBUG);
        std::lock_guard g(lock());
        lines().clear();
    }
    ~LogLines()
    {
        zyr_log_set_print_callback(m_prev);
        zyr_log_level_set(m_level);
    }
    bool has(const std::string &a_part) const { return count(a_part) > 0; }
    size_t count(const std::string &a_part) const
    {
        std::lock_guard g(lock());
        size_t n = 0;
        for (const std::string &l : lines())
            n += l.find(a_part) != std::string::npos;
        return n;
    }
    // Index of the first line holding the text, or -1.
    long index(const std::string &a_part) const
    {
        std::lock_guard g(lock());
        for (size_t i = 0; i < lines().size(); i++)
            if (lines()[i].find(a_part) != std::string::npos)
                return (long)i;
        return -1;
    }
    void clear()
    {
        std::lock_guard g(lock());
        lines().clear();
    }
    std::string dump() const
    {
        std::lock_guard g(lock());
        std::string out;
        for (const std::string &l : lines())
            out += l;
        return out;
    }

private:
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> s;
        return s;
    }
    static std::mutex &lock()
    {
        static std::mutex m;
        return m;
    }
    static int s_cb(zyr_log_level, const char *a_line, size_t a_len)
    {
        std::lock_guard g(lock());
        lines().emplace_back(a_line, a_len);
        return 0;
    }
    zyr_log_print_callback_t m_prev;
    zyr_log_level m_level;
};

// A configuration folder of its own; the networks started from it are deleted with it.
class ConfigFolder {
public:
    ConfigFolder()
    {
        char l_tmpl[] = "/tmp/zyr_net_test_XXXXXX";
        path = mkdtemp(l_tmpl);
        std::filesystem::create_directories(path + "/network");
        // Other suites of this program clear the registries: register again each time.
        zyr_chain_cs_blocks_type_register();
        zyr_chain_cs_add("none", zyr_chain_cs_blocks_init);
    }
    ~ConfigFolder()
    {
        zyr_chain_net_deinit();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string &a_rel, const std::string &a_text) const
    {
        std::filesystem::path p = path + "/" + a_rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << a_text;
    }
    // network/<file>.cfg with a general section of these extra lines.
    void net(const std::string &a_file, const std::string &a_general) const
    {
        write("network/" + a_file + ".cfg", "[general]\n" + a_general);
    }
    void chain(const std::string &a_net_file, const std::string &a_name, uint64_t a_id,
               const std::string &a_extra = "", const std::string &a_defaults = "[transaction]") const
    {
        write("network/" + a_net_file + "/" + a_name + ".cfg",
              "[chain]\nid=" + std::to_string(a_id) + "\nname=" + a_name +
                  "\nconsensus=none\ndatum_types=[transaction,token,emission]\ndefault_datum_types=" + a_defaults +
                  "\n" + a_extra);
    }
    int start() const
    {
        EXPECT_EQ(zyr_config_init(path.c_str()), 0);
        return zyr_chain_net_init();
    }
    std::string path;
};

// The reactor's processing threads and a link manager that makes no links, for a test that
// loads networks: start() in SetUp, stop() in TearDown.
struct QuietRuntime {
    void start()
    {
        ASSERT_EQ(zyr_events_init(1, 0), 0);
        ASSERT_EQ(zyr_events_start(), 0);
        static zyr_link_manager_callbacks_t s_cb = {};
        s_cb.fill_net_info = [](zyr_link_t *) { return false; };
        s_cb.link_request = [](uint64_t) {};
        ASSERT_EQ(zyr_link_manager_init(&s_cb), 0);
    }
    void stop()
    {
        zyr_link_manager_deinit();
        zyr_events_stop_all();
        zyr_proc_thread_deinit();
    }
};

}  // namespace net_test
