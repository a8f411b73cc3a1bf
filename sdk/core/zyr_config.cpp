/*
 * ".cfg" reader.
 *
 * Format, one statement per line: '#', CR or LF ends the useful text; every
 * white-space character is removed wherever it stands; "[section]" opens a
 * section; "key=value" sets an item of the current section. A value is a
 * boolean (true/false in any case), a signed 64-bit integer, an array
 * ("[a,b,..." possibly continued over lines up to a line ending in ']') or a
 * string; an empty value or an empty array removes the item. A later statement
 * for the same name replaces the item in place (its position in the dump
 * order stays).
 */
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_hex_digit.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sdk/core/zyr_file_utils.h"

#define LOG_TAG "zyr_config"

zyr_config_t *g_config = nullptr;

namespace {

constexpr size_t k_line_piece = 1023;
constexpr size_t k_path_max = PATH_MAX;

struct s_item {
    char type = 's';
    std::string name;
    bool b = false;
    int64_t i = 0;
    std::string s;
    std::vector<char *> arr; // NULL-terminated when in use
    ~s_item() { clear(); }
    void clear() {
        for (char *p : arr)
            free(p);
        arr.clear();
        s.clear();
    }
};

} // namespace

struct zyr_config {
    std::string path; // full path of the main file without ".cfg"
    std::vector<std::unique_ptr<s_item>> items; // insertion order
    std::unordered_map<std::string, s_item *> index;

    s_item *find(const std::string &name) const {
        auto it = index.find(name);
        return it == index.end() ? nullptr : it->second;
    }
    void remove(const std::string &name) {
        auto it = index.find(name);
        if (it == index.end())
            return;
        s_item *p = it->second;
        index.erase(it);
        items.erase(std::find_if(items.begin(), items.end(), [p](const auto &u) { return u.get() == p; }));
    }
    /* Existing item (cleared, after the replacement warning) or a new one at the end. */
    s_item *slot(const std::string &name) {
        if (s_item *p = find(name)) {
            log_it(ZYR_LOG_WARNING, "Config item %s from %s.cfg already exist and will be replace", name.c_str(),
                   path.c_str());
            p->clear();
            return p;
        }
        auto u = std::make_unique<s_item>();
        u->name = name;
        s_item *p = u.get();
        items.push_back(std::move(u));
        index[name] = p;
        return p;
    }
};

namespace {

char *s_configs_path = nullptr;
bool s_debug_config = false;

thread_local char s_int_text[24];
thread_local char *s_one_view[2];

std::string s_item_name(const char *section, const char *key) {
    std::string name = std::string(section) + ":" + key;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

s_item *s_lookup(zyr_config_t *config, const char *section, const char *key) {
    std::string name = s_item_name(section, key);
    s_item *item = config->find(name);
    if (!item && s_debug_config)
        log_it(ZYR_LOG_DEBUG, "Not found param \"%s\"", name.c_str());
    return item;
}

bool s_is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool s_ieq(const std::string &a, const char *b) {
    if (a.size() != strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (tolower((unsigned char)a[i]) != b[i])
            return false;
    return true;
}

bool s_parse_int(const std::string &v, int64_t *out) {
    size_t i = (v[0] == '+' || v[0] == '-') ? 1 : 0;
    if (i == v.size())
        return false;
    for (size_t k = i; k < v.size(); k++)
        if (v[k] < '0' || v[k] > '9')
            return false;
    errno = 0;
    long long r = strtoll(v.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    *out = r;
    return true;
}

/* Appends the non-empty ','-separated pieces of text. */
void s_split_into(const std::string &text, std::vector<std::string> &out) {
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(',', i);
        if (j == std::string::npos)
            j = text.size();
        if (j > i)
            out.push_back(text.substr(i, j - i));
        i = j + 1;
    }
}

struct s_parser {
    zyr_config_t *config = nullptr;
    const char *file = nullptr;
    bool has_section = false;
    std::string section;
    bool array_open = false;
    std::string array_key;
    std::vector<std::string> array_elems;

    void store_array(const std::string &key, std::vector<std::string> &elems) {
        std::string name = s_item_name(section.c_str(), key.c_str());
        if (elems.empty()) {
            config->remove(name);
            return;
        }
        s_item *item = config->slot(name);
        item->type = 'a';
        for (auto &e : elems) {
            char *d = strdup(e.c_str());
            if (!d)
                throw std::bad_alloc();
            item->arr.push_back(d);
        }
        item->arr.push_back(nullptr);
    }

    /* Splits array text; true when it closed the array. */
    static bool array_piece(std::string text, std::vector<std::string> &elems) {
        bool closed = !text.empty() && text.back() == ']';
        if (closed)
            text.pop_back();
        s_split_into(text, elems);
        return closed;
    }

    void line(std::string raw, unsigned lineno) {
        size_t cut = raw.find_first_of("#\r\n");
        if (cut != std::string::npos)
            raw.resize(cut);
        std::string l;
        for (char c : raw)
            if (!s_is_space(c))
                l += c;
        if (l.empty())
            return;
        if (array_open) {
            if (array_piece(l, array_elems)) {
                array_open = false;
                store_array(array_key, array_elems);
                array_elems.clear();
            }
            return;
        }
        if (l.front() == '[' && l.back() == ']' && l.size() >= 2) {
            section = l.substr(1, l.size() - 2);
            has_section = true;
            return;
        }
        if (!has_section) {
            log_it(ZYR_LOG_WARNING, "Config \"%s\": line %d belongs to unknown section. Dump it", file, lineno);
            return;
        }
        size_t start = l.find_first_not_of('=');
        size_t eq = start == std::string::npos ? std::string::npos : l.find('=', start);
        if (eq == std::string::npos) {
            log_it(ZYR_LOG_WARNING, "Config \"%s\": unknown pattern on line %d, dump it", file, lineno);
            return;
        }
        std::string key = l.substr(start, eq - start);
        std::string value = l.substr(eq + 1);
        std::string name = s_item_name(section.c_str(), key.c_str());
        if (value.empty()) {
            config->remove(name);
            return;
        }
        if (value.front() == '[') {
            std::vector<std::string> elems;
            if (array_piece(value.substr(1), elems)) {
                store_array(key, elems);
            } else {
                array_open = true;
                array_key = key;
                array_elems = std::move(elems);
            }
            return;
        }
        int64_t n;
        if (s_ieq(value, "true") || s_ieq(value, "false")) {
            s_item *item = config->slot(name);
            item->type = 'b';
            item->b = s_ieq(value, "true");
        } else if (s_parse_int(value, &n)) {
            s_item *item = config->slot(name);
            item->type = 'd';
            item->i = n;
        } else {
            s_item *item = config->slot(name);
            item->type = 's';
            item->s = value;
        }
    }
};

/* The reader takes regular files only, of at most k_file_max bytes and lines of at most
 * k_line_max bytes: a device, a FIFO or an endless file would otherwise hold the start for
 * ever or grow the process without bound. */
constexpr off_t k_file_max = 8 << 20;
constexpr size_t k_line_max = 64 << 10;

/* 0 parsed, 2 the file cannot be opened, 3 the file is refused (not a regular file, too
 * big, a line too long, a list left open); the configuration may hold part of a refused file. */
int s_parse_file(zyr_config_t *config, const char *file) {
    int fd = open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        log_it(ZYR_LOG_ERROR, "Can't open config file \"%s\", error %d", file, errno);
        return 2;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log_it(ZYR_LOG_ERROR, "Config file \"%s\" is not a regular file, refused", file);
        close(fd);
        return 3;
    }
    if (st.st_size > k_file_max) {
        log_it(ZYR_LOG_ERROR, "Config file \"%s\" holds %lld bytes, more than the %lld allowed, refused", file,
               (long long)st.st_size, (long long)k_file_max);
        close(fd);
        return 3;
    }
    std::string text;
    try {
        text.resize((size_t)st.st_size + 1);
    } catch (...) {
        close(fd);
        throw;
    }
    size_t got = zyr_fd_read_full(fd, text.data(), text.size());
    close(fd);
    if (got > (size_t)st.st_size) { // grew while it was read
        log_it(ZYR_LOG_ERROR, "Config file \"%s\" holds more than the %lld bytes allowed, refused", file,
               (long long)k_file_max);
        return 3;
    }
    text.resize(got);
    log_it(ZYR_LOG_DEBUG, "Opened config %s", file);
    s_parser p;
    p.config = config;
    p.file = file;
    uint16_t lineno = 0;
    unsigned array_line = 0;
    for (size_t at = 0; at < text.size(); lineno++) {
        size_t end = text.find('\n', at);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        size_t len = (end == std::string::npos ? text.size() : end) - at;
        while (len && text[at + len - 1] == '\r')
            len--;
        if (len > k_line_max) {
            log_it(ZYR_LOG_ERROR, "Config \"%s\": line %d is longer than %zu bytes, refused", file, lineno, k_line_max);
            return 3;
        }
        if (len >= k_line_piece)
            log_it(ZYR_LOG_WARNING, "Config \"%s\": line %d is too long, preserving the tail ...", file, lineno);
        bool was_open = p.array_open;
        p.line(text.substr(at, next - at), lineno);
        if (p.array_open && !was_open)
            array_line = lineno;
        at = next;
    }
    // A list still open at the end of the file would drop it, and with it every line after
    // its opening: refused rather than read in part.
    if (p.array_open) {
        log_it(ZYR_LOG_ERROR, "Config \"%s\": the list \"%s\" opened on line %u is not closed, refused", file,
               p.array_key.c_str(), array_line);
        return 3;
    }
    return 0;
}

bool s_name_char_ok(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '/' || c == '\\' || c == '_';
}

bool s_ends_with(const std::string &s, const char *suffix) {
    size_t n = strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

zyr_config_t *s_open(const char *name) {
    std::string n = name;
    // Windows-style separators in a name become the native one.
    std::replace(n.begin(), n.end(), '\\', '/');
    bool absolute = zyr_path_is_absolute(n.c_str());
    const char *check = n.c_str();
    if (absolute) {
        check = zyr_path_skip_root(check);
    } else if (!s_configs_path) {
        log_it(ZYR_LOG_ERROR, "Config not initialized - call zyr_config_init first");
        return nullptr;
    }
    if (!check || !*check) {
        log_it(ZYR_LOG_ERROR, "Invalid config path: %s", name);
        return nullptr;
    }
    for (const char *c = check; *c; c++)
        if (!s_name_char_ok(*c)) {
            log_it(ZYR_LOG_ERROR, "Invalid character in config path: %c", *c);
            return nullptr;
        }
    if (!s_ends_with(n, ".cfg"))
        n += ".cfg";
    std::string full;
    if (absolute || (s_configs_path && n.compare(0, strlen(s_configs_path), s_configs_path) == 0))
        full = n;
    else
        full = std::string(s_configs_path) + "/" + n;
    if (full.size() >= k_path_max) {
        log_it(ZYR_LOG_ERROR, "Too long config name!");
        return nullptr;
    }
    auto config = std::make_unique<zyr_config_t>();
    config->path = full.substr(0, full.size() - 4);
    if (s_parse_file(config.get(), full.c_str()) != 0)
        return nullptr;

    s_debug_config = false;
    if (g_config) {
        if (s_item *d = g_config->find("general:debug_config")) {
            if (d->type == 'b')
                s_debug_config = d->b;
            else
                log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not bool", d->name.c_str(), d->type);
        }
    }

    std::string folder = full + ".d";
    if (folder.size() < k_path_max) {
        DIR *dir = opendir(folder.c_str());
        if (!dir) {
            log_it(ZYR_LOG_DEBUG, "Cannot open directory %s", folder.c_str());
        } else {
            std::vector<std::string> names;
            while (struct dirent *e = readdir(dir)) {
                std::string en = e->d_name;
                if (s_ends_with(en, ".cfg"))
                    names.push_back(en);
            }
            closedir(dir);
            std::sort(names.begin(), names.end()); // byte order
            for (auto &en : names) {
                std::string file = folder + "/" + en;
                struct stat st;
                if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
                // One that fails to open is skipped; one refused for its content refuses the whole.
                if (s_parse_file(config.get(), file.c_str()) == 3)
                    return nullptr;
            }
        }
    }
    if (s_debug_config)
        zyr_config_dump(config.get());
    return config.release();
}

char *s_dup(const char *s) {
    if (!s)
        return nullptr;
    char *r = strdup(s);
    if (!r)
        zyr_log_alloc_error();
    return r;
}

/* Text of an item as the string getter gives it. */
const char *s_item_text(s_item *item) {
    switch (item->type) {
    case 's':
        return item->s.c_str();
    case 'a':
        return item->arr[0];
    case 'b':
        return item->b ? "true" : "false";
    case 'd':
        snprintf(s_int_text, sizeof s_int_text, "%lld", (long long)item->i);
        return s_int_text;
    default:
        return nullptr;
    }
}

char *s_resolve_path(zyr_config_t *config, const char *text) {
    if (zyr_path_is_absolute(text))
        return s_dup(text);
    char *dir = zyr_path_get_dirname(config->path.c_str());
    char *r = zyr_canonicalize_path(text, dir);
    free(dir);
    return r;
}

/* "XXXX::XXXX::XXXX::XXXX" (1 to 4 hex digits a group) or "0x" and 1 to 16 hex digits. */
bool s_parse_node_addr(const char *s, uint64_t *out) {
    uint64_t v = 0;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        int n = 0;
        for (const char *p = s + 2; *p; p++, n++) {
            int d = zyr_hex_digit(*p);
            if (d < 0 || n >= 16)
                return false;
            v = (v << 4) | (uint64_t)d;
        }
        if (!n)
            return false;
        *out = v;
        return true;
    }
    const char *p = s;
    for (int g = 0; g < 4; g++) {
        if (g) {
            if (p[0] != ':' || p[1] != ':')
                return false;
            p += 2;
        }
        int n = 0;
        uint64_t word = 0;
        for (int d; (d = zyr_hex_digit(*p)) >= 0; p++, n++)
            word = (word << 4) | (uint64_t)d;
        if (n < 1 || n > 4)
            return false;
        v = (v << 16) | word;
    }
    if (*p)
        return false;
    *out = v;
    return true;
}

} // namespace

extern "C" {

int zyr_config_init(const char *folder) {
    if (!folder || !*folder) {
        log_it(ZYR_LOG_ERROR, "Empty path!");
        return -1;
    }
    if (!zyr_valid_ascii_symbols(folder)) {
        log_it(ZYR_LOG_ERROR, "Supported only ASCII symbols for directory path");
        return -1;
    }
    if (!zyr_dir_test(folder)) {
        log_it(ZYR_LOG_ERROR, "Invalid path %s!", folder);
        return -2;
    }
    char *copy = s_dup(folder);
    if (!copy)
        return -1;
    free(s_configs_path);
    s_configs_path = copy;
    return 0;
}

const char *zyr_config_path(void) {
    return s_configs_path;
}

zyr_config_t *zyr_config_open(const char *name) {
    if (!name || !*name) {
        log_it(ZYR_LOG_ERROR, "Empty config name!");
        return nullptr;
    }
    log_it(ZYR_LOG_DEBUG, "Looking for config name %s...", name);
    try {
        return s_open(name);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return nullptr;
    }
}

void zyr_config_close(zyr_config_t *config) {
    delete config;
}

void zyr_config_dump(zyr_config_t *config) {
    zyr_return_if_fail(config);
    log_it(ZYR_LOG_DEBUG, " Config %s", config->path.c_str());
    for (const auto &u : config->items) {
        const s_item *it = u.get();
        switch (it->type) {
        case 'd':
            log_it(ZYR_LOG_DEBUG, " Int param: %s = %lld", it->name.c_str(), (long long)it->i);
            break;
        case 's':
            log_it(ZYR_LOG_DEBUG, " String param: %s = %s", it->name.c_str(), it->s.c_str());
            break;
        case 'b':
            log_it(ZYR_LOG_DEBUG, " Bool param: %s = %d", it->name.c_str(), it->b);
            break;
        case 'a':
            log_it(ZYR_LOG_DEBUG, " Array param: %s = ", it->name.c_str());
            for (char *const *e = it->arr.data(); *e; e++)
                log_it(ZYR_LOG_DEBUG, " %s", *e);
            break;
        }
    }
}

bool zyr_config_get_item_bool_default(zyr_config_t *config, const char *section, const char *key, bool def) {
    if (!config || !section || !key)
        return def;
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return def;
    if (item->type != 'b') {
        log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not bool", item->name.c_str(), item->type);
        return def;
    }
    return item->b;
}

int64_t _zyr_config_get_item_int(zyr_config_t *config, const char *section, const char *key, int64_t def) {
    if (!config || !section || !key)
        return def;
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return def;
    if (item->type != 'd') {
        log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not signed integer", item->name.c_str(), item->type);
        return def;
    }
    return item->i;
}

uint64_t _zyr_config_get_item_uint(zyr_config_t *config, const char *section, const char *key, uint64_t def) {
    zyr_return_val_if_fail(config, def);
    if (!section || !key)
        return def;
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return def;
    if (item->type != 'd') {
        log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not unsigned integer", item->name.c_str(), item->type);
        return def;
    }
    if (item->i < 0) {
        log_it(ZYR_LOG_WARNING, "Unsigned parameter \"%s\" requested, but the value is negative: %lld",
               item->name.c_str(), (long long)item->i);
        return def;
    }
    return (uint64_t)item->i;
}

const char *zyr_config_get_item_str_default(zyr_config_t *config, const char *section, const char *key,
                                            const char *def) {
    if (!config || !section || !key)
        return def;
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return def;
    const char *text = s_item_text(item);
    if (!text) {
        log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not string", item->name.c_str(), item->type);
        return def;
    }
    return text;
}

char **zyr_config_get_array_str(zyr_config_t *config, const char *section, const char *key, uint16_t *count_out) {
    if (count_out)
        *count_out = 0;
    if (!config || !section || !key)
        return nullptr;
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return nullptr;
    if (item->type == 'a') {
        if (count_out)
            *count_out = (uint16_t)std::min<size_t>(item->arr.size() - 1, UINT16_MAX);
        return item->arr.data();
    }
    log_it(ZYR_LOG_WARNING, "Parameter \"%s\" '%c' is not array", item->name.c_str(), item->type);
    s_one_view[0] = const_cast<char *>(s_item_text(item));
    s_one_view[1] = nullptr;
    if (count_out)
        *count_out = 1;
    return s_one_view;
}

char *zyr_config_get_item_str_path_default(zyr_config_t *config, const char *section, const char *key,
                                           const char *def) {
    if (!config || !section || !key)
        return s_dup(def);
    s_item *item = s_lookup(config, section, key);
    if (!item)
        return s_dup(def);
    const char *text = s_item_text(item);
    if (!text) {
        log_it(ZYR_LOG_ERROR, "Parameter \"%s\" '%c' is not string", item->name.c_str(), item->type);
        return s_dup(def);
    }
    return s_resolve_path(config, text);
}

char **zyr_config_get_item_str_path_array(zyr_config_t *config, const char *section, const char *key,
                                          uint16_t *count_out) {
    if (!count_out)
        return nullptr;
    char **items = zyr_config_get_array_str(config, section, key, count_out);
    if (!items || !*count_out)
        return nullptr;
    char **paths = (char **)calloc(*count_out, sizeof(char *));
    if (!paths) {
        zyr_log_alloc_error();
        *count_out = 0;
        return nullptr;
    }
    for (uint16_t i = 0; i < *count_out; i++) {
        paths[i] = s_resolve_path(config, items[i]);
        if (!paths[i]) {
            zyr_config_get_item_str_path_array_free(paths, i);
            *count_out = 0;
            return nullptr;
        }
    }
    return paths;
}

void zyr_config_get_item_str_path_array_free(char **paths, uint16_t count) {
    if (!paths)
        return;
    while (count)
        free(paths[--count]);
    free(paths);
}

int zyr_config_stream_addrs_parse(zyr_config_t *config, const char *section, const char *key,
                                  zyr_stream_node_addr_t **addrs_out, uint16_t *count_out) {
    zyr_return_val_if_fail(config && section && key && count_out, -1);
    *count_out = 0;
    log_it(ZYR_LOG_DEBUG, "Start parse stream addrs in cofnig %s section %s", section, key);
    uint16_t count = 0;
    char **items = zyr_config_get_array_str(config, section, key, &count);
    if (!items || !count)
        return 0;
    zyr_stream_node_addr_t *addrs = (zyr_stream_node_addr_t *)calloc(count, sizeof(zyr_stream_node_addr_t));
    if (!addrs) {
        zyr_log_alloc_error();
        return -2;
    }
    if (addrs_out)
        *addrs_out = addrs;
    *count_out = count;
    for (uint16_t i = 0; i < count; i++) {
        uint64_t v;
        if (!s_parse_node_addr(items[i], &v)) {
            log_it(ZYR_LOG_ERROR, "Incorrect format of %s address \"%s\", fix net config and restart node", key,
                   items[i]);
            if (!addrs_out)
                free(addrs);
            return -3;
        }
        addrs[i].uint64 = v;
        log_it(ZYR_LOG_DEBUG, "Stream addr %04hX::%04hX::%04hX::%04hX parsed successfully", (unsigned short)(v >> 48),
               (unsigned short)(v >> 32), (unsigned short)(v >> 16), (unsigned short)v);
    }
    if (!addrs_out)
        free(addrs);
    return 0;
}

} // extern "C"
