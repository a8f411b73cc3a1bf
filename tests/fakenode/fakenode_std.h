// Starts the fake node (fakenode.py) for tests without Qt and drives it over its control
// lines: fixtures, switches, records. Plain C++ and json-c; the fake node's folder is found
// from zyr_test::fakenode_dir() (tests/support/zyr_test_paths.h) unless a script path is given,
// python3 from PATH. No test framework needed: ok() tells whether the node started.
//
//     ZyrFakeNodeStd node;
//     node.fixture("net get", R"({"result":[{"fees":{...}}]})");
//     ... the code under test posts to 127.0.0.1:node.port() ...
//     json_object *recs = node.records();   // caller releases
//
// Use from one thread. The destructor tells the node to quit and reaps it.
#pragma once

#include "tests/support/zyr_test_paths.h"

#include <json-c/json.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

class ZyrFakeNodeStd {
public:
    // (Only the test executables, which link zyr_test_paths, call this one; a benchmark names
    // the script.)
    ZyrFakeNodeStd() : ZyrFakeNodeStd((zyr_test::fakenode_dir() + "/fakenode.py").c_str()) {}
    // With tls the command server speaks TLS (a fresh self-signed certificate for localhost,
    // certPath()).
    explicit ZyrFakeNodeStd(const char *script, bool tls = false)
    {
        int to_child[2], from_child[2];
        if (pipe(to_child) || pipe(from_child))
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(to_child[0], 0);
            dup2(from_child[1], 1);
            close(to_child[1]);
            close(from_child[0]);
            if (tls)
                execlp("python3", "python3", script, "--tls", (char *)nullptr);
            else
                execlp("python3", "python3", script, (char *)nullptr);
            _exit(127);
        }
        close(to_child[0]);
        close(from_child[1]);
        m_in = fdopen(to_child[1], "w");
        m_out = fdopen(from_child[0], "r");
        json_object *hello = readLine();
        json_object *p = nullptr;
        if (hello && json_object_object_get_ex(hello, "rpc_port", &p))
            m_port = (uint16_t)json_object_get_int(p);
        if (hello && json_object_object_get_ex(hello, "cert", &p))
            m_cert = json_object_get_string(p);
        json_object_put(hello);
    }
    ~ZyrFakeNodeStd()
    {
        if (m_in) {
            fputs("{\"op\":\"quit\"}\n", m_in);
            fclose(m_in);
        }
        if (m_pid > 0) {
            for (int i = 0; i < 200; i++) {
                if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                    m_pid = 0;
                    break;
                }
                usleep(10000);
            }
            if (m_pid > 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
        if (m_out)
            fclose(m_out);
    }
    ZyrFakeNodeStd(const ZyrFakeNodeStd &) = delete;
    ZyrFakeNodeStd &operator=(const ZyrFakeNodeStd &) = delete;

    bool ok() const { return m_port != 0; }
    uint16_t port() const { return m_port; }
    // The PEM certificate of the TLS command server (empty without tls).
    const std::string &certPath() const { return m_cert; }

    // The reply of a command key ("wallet outputs", "net get"), as JSON text; false when the
    // text is not JSON.
    bool fixture(const std::string &key, const std::string &reply_json)
    {
        json_object *cmd = json_object_new_object();
        json_object_object_add(cmd, "op", json_object_new_string("fixture"));
        json_object_object_add(cmd, "key", json_object_new_string(key.c_str()));
        json_object *reply = json_tokener_parse(reply_json.c_str());
        json_object_object_add(cmd, "reply", reply);
        control(cmd);
        return reply != nullptr;
    }
    // A switch (mode "error", "empty", "nonjson", "delay", "drop", "status", "off") with extra
    // members given as a JSON object text.
    void setSwitch(const std::string &key, const std::string &mode, const std::string &extra = "{}")
    {
        json_object *cmd = json_tokener_parse(extra.c_str());
        json_object_object_add(cmd, "op", json_object_new_string("switch"));
        json_object_object_add(cmd, "key", json_object_new_string(key.c_str()));
        json_object_object_add(cmd, "mode", json_object_new_string(mode.c_str()));
        control(cmd);
    }
    void clear()
    {
        json_object *cmd = json_object_new_object();
        json_object_object_add(cmd, "op", json_object_new_string("clear"));
        control(cmd);
    }
    // The mempool mode (README): "mempool_add" keeps what it receives and answers its hash and
    // addr; the kept transactions are forgotten.
    void mempoolMode(bool on, const std::string &addr = "")
    {
        json_object *cmd = json_object_new_object();
        json_object_object_add(cmd, "op", json_object_new_string("mempool"));
        json_object_object_add(cmd, "on", json_object_new_boolean(on));
        json_object_object_add(cmd, "addr", json_object_new_string(addr.c_str()));
        json_object_object_add(cmd, "reset", json_object_new_boolean(1));
        control(cmd);
    }
    // Serves these bytes for GET requests of exactly that path (from the first '/', with the query).
    void file(const std::string &path, const std::string &bytes, const char *content_type = "text/plain")
    {
        static const char c_b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string data;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            uint32_t v = (uint8_t)bytes[i] << 16;
            if (i + 1 < bytes.size()) v |= (uint8_t)bytes[i + 1] << 8;
            if (i + 2 < bytes.size()) v |= (uint8_t)bytes[i + 2];
            data += c_b64[(v >> 18) & 63];
            data += c_b64[(v >> 12) & 63];
            data += i + 1 < bytes.size() ? c_b64[(v >> 6) & 63] : '=';
            data += i + 2 < bytes.size() ? c_b64[v & 63] : '=';
        }
        json_object *cmd = json_object_new_object();
        json_object_object_add(cmd, "op", json_object_new_string("file"));
        json_object_object_add(cmd, "path", json_object_new_string(path.c_str()));
        json_object_object_add(cmd, "data", json_object_new_string(data.c_str()));
        json_object_object_add(cmd, "content_type", json_object_new_string(content_type));
        control(cmd);
    }
    // Every request so far (a new array the caller releases).
    json_object *records()
    {
        json_object *cmd = json_object_new_object();
        json_object_object_add(cmd, "op", json_object_new_string("records"));
        json_object *answer = control(cmd, true);
        json_object *recs = nullptr;
        if (answer && json_object_object_get_ex(answer, "records", &recs))
            json_object_get(recs);
        else if (answer && json_object_is_type(answer, json_type_array))
            recs = json_object_get(answer);
        json_object_put(answer);
        return recs ? recs : json_object_new_array();
    }
    size_t requestCount()
    {
        json_object *r = records();
        size_t n = json_object_array_length(r);
        json_object_put(r);
        return n;
    }

private:
    json_object *control(json_object *cmd, bool keep = false)
    {
        if (!m_in) {
            json_object_put(cmd);
            return nullptr;
        }
        fprintf(m_in, "%s\n", json_object_to_json_string_ext(cmd, JSON_C_TO_STRING_PLAIN));
        fflush(m_in);
        json_object_put(cmd);
        json_object *answer = readLine();
        if (!keep) {
            json_object_put(answer);
            return nullptr;
        }
        return answer;
    }
    json_object *readLine()
    {
        std::string line;
        int c;
        while (m_out && (c = fgetc(m_out)) != EOF && c != '\n')
            line += (char)c;
        return json_tokener_parse(line.c_str());
    }

    pid_t m_pid = -1;
    FILE *m_in = nullptr, *m_out = nullptr;
    uint16_t m_port = 0;
    std::string m_cert;
};
