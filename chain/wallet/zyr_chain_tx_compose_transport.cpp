/*
 * Composition transport: the context of one composition call, its reply object with the
 * "errors" array, and one node command sent as a JSON-RPC body over HTTP POST.
 *
 * The request record is shared by the waiting caller and the HTTP client's callback, which
 * may still run after the caller gave up waiting: it carries a count of two owners and the
 * side that finishes last frees it. Its fields are touched only under its lock.
 */
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"

#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_client_http.h"
#include "sdk/io/zyr_events.h"

#include <json-c/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#define LOG_TAG "zyr_chain_tx_compose"

namespace {

std::atomic<int64_t> s_wait_ms{ZYR_CHAIN_TX_COMPOSE_WAIT_MS_DEFAULT};

struct cmd_request {
    std::mutex lock;
    std::condition_variable cond;
    std::string body;
    bool answered = false;
    int error_code = 0;
    std::atomic<int> owners{2};
};

void s_release(cmd_request *r)
{
    if (r->owners.fetch_sub(1) == 1)
        delete r;
}

void s_cmd_response_handler(void *body, size_t size, void *arg, http_status_code)
{
    auto *r = (cmd_request *)arg;
    if (!r) {
        zyr_log_sanity();
        return;
    }
    {
        std::lock_guard<std::mutex> g(r->lock);
        if (body && size)
            r->body.assign((const char *)body, size);
        r->answered = true;
    }
    r->cond.notify_all();
    s_release(r);
}

void s_cmd_error_handler(int code, void *arg)
{
    auto *r = (cmd_request *)arg;
    if (!r) {
        zyr_log_sanity();
        return;
    }
    {
        std::lock_guard<std::mutex> g(r->lock);
        r->body.clear();
        r->error_code = code ? code : -1;
        r->answered = true;
    }
    r->cond.notify_all();
    s_release(r);
}

// JSON string content of a text (no quotes around it).
void s_escape(std::string &out, const char *text)
{
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p) {
        switch (*p) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (*p < 0x20) {
                char u[8];
                snprintf(u, sizeof(u), "\\u%04x", *p);
                out += u;
            } else {
                out += (char)*p;
            }
        }
    }
}

// The answer's body parsed, or NULL after adding the transport's error.
json_object *s_send_http(zyr_chain_tx_compose_config_t *config, const std::string &body)
{
    auto *r = new (std::nothrow) cmd_request;
    if (!r) {
        log_it(ZYR_LOG_ERROR, "failed to initialize command request");
        zyr_chain_tx_compose_error_add(config->response_handler, -3, "Failed to initialize command request");
        return nullptr;
    }
    zyr_client_http_request_over(zyr_events_worker_get_auto(), config->url, config->port, "POST", "application/json",
                                 nullptr, body.data(), body.size(), nullptr, s_cmd_response_handler,
                                 s_cmd_error_handler, r, nullptr, config->tls);
    std::unique_lock<std::mutex> l(r->lock);
    bool answered = r->cond.wait_for(l, std::chrono::milliseconds(s_wait_ms.load()), [r] { return r->answered; });
    if (!answered) {
        l.unlock();
        s_release(r);
        log_it(ZYR_LOG_ERROR, "request timed out");
        zyr_chain_tx_compose_error_add(config->response_handler, -4, "Request timed out");
        return nullptr;
    }
    int code = r->error_code;
    std::string reply = std::move(r->body);
    l.unlock();
    s_release(r);
    json_object *answer = nullptr;
    if (code) {
        log_it(ZYR_LOG_ERROR, "error code: %d", code);
        log_it(ZYR_LOG_ERROR, "failed to get response");
    } else if (reply.empty()) {
        log_it(ZYR_LOG_ERROR, "failed to get response");
    } else {
        json_tokener *tok = json_tokener_new();
        if (!tok) {
            log_it(ZYR_LOG_ERROR, "can't create tokener");
        } else {
            answer = json_tokener_parse_ex(tok, reply.data(), (int)reply.size());
            if (answer && json_tokener_get_error(tok) != json_tokener_success) {
                json_object_put(answer);
                answer = nullptr;
            }
            json_tokener_free(tok);
            if (!answer)
                log_it(ZYR_LOG_ERROR, "can't parse response");
        }
    }
    if (!answer)
        zyr_chain_tx_compose_error_add(config->response_handler, -5, "Response error code: %d", code);
    return answer;
}

} // namespace

void zyr_chain_tx_compose_set_wait_ms(int64_t wait_ms)
{
    s_wait_ms.store(wait_ms > 0 ? wait_ms : ZYR_CHAIN_TX_COMPOSE_WAIT_MS_DEFAULT);
}

zyr_chain_tx_compose_config_t *zyr_chain_tx_compose_config_init(const zyr_chain_tx_compose_node_t *node)
{
    if (!node || !node->net_id || !node->net_name || !node->native_ticker || !node->url || !node->port) {
        zyr_log_sanity();
        return nullptr;
    }
    auto *c = (zyr_chain_tx_compose_config_t *)calloc(1, sizeof(zyr_chain_tx_compose_config_t));
    if (!c) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    c->response_handler = json_object_new_object();
    if (!c->response_handler) {
        log_it(ZYR_LOG_ERROR, "Can't create response handler");
        free(c);
        return nullptr;
    }
    c->net_id = node->net_id;
    c->net_name = node->net_name;
    c->native_ticker = node->native_ticker;
    static const char kTls[] = "https://";
    c->tls = strncmp(node->url, kTls, sizeof(kTls) - 1) == 0;
    c->url = c->tls ? node->url + sizeof(kTls) - 1 : node->url;
    c->port = node->port;
    c->cert_name = node->cert_name;
    c->approved_net_fee = node->approved_net_fee;
    return c;
}

json_object *zyr_chain_tx_compose_config_return_response(zyr_chain_tx_compose_config_t *config)
{
    if (!config || !config->response_handler) {
        zyr_log_sanity();
        free(config);
        return nullptr;
    }
    json_object *reply = config->response_handler;
    free(config);
    return reply;
}

void zyr_chain_tx_compose_config_delete(zyr_chain_tx_compose_config_t *config)
{
    if (config)
        json_object_put(config->response_handler);
    free(config);
}

int zyr_chain_tx_compose_error_add(json_object *reply, int code, const char *format, ...)
{
    if (!reply || !json_object_is_type(reply, json_type_object) || !format) {
        zyr_log_sanity();
        return -1;
    }
    va_list ap;
    va_start(ap, format);
    char small[256];
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(small, sizeof(small), format, ap);
    va_end(ap);
    std::string message;
    if (n < 0) {
        va_end(ap2);
        log_it(ZYR_LOG_ERROR, "can't create message");
        return -1;
    }
    if ((size_t)n < sizeof(small)) {
        message.assign(small, (size_t)n);
    } else {
        message.resize((size_t)n + 1);
        vsnprintf(message.data(), message.size(), format, ap2);
        message.resize((size_t)n);
    }
    va_end(ap2);
    json_object *errors = nullptr;
    if (!json_object_object_get_ex(reply, "errors", &errors) || !json_object_is_type(errors, json_type_array)) {
        errors = json_object_new_array();
        if (!errors) {
            log_it(ZYR_LOG_ERROR, "can't create errors array");
            return -1;
        }
        json_object_object_add(reply, "errors", errors);
    }
    json_object *entry = json_object_new_object();
    if (!entry) {
        log_it(ZYR_LOG_ERROR, "can't create error object");
        return -1;
    }
    json_object_object_add(entry, "code", json_object_new_int(code));
    json_object_object_add(entry, "message", json_object_new_string_len(message.data(), (int)message.size()));
    json_object_array_add(errors, entry);
    return 0;
}

bool zyr_chain_tx_compose_reply_ok(json_object *reply)
{
    return reply && json_object_is_type(reply, json_type_object) && !json_object_object_get_ex(reply, "errors", nullptr);
}

int zyr_chain_tx_compose_request_body(const char *method, const char *const *words, size_t count, char *out,
                                      size_t size)
{
    if (!method || !*method || strchr(method, ';') || (count && !words))
        return -1;
    std::string params;
    for (size_t i = 0; i < count; i++) {
        if (!words[i] || strchr(words[i], ';'))
            return -1;
        if (i)
            params += ';';
        params += words[i];
    }
    size_t method_len = strlen(method);
    if (params.size() + 2 * method_len + 50 > ZYR_CHAIN_TX_COMPOSE_BODY_MAX)
        return -2;
    std::string body = "{\"method\": \"";
    s_escape(body, method);
    body += "\",\"params\": [\"";
    s_escape(body, method);
    body += ';';
    s_escape(body, params.c_str());
    body += "\"],\"id\": \"1\",\"version\": \"2\"}";
    if (body.size() > ZYR_CHAIN_TX_COMPOSE_BODY_MAX || !out || body.size() + 1 > size)
        return -3;
    memcpy(out, body.c_str(), body.size() + 1);
    return (int)body.size();
}

json_object *zyr_chain_tx_compose_rpc_request(zyr_chain_tx_compose_config_t *config, const char *method,
                                              const char *const *words, size_t count)
{
    if (!config || !config->response_handler) {
        zyr_log_sanity();
        return nullptr;
    }
    for (size_t i = 0; i < count; i++)
        log_it(ZYR_LOG_DEBUG, "%s word %zu: %s", method ? method : "(null)", i, words && words[i] ? words[i] : "");
    char body[ZYR_CHAIN_TX_COMPOSE_BODY_MAX + 1] = {0};
    int len = zyr_chain_tx_compose_request_body(method, words, count, body, sizeof(body));
    if (len == -1) {
        log_it(ZYR_LOG_ERROR, "refused command word with ';' for method %s", method ? method : "(null)");
        zyr_chain_tx_compose_error_add(config->response_handler, -5,
                                       "Refused parameter: a command word must not contain ';'");
        return nullptr;
    }
    if (len == -2) {
        log_it(ZYR_LOG_ERROR, "message is too long");
        zyr_chain_tx_compose_error_add(config->response_handler, -5, "message is too long");
        return nullptr;
    }
    if (len < 0) {
        log_it(ZYR_LOG_ERROR, "failed to create data");
        zyr_chain_tx_compose_error_add(config->response_handler, -5, "failed to create data");
        return nullptr;
    }
    json_object *answer;
    if (config->cert_name) {
        // The node's command line as text, words separated by ';'.
        std::string line(method);
        for (size_t i = 0; i < count; i++)
            line += std::string(";") + words[i];
        answer = zyr_enc_request_command_to_rpc(line.c_str(), config->url, config->port, config->cert_name);
    } else {
        answer = s_send_http(config, std::string(body, (size_t)len));
    }
    if (!answer) {
        log_it(ZYR_LOG_ERROR, "failed to get response");
        return nullptr;
    }
    json_object *result = nullptr;
    if (!json_object_is_type(answer, json_type_object) || !json_object_object_get_ex(answer, "result", &result)) {
        log_it(ZYR_LOG_ERROR, "failed to get 'result' from response");
        zyr_chain_tx_compose_error_add(config->response_handler, -2, "Failed to get 'result' from response");
        json_object_put(answer);
        return nullptr;
    }
    json_object *first = json_object_is_type(result, json_type_array) && json_object_array_length(result)
                             ? json_object_array_get_idx(result, 0)
                             : nullptr;
    json_object *errors = nullptr;
    if (first && json_object_is_type(first, json_type_object) && json_object_object_get_ex(first, "errors", &errors) &&
        json_object_is_type(errors, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(errors); i++) {
            json_object *e = json_object_array_get_idx(errors, i), *code = nullptr, *msg = nullptr;
            if (e && json_object_object_get_ex(e, "code", &code) && json_object_object_get_ex(e, "message", &msg))
                zyr_chain_tx_compose_error_add(config->response_handler, json_object_get_int(code), "%s",
                                               json_object_get_string(msg));
        }
        zyr_chain_tx_compose_error_add(config->response_handler, -5, "errors found in the response");
        json_object_put(answer);
        return nullptr;
    }
    json_object_get(result);
    json_object_put(answer);
    return result;
}
