// The node link's exchange with a node reached over plain HTTP: one request, run on the calling
// thread through libcurl, its reply read with large reads straight into one buffer reserved
// from the announced length. A node's reply can be a whole wallet history of tens of
// megabytes; the toolkit's stack hands such a body through two threads and three copies, which
// cost about as much again as the transfer itself. Requests over TLS stay on the application's
// HTTP client (its certificate store and trusted issuers).
//
// It answers as the application's HTTP client does: the same error codes
// (ZyrHttpClient::ERR_*), the reply limit checked against the announced length before the body
// and against every byte after it, the client's transfer time-out (no byte either way for that
// long), redirects followed (unless asked not to) but never from https to http, no proxy. Each
// thread keeps its connections open between exchanges, as the toolkit keeps them.
//
// The application's HTTP client sends its plain-HTTP requests that are read whole through it
// too: the toolkit's reader of a chunked reply keeps reading while the sender keeps the socket
// full, so an endless chunked reply grew in memory without bound before the limit was seen.
//
// Threads: run() belongs to the thread that calls it; wake() may be called from any thread
// while the exchange object lives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace Zyr::vorteline_node {

class PlainHttpExchange {
public:
    struct Request {
        std::string method = "POST";  // GET, HEAD, POST or any other verb
        std::string host;  // a valid host name or IPv4 address (ZyrHttpClient::isValidHost)
        uint16_t port = 80;
        std::string path = "/";
        const char* body = nullptr;  // borrowed for the call
        uint64_t length = 0;
        std::string contentType;
        std::map<std::string, std::string> headers;  // further request headers
        bool followRedirects = true;
        uint64_t replyMax = 0;
        // Streaming: asked once the headers of a successful final reply are in; true hands its
        // body to `piece` as it arrives (no reply limit then), and the result carries no body.
        std::function<bool(int status, const std::map<std::string, std::string>& headers)> streams;
        std::function<void(const char* data, size_t length, uint64_t announced)> piece;
    };
    struct Result {
        enum Kind { Answered, Failed, Stopped } kind = Failed;
        int status = 0;     // Answered: the HTTP status
        std::string body;   // Answered: the whole body (empty when there is none)
        std::map<std::string, std::string> headers;  // Answered: the final reply's headers
        int code = 0;       // Failed: ZyrHttpClient::ERR_*
        std::string message;
    };

    // Runs the exchange until the reply is in or it fails, or until `stop` (asked at least
    // every 250 ms and at once after each wake()) says to end it: the reply is then dropped and
    // its connection closed.
    Result run(const Request& request, const std::function<bool()>& stop);
    // Makes a running exchange ask its `stop` now.
    void wake();

private:
    std::mutex m_mutex;
    void* m_multi = nullptr;  // the running exchange's libcurl multi handle
};

}  // namespace Zyr::vorteline_node
