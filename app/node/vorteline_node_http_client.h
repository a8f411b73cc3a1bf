// Carries the node's JSON-RPC bodies over HTTP (or HTTPS) and waits for the reply.
//
// post() blocks its calling thread (never the main thread) until the reply arrives, 90
// seconds pass, or every waiting request is aborted: at shutdown, and when the data
// layer reports the node connection lost; a wait that ends without the reply cancels the
// request and aborts its reply. A reply is at most kReplyMax bytes: a node's reply can carry a
// whole wallet history (about 730 bytes a transaction), so the bound is far above the HTTP
// client's default, yet keeps a hostile node from filling memory. The requests under way carry
// at most kSendMax bytes of bodies in all (a lone larger one excepted), so a node that never
// reads cannot make the wallet's queue grow. Every
// failure returns an empty text and is only logged. An "https://" address is carried over TLS with certificate and host-name
// checks (the application's HTTP client); it is never downgraded to plain HTTP. An "http://"
// address is asked on the calling thread itself (PlainHttpExchange), its reply read straight
// into one buffer. Class-wide state only; thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Zyr::vorteline_node {

class VortelineNodeHttpClient {
public:
    struct Target {
        bool tls = false;
        std::string host;
        uint16_t port = 80;
        std::string path = "/";
    };

    // Splits a node address ("[http://|https://]host[:port][/path]"). False, with a
    // reason, for a port that is not a decimal number from 1 to 65535.
    static bool parseUrl(const std::string& url, Target& target, std::string& reason);

    static std::string post(const std::string& url, const std::string& body, bool isLocalSocket);
    static std::string postJson(const std::string& url, const std::string& body, bool isLocalSocket);

    // The HTTP status of the last post() of the calling thread that got an answer; 0 when it
    // got none (a failure, a time-out, an abort).
    static int lastStatus();

    static void forceAbortAllOperations();
    static void abortActiveRequests();
    static void clearAbortFlag();
    static bool isNodeUnavailable();
    static bool isShuttingDown();
    static void setShutdownChecker(std::function<bool()> checker);

    // How long post() waits for a reply (90000 ms; tests shorten it).
    static void setWaitTimeoutMs(int ms);
    // The largest reply taken (kReplyMax; tests lower it).
    static constexpr uint64_t kReplyMax = 134217728;  // 128 MiB
    static void setReplyMax(uint64_t bytes);
    // The most request-body bytes under way on the node link at once (4 MiB): a request that
    // would pass it fails at once (an empty text, logged), unless it is the only one; a node
    // that never reads thus keeps at most this much waiting to be sent.
    static constexpr uint64_t kSendMax = 4194304;  // 4 MiB
    // Request-body bytes of the requests under way now.
    static uint64_t queuedSendBytes();
    // Clears the shutdown and node-lost flags and the checker (tests only).
    static void resetStateForTests();
};

}  // namespace Zyr::vorteline_node
