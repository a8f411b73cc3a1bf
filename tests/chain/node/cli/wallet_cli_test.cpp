// The "wallet" command called as the node's command server calls it, over wallet files in the
// suite's wallets folder and the network's real ledger: listing by status, creation options,
// activation, conversion (with its backup), the notifications, info and outputs, and that no
// password reaches the log.
#include "tests/chain/node/node_test_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <json-c/json.h>

#include "chain/node/cli/token_cli_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"

namespace {

using token_cli_test::answer;
using token_cli_test::words;

// Calls the wallet command in process and compares its return code, its JSON reply, the files it
// leaves in the shared folder, its notifications and its log text. Notifications and log lines
// arrive through plain function callbacks without a user argument, so they are collected in
// variables at file level. SetUp clears the folder, creates the ledger and then hooks the
// notification callback; TearDown unhooks it first and releases the rest afterwards. Activation is
// separate from the wallet's file, so TearDown deactivates wallets by name, and a test that
// activates one under a new name has to add it there.
std::vector<std::string> g_wallet_notes;
// The text is copied into a string, so the note stays readable after the callback returns.
void s_wallet_note(const char *a_text) { g_wallet_notes.emplace_back(a_text); }

// One string for the whole capture, so a single find covers every line logged during it.
std::string g_wallet_log;
int s_wallet_log(zyr_log_level, const char *a_line, size_t a_len)
{
    // Appends by length and so does not rely on a terminating zero.
    g_wallet_log.append(a_line, a_len);
    return 0;
}

// Gives a test a folder without wallet or backup files and a new ledger. The static helpers only
// read a reply, while make() and clear_folder() change the folder.
class WalletCliTest : public node_test::NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        m_dir = node_test::shared_wallets_dir();
        // Also done at the start, because files left by an interrupted run would show up in the
        // listings. It needs m_dir, set just above.
        clear_folder();
        m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
        ASSERT_NE(m_node.ledger, nullptr);
        // Emptied before the callback is hooked, so a test does not see notes from the one before
        // it.
        g_wallet_notes.clear();
        zyr_notify_server_set_user_callback(s_wallet_note);
    }
    void TearDown() override
    {
        // Unhooked before the deactivations below, so that they cannot add notes.
        zyr_notify_server_set_user_callback(nullptr);
        // The result is ignored because a given test creates only some of these wallets, and not
        // all of those are active at its end.
        for (const char *n : {"plain", "locked", "open", "multi", "bliss", "legacy", "hexseed", "conv", "pw64"})
            (void)zyr_chain_wallet_deactivate(n, -1);
        clear_folder();
        zyr_ledger_handle_free(m_node.ledger);
        // Cleared so that the base TearDown does not find a pointer to the freed ledger.
        m_node.ledger = nullptr;
        NodeFixture::TearDown();
    }
    // The two suffixes match anywhere in a name, so a bare ".vwallet" goes too, while "note" has
    // to be at the start. The names are collected before the first unlink, so the folder does not
    // change while it is being read.
    void clear_folder()
    {
        for (const std::string &n : folder_names())
            if (n.find(".vwallet") != std::string::npos || n.find(".backup") != std::string::npos ||
                n.rfind("note", 0) == 0)
                unlink((m_dir + "/" + n).c_str());
    }
    // Keeps the order in which readdir returns the entries, unsorted and with "." and ".."
    // included; the listing test depends on that order. A folder that cannot be opened gives an
    // empty list.
    std::vector<std::string> folder_names() const
    {
        std::vector<std::string> out;
        if (DIR *d = opendir(m_dir.c_str())) {
            while (struct dirent *e = readdir(d))
                out.emplace_back(e->d_name);
            closedir(d);
        }
        return out;
    }
    // The command name goes in front, so the first given word is the subcommand. Version 2 is the
    // default; the listing test also passes 1, which changes the spelling of a key.
    answer run(std::vector<std::string> a_words, int a_version = 2)
    {
        a_words.insert(a_words.begin(), "wallet");
        words w(std::move(a_words));
        answer a;
        a.rc = zyr_chain_node_cli_wallet(w.argc(), w.argv.data(), a.reply, a_version);
        return a;
    }
    // The result array of a reply (errors left out), or nullptr.
    static json_object *results(const answer &a)
    {
        for (size_t i = 0; i < json_object_array_length(a.reply); i++) {
            json_object *o = json_object_array_get_idx(a.reply, i);
            // Results are told from error entries by their type. An empty array still counts as a
            // result, which separates an empty listing from a refused command.
            if (json_object_is_type(o, json_type_array))
                return o;
        }
        return nullptr;
    }
    // Gives nullptr both for a reply without a result array and for an empty array; a test that
    // needs the difference calls results() itself.
    static json_object *first(const answer &a)
    {
        json_object *r = results(a);
        return r && json_object_array_length(r) ? json_object_array_get_idx(r, 0) : nullptr;
    }
    static std::string str(json_object *o, const char *k)
    {
        json_object *v = nullptr;
        return o && json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "<none>";
    }
    // Tells an absent key from one that holds an empty string, which the balance test needs.
    static bool has(json_object *o, const char *k) { return o && json_object_object_get_ex(o, k, nullptr); }
    // Keeps the order of the entries, so comparing with a list checks both their number and their
    // sequence. Codes may accompany a return code of 0.
    static std::vector<int> codes(const answer &a)
    {
        std::vector<int> out;
        for (auto &[c, m] : a.errors())
            out.push_back(c);
        return out;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks in
    // that test may fail as a consequence. Without a_pass the wallet is unprotected.
    void make(const std::string &a_name, const char *a_pass = nullptr)
    {
        std::vector<std::string> w = {"new", "-w", a_name};
        if (a_pass)
            w.insert(w.end(), {"-password", a_pass});
        ASSERT_EQ(run(w).rc, 0) << a_name;
    }
    std::string m_dir;
};

// The last case has a valid subcommand behind an option: it is not searched for, so the usage text
// is the answer there too.
TEST_F(WalletCliTest, SubcommandOnlyAtTheFirstWord)
{
    for (std::vector<std::string> w : std::vector<std::vector<std::string>>{{}, {"lists"}, {"-w", "x", "list"}}) {
        answer a = run(w);
        EXPECT_EQ(a.rc, 1);
        ASSERT_EQ(a.errors().size(), 1u);
        // Only the beginning is compared, so the list of subcommands inside the braces can change
        // freely.
        EXPECT_EQ(a.errors()[0].second.rfind("Format of command: wallet {", 0), 0u);
    }
}

TEST_F(WalletCliTest, ListEveryStatusInFolderOrder)
{
    answer empty = run({"list"});
    EXPECT_EQ(empty.rc, 0);
    // An empty folder is no failure: the command returns 0 with an empty array and adds code 3 as
    // a remark.
    EXPECT_EQ(codes(empty), std::vector<int>{3});
    ASSERT_NE(results(empty), nullptr);
    EXPECT_EQ(json_object_array_length(results(empty)), 0u);

    make("plain");
    make("locked", "Secret1");
    make("open", "Secret2");
    // Only this one is activated, so the two password-protected wallets show the two different
    // statuses.
    ASSERT_EQ(run({"activate", "-w", "open", "-password", "Secret2"}).rc, 0);
    auto write = [&](const std::string &n, const char *text) {
        FILE *f = fopen((m_dir + "/" + n).c_str(), "w");
        fputs(text, f);
        fclose(f);
    };
    // A damaged file must still be listed, as "invalid", and not dropped.
    write("broken.vwallet", "not a wallet at all, but long enough to read a header from");
    write("plain_000000000001.backup", "x");
    write("a.backup", "x");
    // Names with nothing before the suffix, like this one and the next, are not listed, and
    // neither is the text file. They are missing from the table below on purpose.
    write(".backup", "x");
    write(".vwallet", "x");
    write("note.txt", "hello");

    std::map<std::string, std::string> expect = {{"plain.vwallet", "unprotected"},
                                                 {"locked.vwallet", "protected-inactive"},
                                                 {"open.vwallet", "protected-active"},
                                                 {"broken.vwallet", "invalid"},
                                                 {"plain_000000000001.backup", "Backup"},
                                                 {"a.backup", "Backup"}};
    // Built from the folder itself because the order of directory entries cannot be written down
    // in advance.
    std::vector<std::string> order;
    for (const std::string &n : folder_names())
        if (expect.count(n))
            order.push_back(n);
    // The versions differ in the key of the file name, "Wallet" for 1 and "wallet" for 2; the
    // order and the statuses are the same.
    for (int version : {1, 2}) {
        answer a = run({"list"}, version);
        EXPECT_EQ(a.rc, 0);
        EXPECT_TRUE(a.errors().empty());
        json_object *r = results(a);
        ASSERT_NE(r, nullptr);
        std::vector<std::string> got;
        for (size_t i = 0; i < json_object_array_length(r); i++) {
            json_object *o = json_object_array_get_idx(r, i);
            std::string n = str(o, version == 1 ? "Wallet" : "wallet");
            got.push_back(n);
            // A name that is not in the table gets an empty expected status from the map, so an
            // unexpected entry fails here as well as in the order check.
            EXPECT_EQ(str(o, "status"), expect[n]) << n;
            if (n == "plain.vwallet") {
                EXPECT_EQ(str(o, "signs"), "sig_dil");
                EXPECT_EQ(str(o, "deprecated"), "false");
            }
        }
        // Equality of the two lists also rules out missing, extra and repeated entries.
        EXPECT_EQ(got, order);
    }
    // find: the owner of an address, always under "wallet".
    zyr_chain_wallet_t *w = zyr_chain_wallet_open("plain", m_dir.c_str(), nullptr);
    ASSERT_NE(w, nullptr);
    // The address is made for one network id and is allocated; it is freed once its text has been
    // copied.
    zyr_chain_addr_t *addr = zyr_chain_wallet_get_addr(w, node_test::c_net_id);
    std::string text = zyr_chain_addr_to_str_static_(addr).s;
    free(addr);
    zyr_chain_wallet_close(w);
    answer found = run({"find", "-addr", text}, 1);
    EXPECT_EQ(found.rc, 0);
    EXPECT_EQ(str(first(found), "wallet"), "plain.vwallet");
    zyr_chain_addr_t other = node_test::addr(9);
    answer missing = run({"find", "-addr", zyr_chain_addr_to_str_static_(&other).s});
    // An address without an owner gives a result object with this status and not an empty reply.
    EXPECT_EQ(str(first(missing), "status"), "not found");
    EXPECT_EQ(run({"find"}).rc, 8);
    EXPECT_EQ(run({"find", "-addr", "nonsense"}).rc, 8);
}

TEST_F(WalletCliTest, ActivationAnswersAndNotifications)
{
    make("locked", "Secret1");
    // Drops the notes that creating the wallet may have sent.
    g_wallet_notes.clear();
    answer on = run({"activate", "-w", "locked", "-password", "Secret1"});
    EXPECT_EQ(on.rc, 0);
    EXPECT_EQ(str(first(on), "protection"), "is activated");
    // The wallet module announces the activation itself; the command's two notes come last.
    ASSERT_GE(g_wallet_notes.size(), 2u);
    EXPECT_NE(g_wallet_notes.end()[-2].find("\"WalletInfo\""), std::string::npos);
    EXPECT_NE(g_wallet_notes.end()[-2].find("\"locked\""), std::string::npos);
    EXPECT_NE(g_wallet_notes.back().find("\"WalletList\""), std::string::npos);
    EXPECT_NE(g_wallet_notes.back().find("protected-active"), std::string::npos);

    answer again = run({"activate", "-w", "locked", "-password", "Secret1"});
    EXPECT_EQ(again.rc, 0);
    // Activating an active wallet counts as success: the return code is 0, code 9 is added as a
    // remark, and the result is an empty object.
    EXPECT_EQ(codes(again), std::vector<int>{9});
    ASSERT_NE(first(again), nullptr);
    EXPECT_EQ(json_object_object_length(first(again)), 0);

    EXPECT_EQ(run({"deactivate", "-w", "locked"}).rc, 0);
    answer off = run({"deactivate", "-w", "locked"});
    ASSERT_EQ(codes(off), std::vector<int>{9});
    // Code 9 serves both "already" cases, so the text has to tell which one it was.
    EXPECT_NE(off.errors()[0].second.find("already deactivated"), std::string::npos);

    EXPECT_EQ(codes(run({"activate", "-w", "locked", "-password", "Wrong"})), std::vector<int>{5});
    // A protected wallet without a password given ends with the same code as a wrong password, 5.
    // An absent name and one with a space share code 2.
    EXPECT_EQ(run({"activate", "-w", "locked"}).rc, 5);
    EXPECT_EQ(run({"activate", "-password", "x"}).rc, 2);
    EXPECT_EQ(run({"activate", "-w", "bad name", "-password", "x"}).rc, 2);
    EXPECT_EQ(run({"info", "-w", "locked", "-net", "nowhere"}).rc, 6);

    // 64 characters is the longest accepted password: 65 is refused with 7, and exactly 64 still
    // activates the wallet.
    make("pw64", std::string(64, 'p').c_str());
    EXPECT_EQ(run({"activate", "-w", "pw64", "-password", std::string(65, 'p')}).rc, 7);
    EXPECT_EQ(run({"activate", "-w", "pw64", "-password", std::string(64, 'p')}).rc, 0);
}

TEST_F(WalletCliTest, PasswordsNeverReachTheLog)
{
    zyr_log_level old_level = zyr_log_level_get();
    // Lowered to debug so that those messages reach the capture as well; the old level is put back
    // below.
    zyr_log_level_set(ZYR_LOG_DEBUG);
    g_wallet_log.clear();
    zyr_log_print_callback_t old = zyr_log_set_print_callback(s_wallet_log);
    const std::string pass = "Pa55-word-in-the-log";
    // The restore value is as secret as the password, since a wallet can be rebuilt from it.
    run({"new", "-w", "locked", "-password", pass, "-restore", "0x00112233445566778899"});
    run({"activate", "-w", "locked", "-password", pass});
    // 20 + 60 = 80 characters, over the limit of 64, takes the refusal path. The text still begins
    // with the password, so the search would find it if the refusal repeated it.
    run({"activate", "-w", "locked", "-password", pass + std::string(60, 'x')});
    run({"deactivate", "-w", "locked"});
    // The old callback returns before the expectations, so what they cause to be logged is not
    // added to the capture.
    zyr_log_set_print_callback(old);
    zyr_log_level_set(old_level);
    EXPECT_EQ(g_wallet_log.find(pass), std::string::npos) << g_wallet_log;
    // Searched without the 0x, so the value is found whether or not it was logged with its prefix.
    EXPECT_EQ(g_wallet_log.find("00112233445566778899"), std::string::npos) << g_wallet_log;
}

TEST_F(WalletCliTest, NewOptions)
{
    // -sign takes several words up to the next option, and the reply joins them in the order
    // given.
    answer chained = run({"new", "-w", "multi", "-sign", "sig_multi_chained", "sig_dil", "sig_falcon", "-net", "testnet"});
    ASSERT_EQ(chained.rc, 0) << json_object_to_json_string(chained.reply);
    EXPECT_EQ(str(first(chained), "sig_type"), "sig_multi_chained, sig_dil, sig_falcon");
    EXPECT_EQ(str(first(chained), "status"), "success");
    EXPECT_TRUE(has(first(chained), "new_addr"));

    struct row {
        std::vector<std::string> words;
        int rc;
        std::vector<int> codes;
    };
    // The order of the rows matters: "multi" exists from the call above, so it is refused with 9
    // until -force replaces it. Where rc is 0 and a code is listed, the wallet was made with a
    // warning, as for sig_bliss, accepted only with -restore. A value that is not hexadecimal
    // stops -restore with 16 but only draws warning 15 from -restore_legacy.
    const std::vector<row> rows = {
        {{"new", "-w", "one", "-sign", "sig_multi_chained", "sig_dil"}, 14, {14}},
        {{"new", "-w", "nosuch", "-sign", "sig_nothing"}, 14, {14}},
        {{"new", "-w", "bliss", "-sign", "sig_bliss"}, 14, {14}},
        {{"new", "-w", "bliss", "-sign", "sig_bliss", "-restore", "0xA1B2C3D4"}, 0, {14}},
        {{"new", "-w", "short", "-restore", "0x1"}, 16, {16}},
        {{"new", "-w", "nothex", "-restore", "0xZZZZ"}, 16, {16}},
        {{"new", "-w", "legacy", "-restore_legacy", "0xZZZZ"}, 0, {15}},
        {{"new", "-w", "spaced", "-password", "a b"}, 20, {20}},
        {{"new", "-w", "multi"}, 9, {9}},
        {{"new", "-w", "multi", "-force"}, 0, {}},
    };
    for (const row &r : rows) {
        answer a = run(r.words);
        // words[2] is the wallet name, which identifies the row in a failure message.
        EXPECT_EQ(a.rc, r.rc) << r.words[2];
        EXPECT_EQ(codes(a), r.codes) << r.words[2];
        // A warning does not suppress the result array; a refusal does.
        EXPECT_EQ(results(a) != nullptr, r.rc == 0) << r.words[2];
    }
    struct stat st;
    // A refused restore must leave no file, while the legacy one, accepted with a warning, must
    // have written its own.
    EXPECT_NE(stat((m_dir + "/short.vwallet").c_str(), &st), 0);
    EXPECT_EQ(stat((m_dir + "/legacy.vwallet").c_str(), &st), 0);
}

TEST_F(WalletCliTest, ConvertWritesAndRemovesItsBackup)
{
    make("conv");
    answer once = run({"convert", "-w", "conv", "-password", "Secret3"});
    ASSERT_EQ(once.rc, 0) << json_object_to_json_string(once.reply);
    EXPECT_EQ(str(first(once), "sig_wallet"), "correct");
    EXPECT_EQ(str(first(once), "status"), "success");
    // The backup only protects the conversion while it runs, so none may remain after success.
    for (const std::string &n : folder_names())
        EXPECT_EQ(n.find(".backup"), std::string::npos) << n;
    unsigned int err = 0;
    // Opening without an activation has to fail with the locked error, which proves that the file
    // on disk is really protected now.
    EXPECT_EQ(zyr_chain_wallet_open("conv", m_dir.c_str(), &err), nullptr);
    EXPECT_EQ(err, (unsigned)ZYR_CHAIN_WALLET_ERR_LOCKED);

    // While the wallet is locked, a conversion stops at 5. It has to be activated first to reach
    // the refusal of a second conversion.
    EXPECT_EQ(run({"convert", "-w", "conv", "-password", "Secret3"}).rc, 5);
    ASSERT_EQ(run({"activate", "-w", "conv", "-password", "Secret3"}).rc, 0);
    answer twice = run({"convert", "-w", "conv", "-password", "Secret3"});
    EXPECT_EQ(twice.rc, 11);
    ASSERT_EQ(twice.errors().size(), 1u);
    EXPECT_EQ(twice.errors()[0].second, "Wallet can't be converted twice");

    ASSERT_EQ(run({"convert", "-w", "conv", "-remove_password"}).rc, 0);
    // A plain wallet has no password to remove: refused, and no backup stays behind.
    EXPECT_EQ(run({"convert", "-w", "conv", "-remove_password"}).rc, 13);
    zyr_chain_wallet_t *plain = zyr_chain_wallet_open("conv", m_dir.c_str(), &err);
    ASSERT_NE(plain, nullptr);
    // Zero flags show that removing the password restored an unprotected file and that the refused
    // call after it changed nothing.
    EXPECT_EQ(plain->flags, 0u);
    zyr_chain_wallet_close(plain);
    for (const std::string &n : folder_names())
        EXPECT_EQ(n.find(".backup"), std::string::npos) << n;
}

TEST_F(WalletCliTest, InfoBalances)
{
    make("plain");
    // A wallet name needs a network beside it, while an address is enough by itself because it
    // carries its network id.
    EXPECT_EQ(run({"info", "-w", "plain"}).rc, 6);
    zyr_chain_addr_t a = node_test::addr(3);
    std::string text = zyr_chain_addr_to_str_static_(&a).s;
    // Naming both a wallet and an address gets the same code as naming neither.
    EXPECT_EQ(run({"info", "-w", "plain", "-addr", text}).rc, 2);
    EXPECT_EQ(run({"info"}).rc, 2);
    EXPECT_EQ(run({"info", "-addr", "nonsense"}).rc, 3);
    // The address is well formed, but no network has the id 0x999, so the code is 4 and not the 3
    // of unreadable text.
    zyr_chain_addr_t elsewhere = node_test::addr(3, 0x999);
    EXPECT_EQ(run({"info", "-addr", zyr_chain_addr_to_str_static_(&elsewhere).s}).rc, 4);

    // An address the ledger knows nothing about is still a valid question, answered with a single
    // zero balance and no token list. This has to run before the credit below.
    answer none = run({"info", "-addr", text});
    ASSERT_EQ(none.rc, 0);
    EXPECT_EQ(str(first(none), "balance"), "0");
    EXPECT_FALSE(has(first(none), "tokens"));
    EXPECT_EQ(str(first(none), "network"), "testnet");

    // Credits the ledger directly, without a transaction: 0 + 1500 gives the amount expected
    // below.
    ASSERT_EQ(zyr_ledger_pvt_balance_update_for_addr(m_node.ledger, &a, "ZORB", node_test::u(1500), false), 0);
    answer some = run({"info", "-addr", text});
    ASSERT_EQ(some.rc, 0);
    // Once there is a balance, the token list takes the place of the single "balance" field.
    EXPECT_FALSE(has(first(some), "balance"));
    json_object *tokens = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(first(some), "tokens", &tokens));
    ASSERT_EQ(json_object_array_length(tokens), 1u);
    json_object *t = json_object_array_get_idx(tokens, 0);
    // The field is present but empty for this token; the amount is in "mivanto".
    EXPECT_EQ(str(t, "balance"), "");
    EXPECT_EQ(str(t, "mivanto"), "1500");
    json_object *tok = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(t, "token", &tok));
    EXPECT_EQ(str(tok, "ticker"), "ZORB");

    // Asked by wallet name, the reply also describes the wallet itself: its name and its signature
    // state.
    answer mine = run({"info", "-w", "plain", "-net", "testnet"});
    ASSERT_EQ(mine.rc, 0);
    EXPECT_EQ(str(first(mine), "wallet"), "plain");
    EXPECT_EQ(str(first(mine), "sign"), "correct");
    EXPECT_EQ(str(first(mine), "signs"), "sig_dil");
}

TEST_F(WalletCliTest, OutputsOptions)
{
    zyr_chain_addr_t a = node_test::addr(4);
    std::string text = zyr_chain_addr_to_str_static_(&a).s;
    struct row {
        std::vector<std::string> words;
        int rc;
    };
    // Code 1 covers an absent token, a zero or unreadable value and an unknown -type; -cond
    // without a type is accepted. An unreadable address gives 8, a wallet that cannot be found 6
    // with or without a network, and neither wallet nor address 2.
    const std::vector<row> rows = {
        {{"outputs", "-addr", text}, 1},
        {{"outputs", "-addr", text, "-token", "ZORB", "-value", "0"}, 1},
        {{"outputs", "-addr", text, "-token", "ZORB", "-value", "zero"}, 1},
        {{"outputs", "-addr", text, "-token", "ZORB", "-cond", "-type", "srv_nothing"}, 1},
        {{"outputs", "-addr", text, "-token", "ZORB", "-cond", "-type", "srv_dex"}, 0},
        {{"outputs", "-addr", text, "-token", "ZORB", "-cond"}, 0},
        {{"outputs", "-addr", "nonsense", "-token", "ZORB"}, 8},
        {{"outputs", "-w", "missing", "-net", "testnet", "-token", "ZORB"}, 6},
        {{"outputs", "-w", "missing", "-token", "ZORB"}, 6},
        {{"outputs", "-token", "ZORB"}, 2},
        {{"outputs", "-addr", text, "-token", "ZORB"}, 0},
        {{"outputs", "-addr", text, "-token", "ZORB", "-value", "1.5"}, 0},
        {{"outputs", "-addr", text, "-token", "ZORB", "-value", "1.5e+18"}, 0},
        {{"outputs", "-addr", text, "-token", "ZORB", "-value", "15"}, 0},
    };
    for (const row &r : rows) {
        answer got = run(r.words);
        EXPECT_EQ(got.rc, r.rc) << json_object_to_json_string(got.reply);
        if (r.rc == 0) {
            EXPECT_EQ(str(first(got), "wallet_addr"), text);
            // Nothing was credited to this address, so the sum is 0. A -value larger than that is
            // still no error.
            EXPECT_EQ(str(first(got), "total_value_mivanto"), "0");
        }
    }
    // A shared-funds address whose hold the ledger does not know: the ticker cannot match.
    zyr_chain_addr_t shared;
    zyr_hash_fast_t hold = node_test::hash(7);
    // The address is made from the hash of the hold, so the command has to look that hash up in
    // the ledger to learn the ticker.
    zyr_chain_addr_fill_shared(&shared, node_test::c_net_id, &hold);
    answer s = run({"outputs", "-addr", zyr_chain_addr_to_str_static_(&shared).s, "-token", "ZORB"});
    EXPECT_EQ(s.rc, 1);
    ASSERT_EQ(s.errors().size(), 1u);
    // The message names the ticker as 'unknown', which shows that the lookup failed and ZORB was
    // compared with that placeholder.
    EXPECT_NE(s.errors()[0].second.find("'unknown'"), std::string::npos);
}

} // namespace
