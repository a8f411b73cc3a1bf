// Cell files of a chain: creation, loading with tail recovery, appending and closing.
// The loader reads outside bytes: every record is checked against the file size before
// it is read, and a record never reaches past the end of the file or of its volume.
// A cell file may be the only copy of a chain: before the loader cuts a damaged tail or the
// opener rewrites a short file, the file as found is copied aside ("<file>.damaged-<UTC>"),
// and when no copy can be made the file is left as it is. The copies of one cell are bounded
// (c_kept_copies, c_kept_bytes, c_kept_age), the oldest going first, but a copy goes only when
// every record it holds is also in the cell (what stays of it after the cut) or in another
// copy that stays: the last copy of a block cut off is kept until the cell holds that block
// again. An atom the chain refuses while loading stops the load there: every
// record was accepted when it was stored, so a refused one means damage (in it, or in the
// record before it when it does not follow that one, which then leaves the chain too). The
// records not loaded are cut off after the copy, so that what synchronisation brings follows
// the loaded ones; while a cut cannot be made, nothing is appended to the cell. A refused first
// record is not cut: the file stays whole and takes no atom, and the log says so.
// Appends go straight to the descriptor; a failed one is taken back, refused (the chain holds
// only what its cells hold) and said once until an append succeeds again.
#include "chain/common/zyr_chain_cell.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <string>
#include <time.h>
#include <vector>

#include <dirent.h>
#include <fcntl.h>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_sha3.h"

#define LOG_TAG "zyr_chain_cell"

namespace {

constexpr uint64_t c_volume_size = 0x10000000ull; // 256 MiB
constexpr uint64_t c_volume_align = 0x10000ull;   // 64 KiB
constexpr size_t c_hdr = ZYR_CHAIN_CELL_FILE_HEADER_SIZE;
constexpr size_t c_kept_copies = 4; // kept-aside copies of one cell file
constexpr uint64_t c_kept_bytes = 1ull << 30;       // their bytes, beyond which copies go
constexpr time_t c_kept_age = 30 * 24 * 3600;       // their age, beyond which copies go
constexpr uint64_t c_record_check_max = 1ull << 30; // a record read whole to name it

struct volume {
    uint8_t *base;
    size_t length;
    uint64_t file_offset;
};

bool s_debug_more = false; // no setter: extra mapping lines for development builds

uint64_t s_volume_length()
{
    long page = sysconf(_SC_PAGESIZE);
    uint64_t p = page > 0 ? (uint64_t)page : 4096;
    return (c_volume_size + p - 1) / p * p;
}

void s_put_le(uint8_t *p, uint64_t v, size_t n)
{
    for (size_t i = 0; i < n; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}
uint64_t s_get_le(const uint8_t *p, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; i++)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

// A record of a cell file, named by the first half of its atom's hash.
struct record_key {
    uint64_t a, b;
    bool operator==(const record_key &o) const { return a == o.a && b == o.b; }
};
struct record_key_hash {
    size_t operator()(const record_key &k) const { return (size_t)(k.a ^ (k.b * 0x9E3779B97F4A7C15ull)); }
};
// Which files hold each record: bit i for copy i, bit c_cell_bit for the cell itself.
using record_holders = std::unordered_map<record_key, uint64_t, record_key_hash>;
constexpr unsigned c_cell_bit = 63;
constexpr size_t c_copies_weighed = 63; // copies beyond these are kept, unweighed

// The records of the cell file at path that end at or before `upto` bytes, as the loader
// walks them (a record whose size is 0, below 8 or beyond the file ends the walk), marked with
// `bit`. False when the file cannot be read through (then nothing may be concluded from it).
bool s_records_of(const std::string &path, uint64_t upto, unsigned bit, record_holders *out)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint64_t size = 0;
    bool ok = !fseeko(f, 0, SEEK_END) && ftello(f) >= 0;
    if (ok)
        size = (uint64_t)ftello(f);
    if (upto > size)
        upto = size;
    ok = ok && !fseeko(f, (off_t)c_hdr, SEEK_SET);
    std::vector<uint8_t> atom;
    for (uint64_t pos = c_hdr; ok && pos + 8 <= upto;) {
        uint8_t sz[8];
        if (fread(sz, 1, 8, f) != 8) {
            ok = false;
            break;
        }
        uint64_t n = s_get_le(sz, 8);
        if (n < 8 || n > upto - pos - 8)
            break;
        if (n > c_record_check_max) {
            ok = false;
            break;
        }
        atom.resize((size_t)n);
        if (fread(atom.data(), 1, (size_t)n, f) != n) {
            ok = false;
            break;
        }
        zyr_hash_fast_t h;
        zyr_hash_fast(atom.data(), (size_t)n, &h);
        record_key k;
        memcpy(&k.a, h.raw, 8);
        memcpy(&k.b, h.raw + 8, 8);
        (*out)[k] |= 1ull << bit;
        pos += 8 + n;
    }
    fclose(f);
    return ok;
}

// Drops the oldest copies of the cell at path beyond the bounds, never `newest` (just made)
// and never one holding a record that neither the cell (its first `stays_to` bytes, what
// stays after the change) nor another copy that stays holds.
void s_rotate_copies(const char *path, const std::string &newest, uint64_t stays_to)
{
    std::string folder = path, name = path;
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    name = slash == std::string::npos ? name : name.substr(slash + 1);
    struct copy_info {
        std::string path;
        uint64_t bytes;
        time_t mtime;
        bool readable = false;
    };
    std::vector<copy_info> copies;
    if (DIR *dir = opendir(folder.c_str())) {
        std::string prefix = name + ".damaged-";
        while (struct dirent *e = readdir(dir)) {
            struct stat st;
            std::string p = folder + "/" + e->d_name;
            if (strncmp(e->d_name, prefix.c_str(), prefix.size()) || lstat(p.c_str(), &st) || !S_ISREG(st.st_mode))
                continue;
            copy_info c;
            c.path = p;
            c.bytes = (uint64_t)st.st_size;
            c.mtime = st.st_mtime;
            copies.push_back(std::move(c));
        }
        closedir(dir);
    }
    // The names sort by their time stamp, so the first ones are the oldest.
    std::sort(copies.begin(), copies.end(), [](const copy_info &x, const copy_info &y) { return x.path < y.path; });
    uint64_t total = 0;
    time_t now = (time_t)zyr_clock_wall_s();
    bool aged = false;
    for (const copy_info &c : copies) {
        total += c.bytes;
        aged = aged || (c.path != newest && now - c.mtime > c_kept_age);
    }
    if (copies.size() <= c_kept_copies && total <= c_kept_bytes && !aged)
        return;
    record_holders holders;
    if (stays_to > c_hdr && !s_records_of(path, stays_to, c_cell_bit, &holders))
        return; // what the cell holds is not known: no copy can be shown redundant
    for (size_t i = 0; i < copies.size() && i < c_copies_weighed; i++)
        copies[i].readable = s_records_of(copies[i].path, UINT64_MAX, (unsigned)i, &holders);
    uint64_t alive = 1ull << c_cell_bit;
    for (size_t i = 0; i < copies.size() && i < c_copies_weighed; i++)
        if (copies[i].readable)
            alive |= 1ull << i;
    size_t left = copies.size();
    for (size_t i = 0; i < copies.size(); i++) {
        copy_info &c = copies[i];
        bool over = left > c_kept_copies || total > c_kept_bytes || now - c.mtime > c_kept_age;
        if (!over || c.path == newest)
            continue;
        // Held elsewhere: by the cell, or by another copy that stays.
        bool only_here = !c.readable;
        const uint64_t mine = c.readable ? 1ull << i : 0;
        for (auto it = holders.begin(); !only_here && mine && it != holders.end(); ++it)
            only_here = (it->second & mine) && !(it->second & alive & ~mine);
        if (only_here) {
            log_it(ZYR_LOG_WARNING, "Chain cell \"%s\": the copy \"%s\" is kept beyond the bounds: %s", path,
                   c.path.c_str(), c.readable ? "it holds records that no other file holds" : "it could not be read");
            continue;
        }
        if (unlink(c.path.c_str()))
            continue;
        alive &= ~mine;
        left--;
        total -= c.bytes;
    }
}

// Copies the file at path, as it is now, to "<path>.damaged-<UTC>[-n]" (0600) and drops the
// copies the bounds no longer keep (see s_rotate_copies; `stays_to` bytes of the file stay
// after the change). True when the copy is whole on disk.
bool s_keep_copy(const char *path, std::string *kept_as, uint64_t stays_to)
{
    char stamp[32];
    time_t now = (time_t)zyr_clock_wall_s();
    struct tm tmv;
    gmtime_r(&now, &tmv);
    strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tmv);
    std::string base = std::string(path) + ".damaged-";
    std::string target = base + stamp;
    struct stat st;
    for (int i = 1; !lstat(target.c_str(), &st); i++)
        target = base + stamp + "-" + std::to_string(i);
    int in = open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(out, buf + done, (size_t)(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok)
            break;
    }
    ok = ok && !fsync(out);
    close(in);
    if (close(out))
        ok = false;
    if (!ok) {
        unlink(target.c_str());
        return false;
    }
    *kept_as = target;
    s_rotate_copies(path, target, stays_to);
    return true;
}

// Before the file is cut or rewritten: true when a copy of it is kept (and logged). A failure
// is logged unless `quiet` (a try again of a failure already told).
bool s_keep_before_change(const char *path, const char *what, uint64_t stays_to, bool quiet = false)
{
    std::string kept;
    if (!s_keep_copy(path, &kept, stays_to)) {
        if (!quiet)
            log_it(ZYR_LOG_ERROR, "Chain cell \"%s\": can't keep a copy before it is %s, errno %d; the file is left as it is",
                   path, what, errno);
        return false;
    }
    log_it(ZYR_LOG_WARNING, "Chain cell \"%s\": the file as found is kept as \"%s\" before it is %s", path,
           kept.c_str(), what);
    return true;
}

} // namespace

struct zyr_chain_cell {
    uint64_t id;
    zyr_chain_t *chain;
    char file_storage_path[ZYR_CHAIN_CELL_PATH_MAX];
    /* mapped mode: current volume */
    uint8_t *map;
    uint8_t *map_pos;
    uint8_t *map_end;
    FILE *file_storage;
    std::vector<volume> *volumes;
    /* The loaded records end at cut_to but the file goes on (no copy of it could be kept to cut
     * it): nothing is appended behind what was not loaded until the cut is made. */
    bool cut_pending;
    uint64_t cut_to;
    /* The chain refused the cell's first record: the file is kept whole, as found, and takes no
     * atom (what follows would never load behind it) until an operator sees to it. */
    bool held;
    /* the last append failed (said once, until one succeeds); written under storage_rwlock,
     * read without it (atomically) */
    bool store_failing;
    uint64_t store_failed_at; /* the one clock's monotonic ms of the last failed append, likewise */
    pthread_rwlock_t storage_rwlock;
    zyr_chain_cell_t *next; /* chain's cells, in id order */
};

namespace {

void s_cell_free(zyr_chain_cell_t *cell)
{
    if (cell->file_storage)
        fclose(cell->file_storage);
    delete cell->volumes;
    pthread_rwlock_destroy(&cell->storage_rwlock);
    free(cell);
}

bool s_file_size(FILE *f, uint64_t *out)
{
    if (fseeko(f, 0, SEEK_END))
        return false;
    off_t pos = ftello(f);
    if (pos < 0)
        return false;
    *out = (uint64_t)pos;
    return true;
}

// Maps a read-only view covering [offset, offset + need) of the file; NULL on failure.
const volume *s_map_volume(zyr_chain_cell_t *cell, uint64_t offset, uint64_t need)
{
    uint64_t start = offset & ~(c_volume_align - 1);
    uint64_t length = s_volume_length();
    if (offset - start + need > length) { // a record larger than one volume gets a view of its own size
        long page = sysconf(_SC_PAGESIZE);
        uint64_t p = page > 0 ? (uint64_t)page : 4096;
        length = (offset - start + need + p - 1) / p * p;
    }
    void *base = mmap(nullptr, (size_t)length, PROT_READ, MAP_SHARED, fileno(cell->file_storage), (off_t)start);
    if (base == MAP_FAILED) {
        log_it(ZYR_LOG_ERROR, "NtMapViewOfSection() failed, status %lx", (unsigned long)errno);
        return nullptr;
    }
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "Mapped volume size is %zu", (size_t)length);
    cell->volumes->push_back({(uint8_t *)base, (size_t)length, start});
    const volume &v = cell->volumes->back();
    cell->map = v.base;
    cell->map_pos = v.base + (offset - start);
    cell->map_end = v.base + v.length;
    return &v;
}

void s_unmap_all(zyr_chain_cell_t *cell)
{
    if (!cell->volumes)
        return;
    for (const volume &v : *cell->volumes) {
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Unmap volume %p (%zu bytes)", (void *)v.base, v.length);
        munmap(v.base, v.length);
    }
    cell->volumes->clear();
    cell->map = cell->map_pos = cell->map_end = nullptr;
}

zyr_chain_cell_t *s_find(zyr_chain_t *chain, uint64_t id)
{
    for (zyr_chain_cell_t *c = chain->cells; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

void s_insert(zyr_chain_t *chain, zyr_chain_cell_t *cell)
{
    zyr_chain_cell_t **at = &chain->cells;
    while (*at && (*at)->id < cell->id)
        at = &(*at)->next;
    cell->next = *at;
    *at = cell;
}

// Cuts the file at `to` after keeping a copy of it as found; `torn_tail` says what is cut (a
// damaged tail, or records the chain refused). Lines announce only what was done. False leaves the file whole and
// the cut pending: appends stay out of the cell until a later try makes it.
bool s_cut(zyr_chain_cell_t *cell, uint64_t to, uint64_t size, bool torn_tail)
{
    const char *path = cell->file_storage_path;
    FILE *f = cell->file_storage;
    fflush(f);
    bool done = s_keep_before_change(path, "cut", to, cell->cut_pending);
    if (done && ftruncate(fileno(f), (off_t)to)) {
        log_it(ZYR_LOG_ERROR, "NtExtendSection() failed, status %lx", (unsigned long)errno);
        done = false;
    }
    if (done) {
        if (torn_tail)
            log_it(ZYR_LOG_ERROR, "Chain \"%s\" has incomplete tail, truncating %lld bytes", path,
                   (long long)(size - to));
        else
            log_it(ZYR_LOG_ERROR, "Chain cell \"%s\": %lld bytes from offset %llu (the records not loaded) are cut "
                   "off; synchronisation brings their atoms again", path, (long long)(size - to),
                   (unsigned long long)to);
        cell->cut_pending = false;
        return true;
    }
    if (!cell->cut_pending)
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\": the records from offset %llu were not loaded and can't be cut off "
               "yet; no atom is stored in the cell until they are", path, (unsigned long long)to);
    cell->cut_pending = true;
    cell->cut_to = to;
    return false;
}

} // namespace

extern "C" {

zyr_chain_cell_t *zyr_chain_cell_create_fill(zyr_chain_t *chain, uint64_t cell_id)
{
    if (!chain || !chain->storage_path) {
        zyr_log_sanity();
        return nullptr;
    }
    pthread_rwlock_wrlock(&chain->cell_rwlock);
    zyr_chain_cell_t *cell = s_find(chain, cell_id);
    if (cell) {
        pthread_rwlock_unlock(&chain->cell_rwlock);
        return cell;
    }
    char path[ZYR_CHAIN_CELL_PATH_MAX];
    int n = snprintf(path, sizeof(path), "%s/%0llx.vchaincell", chain->storage_path, (unsigned long long)cell_id);
    FILE *f = (n > 0 && (size_t)n < sizeof(path)) ? fopen(path, "a+b") : nullptr;
    if (!f) {
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\" 0x%016llX cannot be opened, error %d", path,
               (unsigned long long)cell_id, errno);
        pthread_rwlock_unlock(&chain->cell_rwlock);
        return nullptr;
    }
    cell = (zyr_chain_cell_t *)calloc(1, sizeof(zyr_chain_cell_t));
    if (!cell) {
        zyr_log_alloc_error();
        fclose(f);
        pthread_rwlock_unlock(&chain->cell_rwlock);
        return nullptr;
    }
    cell->id = cell_id;
    cell->chain = chain;
    cell->file_storage = f;
    pthread_rwlock_init(&cell->storage_rwlock, nullptr);
    snprintf(cell->file_storage_path, sizeof(cell->file_storage_path), "%s", path);
    uint64_t size = 0;
    bool ok = s_file_size(f, &size);
    if (ok && size < c_hdr) {
        if (size) {
            if (s_keep_before_change(path, "rewritten", 0)) {
                log_it(ZYR_LOG_INFO, "Possibly corrupt cell storage 0x%016llX \"%s\", rewriting it",
                       (unsigned long long)cell_id, path);
                cell->file_storage = freopen(path, "w+b", f);
                ok = cell->file_storage != nullptr;
            } else
                ok = false;
        }
        uint8_t hdr[c_hdr];
        s_put_le(hdr, ZYR_CHAIN_CELL_FILE_SIGNATURE, 8);
        s_put_le(hdr + 8, ZYR_CHAIN_CELL_FILE_VERSION, 4);
        hdr[12] = 0;
        s_put_le(hdr + 13, chain->id, 8);
        s_put_le(hdr + 21, chain->net_id, 8);
        s_put_le(hdr + 29, cell_id, 8);
        if (!ok || fwrite(hdr, 1, c_hdr, cell->file_storage) != c_hdr || fflush(cell->file_storage)) {
            log_it(ZYR_LOG_ERROR, "Can't init file storage for cell 0x%016llX \"%s\", errno %d",
                   (unsigned long long)cell_id, path, errno);
            ok = false;
        } else
            log_it(ZYR_LOG_NOTICE, "Initialized file storage for cell 0x%016llX \"%s\"", (unsigned long long)cell_id,
                   path);
    }
    if (ok && chain->is_mapped) {
        cell->volumes = new (std::nothrow) std::vector<volume>();
        if (!s_file_size(cell->file_storage, &size)) {
            log_it(ZYR_LOG_ERROR, "Can't get chain size, error %d: \"%s\"", errno, strerror(errno));
            ok = false;
        } else if (!cell->volumes || !s_map_volume(cell, 0, 0))
            ok = false;
    }
    if (!ok) {
        s_cell_free(cell);
        pthread_rwlock_unlock(&chain->cell_rwlock);
        return nullptr;
    }
    s_insert(chain, cell);
    pthread_rwlock_unlock(&chain->cell_rwlock);
    return cell;
}

int zyr_chain_cell_load(zyr_chain_t *chain, zyr_chain_cell_t *cell)
{
    if (!chain || !cell || !cell->file_storage)
        return -1;
    FILE *f = cell->file_storage;
    uint64_t size = 0;
    if (!s_file_size(f, &size)) {
        log_it(ZYR_LOG_ERROR, "Can't get chain size, error %d: \"%s\"", errno, strerror(errno));
        return -1;
    }
    if (size < c_hdr) {
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\" is corrupt, create new file", cell->file_storage_path);
        return -1;
    }
    bool mapped = chain->is_mapped && cell->volumes && !cell->volumes->empty();
    uint8_t hdr[c_hdr];
    if (mapped)
        memcpy(hdr, cell->volumes->front().base, c_hdr);
    else if (fseeko(f, 0, SEEK_SET) || fread(hdr, 1, c_hdr, f) != c_hdr) {
        log_it(ZYR_LOG_ERROR, "Can't read chain header \"%s\"", cell->file_storage_path);
        fclose(f);
        cell->file_storage = nullptr;
        return -2;
    }
    if (s_get_le(hdr, 8) != ZYR_CHAIN_CELL_FILE_SIGNATURE) {
        log_it(ZYR_LOG_ERROR, "Wrong signature in chain \"%s\", possible file corrupt", cell->file_storage_path);
        s_unmap_all(cell);
        fclose(f);
        cell->file_storage = nullptr;
        return -3;
    }
    if (s_get_le(hdr + 8, 4) == 0) {
        log_it(ZYR_LOG_ERROR, "Too low chain version, backup files");
        s_unmap_all(cell);
        fclose(f);
        cell->file_storage = nullptr;
        return -4;
    }
    if (size == c_hdr) {
        fseeko(f, (off_t)c_hdr, SEEK_SET);
        log_it(ZYR_LOG_INFO, "Loaded %llu atoms in cell %s", 0ull, cell->file_storage_path);
        return 0;
    }
    int rc = 0;
    bool keep_tail = false; // the walk stopped for a reason that says nothing of the file
    bool refused = false;   // the walk stopped at a record the chain refused
    bool first_refused = false; // ... and that record was the cell's first
    uint64_t pos = c_hdr, count = 0, last_pos = c_hdr;
    zyr_hash_fast_t last_hash = {};
    if (!mapped && fseeko(f, (off_t)c_hdr, SEEK_SET))
        return -1;
    while (pos < size) {
        uint64_t atom_size = 0;
        void *atom = nullptr;
        if (!mapped) {
            uint8_t sz[8];
            size_t got = fread(sz, 1, 8, f);
            if (got < 8)
                break; // end of the file, possibly inside a torn size
            atom_size = s_get_le(sz, 8);
            if (!atom_size) {
                log_it(ZYR_LOG_ERROR, "Corrupted element size %llu, chain %s is damaged", 0ull,
                       cell->file_storage_path);
                rc = -4;
                break;
            }
            if (atom_size < 8) {
                zyr_log_alloc_error();
                rc = -5;
                break;
            }
            if (atom_size > size - pos - 8) {
                // Declared bigger than what the file still holds: a torn append.
                log_it(ZYR_LOG_ERROR, "Read only %zu of %llu bytes, stop cell loading", (size_t)(size - pos - 8),
                       (unsigned long long)atom_size);
                rc = -6;
                break;
            }
            atom = malloc((size_t)atom_size);
            if (!atom) {
                zyr_log_alloc_error();
                rc = -5;
                keep_tail = true;
                break;
            }
            size_t read = fread(atom, 1, (size_t)atom_size, f);
            if (read != atom_size) {
                log_it(ZYR_LOG_ERROR, "Read only %zu of %llu bytes, stop cell loading", read,
                       (unsigned long long)atom_size);
                free(atom);
                rc = -6;
                break;
            }
        } else {
            if (size - pos < 9)
                break;
            uint64_t in_vol_off = pos - cell->volumes->back().file_offset;
            const volume *v = &cell->volumes->back();
            if (in_vol_off + 8 > v->length) {
                if (!(v = s_map_volume(cell, pos, 8))) {
                    rc = -2;
                    keep_tail = true;
                    break;
                }
                in_vol_off = pos - v->file_offset;
            }
            atom_size = s_get_le(v->base + in_vol_off, 8);
            if (!atom_size || atom_size > size - pos - 8)
                break;
            if (in_vol_off + 8 + atom_size > v->length) {
                if (!(v = s_map_volume(cell, pos, 8 + atom_size))) {
                    rc = -2;
                    keep_tail = true;
                    break;
                }
                in_vol_off = pos - v->file_offset;
            }
            atom = v->base + in_vol_off + 8;
        }
        zyr_hash_fast_t hash;
        zyr_hash_fast(atom, (size_t)atom_size, &hash);
        zyr_chain_atom_verdict_t verdict = chain->cb.callback_atom_add
                                               ? chain->cb.callback_atom_add(chain, atom, (size_t)atom_size, &hash, false)
                                               : ATOM_REJECT;
        if (verdict != ATOM_ACCEPT && verdict != ATOM_FORK) {
            // The record before may be the damaged one: taken out again when this one does not
            // follow it, so that a damaged block never stays the tip.
            first_refused = !count;
            bool both = count && chain->cb.callback_atom_drop_last &&
                        chain->cb.callback_atom_drop_last(chain, &last_hash, atom, (size_t)atom_size);
            if (!mapped)
                free(atom);
            if (both) {
                log_it(ZYR_LOG_ERROR,
                       "Chain cell \"%s\" is damaged: record %llu (offset %llu) does not follow record %llu "
                       "(offset %llu) and either may hold the damage; loading stops before record %llu with %llu "
                       "atoms loaded",
                       cell->file_storage_path, (unsigned long long)count, (unsigned long long)pos,
                       (unsigned long long)(count - 1), (unsigned long long)last_pos, (unsigned long long)(count - 1),
                       (unsigned long long)(count - 1));
                count--;
                pos = last_pos;
            } else
                log_it(ZYR_LOG_ERROR,
                       "Chain cell \"%s\" is damaged: the atom of %llu bytes at offset %llu (record %llu) is refused "
                       "(verdict %d), loading stops there with %llu atoms loaded",
                       cell->file_storage_path, (unsigned long long)atom_size, (unsigned long long)pos,
                       (unsigned long long)count, (int)verdict, (unsigned long long)count);
            rc = -7;
            refused = true;
            break;
        }
        last_hash = hash;
        last_pos = pos;
        pos += 8 + atom_size;
        count++;
        int progress = (int)((double)pos * 100.0 / (double)size + 0.5);
        __atomic_store_n(&chain->load_progress, progress, __ATOMIC_RELAXED);
    }
    // A refused first record says more of this node's settings (another network's cell, a
    // genesis rule changed) than of the file: nothing of it is cut, and nothing is added to it.
    if (first_refused) {
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\": its first record is refused; the file is kept whole (%llu bytes) "
               "and takes no atom until it is seen to", cell->file_storage_path, (unsigned long long)size);
        cell->held = true;
        keep_tail = true;
    }
    // A refused record is cut off too (after the copy): new atoms then follow the loaded ones
    // and load at the next start, instead of piling up behind a record that never loads.
    if (pos < size && !keep_tail) {
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\": the damage starts at offset %llu of %llu bytes, after %llu atoms",
               cell->file_storage_path, (unsigned long long)pos, (unsigned long long)size, (unsigned long long)count);
        s_cut(cell, pos, size, !refused);
    }
    fseeko(f, (off_t)pos, SEEK_SET);
    log_it(ZYR_LOG_INFO, "Loaded %llu atoms in cell %s", (unsigned long long)count, cell->file_storage_path);
    return rc;
}

int zyr_chain_cell_file_append(zyr_chain_cell_t *cell, const void *atom, size_t atom_size)
{
    if (!cell || !atom || atom_size < 8 || !cell->file_storage) {
        zyr_log_sanity();
        return -1;
    }
    uint8_t sz[8];
    s_put_le(sz, atom_size, 8);
    pthread_rwlock_wrlock(&cell->storage_rwlock);
    int rc = cell->held ? -3 : 0;
    if (!rc && cell->cut_pending) {
        uint64_t size = 0;
        if (!s_file_size(cell->file_storage, &size) || !s_cut(cell, cell->cut_to, size, false))
            rc = -3;
    }
    // Written on the descriptor (opened for appending), not through the stream's buffer: a
    // failed write leaves nothing queued to land later, and a partial record is taken back.
    int fd = fileno(cell->file_storage);
    off_t end = rc ? -1 : lseek(fd, 0, SEEK_END);
    int err = 0;
    if (!rc && end < 0) {
        err = errno;
        rc = -2;
    }
    struct iovec parts[2] = {{sz, 8}, {(void *)atom, atom_size}};
    for (size_t done = 0, total = 8 + atom_size; !rc && done < total;) {
        struct iovec rest[2];
        int n = 0;
        size_t skip = done;
        for (const iovec &p : parts) {
            if (skip >= p.iov_len) {
                skip -= p.iov_len;
                continue;
            }
            rest[n++] = {(uint8_t *)p.iov_base + skip, p.iov_len - skip};
            skip = 0;
        }
        ssize_t w = writev(fd, rest, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            err = w < 0 ? errno : ENOSPC;
            rc = -2;
            if (done && ftruncate(fd, end)) // a torn record would hide every record after it
                s_cut(cell, (uint64_t)end, (uint64_t)end + done, true);
            break;
        }
        done += (size_t)w;
    }
    if (rc == -2 && !cell->store_failing)
        log_it(ZYR_LOG_ERROR, "Chain cell \"%s\" can't store atoms: errno %d (%s); the chain takes no new atom "
               "until one can be stored", cell->file_storage_path, err, strerror(err));
    if (rc) {
        __atomic_store_n(&cell->store_failed_at, zyr_clock_mono_ms(), __ATOMIC_RELEASE);
        __atomic_store_n(&cell->store_failing, true, __ATOMIC_RELEASE);
    }
    else if (cell->store_failing) {
        log_it(ZYR_LOG_NOTICE, "Chain cell \"%s\" stores atoms again", cell->file_storage_path);
        __atomic_store_n(&cell->store_failing, false, __ATOMIC_RELEASE);
    }
    pthread_rwlock_unlock(&cell->storage_rwlock);
    return rc;
}

void zyr_chain_cell_close(zyr_chain_cell_t *cell)
{
    if (!cell)
        return;
    if (cell->file_storage) {
        fclose(cell->file_storage);
        cell->file_storage = nullptr;
    }
    s_unmap_all(cell);
    const char *dot_new = strstr(cell->file_storage_path, ".new");
    if (dot_new) {
        char orig[ZYR_CHAIN_CELL_PATH_MAX];
        snprintf(orig, sizeof(orig), "%.*s", (int)(dot_new - cell->file_storage_path), cell->file_storage_path);
        remove(orig);
        rename(cell->file_storage_path, orig);
    }
}

void zyr_chain_cell_delete_all(zyr_chain_t *chain)
{
    if (!chain)
        return;
    pthread_rwlock_wrlock(&chain->cell_rwlock);
    zyr_chain_cell_t *cell = chain->cells;
    chain->cells = nullptr;
    while (cell) {
        zyr_chain_cell_t *next = cell->next;
        zyr_chain_cell_close(cell);
        s_cell_free(cell);
        cell = next;
    }
    pthread_rwlock_unlock(&chain->cell_rwlock);
}

const char *zyr_chain_cell_get_path(const zyr_chain_cell_t *cell) { return cell ? cell->file_storage_path : nullptr; }

size_t zyr_chain_cell_ids(zyr_chain_t *chain, uint64_t *out_ids, size_t max)
{
    if (!chain || !out_ids)
        return 0;
    size_t n = 0;
    pthread_rwlock_rdlock(&chain->cell_rwlock);
    for (zyr_chain_cell_t *c = chain->cells; c && n < max; c = c->next)
        out_ids[n++] = c->id;
    pthread_rwlock_unlock(&chain->cell_rwlock);
    return n;
}

bool zyr_chain_cell_store_failed_since(zyr_chain_t *chain, uint64_t cell_id, uint64_t since_ms)
{
    if (!chain)
        return false;
    pthread_rwlock_rdlock(&chain->cell_rwlock);
    const zyr_chain_cell_t *cell = s_find(chain, cell_id);
    const bool failed = cell && __atomic_load_n(&cell->store_failing, __ATOMIC_ACQUIRE) &&
                        __atomic_load_n(&cell->store_failed_at, __ATOMIC_ACQUIRE) >= since_ms;
    pthread_rwlock_unlock(&chain->cell_rwlock);
    return failed;
}

} // extern "C"
