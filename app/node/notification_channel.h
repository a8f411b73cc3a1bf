// The receiving end of the local node's notification stream, over TCP or a local socket.
//
// A channel runs its own I/O thread from construction to destruction: it connects,
// reconnects one second after a failed connect or a broken connection, cuts the stream
// into messages (ZyrNotifySplitter: messages split across reads are reassembled, and an
// oversized one is dropped and logged) and hands each message, as compact JSON text, to
// the data callbacks; connection changes (1 connected, 0 not) go to the status
// callbacks. Callbacks run on the I/O thread (status 0 also on the thread that calls
// reconnect() or destroys the channel); the lists are guarded, so callbacks may be added
// or cleared at any time, and none runs after clearAllCallbacks() returns.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zyr::vorteline_node::notify {

enum E_NOTIFY_STATUS : int { NOTIFY_NOT_CONNECTED = 0, NOTIFY_CONNECTED = 1 };

class VortelineNotificationChannel {
public:
    using DataCallback = std::function<void(const std::string& json)>;
    using StatusCallback = std::function<void(const E_NOTIFY_STATUS& status)>;

    virtual ~VortelineNotificationChannel();

    void addNotifyDataCallback(DataCallback callback);
    void addNotifyStatusCallback(StatusCallback callback);
    void clearAllCallbacks();
    void notifyAllCallbacks(const std::string& json);
    void notifyStatusCallbacks(E_NOTIFY_STATUS status);

    virtual bool status();
    // Drops the connection (status 0 when it was up); the I/O thread connects again.
    virtual void reconnect();

    // Largest message accepted (1 MiB); longer ones are dropped.
    static constexpr size_t MAX_MESSAGE = 1024 * 1024;

protected:
    VortelineNotificationChannel() = default;
    // Derived constructors start the thread once their own fields are set, and derived
    // destructors stop it before those fields go.
    void startIo();
    void stopIo();
    // A connected stream socket, or -1 (the reason logged).
    virtual int openConnection() = 0;
    virtual const char* tag() const = 0;

private:
    void ioLoop();
    void closeSocket();
    void pause(int ms);

    std::recursive_mutex m_callbackMutex;
    std::vector<DataCallback> m_dataCallbacks;
    std::vector<StatusCallback> m_statusCallbacks;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_closeRequested{false};
    int m_socket = -1;  // I/O thread only
    std::thread m_thread;
};

class NotificationChannelTcpSocketImpl : public VortelineNotificationChannel {
public:
    NotificationChannelTcpSocketImpl(const std::string& host, int port);
    ~NotificationChannelTcpSocketImpl() override;

protected:
    int openConnection() override;
    const char* tag() const override { return "NotifyTcpSocket"; }

private:
    std::string m_host;
    int m_port;
};

class NotificationChannelLocalSocketImpl : public VortelineNotificationChannel {
public:
    explicit NotificationChannelLocalSocketImpl(const std::string& path);
    ~NotificationChannelLocalSocketImpl() override;

protected:
    int openConnection() override;
    const char* tag() const override { return "NotifyLocalSocket"; }

private:
    std::string m_path;
};

}  // namespace Zyr::vorteline_node::notify
