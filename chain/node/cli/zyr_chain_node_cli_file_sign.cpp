/*
 * The file signature with metadata items: each selected item is made as a TSD record of its
 * bit's type holding its text and zero byte; the message joins the file hash and the texts.
 */
#include "chain/node/cli/zyr_chain_node_cli_file_sign.h"

#include "chain/node/base/zyr_chain_node_internal.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

// Builds one message from a file's contents and selected facts about it, then signs it with a
// named certificate's key. The item list becomes a bit mask, the set bits become TSD records, and
// the texts of those records follow the content hash. A check of the signature needs the same
// bytes again, so item order, text formats and the closing zero byte are all part of the format.
#define LOG_TAG "chain_node_cli_cmd"

namespace {

struct item_name {
    const char *name;
    unsigned bits;
};

// The first row holds a mask of several bits, so a match is OR-ed in whole.
constexpr item_name c_items[] = {
    {"SIGNER_ALL_FLAGS", ZYR_CHAIN_NODE_CLI_SIGNER_ALL_FLAGS},
    {"SIGNER_FILENAME", ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME},
    {"SIGNER_FILENAME_SHORT", ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME_SHORT},
    {"SIGNER_FILESIZE", ZYR_CHAIN_NODE_CLI_SIGNER_FILESIZE},
    {"SIGNER_DATE", ZYR_CHAIN_NODE_CLI_SIGNER_DATE},
    {"SIGNER_MIME_MAGIC", ZYR_CHAIN_NODE_CLI_SIGNER_MIME_MAGIC},
};

// Lets unique_ptr release malloc-style buffers with free(), also when an exception or early return
// leaves the function.
struct free_deleter {
    void operator()(void *p) const { free(p); }
};

// The item's text; false when the item has none for this file (a path without ".").
bool s_item_text(unsigned a_bit, const char *a_path, const struct stat &a_st, std::string &a_out)
{
    switch (a_bit) {
    case ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME: a_out = a_path; return true;
    case ZYR_CHAIN_NODE_CLI_SIGNER_FILENAME_SHORT: {
        // The cut is at the last dot of the whole path, and directories are kept: "/a/b.tar.gz"
        // gives "/a/b.tar".
        const char *l_dot = strrchr(a_path, '.');
        if (!l_dot)
            return false;
        a_out.assign(a_path, l_dot - a_path);
        return true;
    }
    case ZYR_CHAIN_NODE_CLI_SIGNER_FILESIZE: a_out = std::to_string((long long)a_st.st_size); return true;
    case ZYR_CHAIN_NODE_CLI_SIGNER_DATE: {
        char l_buf[64] = {};
        time_t l_time = a_st.st_ctime;
        if (!ctime_r(&l_time, l_buf))
            return false;
        // ctime_r yields 24 characters and a newline; the limit of 24 drops the newline. The text
        // is in the process's local time zone.
        a_out.assign(l_buf, strnlen(l_buf, 24));
        return true;
    }
    // A fixed text; the contents are not examined.
    case ZYR_CHAIN_NODE_CLI_SIGNER_MIME_MAGIC: a_out = "application/octet-stream"; return true;
    default: return false;
    }
}

} // namespace

unsigned zyr_chain_node_cli_file_sign_items(const char *items)
{
    unsigned l_bits = 0;
    // Any character outside a token separates, so "SIGNER_DATE, SIGNER_FILESIZE" gives 0x08 | 0x04
    // = 0x0C.
    for (const char *p = items; p && *p;) {
        if (!isalnum((unsigned char)*p) && *p != '_') {
            p++;
            continue;
        }
        const char *l_start = p;
        while (*p && (isalnum((unsigned char)*p) || *p == '_'))
            p++;
        const size_t l_len = p - l_start;
        // Lengths are compared first, so SIGNER_FILENAME does not match the start of
        // SIGNER_FILENAME_SHORT. Unknown tokens add nothing.
        for (const item_name &i : c_items)
            if (strlen(i.name) == l_len && !memcmp(i.name, l_start, l_len))
                l_bits |= i.bits;
    }
    return l_bits ? l_bits : ZYR_CHAIN_NODE_CLI_SIGNER_ALL_FLAGS;
}

int zyr_chain_node_cli_file_sign(const char *path, const char *items, const char *cert_name, zyr_sign_t **sign_out)
{
    if (!path || !sign_out) {
        zyr_log_sanity();
        return -6;
    }
    *sign_out = nullptr;
    try {
        const unsigned l_bits = zyr_chain_node_cli_file_sign_items(items);
        struct stat l_st = {};
        if (stat(path, &l_st))
            return -6;
        // The item records, in bit order.
        std::vector<std::unique_ptr<zyr_tsd_t, free_deleter>> l_records;
        // Visits 0x01 to 0x10 by doubling, so the order of names in the list does not affect the
        // message.
        for (unsigned l_bit = 1; l_bit <= ZYR_CHAIN_NODE_CLI_SIGNER_MIME_MAGIC; l_bit <<= 1) {
            std::string l_text;
            // An item without a text is left out and signing goes on.
            if (!(l_bits & l_bit) || !s_item_text(l_bit, path, l_st, l_text))
                continue;
            zyr_tsd_t *l_tsd = zyr_tsd_create((uint16_t)l_bit, l_text.c_str(), l_text.size() + 1);
            if (!l_tsd)
                throw std::bad_alloc();
            l_records.emplace_back(l_tsd);
        }
        size_t l_size = 0;
        std::unique_ptr<char, free_deleter> l_data(zyr_file_get_contents2(path, &l_size));
        if (!l_data || !l_size)
            return -6;
        // The hash fills the first 32 bytes. With a file size text of "1024" as the sole item, the
        // message is 32 + 4 + 1 = 37 bytes.
        std::vector<uint8_t> l_msg(32);
        SHA3_256(l_msg.data(), (const unsigned char *)l_data.get(), l_size);
        // The record size counts the text's zero byte, hence the minus one.
        for (const auto &r : l_records)
            l_msg.insert(l_msg.end(), r->data, r->data + r->size - 1);
        l_msg.push_back(0);
        // Looked up after the file is read, so a bad file reports -6 even if the certificate is
        // missing too.
        zyr_cert_t *l_cert = cert_name ? zyr_cert_find_by_name(cert_name) : nullptr;
        if (!l_cert)
            return -8;
        // A certificate without a key ends in -9, not -8.
        zyr_sign_t *l_sign = l_cert->enc_key ? zyr_sign_create_with_hash_type(l_cert->enc_key, l_msg.data(), l_msg.size(),
                                                                              ZYR_SIGN_HASH_TYPE_DEFAULT)
                                             : nullptr;
        if (!l_sign)
            return -9;
        *sign_out = l_sign;
        return 0;
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return -7;
    }
}
