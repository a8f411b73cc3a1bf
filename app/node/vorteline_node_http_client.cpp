// Node HTTP transport; see vorteline_node_http_client.h.
//
// A node reached over plain HTTP is asked on the calling thread (PlainHttpExchange, which
// reads a large reply straight into one buffer); a node over TLS through the application's
// HTTP client, whose callbacks run on its worker thread. Each request has one shared record,
// held by post(), the registry of waiting requests and the HTTP client's two callbacks, so a
// reply that arrives after post() gave up still writes into a living record. Lock order: the
// registry lock before a record's lock, a record's lock before its exchange's; post() never
// holds both of the first two.
#include "app/node/vorteline_node_http_client.h"

#include "app/core/zyr_log_message.h"
#include "app/node/node_plain_http.h"
#include "app/node/vorteline_node.h"
#include "app/node/zyr_http_client.h"

#include <atomic>
#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Zyr::vorteline_node {

namespace {

const char TAG[] = "VortelineNodeHttpClient";
constexpr size_t LARGE_BODY = 52428800;

struct SharedResponseData {
    std::mutex mutex;
    std::condition_variable cv;
    bool completed = false;
    std::string responseBody;
    std::map<std::string, std::string> responseHeaders;
    int statusCode = 0;
    int errorCode = 0;
    std::string errorMessage;
    bool hasError = false;
    bool knownFailure = false;  // the same failure as the last one logged for this node
    PlainHttpExchange* exchange = nullptr;  // the plain-HTTP exchange running for it, if any
};

std::mutex s_operationsMutex;
// The checker has its own leaf lock: post() asks it while holding a record's lock.
std::mutex s_checkerMutex;
std::function<bool()> s_externalShutdownChecker;
std::vector<std::shared_ptr<SharedResponseData>> s_activeWaits;
std::atomic<bool> s_nodeUnavailable{false};
std::atomic<bool> s_shuttingDown{false};
std::atomic<int> s_waitTimeoutMs{90000};
std::atomic<uint64_t> s_replyMax{VortelineNodeHttpClient::kReplyMax};

// Bytes of request bodies handed to the node link whose requests have not ended yet.
std::mutex s_sendMutex;
uint64_t s_sendQueued = 0;

// Holds a request's body in the link's send count for the request's lifetime. A request that
// would take the count past kSendMax is refused, except a lone one: the caller holds its body
// already, and a node that never reads then keeps one request waiting, not a growing queue.
class SendReservation {
public:
    explicit SendReservation(uint64_t bytes) : m_bytes(bytes)
    {
        std::lock_guard lock(s_sendMutex);
        m_queuedBefore = s_sendQueued;
        if (s_sendQueued != 0 && s_sendQueued + bytes > VortelineNodeHttpClient::kSendMax)
            return;
        s_sendQueued += bytes;
        m_held = true;
    }
    ~SendReservation()
    {
        if (!m_held)
            return;
        std::lock_guard lock(s_sendMutex);
        s_sendQueued -= m_bytes;
    }
    SendReservation(const SendReservation&) = delete;
    SendReservation& operator=(const SendReservation&) = delete;
    bool held() const { return m_held; }
    uint64_t queuedBefore() const { return m_queuedBefore; }

private:
    uint64_t m_bytes;
    uint64_t m_queuedBefore = 0;
    bool m_held = false;
};

bool s_askChecker()
{
    std::function<bool()> checker;
    {
        std::lock_guard lock(s_checkerMutex);
        checker = s_externalShutdownChecker;
    }
    return checker && checker();
}

void s_registerWait(const std::shared_ptr<SharedResponseData>& record)
{
    std::lock_guard lock(s_operationsMutex);
    s_activeWaits.push_back(record);
}

void s_unregisterWait(const std::shared_ptr<SharedResponseData>& record)
{
    std::lock_guard lock(s_operationsMutex);
    for (auto it = s_activeWaits.begin(); it != s_activeWaits.end(); ++it)
        if (*it == record) {
            s_activeWaits.erase(it);
            return;
        }
}

// The last failure logged per node ("host:port"). A node that stays unreachable is polled
// every few seconds; its failure is logged once when it starts or changes, and once more
// when the node answers again, not at every poll.
std::mutex s_linkMutex;
std::map<std::string, std::string> s_linkFailures;

// Whether `failure` is new for `node` (and records it).
bool s_noteFailure(const std::string& node, const std::string& failure)
{
    std::lock_guard lock(s_linkMutex);
    auto [it, added] = s_linkFailures.try_emplace(node, failure);
    if (added)
        return true;
    if (it->second == failure)
        return false;
    it->second = failure;
    return true;
}

// Whether `node` had a logged failure (and forgets it).
bool s_noteAnswer(const std::string& node)
{
    std::lock_guard lock(s_linkMutex);
    return s_linkFailures.erase(node) > 0;
}

// A reply came (whatever its status).
void s_takeAnswer(const std::shared_ptr<SharedResponseData>& record, const std::string& node, std::string&& data,
                  const ZyrHttpClient::Headers& headers, int status)
{
    const bool empty = data.empty();
    if (s_noteAnswer(node))
        ZyrLogMessage(ZYR_LOG_INFO, TAG) << "Node" << node << "answers again";
    {
        std::lock_guard lock(record->mutex);
        record->statusCode = status;
        record->responseBody = std::move(data);
        record->responseHeaders = headers;
        record->completed = true;
    }
    if (empty)
        ZyrLogMessage(ZYR_LOG_DEBUG, TAG) << "Empty response data, status:" << status;
    record->cv.notify_one();
}

// The request failed (ZyrHttpClient::ERR_* or a system error number).
void s_takeFailure(const std::shared_ptr<SharedResponseData>& record, const std::string& node, int code,
                   const std::string& message)
{
    const bool known = !s_noteFailure(node, std::to_string(code) + " " + message);
    ZyrLogMessage(known ? ZYR_LOG_DEBUG : ZYR_LOG_ERROR, TAG) << "HTTP error:" << code << message << "node" << node;
    {
        std::lock_guard lock(record->mutex);
        record->knownFailure = known;
        record->errorCode = code;
        record->errorMessage = message;
        record->hasError = true;
        record->completed = true;
    }
    record->cv.notify_one();
}

// Marks a waiting record ended and wakes its plain-HTTP exchange; with its lock held.
void s_endWaitLocked(SharedResponseData& record)
{
    record.completed = true;
    if (record.exchange)
        record.exchange->wake();
}

}  // namespace

bool VortelineNodeHttpClient::parseUrl(const std::string& url, Target& target, std::string& reason)
{
    target = Target{};
    std::string rest = url;
    if (rest.rfind("https://", 0) == 0) {
        target.tls = true;
        target.port = 443;
        rest.erase(0, 8);
    } else if (rest.rfind("http://", 0) == 0) {
        rest.erase(0, 7);
    }
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos)
        target.path = rest.substr(slash);
    const size_t colon = authority.find(':');
    target.host = authority.substr(0, colon);
    if (colon == std::string::npos)
        return true;
    const std::string portText = authority.substr(colon + 1);
    if (!parsePortText(portText, target.port)) {
        reason = "bad port \"" + portText + "\" in node address";
        return false;
    }
    return true;
}

std::string VortelineNodeHttpClient::postJson(const std::string& url, const std::string& body, bool isLocalSocket)
{
    return post(url, body, isLocalSocket);
}

namespace {
thread_local int t_lastStatus = 0;
}  // namespace

int VortelineNodeHttpClient::lastStatus()
{
    return t_lastStatus;
}

std::string VortelineNodeHttpClient::post(const std::string& url, const std::string& body, bool isLocalSocket)
{
    t_lastStatus = 0;
    if (s_askChecker() || s_shuttingDown.load()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Aborting HTTP request - application is shutting down";
        return {};
    }
    if (s_nodeUnavailable.load())
        return {};
    if (isLocalSocket) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Unix sockets are not supported by HttpClient. URI:" << url;
        return {};
    }
    Target target;
    std::string reason;
    if (!parseUrl(url, target, reason)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Request refused:" << reason;
        return {};
    }
    const SendReservation reservation(body.size());
    if (!reservation.held()) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Request refused: the node link already has" << reservation.queuedBefore()
                                          << "bytes of requests under way, and this one's" << body.size()
                                          << "bytes would pass the limit of" << kSendMax;
        return {};
    }

    ZyrHttpClient client(target.host, target.port);
    client.setUseTls(target.tls);
    client.setReplyMax(s_replyMax.load());
    if (body.size() > LARGE_BODY)
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Request data is very large:" << body.size() << "bytes";

    const std::string node = target.host + ":" + std::to_string(target.port);
    auto record = std::make_shared<SharedResponseData>();
    s_registerWait(record);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_waitTimeoutMs.load());
    // With the record's lock held.
    auto done = [&] {
        const bool checkerSaysStop = s_askChecker();
        return record->completed || s_shuttingDown.load() || s_nodeUnavailable.load() || checkerSaysStop;
    };
    ZyrHttpClient::Cancel cancel = [] {};
    // An invalid host or port goes to the HTTP client, which refuses it and says so.
    if (!target.tls && !client.host().empty() && target.port != 0) {
        PlainHttpExchange exchange;
        PlainHttpExchange::Request request;
        request.host = target.host;
        request.port = target.port;
        request.path = target.path;
        request.body = body.data();
        request.length = body.size();
        request.contentType = "application/json";
        request.replyMax = s_replyMax.load();
        {
            std::lock_guard lock(record->mutex);
            record->exchange = &exchange;
        }
        PlainHttpExchange::Result outcome = exchange.run(request, [&] {
            std::lock_guard lock(record->mutex);
            return done() || std::chrono::steady_clock::now() >= deadline;
        });
        {
            std::lock_guard lock(record->mutex);
            record->exchange = nullptr;
        }
        if (outcome.kind == PlainHttpExchange::Result::Answered)
            s_takeAnswer(record, node, std::move(outcome.body), {}, outcome.status);
        else if (outcome.kind == PlainHttpExchange::Result::Failed)
            s_takeFailure(record, node, outcome.code, outcome.message);
    } else {
        cancel = client.PostForBody(
            target.path, body.data(), body.size(), "application/json",
            [record, node](std::string&& data, const ZyrHttpClient::Headers& headers, int status) {
                s_takeAnswer(record, node, std::move(data), headers, status);
            },
            [record, node](int code, const std::string& message) { s_takeFailure(record, node, code, message); });
    }

    bool hasError = false;
    bool knownFailure = false;
    std::string responseBody;
    int statusCode = 0;
    {
        std::unique_lock lock(record->mutex);
        // Woken by the callbacks and the abort calls; the short slices also notice a
        // shutdown checker that turns true without waking anyone.
        bool ended = done();
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            const auto slice = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(250));
            record->cv.wait_until(lock, slice);
            ended = done();
        }
        if (!ended) {
            ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Request timeout after" << s_waitTimeoutMs.load() / 1000 << "seconds";
            record->hasError = true;
        } else if (!record->completed) {
            ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Aborting request due to application shutdown or node unavailability";
            record->hasError = true;
        }
        hasError = record->hasError;
        knownFailure = record->knownFailure;
        responseBody = std::move(record->responseBody);  // a reply can be up to the client's 10 MiB
        statusCode = record->statusCode;
    }
    s_unregisterWait(record);
    // Whatever ended the wait, the request ends with it: a reply still arriving after a
    // time-out or an abort would only cost the node, the link and memory. (A finished
    // request makes this do nothing.)
    cancel();

    if (hasError) {
        ZyrLogMessage(knownFailure ? ZYR_LOG_DEBUG : ZYR_LOG_ERROR, TAG) << "Request failed with error";
        return {};
    }
    t_lastStatus = statusCode;
    if (!responseBody.empty())
        return responseBody;
    if (statusCode >= 200 && statusCode <= 299)
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Status OK but response is empty - possible buffer truncation";
    else
        ZyrLogMessage(ZYR_LOG_DEBUG, TAG) << "Empty response with status:" << statusCode;
    return {};
}

uint64_t VortelineNodeHttpClient::queuedSendBytes()
{
    std::lock_guard lock(s_sendMutex);
    return s_sendQueued;
}

void VortelineNodeHttpClient::forceAbortAllOperations()
{
    s_shuttingDown.store(true);
    std::lock_guard lock(s_operationsMutex);
    for (const auto& record : s_activeWaits) {
        {
            std::lock_guard recordLock(record->mutex);
            s_endWaitLocked(*record);
        }
        record->cv.notify_one();
    }
}

void VortelineNodeHttpClient::abortActiveRequests()
{
    s_nodeUnavailable.store(true);
    std::lock_guard lock(s_operationsMutex);
    int count = 0;
    for (const auto& record : s_activeWaits) {
        {
            std::lock_guard recordLock(record->mutex);
            if (!record->completed) {
                s_endWaitLocked(*record);
                record->hasError = true;
                ++count;
            }
        }
        record->cv.notify_one();
    }
    ZyrLogMessage(ZYR_LOG_INFO, TAG) << "VortelineNodeHttpClient" << "abortActiveRequests - aborted" << count
                                     << "in-flight request(s)";
}

void VortelineNodeHttpClient::clearAbortFlag()
{
    if (s_nodeUnavailable.exchange(false))
        ZyrLogMessage(ZYR_LOG_INFO, TAG) << "VortelineNodeHttpClient"
                                         << "clearAbortFlag - node marked available, requests resumed";
}

bool VortelineNodeHttpClient::isNodeUnavailable()
{
    return s_nodeUnavailable.load();
}

bool VortelineNodeHttpClient::isShuttingDown()
{
    return s_shuttingDown.load();
}

void VortelineNodeHttpClient::setShutdownChecker(std::function<bool()> checker)
{
    std::lock_guard lock(s_checkerMutex);
    s_externalShutdownChecker = std::move(checker);
}

void VortelineNodeHttpClient::setWaitTimeoutMs(int ms)
{
    s_waitTimeoutMs.store(ms);
}

void VortelineNodeHttpClient::setReplyMax(uint64_t bytes)
{
    s_replyMax.store(bytes);
}

void VortelineNodeHttpClient::resetStateForTests()
{
    s_replyMax.store(kReplyMax);
    s_shuttingDown.store(false);
    s_nodeUnavailable.store(false);
    setShutdownChecker({});
}

}  // namespace Zyr::vorteline_node
