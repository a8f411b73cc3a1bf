// The application's HTTP client: one target host and port (optionally over TLS), a host
// syntax check, and one call per HTTP method plus a file download, each reporting
// through callbacks.
//
// Calls never block: each hands one request to the process-wide HTTP worker thread (a
// toolkit network manager living on its own thread) and returns. The callbacks run on
// that worker thread, except the immediate error of a refused host or port, which runs
// on the caller's thread. Requests outlive the client that started them; each request
// keeps its own copies of the callbacks. TLS requests check the peer's certificate and
// host name; redirects (when on) never go from https to plain http.
//
// A reply read whole (every reply without a progress callback, and one with it that is not
// streamed) is at most kReplyMax bytes (or what setReplyMax sets), chunked or not: a longer one is aborted as soon as it
// passes the limit (or announces a longer Content-Length) and ends in ERR_TOO_LARGE. Only the
// pieces handed to a progress callback are not counted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class ZyrHttpClient {
public:
    using Headers = std::map<std::string, std::string>;
    // body is borrowed for the call only; it is null when the reply has no body.
    using ResponseCallback = std::function<void(const char* body, uint64_t length, const Headers& headers, int status)>;
    // The body handed over whole (moved, empty when the reply has none): no copy of a
    // large reply is left behind.
    using BodyCallback = std::function<void(std::string&& body, const Headers& headers, int status)>;
    using ProgressCallback = std::function<void(const char* chunk, uint64_t length, uint64_t total)>;
    using ErrorCallback = std::function<void(int code, const std::string& message)>;
    using DownloadProgressCallback = std::function<void(uint64_t received, uint64_t total)>;
    // Stops its request from any thread: the reply is aborted (or the request never starts)
    // and, from then on, none of the request's callbacks runs. Does nothing once the request
    // has ended.
    using Cancel = std::function<void()>;

    static constexpr uint64_t kReplyMax = 10485760;  // 10 MiB, the SDK client's limit

    // Error codes of the error callback (positive codes are system error numbers).
    enum : int {
        ERR_CONNECTION = -1,
        ERR_TIMEOUT = -2,
        ERR_SSL = -3,
        ERR_DNS = -4,
        ERR_INVALID_RESPONSE = -5,
        ERR_PARTIAL = -6,
        ERR_HEADERS_ONLY = -7,
        ERR_NO_REPLY = -8,
        ERR_TOO_LARGE = -9,
    };

    ZyrHttpClient();
    ZyrHttpClient(const std::string& host, uint16_t port);
    virtual ~ZyrHttpClient();

    void setHost(const std::string& host);
    void setPort(uint16_t port);
    void setAutoRedirect(bool on);
    void setUseTls(bool on);
    // The largest reply read whole by this client's requests (default kReplyMax).
    void setReplyMax(uint64_t bytes);
    std::string host() const;
    uint16_t port() const;
    bool useTls() const;

    static bool isValidHost(const std::string& host);
    static std::string headersToString(const Headers& headers);
    static std::string errorMessage(int code);
    // Certificates (PEM file) trusted as issuers for TLS requests besides the system's,
    // for a node with a private certificate. False when the file holds none.
    static bool addTrustedCaCertificates(const std::string& pemPath);
    static void clearTrustedCaCertificates();
    // Connect and read time-out of every request, in milliseconds (default 60000).
    static void setTransferTimeoutMs(int ms);
    static int transferTimeoutMs();

    void Get(const std::string& path, const Headers& headers, ResponseCallback response,
             ProgressCallback progress, ErrorCallback error);
    void Get(const std::string& path, const Headers& headers, ResponseCallback response, ErrorCallback error);
    void Get(const std::string& path, ResponseCallback response, ErrorCallback error);
    void Head(const std::string& path, const Headers& headers, ResponseCallback response, ErrorCallback error);
    void Head(const std::string& path, ResponseCallback response, ErrorCallback error);
    void Post(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
              const Headers& headers, ResponseCallback response, ErrorCallback error);
    void Post(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
              ResponseCallback response, ErrorCallback error);
    // Post answering through a BodyCallback; the answer stops the request.
    Cancel PostForBody(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
                       BodyCallback response, ErrorCallback error);
    void Put(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
             ResponseCallback response, ErrorCallback error);
    void Delete(const std::string& path, ResponseCallback response, ErrorCallback error);

    // GET into a file. With `resume` the file is appended to and the count starts at its
    // size. Only a 200 reply's body is written; the file holds the body once.
    void downloadFile(const std::string& path, const std::string& filePath, const Headers& headers,
                      DownloadProgressCallback downloadProgress, ErrorCallback error, bool resume);

private:
    Cancel sendRequestThreadSafe(const std::string& method, const std::string& path, const char* body,
                                 uint64_t length, const std::string& contentType, const Headers& headers,
                                 ResponseCallback response, ProgressCallback progress, ErrorCallback error,
                                 BodyCallback bodyResponse = {});

    mutable std::mutex m_mutex;
    std::string m_host;
    uint16_t m_port = 0;
    bool m_autoRedirect = true;
    bool m_useTls = false;
    uint64_t m_replyMax = kReplyMax;
};
