// The networks manager of the "remote" and "superLight" node modes: polls the node for its
// network list and, after each good list, for the state of every network.
//
// Cycle: the list at start and every 10000 ms until the first answer; 30000 ms after each
// good list, followed by one state request; after a failure (an error answer, no value, or
// no answer within 15000 ms) 2000 ms, twice; the third failure in a row declares the node
// unreachable (isConnectedChanged(false), once) and pauses 10000 ms, after which the count
// starts again. The first good list after a loss republishes the whole list. An empty list
// re-polls every 2000 ms while none is stored. At most one list request is outstanding.
//
// Main thread only: the timers fire there and command answers are delivered there, and only
// while the manager exists.
#pragma once

#include "app/ui/wallet/zyr_network_status_readers.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"

#include <QTimer>

struct ZyrCommandResult;

class ZyrNetworksManagerRemote : public ZyrNetworksManagerBase {
    Q_OBJECT
public:
    explicit ZyrNetworksManagerRemote(ZyrDataHub* hub);
    ~ZyrNetworksManagerRemote() override;

    void startPolling();
    void netListClearAndUpdate() override;

    static constexpr int kStartPollMs = 10000;
    static constexpr int kRetryMs = 2000;
    static constexpr int kGoodPollMs = 30000;
    // The pause after a round of failed tries: 10 s, doubled after each further round that
    // fails too, at most 160 s, until the node answers again.
    static constexpr int kUnreachablePauseMs = 10000;
    static constexpr int kUnreachablePauseMaxMs = 160000;
    static constexpr int kRequestTimeoutMs = 15000;
    static constexpr int kMaxRetries = 3;

    // For tests: the poll timer's interval and state, and the connection state.
    int pollInterval() const { ZYR_ASSERT_MAIN_THREAD(); return m_pollTimer.interval(); }
    bool pollActive() const { ZYR_ASSERT_MAIN_THREAD(); return m_pollTimer.isActive(); }
    bool isRemoteConnected() const { ZYR_ASSERT_MAIN_THREAD(); return m_remoteConnected; }
    int retryCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_retryCount; }
    // The rounds of failed tries since the node last answered.
    int unreachableRounds() const { ZYR_ASSERT_MAIN_THREAD(); return m_unreachableRounds; }

private slots:
    void clearAndUpdateDataSlot();
    void requestNetworkList();
    void onRequestTimeout();

private:
    void networkListRespond(const ZyrCommandResult& reply);
    void networksStatesRespond(const ZyrCommandResult& reply);
    void setRemoteConnected(bool connected);
    void requestNetworskInfo();
    void applyRetryRule();

    QTimer m_pollTimer;
    QTimer m_requestTimeoutTimer;
    bool m_requestInFlight = false;
    bool m_remoteConnected = false;
    bool m_forceFullUpdate = false;
    int m_retryCount = 0;
    int m_unreachableRounds = 0;
    ZyrNetworkStatus::OnlineMemory m_online;
};
