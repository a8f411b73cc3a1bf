// Polls added to and removed from a real ledger on one thread while another dumps and lists
// them through the "poll" command: a dumped poll may vanish from the registry meanwhile, and
// the reader must still see a whole record. Part of the ThreadSanitizer run.
#include "chain/node/services/voting/voting_test_support.h"

#include <json-c/json.h>

#include <atomic>
#include <thread>

namespace {

using namespace voting_test;

class VotingThreadsTest : public VotingFixture {};

int run_poll(std::vector<std::string> a_words)
{
    a_words.insert(a_words.begin(), "poll");
    std::vector<char *> argv;
    for (auto &w : a_words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    json_object *reply = json_object_new_array();
    int rc = zyr_chain_net_srv_voting_cli((int)a_words.size(), argv.data(), reply, 2);
    json_object_put(reply);
    return rc;
}

TEST_F(VotingThreadsTest, RemovalWhileDumping)
{
    constexpr int c_rounds = 30;
    std::vector<tx_ptr> polls, votes;
    std::vector<std::string> hashes;
    for (int i = 0; i < c_rounds; i++) {
        poll_spec s;
        s.question = "round " + std::to_string(i);
        polls.push_back(poll_tx(s));
        hashes.push_back(zyr_voting::hex(polls.back()->tx_hash()));
        votes.push_back(vote_tx({polls.back()->tx_hash(), 1, {{coin(5 + i), 0}}, (uint64_t)(5 + i)}));
    }
    std::atomic<bool> l_done{false};
    std::atomic<int> l_failures{0}, l_dumps{0};
    std::thread l_writer([&] {
        for (int i = 0; i < c_rounds; i++) {
            if (add(*polls[i]) || add(*votes[i]) || remove(*votes[i]) || add(*votes[i]) || remove(*votes[i]) ||
                remove(*polls[i]))
                l_failures++;
        }
        l_done = true;
    });
    std::thread l_reader([&] {
        while (!l_done.load())
            for (const std::string &h : hashes) {
                int rc = run_poll({"dump", "-net", "testnet", "-hash", h, "-need_vote_list"});
                if (rc != 0 && rc != -2)
                    l_failures++;
                l_dumps += rc == 0;
                if (run_poll({"list", "-net", "testnet"}) != 0)
                    l_failures++;
            }
    });
    l_writer.join();
    l_reader.join();
    EXPECT_EQ(l_failures.load(), 0);
    EXPECT_TRUE(zyr_voting::all().empty());
}

} // namespace
