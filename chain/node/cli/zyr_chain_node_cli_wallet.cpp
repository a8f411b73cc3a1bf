/*
 * The "wallet" node command: the wallet-file subcommands, the notifications, and the ledger
 * reports info and outputs.
 */
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"

#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet_shared.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_internal.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/io/zyr_events.h"

#include <json-c/json.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#define LOG_TAG "chain_node_cli_wallet"

namespace {

constexpr const char c_usage[] =
    "Format of command: wallet { new -w <wallet_name> | list | info | activate | deactivate | convert | outputs | "
    "find | shared }";
constexpr const char c_backup_ext[] = ".backup";
constexpr size_t c_sign_types_max = 255;

const char *s_key(int a_version, const char *a_old, const char *a_new) { return a_version == 1 ? a_old : a_new; }

const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_val = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 2, argc, a_name, &l_val);
    return l_val;
}

bool s_flag(int argc, char **argv, const char *a_name) { return zyr_cli_server_cmd_check_option(argv, 2, argc, a_name) >= 0; }

bool s_is_zero(const uint256_t &a_v) { return !a_v.hi && !a_v.lo; }

struct wallet_closer {
    void operator()(zyr_chain_wallet_t *w) const { zyr_chain_wallet_close(w); }
};
using wallet_ptr = std::unique_ptr<zyr_chain_wallet_t, wallet_closer>;
struct free_deleter {
    void operator()(void *p) const { free(p); }
};
using addr_ptr = std::unique_ptr<zyr_chain_addr_t, free_deleter>;

bool s_ends_with(const std::string &a_s, const char *a_tail)
{
    size_t l_n = strlen(a_tail);
    return a_s.size() >= l_n && a_s.compare(a_s.size() - l_n, l_n, a_tail) == 0;
}

// The certificates' signature type names joined by ", ".
std::string s_signs(const zyr_chain_wallet_t *a_wallet)
{
    std::string l_out;
    size_t l_count = zyr_chain_wallet_get_certs_number(a_wallet);
    for (size_t i = 0; i < l_count; i++) {
        zyr_cert_t *l_cert = zyr_chain_wallet_get_cert(a_wallet, i);
        if (!l_cert || !l_cert->enc_key)
            continue;
        if (!l_out.empty())
            l_out += ", ";
        l_out += zyr_sign_type_to_str(zyr_sign_type_from_key_type(l_cert->enc_key->type));
    }
    return l_out;
}

const char *s_status_of(const zyr_chain_wallet_t *a_wallet)
{
    return (a_wallet->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED) ? "protected-active" : "unprotected";
}

std::string s_hash_hex(const zyr_hash_fast_t &a_hash)
{
    char l_buf[67] = {};
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

void s_wallet_list(const char *a_folder, json_object *a_array, const zyr_chain_addr_t *a_filter, int a_version)
{
    DIR *l_dir = a_folder ? opendir(a_folder) : nullptr;
    if (!l_dir) {
        if (a_filter)
            goto not_found;
        return;
    }
    for (struct dirent *l_ent; (l_ent = readdir(l_dir));) {
        std::string l_name = l_ent->d_name;
        if (l_name == "." || l_name == "..")
            continue;
        bool l_is_wallet = l_name.size() > 8 && s_ends_with(l_name, ZYR_CHAIN_WALLET_EXT);
        if (a_filter) {
            if (!l_is_wallet)
                continue;
            wallet_ptr l_wallet(zyr_chain_wallet_open(l_name.c_str(), a_folder, nullptr));
            if (!l_wallet)
                continue;
            addr_ptr l_addr(zyr_chain_wallet_get_addr(l_wallet.get(), a_filter->net_id));
            if (!l_addr || memcmp(l_addr.get(), a_filter, sizeof(zyr_chain_addr_t)))
                continue;
            json_object *l_obj = json_object_new_object();
            json_object_object_add(l_obj, "wallet", json_object_new_string(l_name.c_str()));
            json_object_object_add(l_obj, "status", json_object_new_string(s_status_of(l_wallet.get())));
            json_object_object_add(l_obj, "deprecated",
                                   json_object_new_string(*zyr_chain_wallet_check_sign(l_wallet.get()) ? "true" : "false"));
            json_object_array_add(a_array, l_obj);
            closedir(l_dir);
            return;
        }
        json_object *l_obj = json_object_new_object();
        const char *l_key = s_key(a_version, "Wallet", "wallet");
        if (l_is_wallet) {
            unsigned int l_err = 0;
            wallet_ptr l_wallet(zyr_chain_wallet_open(l_name.c_str(), a_folder, &l_err));
            if (l_wallet) {
                json_object_object_add(l_obj, l_key, json_object_new_string(l_name.c_str()));
                json_object_object_add(l_obj, "status", json_object_new_string(s_status_of(l_wallet.get())));
                json_object_object_add(
                    l_obj, "deprecated",
                    json_object_new_string(*zyr_chain_wallet_check_sign(l_wallet.get()) ? "true" : "false"));
                json_object_object_add(l_obj, "signs", json_object_new_string(s_signs(l_wallet.get()).c_str()));
            } else if (l_err) {
                json_object_object_add(l_obj, l_key, json_object_new_string(l_name.c_str()));
                json_object_object_add(
                    l_obj, "status",
                    json_object_new_string(l_err == ZYR_CHAIN_WALLET_ERR_LOCKED ? "protected-inactive" : "invalid"));
            }
        } else if (l_name.size() >= 8 && s_ends_with(l_name, c_backup_ext)) {
            json_object_object_add(l_obj, l_key, json_object_new_string(l_name.c_str()));
            json_object_object_add(l_obj, "status", json_object_new_string("Backup"));
        }
        if (json_object_object_length(l_obj))
            json_object_array_add(a_array, l_obj);
        else
            json_object_put(l_obj);
    }
    closedir(l_dir);
    if (!a_filter)
        return;
not_found:
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "status", json_object_new_string("not found"));
    json_object_array_add(a_array, l_obj);
}

void s_new_wallet_info_notify(const char *a_name, const char *a_folder)
{
    json_object *l_msg = json_object_new_object();
    json_object_object_add(l_msg, "class", json_object_new_string("WalletInfo"));
    json_object *l_wallet = json_object_new_object();
    json_object *l_info = nullptr;
    if (zyr_json_t *l_desc = zyr_chain_wallet_info_to_json(a_name, a_folder)) {
        if (char *l_text = zyr_json_to_string(l_desc)) {
            l_info = json_tokener_parse(l_text);
            free(l_text);
        }
        zyr_json_object_free(l_desc);
    }
    json_object_object_add(l_wallet, a_name, l_info ? l_info : json_object_new_object());
    json_object_object_add(l_msg, "wallet", l_wallet);
    zyr_notify_server_send_mt(json_object_to_json_string(l_msg));
    json_object_put(l_msg);
}

void s_wallet_list_notify(const char *a_folder, int a_version)
{
    if (!a_folder)
        return;
    json_object *l_array = json_object_new_array();
    if (!l_array)
        return;
    s_wallet_list(a_folder, l_array, nullptr, a_version);
    json_object *l_msg = json_object_new_object();
    json_object_object_add(l_msg, "class", json_object_new_string("WalletList"));
    json_object_object_add(l_msg, "wallets", l_array);
    zyr_notify_server_send_mt(json_object_to_json_string(l_msg));
    json_object_put(l_msg);
}

void s_notify_changed(const char *a_name, const char *a_folder, int a_version)
{
    s_new_wallet_info_notify(a_name, a_folder);
    s_wallet_list_notify(a_folder, a_version);
}

// ---- activate / deactivate ----

void s_activation_result(json_object *a_reply, json_object *a_array, const char *a_name, const char *a_word, int a_res,
                         const char *a_folder, int a_version)
{
    json_object *l_obj = json_object_new_object();
    switch (a_res) {
    case 0:
        json_object_object_add(l_obj, s_key(a_version, "Wallet name", "wallet_name"), json_object_new_string(a_name));
        json_object_object_add(l_obj, "protection",
                               json_object_new_string(*a_word ? "is deactivated" : "is activated"));
        break;
    case -101:
        zyr_json_rpc_error_add(a_reply, 5, "Can't active unprotected wallet: %s\n", a_name);
        break;
    case -16:
        zyr_json_rpc_error_add(a_reply, 9, "Error: wallet %s is already %sactivated\n", a_name, a_word);
        break;
    case -11:
        zyr_json_rpc_error_add(a_reply, 5, "Wrong password for wallet %s\n", a_name);
        break;
    default:
        zyr_json_rpc_error_add(a_reply, 10, "Wallet %s %sactivation error %d : %s\n", a_name, a_word, a_res,
                               zyr_strerror_(a_res).s);
    }
    json_object_array_add(a_array, l_obj);
    if (a_res == 0)
        s_notify_changed(a_name, a_folder, a_version);
}

// ---- convert ----

int s_convert(int argc, char **argv, json_object *a_reply, json_object *a_array, const char *a_folder,
              const char *a_name, const char *a_pass, int a_version)
{
    bool l_remove = s_flag(argc, argv, "-remove_password");
    wallet_ptr l_wallet(zyr_chain_wallet_open(a_name, a_folder, nullptr));
    if (!l_wallet) {
        zyr_json_rpc_error_add(a_reply, 5, "Can't open wallet check activation");
        return 5;
    }
    if ((l_wallet->flags & ZYR_CHAIN_WALLET_FLAG_PROTECTED) && !l_remove) {
        zyr_json_rpc_error_add(a_reply, 11, "Wallet can't be converted twice");
        return 11;
    }
    if (a_pass && !zyr_check_valid_password(a_pass, strlen(a_pass))) {
        zyr_json_rpc_error_add(a_reply, 20, "Invalid characters used for password.");
        return 20;
    }
    if (!l_remove && !a_pass) {
        zyr_json_rpc_error_add(a_reply, 5, "Wallet password option <-password>  not defined");
        return 5;
    }
    // The backup holds the keys unenciphered: owner-only, and gone once the new form is safe.
    char *l_path = l_wallet->_internal->file_path;
    int l_len = snprintf(l_path, ZYR_CHAIN_WALLET_PATH_MAX, "%s/%s_%012lld%s", a_folder, a_name,
                         (long long)zyr_clock_wall_s(), c_backup_ext);
    std::string l_backup = l_path;
    if (l_len < 0 || l_len >= ZYR_CHAIN_WALLET_PATH_MAX || zyr_chain_wallet_save(l_wallet.get(), nullptr)) {
        zyr_json_rpc_error_add(a_reply, 12, "Can't create backup wallet file because of internal error");
        return 12;
    }
    chmod(l_backup.c_str(), S_IRUSR | S_IWUSR);
    if (l_remove) {
        if (zyr_chain_wallet_deactivate(a_name, (ssize_t)strlen(a_name))) {
            // Nothing was changed: the unenciphered copy has no use left.
            unlink(l_backup.c_str());
            zyr_json_rpc_error_add(a_reply, 13, "Can't deactivate wallet");
            return 13;
        }
        a_pass = nullptr;
    }
    l_len = snprintf(l_path, ZYR_CHAIN_WALLET_PATH_MAX, "%s/%s%s", a_folder, a_name, ZYR_CHAIN_WALLET_EXT);
    std::string l_file = l_path;
    if (l_len < 0 || l_len >= ZYR_CHAIN_WALLET_PATH_MAX || zyr_chain_wallet_save(l_wallet.get(), a_pass)) {
        zyr_json_rpc_error_add(a_reply, 11, "Wallet is not converted because of internal error");
        return 11;
    }
    // Read the new form back before the backup goes; a file that does not open keeps it.
    if (wallet_ptr l_check{zyr_chain_wallet_open_file(l_file.c_str(), a_pass, nullptr)})
        unlink(l_backup.c_str());
    else
        log_it(ZYR_LOG_WARNING, "Wallet %s did not read back after conversion, backup %s kept", a_name,
               l_backup.c_str());
    log_it(ZYR_LOG_INFO, "Wallet %s has been converted", a_name);
    const char *l_sign = zyr_chain_wallet_check_sign(l_wallet.get());
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, s_key(a_version, "Sign wallet", "sig_wallet"),
                           json_object_new_string(*l_sign ? l_sign : "correct"));
    json_object_object_add(l_obj, s_key(a_version, "Wallet name", "wallet_name"), json_object_new_string(a_name));
    json_object_object_add(l_obj, s_key(a_version, "Status", "status"),
                           json_object_new_string(a_version == 1 ? "successfully converted" : "success"));
    json_object_array_add(a_array, l_obj);
    l_wallet.reset();
    s_notify_changed(a_name, a_folder, a_version);
    return 0;
}

// ---- new ----

struct secret_text {
    std::vector<uint8_t> bytes;
    ~secret_text()
    {
        if (!bytes.empty())
            memset(bytes.data(), 0, bytes.size());
    }
};

int s_new(int argc, char **argv, json_object *a_reply, json_object *a_array, const char *a_folder, const char *a_name,
          const char *a_pass, const char *a_sign, zyr_chain_net_t *a_net, int a_version)
{
    const char *l_restore = s_opt(argc, argv, "-restore");
    bool l_legacy = false;
    if (!l_restore && (l_restore = s_opt(argc, argv, "-restore_legacy")))
        l_legacy = true;
    if (!s_flag(argc, argv, "-force")) {
        std::string l_path = std::string(a_folder ? a_folder : ".") + "/" + a_name + ZYR_CHAIN_WALLET_EXT;
        if (FILE *f = fopen(l_path.c_str(), "rb")) {
            fclose(f);
            zyr_json_rpc_error_add(a_reply, 9, "Wallet %s already exists", a_name);
            return 9;
        }
    }
    std::vector<zyr_sign_type_t> l_types;
    std::string l_type_text;
    if (!a_sign) {
        l_types.push_back(ZYR_SIGN_TYPE_DILITHIUM);
        l_type_text = "sig_dil";
    } else {
        zyr_sign_type_t l_type = zyr_sign_type_from_str(a_sign);
        if (l_type == ZYR_SIGN_TYPE_NULL) {
            zyr_json_rpc_error_add(a_reply, 14, "'%s' unknown signature type, please use:\n%s", a_sign,
                                   zyr_sign_get_str_recommended_types());
            return 14;
        }
        if (l_type == ZYR_SIGN_TYPE_MULTI_CHAINED) {
            int l_at = 2;
            while (l_at < argc && strcmp(argv[l_at], a_sign))
                l_at++;
            for (int i = l_at + 1; i < argc && l_types.size() < c_sign_types_max; i++) {
                zyr_sign_type_t l_next = zyr_sign_type_from_str(argv[i]);
                if (l_next == ZYR_SIGN_TYPE_NULL || l_next == ZYR_SIGN_TYPE_MULTI_CHAINED)
                    break;
                l_types.push_back(l_next);
            }
            if (l_types.size() < 2) {
                zyr_json_rpc_error_add(
                    a_reply, 14,
                    "You did not specify an additional signature after sig_multi_chained. You must specify at least "
                    "two more signatures other than sig_multi_chained.\nAfter sig_multi_chained, you must specify two "
                    "more signatures from the list:\n%s",
                    zyr_cert_get_str_recommended_sign());
                return 14;
            }
            l_type_text = "sig_multi_chained";
            for (zyr_sign_type_t t : l_types)
                l_type_text += std::string(", ") + zyr_sign_type_to_str(t);
        } else {
            l_types.push_back(l_type);
            l_type_text = a_sign;
        }
    }
    for (zyr_sign_type_t t : l_types) {
        if (!zyr_sign_type_is_deprecated(t))
            continue;
        if (!l_restore) {
            zyr_json_rpc_error_add(a_reply, 14, "This signature algorithm is no longer supported, please, use another variant");
            return 14;
        }
        zyr_json_rpc_error_add(a_reply, 14,
                               "CAUTION!!! CAUTION!!! CAUTION!!!\nThe Bliss, Tesla and Picnic signatures are "
                               "deprecated. We recommend you to create a new wallet with another available signature "
                               "and transfer funds there.\n");
        break;
    }
    secret_text l_seed;
    if (l_restore) {
        size_t l_len = strlen(l_restore);
        if (l_len < 4 || strncmp(l_restore, "0x", 2) ||
            (!l_legacy && zyr_is_hex_string(l_restore + 2, l_len - 2) != 0)) {
            zyr_json_rpc_error_add(a_reply, 16,
                                   "Restored hash is invalid or too short, wallet is not created. Please use -restore "
                                   "0x<hex_value> or -restore_legacy 0x<restore_string>");
            return 16;
        }
        l_seed.bytes.assign((l_len - 2) / 2, 0);
        zyr_hex2bin(l_seed.bytes.data(), l_restore + 2, (ssize_t)(l_len - 2));
        if (l_legacy)
            zyr_json_rpc_error_add(a_reply, 15,
                                   "CAUTION!!! CAUTION!!! CAUTION!!!\nYour wallet has a low level of protection. "
                                   "Please create a new wallet again with the option -restore\n");
    }
    if (a_pass && !zyr_check_valid_password(a_pass, strlen(a_pass))) {
        zyr_json_rpc_error_add(a_reply, 20, "Invalid characters used for password.");
        return 20;
    }
    wallet_ptr l_wallet(zyr_chain_wallet_create_with_seed_multi(
        a_name, a_folder, l_types.data(), l_types.size(), l_seed.bytes.empty() ? nullptr : l_seed.bytes.data(),
        l_seed.bytes.size(), a_pass));
    if (!l_wallet) {
        zyr_json_rpc_error_add(a_reply, 18,
                               "Wallet is not created because of internal error. Check name or password length (max "
                               "64 chars)");
        return 18;
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, s_key(a_version, "Wallet name", "wallet_name"), json_object_new_string(a_name));
    json_object_object_add(l_obj, s_key(a_version, "Sign type", "sig_type"), json_object_new_string(l_type_text.c_str()));
    json_object_object_add(l_obj, s_key(a_version, "Status", "status"),
                           json_object_new_string(a_version == 1 ? "successfully created" : "success"));
    if (a_net) {
        addr_ptr l_addr(zyr_chain_wallet_get_addr(l_wallet.get(), a_net->id));
        json_object_object_add(l_obj, s_key(a_version, "new address", "new_addr"),
                               json_object_new_string(zyr_chain_addr_to_str_static_(l_addr.get()).s));
    }
    json_object_array_add(a_array, l_obj);
    l_wallet.reset();
    s_notify_changed(a_name, a_folder, a_version);
    return 0;
}

// ---- info and outputs ----

json_object *s_token_json(zyr_ledger_t *a_ledger, const char *a_ticker)
{
    json_object *l_token = json_object_new_object();
    json_object_object_add(l_token, "ticker", json_object_new_string(a_ticker));
    const char *l_desc = a_ledger ? zyr_ledger_get_description_by_ticker(a_ledger, a_ticker) : nullptr;
    json_object_object_add(l_token, "description", l_desc ? json_object_new_string(l_desc) : nullptr);
    return l_token;
}

void s_add_value(json_object *a_obj, const char *a_coins_key, const char *a_int_key, uint256_t a_value)
{
    const char *l_coins = nullptr;
    const char *l_int = zyr_uint256_to_char(a_value, &l_coins);
    std::string l_int_copy = l_int ? l_int : "0";
    json_object_object_add(a_obj, a_coins_key, json_object_new_string(l_coins ? l_coins : "0"));
    json_object_object_add(a_obj, a_int_key, json_object_new_string(l_int_copy.c_str()));
}

int s_info(int argc, char **argv, json_object *a_reply, json_object *a_array, const char *a_folder, const char *a_name,
           const char *a_addr_text, zyr_chain_net_t *a_net)
{
    if (!a_name == !a_addr_text) {
        zyr_json_rpc_error_add(a_reply, 2, "You should use either the -w or -addr option for the wallet info command.");
        return 2;
    }
    (void)argc;
    (void)argv;
    wallet_ptr l_wallet;
    addr_ptr l_addr;
    if (a_name) {
        if (!a_net) {
            zyr_json_rpc_error_add(a_reply, 6, "Subcommand info requires parameter '-net'");
            return 6;
        }
        l_wallet.reset(zyr_chain_wallet_open(a_name, a_folder, nullptr));
        if (l_wallet)
            l_addr.reset(zyr_chain_wallet_get_addr(l_wallet.get(), a_net->id));
        if (!l_addr || zyr_chain_addr_is_blank(l_addr.get())) {
            if (l_wallet) {
                zyr_json_rpc_error_add(a_reply, 19,
                                       "Wallet %s contains an unknown certificate type, the wallet address could not "
                                       "be calculated.",
                                       a_name);
                return 19;
            }
            zyr_json_rpc_error_add(a_reply, 3, "Wallet not found or addr not recognized");
            return 3;
        }
    } else {
        l_addr.reset(zyr_chain_addr_from_str(a_addr_text));
        if (!l_addr || zyr_chain_addr_is_blank(l_addr.get())) {
            zyr_json_rpc_error_add(a_reply, 3, "Wallet not found or addr not recognized");
            return 3;
        }
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(l_addr->net_id);
    if (!l_net) {
        zyr_json_rpc_error_add(a_reply, 4, "Can't find network id 0x%016llX from address %s",
                               (unsigned long long)l_addr->net_id, a_addr_text ? a_addr_text : "");
        return 4;
    }
    zyr_ledger_t *l_ledger = l_net->ledger;
    json_object *l_obj = json_object_new_object();
    if (l_wallet) {
        const char *l_sign = zyr_chain_wallet_check_sign(l_wallet.get());
        json_object_object_add(l_obj, "sign", json_object_new_string(*l_sign ? l_sign : "correct"));
        json_object_object_add(l_obj, "wallet", json_object_new_string(a_name));
    }
    json_object_object_add(l_obj, "addr", json_object_new_string(zyr_chain_addr_to_str_static_(l_addr.get()).s));
    json_object_object_add(l_obj, "pkey_hash", json_object_new_string(s_hash_hex(l_addr->hash).c_str()));
    json_object_object_add(l_obj, "network", json_object_new_string(l_net->name ? l_net->name : ""));
    json_object_object_add(l_obj, "signs",
                           json_object_new_string(l_wallet ? s_signs(l_wallet.get()).c_str()
                                                           : zyr_sign_type_to_str(l_addr->sig_type)));
    char **l_tickers = nullptr;
    size_t l_count = 0;
    if (l_ledger)
        zyr_ledger_addr_get_token_ticker_all(l_ledger, l_addr.get(), &l_tickers, &l_count);
    if (l_count) {
        json_object *l_tokens = json_object_new_array();
        for (size_t i = 0; i < l_count; i++) {
            json_object *l_entry = json_object_new_object();
            json_object_object_add(l_entry, "balance", json_object_new_string(""));
            s_add_value(l_entry, "coins", "mivanto", zyr_ledger_calc_balance(l_ledger, l_addr.get(), l_tickers[i]));
            json_object_object_add(l_entry, "token", s_token_json(l_ledger, l_tickers[i]));
            json_object_array_add(l_tokens, l_entry);
        }
        json_object_object_add(l_obj, "tokens", l_tokens);
    }
    for (size_t i = 0; i < l_count; i++)
        free(l_tickers[i]);
    free(l_tickers);
    zyr_ledger_locked_out_t *l_locked = l_ledger ? zyr_ledger_get_locked_values(l_ledger, l_addr.get()) : nullptr;
    bool l_has_locked = l_locked != nullptr;
    if (l_locked) {
        json_object *l_outs = json_object_new_array();
        while (l_locked) {
            zyr_ledger_locked_out_t *l_next = l_locked->next;
            json_object *l_entry = json_object_new_object();
            s_add_value(l_entry, "coins", "mivanto", l_locked->value);
            char l_ticker[sizeof l_locked->ticker + 1] = {};
            memcpy(l_ticker, l_locked->ticker, sizeof l_locked->ticker);
            json_object_object_add(l_entry, "token", s_token_json(l_ledger, l_ticker));
            char l_time[32] = {};
            zyr_time_to_str_rfc822(l_time, sizeof l_time, (zyr_time_t)l_locked->unlock_time);
            json_object_object_add(l_entry, "locked_until", json_object_new_string(l_time));
            json_object_array_add(l_outs, l_entry);
            free(l_locked);
            l_locked = l_next;
        }
        json_object_object_add(l_obj, "locked_outs", l_outs);
    }
    if (!l_count && !l_has_locked)
        json_object_object_add(l_obj, "balance", json_object_new_string("0"));
    const char *l_net_name = l_net->name ? l_net->name : "";
    if (json_object *l_hashes = zyr_chain_wallet_shared_get_tx_hashes_json(&l_addr->hash, l_net_name, l_net->id))
        json_object_object_add(l_obj, "wallet_shared_tx_hashes", l_hashes);
    if (json_object *l_hashes = zyr_chain_wallet_shared_get_tx_hashes_owner_json(&l_addr->hash, l_net_name, l_net->id))
        json_object_object_add(l_obj, "wallet_shared_tx_hashes_owner", l_hashes);
    json_object_array_add(a_array, l_obj);
    return 0;
}

json_object *s_out_json(const char *a_type, uint256_t a_value, const zyr_hash_fast_t &a_hash, uint32_t a_idx,
                        int a_version)
{
    json_object *l_out = json_object_new_object();
    json_object_object_add(l_out, "item_type", json_object_new_string(a_type));
    s_add_value(l_out, "value_coins", a_version == 1 ? "value_mivato" : "value_mivanto", a_value);
    json_object_object_add(l_out, "prev_hash", json_object_new_string(s_hash_hex(a_hash).c_str()));
    json_object_object_add(l_out, "out_prev_idx", json_object_new_int64(a_idx));
    return l_out;
}

void s_outs_from_list(zyr_list_t *a_list, json_object *a_outs, const char *a_type, uint256_t *a_sum, int a_version)
{
    for (zyr_list_t *it = a_list; it; it = it->next) {
        auto *l_item = (zyr_chain_tx_spendable_out_t *)it->data;
        if (!l_item)
            continue;
        json_object_array_add(a_outs, s_out_json(a_type, l_item->value, l_item->tx_hash_fast, l_item->num_idx_out,
                                                 a_version));
        if (a_sum && zyr_uint256_add_checked(*a_sum, l_item->value, a_sum))
            *a_sum = {~(uint128_t)0, ~(uint128_t)0};
    }
    zyr_list_free_full(a_list, nullptr);
}

int s_outputs(int argc, char **argv, json_object *a_reply, json_object *a_array, const char *a_folder,
              const char *a_name, const char *a_addr_text, zyr_chain_net_t *a_net, int a_version)
{
    if (!a_name == !a_addr_text) {
        zyr_json_rpc_error_add(a_reply, 2, "You should use either the -w or -addr option for the wallet info command.");
        return 2;
    }
    addr_ptr l_addr;
    zyr_chain_net_t *l_net = a_net;
    if (a_name) {
        if (!a_net) {
            zyr_json_rpc_error_add(a_reply, 6, "Subcommand info requires parameter '-net'");
            return 6;
        }
        wallet_ptr l_wallet(zyr_chain_wallet_open(a_name, a_folder, nullptr));
        if (!l_wallet) {
            zyr_json_rpc_error_add(a_reply, 6, "Can't find wallet (%s)", a_name);
            return 6;
        }
        l_addr.reset(zyr_chain_wallet_get_addr(l_wallet.get(), a_net->id));
        if (!l_addr) {
            zyr_json_rpc_error_add(a_reply, 6, "Can't get addr from wallet (%s)", a_name);
            return 6;
        }
    } else {
        l_addr.reset(zyr_chain_addr_from_str(a_addr_text));
        if (!l_addr) {
            zyr_json_rpc_error_add(a_reply, 8, "Invalid address '%s'", a_addr_text);
            return 8;
        }
        if (!l_net && !(l_net = zyr_chain_net_by_id(l_addr->net_id))) {
            zyr_json_rpc_error_add(a_reply, 6, "Can't get net from wallet addr");
            return 6;
        }
    }
    const char *l_token = s_opt(argc, argv, "-token");
    if (!l_token) {
        zyr_json_rpc_error_add(a_reply, 1, "Subcommand outputs requires parameter '-token'");
        return 1;
    }
    zyr_ledger_t *l_ledger = l_net->ledger;
    uint256_t l_total = {};
    json_object *l_outs = json_object_new_array();
    if (l_addr->addr_ver == 2) {
        const char *l_found = l_ledger ? zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_addr->hash) : nullptr;
        if (!l_found || strcmp(l_found, l_token)) {
            json_object_put(l_outs);
            zyr_json_rpc_error_add(a_reply, 1, "Token '%s' does not match shared wallet token '%s'", l_token,
                                   l_found ? l_found : "unknown");
            return 1;
        }
        zyr_hash_fast_t l_final = zyr_ledger_get_final_chain_tx_hash(
            l_ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &l_addr->hash, true);
        static const zyr_hash_fast_t c_blank = {};
        zyr_chain_datum_tx_t *l_tx = memcmp(&l_final, &c_blank, sizeof l_final)
                                         ? zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_final, nullptr, true)
                                         : nullptr;
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond =
            l_tx ? zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, &l_idx) : nullptr;
        if (l_cond) {
            l_total = l_cond->value;
            json_object_array_add(l_outs, s_out_json("unspent_cond_out", l_cond->value, l_final, (uint32_t)l_idx,
                                                     a_version));
        }
    } else if (!s_flag(argc, argv, "-cond")) {
        const char *l_value_text = s_opt(argc, argv, "-value");
        uint256_t l_value = {};
        if (l_value_text) {
            l_value = strchr(l_value_text, '.') && !strchr(l_value_text, '+') ? zyr_uint256_scan_decimal(l_value_text)
                                                                               : zyr_uint256_scan_uninteger(l_value_text);
            if (s_is_zero(l_value)) {
                json_object_put(l_outs);
                zyr_json_rpc_error_add(a_reply, 1, "Can't convert -value param to 256bit integer");
                return 1;
            }
        }
        bool l_mempool = s_flag(argc, argv, "-mempool_check");
        zyr_list_t *l_list = nullptr;
        int l_rc = l_value_text ? zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(
                                      l_net->id, l_token, l_addr.get(), &l_list, l_value, &l_total, l_mempool, false)
                                : zyr_chain_wallet_cache_tx_find_outs_mempool_check(l_net->id, l_token, l_addr.get(),
                                                                                    &l_list, &l_total, l_mempool, false);
        if (l_rc) {
            bool l_trace = zyr_chain_node_cli_cmd_get_debug();
            if (l_trace)
                log_it(ZYR_LOG_DEBUG,
                       l_value_text ? "[WALLET_OUTPUTS] Wallet cache failed, using ledger fallback for %s (value needed)"
                                    : "[WALLET_OUTPUTS] Wallet cache failed, using ledger fallback for %s",
                       zyr_chain_addr_to_str_static_(l_addr.get()).s);
            zyr_list_free_full(l_list, nullptr);
            l_total = {};
            l_list = l_ledger ? zyr_ledger_get_list_tx_outs_unspent_by_addr(l_ledger, l_token, l_addr.get(),
                                                                             l_value_text ? &l_value : nullptr,
                                                                             &l_total, false, 0, l_mempool, false)
                              : nullptr;
            if (l_trace)
                log_it(ZYR_LOG_DEBUG, "[WALLET_OUTPUTS] Ledger fallback found %llu UTXO",
                       (unsigned long long)zyr_list_length(l_list));
        }
        s_outs_from_list(l_list, l_outs, "unspent_out", nullptr, a_version);
    } else {
        const char *l_type_text = s_opt(argc, argv, "-type");
        uint8_t l_subtype = ZYR_LEDGER_COND_SUBTYPE_ALL;
        if (l_type_text) {
            l_subtype = (uint8_t)zyr_chain_tx_out_cond_subtype_from_str_short(l_type_text);
            if (!l_subtype) {
                json_object_put(l_outs);
                zyr_json_rpc_error_add(a_reply, 1,
                                       "Invalid conditional output type '%s'. Available types: srv_pay, srv_xchange, "
                                       "srv_stake_pos_delegate, srv_stake_lock, fee",
                                       l_type_text);
                return 1;
            }
        }
        zyr_list_t *l_list = l_ledger ? zyr_ledger_get_list_tx_cond_outs(l_ledger, l_subtype, l_token, l_addr.get())
                                      : nullptr;
        s_outs_from_list(l_list, l_outs, "unspent_cond_out", &l_total, a_version);
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "wallet_addr", json_object_new_string(zyr_chain_addr_to_str_static_(l_addr.get()).s));
    s_add_value(l_obj, "total_value_coins", "total_value_mivanto", l_total);
    json_object_object_add(l_obj, "outs", l_outs);
    json_object_array_add(a_array, l_obj);
    return 0;
}

enum sub { SUB_NEW, SUB_LIST, SUB_INFO, SUB_ACTIVATE, SUB_DEACTIVATE, SUB_CONVERT, SUB_OUTPUTS, SUB_FIND, SUB_SHARED };
constexpr const char *c_subs[] = {"new", "list", "info", "activate", "deactivate", "convert", "outputs", "find", "shared"};

} // namespace

int zyr_chain_node_cli_wallet(int argc, char **argv, json_object *a_reply, int a_version)
{
    const char *l_folder = zyr_chain_wallet_get_path(nullptr);
    int l_sub = -1;
    for (int i = 0; argc >= 2 && argv[1] && i < (int)(sizeof c_subs / sizeof *c_subs); i++)
        if (!strcmp(argv[1], c_subs[i])) {
            l_sub = i;
            break;
        }
    if (l_sub < 0) {
        zyr_json_rpc_error_add(a_reply, 1, "%s", c_usage);
        return 1;
    }
    const char *l_addr_text = s_opt(argc, argv, "-addr");
    const char *l_name = s_opt(argc, argv, "-w");
    const char *l_net_name = s_opt(argc, argv, "-net");
    const char *l_pass = s_opt(argc, argv, "-password");
    const char *l_sign = s_opt(argc, argv, "-sign");
    const char *l_file = s_opt(argc, argv, "-file");
    if (l_name && !zyr_isstralnum(l_name)) {
        zyr_json_rpc_error_add(a_reply, 2, "Wallet name must contains digits and aplhabetical symbols");
        return 2;
    }
    zyr_chain_net_t *l_net = nullptr;
    if (l_net_name && !(l_net = zyr_chain_net_by_name(l_net_name))) {
        zyr_json_rpc_error_add(a_reply, 6, "Not found net by name '%s'", l_net_name);
        return 6;
    }
    if (l_sub == SUB_SHARED)
        return zyr_chain_wallet_shared_cli(argc, argv, a_reply, a_version);
    json_object *l_array = json_object_new_array();
    if (!l_array)
        return 0;
    int l_rc = 0;
    switch (l_sub) {
    case SUB_LIST:
        s_wallet_list(l_folder, l_array, nullptr, a_version);
        if (!json_object_array_length(l_array))
            zyr_json_rpc_error_add(a_reply, 3, "Couldn't find any wallets");
        break;
    case SUB_FIND: {
        if (!l_addr_text) {
            zyr_json_rpc_error_add(a_reply, 8, "You should use -addr option for the wallet find command.");
            l_rc = 8;
            break;
        }
        addr_ptr l_addr(zyr_chain_addr_from_str(l_addr_text));
        if (!l_addr) {
            zyr_json_rpc_error_add(a_reply, 8, "addr not recognized");
            l_rc = 8;
            break;
        }
        s_wallet_list(l_file ? l_file : l_folder, l_array, l_addr.get(), a_version);
        break;
    }
    case SUB_INFO:
        l_rc = s_info(argc, argv, a_reply, l_array, l_folder, l_name, l_addr_text, l_net);
        break;
    case SUB_OUTPUTS:
        l_rc = s_outputs(argc, argv, a_reply, l_array, l_folder, l_name, l_addr_text, l_net, a_version);
        break;
    default: {
        if (!l_name) {
            zyr_json_rpc_error_add(a_reply, 2, "Wallet name option <-w>  not defined");
            l_rc = 2;
            break;
        }
        if (l_sub == SUB_DEACTIVATE) {
            s_activation_result(a_reply, l_array, l_name, "de",
                                zyr_chain_wallet_deactivate(l_name, (ssize_t)strlen(l_name)), l_folder, a_version);
            break;
        }
        if (l_pass && strlen(l_pass) > ZYR_CHAIN_WALLET_PASSWORD_MAX) {
            log_it(ZYR_LOG_ERROR, "Wallet's password is too long ( > %d)", ZYR_CHAIN_WALLET_PASSWORD_MAX);
            zyr_json_rpc_error_add(a_reply, 7, "Wallet's password is too long ( > %d)", ZYR_CHAIN_WALLET_PASSWORD_MAX);
            l_rc = 7;
            break;
        }
        if (l_sub == SUB_ACTIVATE) {
            if (!l_pass) {
                zyr_json_rpc_error_add(a_reply, 5, "Wallet password option <-password>  not defined");
                l_rc = 5;
                break;
            }
            const char *l_ttl = s_opt(argc, argv, "-ttl");
            uint32_t l_minutes = l_ttl ? (uint32_t)strtoul(l_ttl, nullptr, 10) : 60;
            s_activation_result(a_reply, l_array, l_name, "",
                                zyr_chain_wallet_activate(l_name, (ssize_t)strlen(l_name), nullptr, l_pass,
                                                          (ssize_t)strlen(l_pass), l_minutes),
                                l_folder, a_version);
        } else if (l_sub == SUB_CONVERT) {
            l_rc = s_convert(argc, argv, a_reply, l_array, l_folder, l_name, l_pass, a_version);
        } else {
            l_rc = s_new(argc, argv, a_reply, l_array, l_folder, l_name, l_pass, l_sign, l_net, a_version);
        }
    }
    }
    if (l_rc) {
        json_object_put(l_array);
        return l_rc;
    }
    json_object_array_add(a_reply, l_array);
    return 0;
}
