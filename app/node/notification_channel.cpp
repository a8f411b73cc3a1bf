// Notification channel over POSIX sockets, and opening it from the node's
// configuration; see notification_channel.h.
#include "app/node/notification_channel.h"

#include "app/core/zyr_log_message.h"
#include "app/node/notify_splitter.h"
#include "app/node/vorteline_node.h"
#include "app/node/zyr_json_document.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Zyr::vorteline_node {

namespace notify {

namespace {

// Keeps one stream connection to the node open from a dedicated thread and passes the JSON
// messages it receives to the registered callbacks. The loop gets a socket from the derived
// class's openConnection(), waits on it in short polls, feeds the bytes to the splitter and writes
// each parsed piece out again as compact text. Other threads leave the socket alone while the loop
// runs and set atomic flags that it checks between waits. openNotificationChannel() picks the
// local or TCP variant from the configuration.
constexpr int CONNECT_TIMEOUT_MS = 3000;
// On Linux sun_path holds 108 bytes, so 107 characters leave one for the closing NUL.
constexpr size_t LOCAL_PATH_MAX = 107;

// Connects `fd` within the time limit; the socket stays blocking afterwards.
bool s_connectWithin(int fd, const sockaddr* addr, socklen_t len)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, addr, len);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = -1;
        if (::poll(&p, 1, CONNECT_TIMEOUT_MS) == 1) {
            int err = 0;
            socklen_t errLen = sizeof err;
            // Writable only means the attempt has ended, well or badly; SO_ERROR tells which. A
            // timeout or an interrupted poll() leaves rc at -1 and counts as a failed connect.
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0)
                rc = 0;
        }
    }
    fcntl(fd, F_SETFL, flags);
    return rc == 0;
}

}  // namespace

VortelineNotificationChannel::~VortelineNotificationChannel() = default;

void VortelineNotificationChannel::addNotifyDataCallback(DataCallback callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_dataCallbacks.push_back(std::move(callback));
}

void VortelineNotificationChannel::addNotifyStatusCallback(StatusCallback callback)
{
    std::lock_guard lock(m_callbackMutex);
    m_statusCallbacks.push_back(std::move(callback));
}

void VortelineNotificationChannel::clearAllCallbacks()
{
    std::lock_guard lock(m_callbackMutex);
    m_dataCallbacks.clear();
    m_statusCallbacks.clear();
}

void VortelineNotificationChannel::notifyAllCallbacks(const std::string& json)
{
    // Held across the calls, so clearAllCallbacks() on another thread waits until this round ends.
    std::lock_guard lock(m_callbackMutex);
    for (size_t i = 0; i < m_dataCallbacks.size(); ++i)
        if (m_dataCallbacks[i])
            m_dataCallbacks[i](json);
}

void VortelineNotificationChannel::notifyStatusCallbacks(E_NOTIFY_STATUS status)
{
    std::lock_guard lock(m_callbackMutex);
    for (size_t i = 0; i < m_statusCallbacks.size(); ++i)
        if (m_statusCallbacks[i])
            m_statusCallbacks[i](status);
}

bool VortelineNotificationChannel::status()
{
    return m_connected.load();
}

void VortelineNotificationChannel::reconnect()
{
    // Only asks for the close: the socket belongs to the I/O thread, which sees the flag at its
    // next turn, up to about 500 ms later when it is waiting in poll().
    m_closeRequested.store(true);
    // exchange() lets one caller alone see the change from true to false, so this and the later
    // closeSocket() do not both report the same loss.
    if (m_connected.exchange(false))
        notifyStatusCallbacks(NOTIFY_NOT_CONNECTED);
}

void VortelineNotificationChannel::startIo()
{
    m_thread = std::thread([this] { ioLoop(); });
}

// Called from the derived destructors because the loop uses the virtual openConnection() and
// tag(), which must still resolve to the derived class. It must not run on the I/O thread, as a
// thread cannot join itself.
void VortelineNotificationChannel::stopIo()
{
    m_running.store(false);
    if (m_thread.joinable())
        m_thread.join();
    // Must follow the join: only then is no other thread using m_socket. If the channel was still
    // connected, status 0 is reported from here.
    closeSocket();
}

void VortelineNotificationChannel::closeSocket()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    if (m_connected.exchange(false))
        notifyStatusCallbacks(NOTIFY_NOT_CONNECTED);
}

// Sleeps in 50 ms steps so that stopIo() need not wait out the full time: 1000 ms is up to 20
// steps, and the wait ends within about one step of m_running going false.
void VortelineNotificationChannel::pause(int ms)
{
    for (int waited = 0; waited < ms && m_running.load(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void VortelineNotificationChannel::ioLoop()
{
    ZyrNotifySplitter splitter(MAX_MESSAGE);
    char buffer[8192];
    auto onPiece = [this](std::string_view piece) {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(QByteArray(piece.data(), qsizetype(piece.size())));
        if (doc.hasError()) {
            ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "Notify parse error:" << doc.errorString().toStdString();
            return;
        }
        notifyAllCallbacks(doc.toJson(false).toStdString());
    };
    auto onOverflow = [this](size_t dropped) {
        ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "Notify message longer than" << MAX_MESSAGE
                                              << "bytes dropped after" << dropped << "bytes; waiting for the next one";
    };
    while (m_running.load()) {
        // exchange() comes first so that a request is used up even with no socket open; otherwise
        // it would linger and close the next fresh connection. No pause follows, so the new
        // connect is tried at once.
        if (m_closeRequested.exchange(false) && m_socket >= 0) {
            closeSocket();
            // Half a message from the old connection must not be joined to the first bytes of the
            // new one.
            splitter.reset();
        }
        if (m_socket < 0) {
            m_socket = openConnection();
            if (m_socket < 0) {
                pause(1000);
                continue;
            }
            m_connected.store(true);
            notifyStatusCallbacks(NOTIFY_CONNECTED);
        }
        pollfd p{m_socket, POLLIN, 0};
        const int rc = ::poll(&p, 1, 500);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            ZyrLogMessage(ZYR_LOG_ERROR, tag()) << "poll() error";
            closeSocket();
            splitter.reset();
            continue;
        }
        if (rc == 0)
            continue;
        // A hangup can be reported together with unread data. While POLLIN is set the data is read
        // first, and the end then shows up as recv() returning 0 or an error.
        if (!(p.revents & POLLIN) && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "Socket error/hangup, reconnecting...";
            closeSocket();
            splitter.reset();
            pause(1000);
            continue;
        }
        if (!(p.revents & POLLIN))
            continue;
        const ssize_t got = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            splitter.feed(buffer, size_t(got), onPiece, onOverflow);
            continue;
        }
        if (got == 0)
            ZyrLogMessage(ZYR_LOG_DEBUG, tag()) << "Server closed connection";
        else if (errno == EINTR)
            continue;
        else
            ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "recv() error";
        closeSocket();
        splitter.reset();
        pause(1000);
    }
}

NotificationChannelTcpSocketImpl::NotificationChannelTcpSocketImpl(const std::string& host, int port)
    : m_host(host), m_port(port)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, tag()) << "Notify Channel TCP CTOR - open channel" << m_host << ":" << m_port;
    startIo();
}

NotificationChannelTcpSocketImpl::~NotificationChannelTcpSocketImpl()
{
    stopIo();
}

int NotificationChannelTcpSocketImpl::openConnection()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, tag()) << "socket() failed";
        return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(m_port));
    // Numeric IPv4 text is used directly; other text goes to the resolver, which is asked for IPv4
    // alone, and the first answer is taken.
    if (inet_pton(AF_INET, m_host.c_str(), &addr.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(m_host.c_str(), nullptr, &hints, &found) != 0 || !found) {
            ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "Cannot resolve" << m_host;
            ::close(fd);
            return -1;
        }
        // Only the address is copied: the lookup was given no service, so the port set above must
        // stay.
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    if (!s_connectWithin(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr)) {
        ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "connect() to" << m_host << ":" << m_port << "failed";
        ::close(fd);
        return -1;
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, tag()) << "Connected to" << m_host << ":" << m_port;
    return fd;
}

NotificationChannelLocalSocketImpl::NotificationChannelLocalSocketImpl(const std::string& path) : m_path(path)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, tag()) << "Notify Channel LOCALSOCKET CTOR -" << m_path;
    startIo();
}

NotificationChannelLocalSocketImpl::~NotificationChannelLocalSocketImpl()
{
    stopIo();
}

int NotificationChannelLocalSocketImpl::openConnection()
{
    if (m_path.size() > LOCAL_PATH_MAX) {
        ZyrLogMessage(ZYR_LOG_ERROR, tag()) << "Unix socket path too long:" << m_path;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ZyrLogMessage(ZYR_LOG_ERROR, tag()) << "socket() failed";
        return -1;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The zeroed addr supplies the closing NUL, since the length check above leaves at least one
    // byte after the path.
    std::memcpy(addr.sun_path, m_path.data(), m_path.size());
    if (!s_connectWithin(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr)) {
        ZyrLogMessage(ZYR_LOG_WARNING, tag()) << "connect() to" << m_path << "failed";
        ::close(fd);
        return -1;
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, tag()) << "Connected to" << m_path;
    return fd;
}

}  // namespace notify

// Returns an empty pointer when no usable address is configured. Otherwise the channel comes back
// with its thread started but perhaps not yet connected; a failed connect is retried by the loop
// and not reported to the caller.
std::shared_ptr<notify::VortelineNotificationChannel> VortelineNodeFsBasedImpl::openNotificationChannel()
{
    const char TAG[] = "VortelineNodeFsBased";
    const std::string listenAddress = configValue("vorteline-node", "notify_server", "listen_address");
    const std::string listenPath = configValue("vorteline-node", "notify_server", "listen_path");
    // A configured path wins; the TCP address is used only when listen_path is empty.
    const bool local = !listenPath.empty();
    bool found = false;
    const std::string element = get_first_from_config_array(local ? listenPath : listenAddress, &found);
    if (!found) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Notify: Bad configuration: listen-address";
        return {};
    }
    const std::vector<std::string> pieces = tokenize_by(element, ETokenizeBy::COLON);
    if (local) {
        std::error_code ec;
        // A relative path is taken from the configuration directory, while an absolute one
        // replaces it under the rules of operator/. weakly_canonical() accepts a path whose last
        // parts do not exist, so the socket file need not be there yet.
        const std::string path =
            std::filesystem::absolute(std::filesystem::weakly_canonical(nodeConfigDir / pieces[0], ec)).generic_string();
        ZyrLogMessage(ZYR_LOG_DEBUG, TAG) << "NOTIFICATION CONNECT DATA: " << path << " : " << 0;
        return std::make_shared<notify::NotificationChannelLocalSocketImpl>(path);
    }
    uint16_t port = 0;
    if (pieces.size() != 2 || !parsePortText(pieces[1], port)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Notify: Bad configuration: listen-address" << element;
        return {};
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, TAG) << "NOTIFICATION CONNECT DATA: " << pieces[0] << " : " << port;
    return std::make_shared<notify::NotificationChannelTcpSocketImpl>(pieces[0], port);
}

}  // namespace Zyr::vorteline_node
