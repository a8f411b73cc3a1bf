// The networks manager of the "remote" and "superLight" node modes: polls the node for its
// network list and, after each good list, for the state of every network.
//
// Cycle: the list at start and every 10000 ms until the first answer; 30000 ms after each
// good list, followed by one state request. After a failure (an error answer, no value, or
// no answer within 15000 ms) the pause grows: 2000 ms after the first failure in a row, twice
// as long after each further one, at most 30000 ms; a good list starts it at 2000 ms again.
// The third failure in a row declares the node unreachable (isConnectedChanged(false), once).
// The first good list after a loss republishes the whole list. An empty list re-polls every
// 2000 ms while none is stored. At most one list request is outstanding.
//
// Failures in a row are one lasting condition in the log: a warning with its cause when it
// begins, at most one counted line a minute while it lasts (on the one clock), and one line
// when the node gives its list again; the requests in between write no line of the manager.
//
// Main thread only: the timers fire there and command answers are delivered there, and only
// while the manager exists.
#pragma once

#include "app/ui/wallet/zyr_network_status_readers.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"

#include <QTimer>

#include "sdk/core/zyr_lasting.h"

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
    static constexpr int kBackoffCapMs = 30000;
    static constexpr int kRequestTimeoutMs = 15000;
    static constexpr int kMaxRetries = 3;
    // The pause after the n-th failure in a row (n >= 1).
    static int backoffMs(int failures);

    // For tests: the poll timer's interval and state, and the connection state.
    int pollInterval() const { ZYR_ASSERT_MAIN_THREAD(); return m_pollTimer.interval(); }
    bool pollActive() const { ZYR_ASSERT_MAIN_THREAD(); return m_pollTimer.isActive(); }
    bool isRemoteConnected() const { ZYR_ASSERT_MAIN_THREAD(); return m_remoteConnected; }
    int retryCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_retryCount; }
    bool requestInFlight() const { ZYR_ASSERT_MAIN_THREAD(); return m_requestInFlight; }

private slots:
    void clearAndUpdateDataSlot();
    void requestNetworkList();
    void onRequestTimeout();

private:
    void networkListRespond(const ZyrCommandResult& reply);
    void nodeAnswered();
    void networksStatesRespond(const ZyrCommandResult& reply);
    void setRemoteConnected(bool connected);
    void requestNetworskInfo();
    void applyRetryRule(const char* cause);

    QTimer m_pollTimer;
    QTimer m_requestTimeoutTimer;
    bool m_requestInFlight = false;
    // The network-list request whose answer counts: a request given up (timed out, or the node
    // changed) takes a new number, so its late answer is neither a second failure nor the end of
    // the request in flight after it.
    quint64 m_requestSerial = 0;
    bool m_remoteConnected = false;
    bool m_forceFullUpdate = false;
    int m_retryCount = 0;  // failures in a row
    zyr_lasting m_failing;
    ZyrNetworkStatus::OnlineMemory m_online;
};
