// A clock for the master-node stages that moves only when a test moves it: one-shot calls
// run, in time order, as advance() passes their time.
#pragma once

#include "app/ui/master_node/zyr_stake_stages.h"

#include <QPointer>

#include <functional>
#include <vector>

class StageTestClock : public ZyrStageClock {
public:
    qint64 now = 0;
    qint64 nowMs() const override { return now; }
    void callAfter(int ms, QObject* context, std::function<void()> fn) override
    {
        m_calls.push_back({now + ms, m_order++, context, std::move(fn)});
    }
    // Moves time on, running every call that falls due, in time order.
    void advance(qint64 ms)
    {
        const qint64 end = now + ms;
        for (;;) {
            auto next = m_calls.end();
            for (auto it = m_calls.begin(); it != m_calls.end(); ++it)
                if (it->due <= end && (next == m_calls.end() || it->due < next->due ||
                                       (it->due == next->due && it->order < next->order)))
                    next = it;
            if (next == m_calls.end())
                break;
            Call call = std::move(*next);
            m_calls.erase(next);
            now = call.due;
            if (call.context)
                call.fn();
        }
        now = end;
    }

private:
    struct Call {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::vector<Call> m_calls;
    quint64 m_order = 0;
};
