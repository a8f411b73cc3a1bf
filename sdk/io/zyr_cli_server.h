/*
 * The node's command-line registry: named commands with their help texts, aliases that map
 * another word (with optional extra argument text) onto a command, the dispatch of one command
 * line through both tables, and the helpers every command handler uses to read "-option value"
 * pairs and to set its reply text.
 *
 * Threads: neither table is locked. Registration, replacement and removal happen during
 * start-up or shutdown on one thread; lookups during operation only read.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>
#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZYR_CLI_NAME_SIZE 32

typedef int (*zyr_cli_server_cmd_callback_t)(int a_argc, char **a_argv, void **a_str_reply, int a_version);

typedef struct zyr_cli_cmd {
    char name[ZYR_CLI_NAME_SIZE];  // zero-terminated; longer names are cut to 31 characters
    zyr_cli_server_cmd_callback_t func;
    uint64_t opaque;               // stored unchanged
    void *reserved[2];             // cleared at every registration
    char *doc;                     // owned copy or NULL
    char *doc_ex;                  // owned copy or NULL
} zyr_cli_cmd_t;

typedef struct zyr_cli_cmd_alias {
    char alias[ZYR_CLI_NAME_SIZE];
    char addition[ZYR_CLI_NAME_SIZE];  // empty when the alias stands for the bare command
    zyr_cli_cmd_t *command;
} zyr_cli_cmd_alias_t;

// The returned record is owned by the registry and stays at the same address when the same
// name is registered again (its handler and texts are then replaced in place). NULL on
// allocation failure or a NULL name.
zyr_cli_cmd_t *zyr_cli_server_cmd_add(const char *a_name, zyr_cli_server_cmd_callback_t a_func, uint64_t a_opaque,
                                      const char *a_doc, const char *a_doc_ex);
// Owned by the registry. Texts longer than 31 characters are cut. NULL for a NULL command or alias.
zyr_cli_cmd_alias_t *zyr_cli_server_alias_add(zyr_cli_cmd_t *a_cmd, const char *a_addition, const char *a_alias);
zyr_cli_cmd_t *zyr_cli_server_cmd_find(const char *a_name);  // borrowed or NULL
// Borrowed command or NULL (outs untouched). When found, *a_addition (NULL when the alias has
// none) and *a_name receive copies the caller frees.
zyr_cli_cmd_t *zyr_cli_server_cmd_find_by_alias(const char *a_alias, char **a_addition, char **a_name);
bool zyr_cli_server_cmd_remove(const char *a_name);
// The command a word of a command line names: the command of that name, else the one the word
// is an alias of, with *a_addition (when given; borrowed from the alias, NULL when it has none)
// its extra argument text. NULL when neither table holds the word.
zyr_cli_cmd_t *zyr_cli_server_cmd_resolve(const char *a_word, const char **a_addition);
// Runs one command line, a_argv[0] its command word (resolved as above): the handler gets the
// line with the command's own name first, an alias's addition split at blanks after it, then
// the rest of the line (and a NULL entry at the end), and *a_rc its result. False, with nothing
// run, when no command and no alias is the word.
bool zyr_cli_server_cmd_exec(int a_argc, char **a_argv, void **a_str_reply, int a_version, int *a_rc);

// Index in [first, end) of the first argument equal to the option word, or -1.
int zyr_cli_server_cmd_check_option(char **a_argv, int a_arg_start, int a_arg_end, const char *a_opt);
// 0 when not found. With a_value: the index of the value following the option (the option's
// index + 1); an option given last without a value is remembered and the scan goes on. The
// vector must hold a NULL entry at a_arg_end. *a_value is borrowed from the vector.
int zyr_cli_server_cmd_find_option_val(char **a_argv, int a_arg_start, int a_arg_end, const char *a_opt,
                                       const char **a_value);
// Replaces the text *a_str_reply holds (freed) with a new formatted copy the caller frees.
void zyr_cli_server_cmd_set_reply_text(void **a_str_reply, const char *a_format, ...)
    __attribute__((format(printf, 2, 3)));
int zyr_cli_server_get_version(void);

#ifdef __cplusplus
}
#endif
