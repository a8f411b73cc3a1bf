// Plain-HTTP exchange of the node link over libcurl; see node_plain_http.h.
//
// Each thread has one libcurl multi handle, kept for the thread's life: it holds the thread's
// open connections, so a worker that asks the same node again reuses its connection. An
// exchange adds one easy handle to it, drives it in slices of at most 250 ms (woken at once by
// wake()) and removes it; a transfer removed before its end closes its connection.
//
// libcurl is opened with the first exchange, not with the program: it and the libraries it
// brings (TLS, Kerberos, LDAP, SSH, HTTP/2) were a part of the dynamic loading before the
// window's first frame. Without it every exchange fails as a connection that did not open.
#include "app/node/node_plain_http.h"

#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_log_message.h"
#include "app/node/zyr_http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <type_traits>

namespace Zyr::vorteline_node {

namespace {

constexpr int kSliceMs = 250;
// Large reads: a history reply of tens of megabytes is taken in a few thousand reads, not in
// the default 16 KiB ones.
constexpr long kReadSize = 512 * 1024;

// The libcurl functions the exchange calls, found in the library opened at the first use.
struct CurlApi {
    bool loaded = false;
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
};

// Opened once, by whichever thread asks first (the library's global set-up included, which
// must not run on two threads at once); kept open for the process's life.
const CurlApi& s_curl()
{
    static const CurlApi api = [] {
        CurlApi a;
        void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            ZyrLogMessage(ZYR_LOG_WARNING, "HttpClient") << "libcurl cannot be opened:" << (why ? why : "");
            return a;
        }
        bool found = true;
        auto take = [lib, &found](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            found = found && fn;
        };
        take(a.global_init, "curl_global_init");
        take(a.easy_init, "curl_easy_init");
        take(a.easy_setopt, "curl_easy_setopt");
        take(a.easy_getinfo, "curl_easy_getinfo");
        take(a.easy_cleanup, "curl_easy_cleanup");
        take(a.multi_init, "curl_multi_init");
        take(a.multi_cleanup, "curl_multi_cleanup");
        take(a.multi_add_handle, "curl_multi_add_handle");
        take(a.multi_remove_handle, "curl_multi_remove_handle");
        take(a.multi_perform, "curl_multi_perform");
        take(a.multi_info_read, "curl_multi_info_read");
        take(a.multi_poll, "curl_multi_poll");
        take(a.multi_wakeup, "curl_multi_wakeup");
        take(a.slist_append, "curl_slist_append");
        take(a.slist_free_all, "curl_slist_free_all");
        if (!found) {
            ZyrLogMessage(ZYR_LOG_WARNING, "HttpClient") << "libcurl lacks a function the node link calls";
            return a;
        }
        a.loaded = a.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return a;
    }();
    return api;
}

struct ThreadHandles {
    CURLM* multi = nullptr;
    ~ThreadHandles()
    {
        if (multi)
            s_curl().multi_cleanup(multi);
    }
};

CURLM* s_threadMulti()
{
    const CurlApi& curl = s_curl();
    if (!curl.loaded)
        return nullptr;
    thread_local ThreadHandles handles;
    if (!handles.multi)
        handles.multi = curl.multi_init();
    return handles.multi;
}

// What the callbacks gather while the reply arrives.
struct Sink {
    std::string body;
    uint64_t replyMax = 0;
    uint64_t announced = 0;  // the current reply's Content-Length, 0 when none
    uint64_t received = 0;   // body bytes of the final reply
    curl_off_t uploaded = 0;
    bool reserved = false;
    bool tooLarge = false;
    bool head = false;  // a HEAD reply's length describes a body that is not sent
    bool streaming = false;  // the current reply's body goes to the request's piece callback
    const PlainHttpExchange::Request* request = nullptr;
    CURL* easy = nullptr;
    std::map<std::string, std::string> headers;  // the current reply's headers
    qint64 lastActivity = 0;                     // ZyrClock::steadyMs() of the last bytes moved
};

bool s_startsWithNoCase(const char* text, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    if (length < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

size_t s_onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t length = size * count;
    sink->lastActivity = ZyrClock::steadyMs();
    if (s_startsWithNoCase(data, length, "http/")) {
        sink->announced = 0;  // a new reply (after a redirect or an interim reply)
        sink->streaming = false;
        sink->headers.clear();
    } else if (s_startsWithNoCase(data, length, "content-length:")) {
        uint64_t value = 0;
        for (size_t i = std::strlen("content-length:"); i < length; ++i) {
            const char c = data[i];
            if (c >= '0' && c <= '9')
                value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + uint64_t(c - '0');
            else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                break;
        }
        sink->announced = value;
    } else if ((length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n')) {
        // The end of a header block: a reply that announces more than the limit is refused
        // before its body (a redirect's own length says nothing of the reply it leads to).
        long status = 0;
        s_curl().easy_getinfo(sink->easy, CURLINFO_RESPONSE_CODE, &status);
        const PlainHttpExchange::Request* request = sink->request;
        if (!sink->head && status >= 200 && status < 300 && request->streams && request->piece
            && request->streams(int(status), sink->headers)) {
            sink->streaming = true;
            return length;
        }
        if (!sink->head && (status < 300 || status >= 400) && sink->announced > sink->replyMax) {
            sink->tooLarge = true;
            return 0;
        }
        return length;
    }
    // "Name: value": kept as the toolkit's client hands headers out (the last of a repeated
    // name wins; empty names and values are dropped).
    if (const void* colon = std::memchr(data, ':', length)) {
        const size_t at = size_t(static_cast<const char*>(colon) - data);
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        size_t nameEnd = at, valueBegin = at + 1, valueEnd = length;
        while (nameEnd > 0 && blank(data[nameEnd - 1]))
            --nameEnd;
        while (valueBegin < valueEnd && blank(data[valueBegin]))
            ++valueBegin;
        while (valueEnd > valueBegin && blank(data[valueEnd - 1]))
            --valueEnd;
        if (nameEnd > 0 && valueEnd > valueBegin)
            sink->headers[std::string(data, nameEnd)] = std::string(data + valueBegin, valueEnd - valueBegin);
    }
    return length;
}

size_t s_onBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t length = size * count;
    sink->lastActivity = ZyrClock::steadyMs();
    if (sink->streaming) {
        sink->received += length;
        sink->request->piece(data, length, sink->announced);
        return length;
    }
    if (!sink->reserved) {
        // The announced length (never past the limit) reserved at once: grown piece by piece,
        // a large reply is copied again and its pages touched anew at every doubling.
        if (sink->announced > 0)
            sink->body.reserve(size_t(std::min(sink->announced, sink->replyMax)));
        sink->reserved = true;
    }
    sink->received += length;
    if (sink->body.size() + length > sink->replyMax) {
        sink->tooLarge = true;
        std::string().swap(sink->body);
        return 0;
    }
    sink->body.append(data, length);
    return length;
}

int s_onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* sink = static_cast<Sink*>(user);
    if (uploaded != sink->uploaded) {
        sink->uploaded = uploaded;
        sink->lastActivity = ZyrClock::steadyMs();
    }
    return 0;
}

// The path as a URL's path and query: bytes a URL cannot hold as they stand are escaped, an
// escape already written is kept.
std::string s_urlPath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}#", c)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out.empty() || out[0] != '/' ? "/" + out : out;
}

int s_errorCode(CURLcode rc, long status, bool gotBody)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return ZyrHttpClient::ERR_DNS;
    case CURLE_OPERATION_TIMEDOUT:
        return ZyrHttpClient::ERR_TIMEOUT;
    case CURLE_GOT_NOTHING:
        return ZyrHttpClient::ERR_NO_REPLY;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        if (status > 0)
            return gotBody ? ZyrHttpClient::ERR_PARTIAL : ZyrHttpClient::ERR_HEADERS_ONLY;
        return ZyrHttpClient::ERR_NO_REPLY;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
        return ZyrHttpClient::ERR_SSL;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_URL_MALFORMAT:
        return ZyrHttpClient::ERR_INVALID_RESPONSE;
    default:
        return ZyrHttpClient::ERR_CONNECTION;
    }
}

PlainHttpExchange::Result s_failure(int code)
{
    PlainHttpExchange::Result r;
    r.kind = PlainHttpExchange::Result::Failed;
    r.code = code;
    r.message = ZyrHttpClient::errorMessage(code);
    return r;
}

}  // namespace

void PlainHttpExchange::wake()
{
    std::lock_guard lock(m_mutex);
    if (m_multi)
        s_curl().multi_wakeup(static_cast<CURLM*>(m_multi));
}

PlainHttpExchange::Result PlainHttpExchange::run(const Request& request, const std::function<bool()>& stop)
{
    const CurlApi& curl = s_curl();
    CURLM* multi = s_threadMulti();
    CURL* easy = multi ? curl.easy_init() : nullptr;
    if (!easy)
        return s_failure(ZyrHttpClient::ERR_CONNECTION);

    const int idleMs = ZyrHttpClient::transferTimeoutMs();
    Sink sink;
    sink.replyMax = request.replyMax;
    sink.head = request.method == "HEAD";
    sink.request = &request;
    sink.easy = easy;
    sink.lastActivity = ZyrClock::steadyMs();
    const std::string url = "http://" + request.host + ":" + std::to_string(request.port) + s_urlPath(request.path);
    curl_slist* headers = nullptr;
    headers = curl.slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    headers = curl.slist_append(headers, "Expect:");  // no wait for "100 Continue" before a body
    for (const auto& [name, value] : request.headers) {
        // A name or value carrying a line break would start a header of its own.
        if (name.empty() || name.find_first_of("\r\n:") != std::string::npos
            || value.find_first_of("\r\n") != std::string::npos)
            continue;
        headers = curl.slist_append(headers, (name + ": " + value).c_str());
    }
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");  // what the toolkit's stack sends
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    if (request.method == "GET") {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl.easy_setopt(easy, CURLOPT_POST, 1L);
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.length ? request.body : "");
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.length));
        if (request.method != "POST")
            curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl.easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy, whatever the environment names
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, idleMs)));
    curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, kReadSize);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, s_onHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &sink);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, s_onBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, s_onProgress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &sink);

    Result result;
    bool ended = false, stopped = false, idle = false;
    CURLcode rc = CURLE_OK;
    if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
        ended = true;
        rc = CURLE_FAILED_INIT;
    } else {
        std::lock_guard lock(m_mutex);
        m_multi = multi;
    }
    while (!ended) {
        int running = 0;
        if (curl.multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl.multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                rc = msg->data.result;
                ended = true;
            }
        if (ended)
            break;
        if (stop()) {
            stopped = true;
            break;
        }
        const qint64 quiet = ZyrClock::steadyMs() - sink.lastActivity;
        if (quiet >= idleMs) {
            idle = true;
            break;
        }
        curl.multi_poll(multi, nullptr, 0, int(std::min<long long>(kSliceMs, idleMs - quiet)), nullptr);
    }
    {
        std::lock_guard lock(m_mutex);
        m_multi = nullptr;
    }
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    curl.slist_free_all(headers);

    if (stopped) {
        result.kind = Result::Stopped;
        return result;
    }
    if (idle)
        return s_failure(ZyrHttpClient::ERR_TIMEOUT);
    if (sink.tooLarge) {
        ZyrLogMessage(ZYR_LOG_WARNING, "HttpClient")
            << "Reply larger than" << request.replyMax << "bytes refused:" << request.method << request.path;
        return s_failure(ZyrHttpClient::ERR_TOO_LARGE);
    }
    if (rc != CURLE_OK)
        return s_failure(s_errorCode(rc, status, sink.received > 0));
    result.kind = Result::Answered;
    result.status = int(status);
    result.body = std::move(sink.body);
    result.headers = std::move(sink.headers);
    return result;
}

}  // namespace Zyr::vorteline_node
