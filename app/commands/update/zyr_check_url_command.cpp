// Update-server check command; see zyr_check_url_command.h.
#include "app/commands/update/zyr_check_url_command.h"

#include "app/core/zyr_log_message.h"
#include "app/node/zyr_http_client.h"
#include "app/node/zyr_update_server.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>

namespace {

const char kTag[] = "ZyrCheckUrlWithHttpClient";
std::atomic<int> s_waitMs{30000};

// Shared by the waiting thread and the HTTP callbacks.
struct Exchange {
    std::mutex lock;
    std::condition_variable wake;
    std::string body;
    std::string location;
    int status = 0;
    std::atomic<bool> claimed{false};
    bool completed = false;
    bool failed = false;
};

std::string s_lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

ZyrCheckUrlWithHttpClient::ZyrCheckUrlWithHttpClient(const std::string& name) : ZyrAbstractCommand(name) {}

void ZyrCheckUrlWithHttpClient::setWaitMs(int ms)
{
    s_waitMs = ms;
}

std::string ZyrCheckUrlWithHttpClient::extractVersionFromUrl(const std::string& text) const
{
    static const std::regex kInstaller(R"([^/]+\.(deb|rpm|tar\.gz|zip|exe|AppImage|pkg|dmg|apk|ipa)$)");
    std::smatch match;
    return std::regex_search(text, match, kInstaller) ? match.str(0) : std::string();
}

ZyrJsonValue ZyrCheckUrlWithHttpClient::createErrorResponse(const std::string& message) const
{
    ZyrLogMessage(ZYR_LOG_WARNING, kTag) << message;
    ZyrJsonObject error;
    error.insert("message_key", ZyrJsonValue(message));
    ZyrJsonObject answer;
    answer.insert("error", ZyrJsonValue(error));
    return ZyrJsonValue(answer);
}

ZyrJsonValue ZyrCheckUrlWithHttpClient::createSuccessResponse(const std::string& version) const
{
    ZyrJsonObject result;
    result.insert("last_version", ZyrJsonValue(version));
    ZyrJsonObject answer;
    answer.insert("result", ZyrJsonValue(result));
    return ZyrJsonValue(answer);
}

ZyrJsonValue ZyrCheckUrlWithHttpClient::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Aborting request - application is shutting down";
        return createErrorResponse("Application is shutting down");
    }
    const std::string domain = params.value("domain_name").toString();
    const std::string path = params.value("filePath").toString();
    if (domain.empty())
        return createErrorResponse("The domain name is not specified");
    Zyr::UpdateServer::Target target;
    if (!Zyr::UpdateServer::parse(QString::fromStdString(domain), target))
        return createErrorResponse("The domain name is not specified");

    ZyrHttpClient client(target.host.toStdString(), target.port);
    client.setAutoRedirect(false);
    client.setUseTls(target.tls);  // an https server is never asked in plain text
    auto exchange = std::make_shared<Exchange>();
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "Sending GET request to" << target.host.toStdString()
                                        << path;
    const ZyrHttpClient::Headers headers{{"Accept", "*/*"}, {"User-Agent", "VortelineWallet/1.0"}};
    client.Get(
        path, headers,
        [exchange](const char* body, uint64_t length, const ZyrHttpClient::Headers& replyHeaders, int status) {
            if (exchange->claimed.exchange(true))
                return;
            std::lock_guard<std::mutex> lock(exchange->lock);
            exchange->status = status;
            if (body && length)
                exchange->body.assign(body, length);
            for (const auto& [name, value] : replyHeaders) {
                if (s_lower(name) == "location") {
                    exchange->location = value;
                    break;
                }
            }
            exchange->completed = true;
            exchange->wake.notify_all();
        },
        [exchange](int code, const std::string& message) {
            if (exchange->claimed.exchange(true))
                return;
            std::lock_guard<std::mutex> lock(exchange->lock);
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "HTTP error:" << code << message;
            exchange->failed = true;
            exchange->completed = true;
            exchange->wake.notify_all();
        });

    std::unique_lock<std::mutex> lock(exchange->lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_waitMs.load());
    while (!exchange->completed && !stopRequested()) {
        if (exchange->wake.wait_until(lock, deadline) == std::cv_status::timeout)
            break;
    }
    if (!exchange->completed) {
        if (stopRequested())
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Aborting request due to application shutdown";
        else
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Request timeout after 30 seconds";
        return createErrorResponse("Error occurred during request");
    }
    if (exchange->failed)
        return createErrorResponse("Error occurred during request");

    std::string source;
    std::string sourceName;
    const int status = exchange->status;
    if (status >= 301 && status <= 308) {
        if (exchange->location.empty())
            return createErrorResponse("Redirect response but no Location header found");
        source = exchange->location;
        sourceName = "Location header";
    } else if (status == 200) {
        source = exchange->body;
        sourceName = "response body";
    } else {
        return createErrorResponse("Unexpected status code: " + std::to_string(status));
    }
    const std::string file = extractVersionFromUrl(source);
    if (file.empty())
        return createErrorResponse("Invalid version format in " + sourceName);
    return createSuccessResponse(file);
}
