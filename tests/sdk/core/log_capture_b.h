// Collects the SDK log lines written while an instance is alive (all levels).
#pragma once

#include "sdk/core/zyr_log.h"

#include <string>
#include <vector>

// Instances on one thread share a single line buffer, so creating another one empties what was
// collected before.
class LogCaptureB {
public:
    LogCaptureB() {
        lines().clear();
        // The level is saved before it is raised, so that the destructor can put it back.
        m_level = zyr_log_level_get();
        zyr_log_level_set(ZYR_LOG_DEBUG);
        m_prev = zyr_log_set_print_callback(&LogCaptureB::hook);
    }
    ~LogCaptureB() {
        zyr_log_set_print_callback(m_prev);
        zyr_log_level_set(m_level);
    }
    // Static because the hook is a plain function without an instance; thread_local keeps lines
    // logged by other threads out of this thread's counts.
    static std::vector<std::string> &lines() {
        static thread_local std::vector<std::string> v;
        return v;
    }
    // Lines at level WRN or above.
    size_t problems() const {
        size_t n = 0;
        // A line counts once, even if it carries several marks.
        for (auto &l : lines())
            if (l.find(" [WRN] ") != std::string::npos || l.find(" [ERR] ") != std::string::npos ||
                l.find(" [ ! ] ") != std::string::npos)
                n++;
        return n;
    }
    bool contains(const std::string &needle) const {
        for (auto &l : lines())
            if (l.find(needle) != std::string::npos)
                return true;
        return false;
    }
    void clear() { lines().clear(); }

private:
    static int hook(zyr_log_level, const char *line, size_t len) {
        lines().emplace_back(line, len);
        return 0;
    }
    zyr_log_level m_level;
    zyr_log_print_callback_t m_prev;
};
