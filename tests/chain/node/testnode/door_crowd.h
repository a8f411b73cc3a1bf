// What the door's tests share: a crowd of threads from loopback sources of many /16s (127.x.y.z,
// bound by the test's sockets), the free keys it signs with, and its key exchanges. Header only.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_client.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/support/zyr_test_time.h"

namespace door_crowd {

// The loopback source k of group g (127.g.x.y; 127.0/16 is the honest node's own group).
inline std::string source(unsigned g, unsigned k)
{
    return "127." + std::to_string(g) + "." + std::to_string(1 + k / 200) + "." + std::to_string(10 + k % 200);
}

// A crowd of threads; each runs until asked to stop or its deadline passes.
struct crowd {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + zyr_test::scaled(std::chrono::seconds(90));
    bool going() const { return !stop && std::chrono::steady_clock::now() < deadline; }
    template <class F>
    void run(F f)
    {
        threads.emplace_back(f);
    }
    // Waits for the threads to end by themselves (their work done, or the deadline).
    void join()
    {
        for (std::thread &t : threads)
            if (t.joinable())
                t.join();
        threads.clear();
    }
    void end()
    {
        stop = true;
        for (std::thread &t : threads)
            if (t.joinable())
                t.join();
        threads.clear();
    }
    ~crowd() { end(); }
};

// A free key of the crowd's and its node address.
struct stranger {
    zyr_cert_t *cert = nullptr;
    uint64_t addr = 0;
    explicit stranger(const std::string &seed)
    {
        cert = zyr_cert_generate_mem_with_seed(("crowd-" + seed).c_str(), ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, seed.data(),
                                               seed.size());
        if (!cert)
            return;
        zyr_sign_t *probe = zyr_sign_create(cert->enc_key, "x", 1);
        addr = zyr_stream_node_addr_from_sign(probe).uint64;
        free(probe);
    }
    ~stranger() { zyr_cert_delete(cert); }
    stranger(const stranger &) = delete;
    stranger &operator=(const stranger &) = delete;
};

// A key exchange request signed by the stranger's key, over a Kyber key of its own (a new
// body at each call).
inline std::string kex_request(const stranger &who)
{
    zyr_enc_key_t *kex = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_KYBER, nullptr, 0, nullptr, 0, 32);
    const std::string pkey((const char *)kex->public_key, kex->public_key_size);
    zyr_enc_key_delete(kex);
    zyr_sign_t *sign = zyr_sign_create(who.cert->enc_key, pkey.data(), pkey.size());
    const std::string body = outside::b64(pkey + std::string((const char *)sign, zyr_sign_get_size(sign)));
    free(sign);
    return std::string("POST /enc_init/") + zyr_client_get_enc_init_segment() +
           "?enc_type=6,pkey_exchange_type=23,pkey_exchange_size=800,block_key_size=32,"
           "protocol_version=26,sign_count=1 HTTP/1.1\r\nHost: x\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A crowd thread's key exchanges from the sources it is given, each a new body once the last was
// answered (a replay is answered once): until the crowd stops.
inline void kex_flood(crowd &c, const std::string &listener, const std::vector<std::string> &sources,
               std::atomic<size_t> &tried, std::atomic<size_t> &answered)
{
    stranger key("kex-" + sources.front());
    std::string request = kex_request(key);
    for (size_t n = 0; c.going(); n++) {
        tried++;
        if (!outside::http_exchange(listener, request, sources[n % sources.size()]).empty()) {
            answered++;
            request = kex_request(key);
        }
    }
}

}  // namespace door_crowd
