// The modules controller as the DEX module's tests give it: services only where a test
// gives them, and the QML engine only where a test publishes the module to a page. SrvDexShots holds the module's single
// shots until the test fires them.
#pragma once

#include "app/core/zyr_module_host.h"

#include <functional>
#include <map>
#include <vector>

class SrvDexTestHost : public ZyrModuleHost {
public:
    explicit SrvDexTestHost(QQmlApplicationEngine* engine = nullptr, ZyrServiceControllerBase* services = nullptr)
        : m_engine(engine), m_services(services)
    {
    }
    ZyrServiceControllerBase* services() const override { return m_services; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }

private:
    QQmlApplicationEngine* m_engine;
    ZyrServiceControllerBase* m_services;
};

// Single shots wait here, by their delay, until the test fires those of one delay.
struct SrvDexShots {
    std::multimap<int, std::function<void()>> pending;
    auto scheduler()
    {
        return [this](int ms, std::function<void()> task) { pending.emplace(ms, std::move(task)); };
    }
    void fire(int ms)
    {
        auto range = pending.equal_range(ms);
        std::vector<std::function<void()>> tasks;
        for (auto it = range.first; it != range.second; ++it)
            tasks.push_back(it->second);
        pending.erase(range.first, range.second);
        for (auto& task : tasks)
            task();
    }
    size_t count(int ms) const { return pending.count(ms); }
};
