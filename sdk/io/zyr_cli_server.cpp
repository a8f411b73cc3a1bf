/*
 * Command and alias tables of the command-line registry. Both are keyed by their zero-terminated
 * names; a command record is heap-allocated once and keeps its address for as long as it is
 * registered, so a replacement is seen by every holder of the pointer.
 */
#include "sdk/io/zyr_cli_server.h"

#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_strfuncs.h"

#define LOG_TAG "zyr_cli_server"

namespace {

// The tables own their entries: what is still registered at exit is freed with them.
struct command_table : std::map<std::string, zyr_cli_cmd_t *> {
    ~command_table() {
        for (auto &l_entry : *this) {
            free(l_entry.second->doc);
            free(l_entry.second->doc_ex);
            free(l_entry.second);
        }
    }
};
struct alias_table : std::map<std::string, zyr_cli_cmd_alias_t *> {
    ~alias_table() {
        for (auto &l_entry : *this) free(l_entry.second);
    }
};

command_table s_commands;
alias_table s_aliases;
constexpr int s_cli_version = 1;

void s_copy_name(char *a_dst, const char *a_src) {
    strncpy(a_dst, a_src ? a_src : "", ZYR_CLI_NAME_SIZE - 1);
    a_dst[ZYR_CLI_NAME_SIZE - 1] = '\0';
}

bool s_arg_matches(const char *a_arg, const char *a_opt) {
    return a_arg && *a_arg && a_opt && *a_opt && !strcmp(a_arg, a_opt);
}

}  // namespace

extern "C" zyr_cli_cmd_t *zyr_cli_server_cmd_add(const char *a_name, zyr_cli_server_cmd_callback_t a_func,
                                                 uint64_t a_opaque, const char *a_doc, const char *a_doc_ex) {
    zyr_return_val_if_fail(a_name, nullptr);
    char l_key[ZYR_CLI_NAME_SIZE];
    s_copy_name(l_key, a_name);
    auto l_it = s_commands.find(l_key);
    bool l_replace = l_it != s_commands.end();
    zyr_cli_cmd_t *l_cmd = l_replace ? l_it->second : (zyr_cli_cmd_t *)calloc(1, sizeof(zyr_cli_cmd_t));
    char *l_doc = a_doc ? strdup(a_doc) : nullptr, *l_doc_ex = a_doc_ex ? strdup(a_doc_ex) : nullptr;
    if (!l_cmd || (a_doc && !l_doc) || (a_doc_ex && !l_doc_ex)) {
        if (!l_replace) free(l_cmd);
        free(l_doc);
        free(l_doc_ex);
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    if (l_replace) {
        free(l_cmd->doc);
        free(l_cmd->doc_ex);
    }
    memcpy(l_cmd->name, l_key, sizeof(l_key));
    l_cmd->func = a_func;
    l_cmd->opaque = a_opaque;
    l_cmd->reserved[0] = l_cmd->reserved[1] = nullptr;
    l_cmd->doc = l_doc;
    l_cmd->doc_ex = l_doc_ex;
    if (!l_replace) s_commands.emplace(l_key, l_cmd);
    log_it(ZYR_LOG_DEBUG, "%s command %s", l_replace ? "Replaced" : "Added", l_cmd->name);
    return l_cmd;
}

extern "C" zyr_cli_cmd_alias_t *zyr_cli_server_alias_add(zyr_cli_cmd_t *a_cmd, const char *a_addition,
                                                         const char *a_alias) {
    if (!a_cmd || !a_alias) return nullptr;
    char l_key[ZYR_CLI_NAME_SIZE];
    s_copy_name(l_key, a_alias);
    zyr_cli_cmd_alias_t *&l_slot = s_aliases[l_key];
    if (!l_slot && !(l_slot = (zyr_cli_cmd_alias_t *)calloc(1, sizeof(zyr_cli_cmd_alias_t)))) {
        s_aliases.erase(l_key);
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return nullptr;
    }
    memcpy(l_slot->alias, l_key, sizeof(l_key));
    s_copy_name(l_slot->addition, a_addition);
    l_slot->command = a_cmd;
    return l_slot;
}

extern "C" zyr_cli_cmd_t *zyr_cli_server_cmd_find(const char *a_name) {
    if (!a_name) return nullptr;
    auto l_it = s_commands.find(a_name);
    return l_it == s_commands.end() ? nullptr : l_it->second;
}

extern "C" zyr_cli_cmd_t *zyr_cli_server_cmd_find_by_alias(const char *a_alias, char **a_addition, char **a_name) {
    if (!a_alias) return nullptr;
    auto l_it = s_aliases.find(a_alias);
    if (l_it == s_aliases.end()) return nullptr;
    zyr_cli_cmd_alias_t *l_alias = l_it->second;
    if (a_addition) *a_addition = l_alias->addition[0] ? strdup(l_alias->addition) : nullptr;
    if (a_name) *a_name = strdup(l_alias->command->name);
    return l_alias->command;
}

extern "C" zyr_cli_cmd_t *zyr_cli_server_cmd_resolve(const char *a_word, const char **a_addition) {
    if (a_addition) *a_addition = nullptr;
    if (!a_word) return nullptr;
    if (zyr_cli_cmd_t *l_cmd = zyr_cli_server_cmd_find(a_word)) return l_cmd;
    auto l_it = s_aliases.find(a_word);
    if (l_it == s_aliases.end()) return nullptr;
    if (a_addition && l_it->second->addition[0]) *a_addition = l_it->second->addition;
    return l_it->second->command;
}

extern "C" bool zyr_cli_server_cmd_exec(int a_argc, char **a_argv, void **a_str_reply, int a_version, int *a_rc) {
    if (a_argc < 1 || !a_argv || !a_argv[0]) return false;
    const char *l_addition = nullptr;
    zyr_cli_cmd_t *l_cmd = zyr_cli_server_cmd_resolve(a_argv[0], &l_addition);
    if (!l_cmd || !l_cmd->func) return false;
    // The line as the alias stands for it: the command's name, the addition's words, the rest.
    std::vector<std::string> l_words{l_cmd->name};
    for (const char *l_p = l_addition; l_p && *l_p;) {
        const size_t l_blank = strspn(l_p, " \t"), l_len = strcspn(l_p + l_blank, " \t");
        if (l_len) l_words.emplace_back(l_p + l_blank, l_len);
        l_p += l_blank + l_len;
    }
    std::vector<char *> l_argv;
    l_argv.reserve(l_words.size() + (size_t)a_argc);
    for (std::string &l_word : l_words) l_argv.push_back(l_word.data());
    for (int i = 1; i < a_argc; i++) l_argv.push_back(a_argv[i]);
    l_argv.push_back(nullptr);
    const int l_rc = l_cmd->func((int)l_argv.size() - 1, l_argv.data(), a_str_reply, a_version);
    if (a_rc) *a_rc = l_rc;
    return true;
}

extern "C" bool zyr_cli_server_cmd_remove(const char *a_name) {
    if (!a_name) return false;
    auto l_it = s_commands.find(a_name);
    if (l_it == s_commands.end()) return false;
    zyr_cli_cmd_t *l_cmd = l_it->second;
    for (auto l_a = s_aliases.begin(); l_a != s_aliases.end();) {
        if (l_a->second->command == l_cmd) {
            free(l_a->second);
            l_a = s_aliases.erase(l_a);
        } else {
            ++l_a;
        }
    }
    s_commands.erase(l_it);
    log_it(ZYR_LOG_DEBUG, "Removed command %s", l_cmd->name);
    free(l_cmd->doc);
    free(l_cmd->doc_ex);
    free(l_cmd);
    return true;
}

extern "C" int zyr_cli_server_cmd_check_option(char **a_argv, int a_arg_start, int a_arg_end, const char *a_opt) {
    if (!a_argv) return -1;
    for (int i = a_arg_start; i < a_arg_end; i++)
        if (s_arg_matches(a_argv[i], a_opt)) return i;
    return -1;
}

extern "C" int zyr_cli_server_cmd_find_option_val(char **a_argv, int a_arg_start, int a_arg_end, const char *a_opt,
                                                  const char **a_value) {
    if (!a_argv || a_arg_start >= a_arg_end) return 0;
    if (!a_value) {
        int l_idx = zyr_cli_server_cmd_check_option(a_argv, a_arg_start, a_arg_end, a_opt);
        return l_idx < 0 ? 0 : l_idx;
    }
    int l_remembered = 0;
    for (int i = a_arg_start; i < a_arg_end; i++) {
        if (!s_arg_matches(a_argv[i], a_opt)) continue;
        // A value must be a following argument inside the range; the vector's NULL at the end
        // index is what an option given last sees.
        const char *l_next = i + 1 < a_arg_end ? a_argv[i + 1] : nullptr;
        if (l_next) {
            *a_value = l_next;
            return i + 1;
        }
        l_remembered = i + 1;
        i++;
    }
    return l_remembered;
}

extern "C" void zyr_cli_server_cmd_set_reply_text(void **a_str_reply, const char *a_format, ...) {
    if (!a_str_reply) return;
    free(*a_str_reply);
    va_list l_ap;
    va_start(l_ap, a_format);
    *a_str_reply = zyr_strdup_vprintf(a_format, l_ap);
    va_end(l_ap);
}

extern "C" int zyr_cli_server_get_version(void) { return s_cli_version; }
