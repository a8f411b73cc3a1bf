// Collects the SDK log lines written while an object of this class lives (one at a time).
// Lines may come from any thread.
#pragma once

#include "sdk/core/zyr_log.h"

#include <mutex>
#include <string>
#include <vector>

// Swaps the SDK's print callback for one that stores each line, and lowers the log threshold to
// debug so that detailed lines arrive too. The destructor puts back the saved callback and level.
// The callback is a plain function without an object pointer, so the lines and their mutex are
// static and shared.
class LogCapture {
public:
    LogCapture()
    {
        {
            // Empties the shared list before the callback is installed, so lines from an earlier
            // capture are not counted.
            std::lock_guard<std::mutex> lock(s_lock());
            s_lines().clear();
        }
        m_oldLevel = g_zyr_log_level;
        zyr_log_level_set(ZYR_LOG_DEBUG);
        m_previous = zyr_log_set_print_callback(&LogCapture::collect);
    }
    ~LogCapture()
    {
        zyr_log_set_print_callback(m_previous);
        zyr_log_level_set(m_oldLevel);
    }
    // Lines that contain `text`.
    int count(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(s_lock());
        int n = 0;
        for (const auto& line : s_lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines() const
    {
        // Returns a copy made under the lock, so the caller can read it while other threads keep
        // logging.
        std::lock_guard<std::mutex> lock(s_lock());
        return s_lines();
    }

private:
    static std::vector<std::string>& s_lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& s_lock()
    {
        static std::mutex lock;
        return lock;
    }
    static int collect(zyr_log_level, const char* line, size_t len)
    {
        std::lock_guard<std::mutex> lock(s_lock());
        s_lines().emplace_back(line, len);
        return 0;
    }
    zyr_log_print_callback_t m_previous = nullptr;
    zyr_log_level m_oldLevel = ZYR_LOG_INFO;
};
