/*
 * Arena and string pool. The common allocation is a bounds test and an addition; pages
 * grow geometrically up to an optional cap and are kept across resets, so a thread that
 * allocates repeatedly reaches a steady state without further system allocation.
 */
#include "sdk/core/json/zyr_arena.h"

#include <cstdlib>
#include <cstring>

#include "sdk/core/json/zyr_json_log.h"

// s_data places the payload right after the header, so the header size must stay a multiple of 8
// for rounded offsets to remain 8-byte aligned.
static_assert(sizeof(zyr_arena_page_t) == 32, "arena page header is 32 bytes");

namespace {

const char *const TAG = "zyr_arena";
const char *const TAG_POOL = "zyr_string_pool";

// Rounds up to a multiple of 8: 13 becomes 20 & ~7 = 16. The addition wraps for sizes near
// SIZE_MAX, so callers bound the size first.
inline size_t s_round8(size_t n) { return (n + 7) & ~(size_t)7; }
inline uint8_t *s_data(zyr_arena_page_t *p) { return (uint8_t *)p + sizeof(zyr_arena_page_t); }

// Makes a page without linking it; the caller adds it to the list and to total_size. Requests
// below 4096 are raised to 4096, or with small_pages only to a floor of 512: asking for 100 gives
// 512, asking for 600 gives 600 (rounded to 8).
zyr_arena_page_t *s_page_new(zyr_arena_t *a, uint64_t asked)
{
    uint64_t cap;
    if (asked < 4096) {
        if (a->small_pages) cap = asked <= 511 ? 512 : asked;
        else cap = 4096;
    } else {
        cap = asked;
    }
    // A page whose header and rounded size do not fit a size_t cannot be made: the sum
    // would wrap to a small block.
    zyr_arena_page_t *p = nullptr;
    if (cap <= SIZE_MAX - sizeof(zyr_arena_page_t) - 8) {
        cap = s_round8(cap);
        p = (zyr_arena_page_t *)malloc(sizeof(zyr_arena_page_t) + cap);
    }
    if (!p) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate arena page (%zu bytes)", (size_t)(cap + sizeof(zyr_arena_page_t)));
        return nullptr;
    }
    p->next = nullptr;
    p->capacity = cap;
    p->used = 0;
    // One is the resting count, meaning that nobody outside the arena holds the page.
    // zyr_arena_reset relies on this when it tests for a count below 2.
    p->refcount = 1;
    p->refcounted = a->refcounted;
    return p;
}

// Takes `need` bytes (already rounded) and reports the page they came from.
void *s_take(zyr_arena_t *a, size_t need, zyr_arena_page_t **page_out)
{
    // The search only moves forward from the current page. Space left at the end of a page that
    // was stepped over stays unused until a reset brings current back to the first page.
    zyr_arena_page_t *p = a->current;
    while (p) {
        if (p->capacity - p->used >= need) {
            void *r = s_data(p) + p->used;
            p->used += need;
            a->current = p;
            a->alloc_count++;
            if (page_out) *page_out = p;
            return r;
        }
        // Leaving here keeps p on the last page, which is where the new page is linked below.
        if (!p->next) break;
        p = p->next;
        a->current = p;
    }
    double g = a->growth_factor > 0 ? a->growth_factor : 2.0;
    double want = (double)a->page_size * g;
    // Converting a double beyond the uint64_t range is undefined, so huge values are clamped
    // before the cast.
    uint64_t size = want >= 1.8e19 ? UINT64_MAX : (uint64_t)want;
    if (a->max_page_size && size > a->max_page_size) size = a->max_page_size;
    // The request wins over max_page_size: with a cap of 8192 and a need of 10000 the page is
    // 20000 bytes. Doubling is skipped where it would overflow.
    if (size < need) size = need > SIZE_MAX / 2 ? need : need * 2;
    zyr_arena_page_t *np = s_page_new(a, size);
    // Returning before anything is linked or resized leaves the existing pages usable after a
    // failed allocation.
    if (!np) return nullptr;
    if (p) p->next = np;
    else a->first = np;
    a->current = np;
    // The next growth starts from this size, so the default arena goes 65536, 131072, 262144 and
    // so on.
    a->page_size = size;
    a->total_size += size + sizeof(zyr_arena_page_t);
    void *r = s_data(np);
    np->used = need;
    a->alloc_count++;
    if (page_out) *page_out = np;
    return r;
}

// 32-bit FNV-1a. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended, so the
// hash is the same whether char is signed or not.
uint32_t s_fnv1a(const char *s, size_t n)
{
    uint32_t h = 0x811C9DC5u;
    for (size_t i = 0; i < n; i++) {
        h ^= (uint8_t)s[i];
        h *= 16777619u;
    }
    return h;
}

// Holds the pool's mutex for a scope, so each early return in the pool functions unlocks it. For a
// pool that is not thread safe it does nothing.
struct s_pool_lock {
    zyr_string_pool_t *p;
    explicit s_pool_lock(zyr_string_pool_t *pool) : p(pool) { if (p->thread_safe) pthread_mutex_lock(&p->mutex); }
    ~s_pool_lock() { if (p->thread_safe) pthread_mutex_unlock(&p->mutex); }
};

// The mask selects a bucket only because bucket_count is a power of two. Length is compared before
// memcmp, which keeps the read inside the stored copy and lets strings contain zero bytes.
zyr_string_pool_entry_t *s_pool_find(zyr_string_pool_t *pool, const char *str, size_t len, uint32_t h)
{
    for (zyr_string_pool_entry_t *e = pool->buckets[h & (pool->bucket_count - 1)]; e; e = e->next)
        if (e->hash == h && e->length == len && !memcmp(e->str, str, len)) return e;
    return nullptr;
}

}  // namespace

extern "C" {

// Null options behave like all zeros: growth factor 2.0, a 65536-byte first page and no cap. The
// cap applies to later growth only, not to initial_size.
zyr_arena_t *zyr_arena_new_opt(const zyr_arena_opts_t *opts)
{
    zyr_arena_opts_t o = {};
    if (opts) o = *opts;
    zyr_arena_t *a = (zyr_arena_t *)calloc(1, sizeof(*a));
    if (!a) {
        zj_log(ZYR_LOG_ERROR, TAG, "Failed to allocate arena structure");
        return nullptr;
    }
    a->growth_factor = o.growth_factor > 0 ? o.growth_factor : 2.0;
    a->max_page_size = o.max_page_size;
    a->thread_local_ = o.thread_local_;
    a->refcounted = o.refcounted;
    a->small_pages = o.small_pages;
    a->page_size = o.initial_size ? o.initial_size : 65536;
    // s_page_new reads small_pages and refcounted from the arena, so the options must be copied
    // before this call.
    a->first = a->current = s_page_new(a, a->page_size);
    if (!a->first) {
        free(a);
        return nullptr;
    }
    a->total_size = a->page_size + sizeof(zyr_arena_page_t);
    return a;
}

zyr_arena_t *zyr_arena_new(size_t initial_size)
{
    zyr_arena_opts_t o = {};
    o.initial_size = initial_size;
    return zyr_arena_new_opt(&o);
}

zyr_arena_t *zyr_arena_new_thread_local(size_t initial_size)
{
    zyr_arena_opts_t o = {};
    o.initial_size = initial_size;
    o.thread_local_ = true;
    return zyr_arena_new_opt(&o);
}

// Neither this function nor s_take locks, so threads that share an arena must serialize their
// calls. A size of zero returns null without a log line.
void *zyr_arena_alloc(zyr_arena_t *arena, size_t size)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return nullptr;
    }
    if (!size || size > SIZE_MAX - 8) return nullptr;
    return s_take(arena, s_round8(size), nullptr);
}

void *zyr_arena_alloc_zero(zyr_arena_t *arena, size_t size)
{
    void *p = zyr_arena_alloc(arena, size);
    // Pages are reused after a reset and malloc does not clear them, so the block may hold old
    // bytes.
    if (p) memset(p, 0, size);
    return p;
}

void *zyr_arena_alloc_aligned(zyr_arena_t *arena, size_t size, size_t alignment)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return nullptr;
    }
    if (!alignment || (alignment & (alignment - 1))) {
        zj_log(ZYR_LOG_ERROR, TAG, "Alignment must be power of 2 (got %zu)", alignment);
        return nullptr;
    }
    if (!size || size > SIZE_MAX - alignment - 8) return nullptr;
    // Takes alignment - 1 spare bytes so the start can be moved up. For size 10 and alignment 64
    // it takes 73 rounded to 80; a block at 0x1008 is returned as 0x1040, 56 bytes in, and ends at
    // byte 66.
    uint8_t *p = (uint8_t *)s_take(arena, s_round8(size + alignment - 1), nullptr);
    if (!p) return nullptr;
    uintptr_t u = (uintptr_t)p;
    return (void *)((u + alignment - 1) & ~(uintptr_t)(alignment - 1));
}

// Each success adds one reference to the page, which the caller gives back with
// zyr_arena_page_unref. Until then a reset leaves that page's contents alone.
bool zyr_arena_alloc_ex(zyr_arena_t *arena, size_t size, zyr_arena_alloc_result_t *result)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return false;
    }
    if (!result) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL result pointer");
        return false;
    }
    if (!arena->refcounted) {
        zj_log(ZYR_LOG_ERROR, TAG, "zyr_arena_alloc_ex() called on non-refcounted arena");
        return false;
    }
    if (!size || size > SIZE_MAX - 8) return false;
    zyr_arena_page_t *page = nullptr;
    void *p = s_take(arena, s_round8(size), &page);
    if (!p) return false;
    __atomic_add_fetch(&page->refcount, 1, __ATOMIC_ACQ_REL);
    result->ptr = p;
    result->page = page;
    return true;
}

// old_size must be the size the block was allocated with, since it locates the block's end and
// limits the copy. When the block moves, the old one is not reclaimed before a reset.
void *zyr_arena_realloc(zyr_arena_t *arena, void *old_ptr, size_t old_size, size_t new_size)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return nullptr;
    }
    if (!old_ptr) return zyr_arena_alloc(arena, new_size);
    if (!new_size || new_size > SIZE_MAX - 8) return nullptr;
    size_t o = s_round8(old_size), n = s_round8(new_size);
    zyr_arena_page_t *cur = arena->current;
    // Grows in place only if the block is the last one in the current page and the page has room.
    // From 10 to 30 bytes the rounded sizes are 16 and 32, so used advances by 16.
    if (cur && n >= o && (uint8_t *)old_ptr + o == s_data(cur) + cur->used &&
        (uint8_t *)old_ptr >= s_data(cur) && cur->capacity - cur->used >= n - o) {
        cur->used += n - o;
        return old_ptr;
    }
    void *p = s_take(arena, n, nullptr);
    if (!p) return nullptr;
    memcpy(p, old_ptr, old_size < new_size ? old_size : new_size);
    return p;
}

// Copies exactly len bytes, embedded zeros included, and adds a terminator, so str must have len
// readable bytes but need not be terminated itself.
char *zyr_arena_strndup(zyr_arena_t *arena, const char *str, size_t len)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return nullptr;
    }
    if (!str || len >= SIZE_MAX - 8) return nullptr;
    char *p = (char *)s_take(arena, s_round8(len + 1), nullptr);
    if (!p) return nullptr;
    memcpy(p, str, len);
    p[len] = 0;
    return p;
}

char *zyr_arena_strdup(zyr_arena_t *arena, const char *str)
{
    if (!arena) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL arena pointer");
        return nullptr;
    }
    return str ? zyr_arena_strndup(arena, str, strlen(str)) : nullptr;
}

// Makes pages reusable without freeing them, so page_size and total_size stay as they are.
// Pointers into a rewound page must no longer be used.
void zyr_arena_reset(zyr_arena_t *arena)
{
    if (!arena) return;
    for (zyr_arena_page_t *p = arena->first; p; p = p->next) {
        if (!arena->refcounted) {
            // A refcounted page with a count of 2 or more skips both branches and keeps used, so
            // later allocations go after its live blocks.
            p->used = 0;
        } else if (__atomic_load_n(&p->refcount, __ATOMIC_ACQUIRE) < 2) {
            p->used = 0;
            __atomic_store_n(&p->refcount, 1, __ATOMIC_RELEASE);
        }
    }
    arena->current = arena->first;
    arena->alloc_count = 0;
}

void zyr_arena_page_ref(zyr_arena_page_t *page)
{
    if (!page) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL page handle");
        return;
    }
    if (!page->refcounted) {
        zj_log(ZYR_LOG_ERROR, TAG, "Attempted to ref non-refcounted page %p", (void *)page);
        return;
    }
    __atomic_add_fetch(&page->refcount, 1, __ATOMIC_ACQ_REL);
}

// Only lowers the count. The page's memory is reused by a later zyr_arena_reset or released by
// zyr_arena_free.
void zyr_arena_page_unref(zyr_arena_page_t *page)
{
    if (!page) {
        zj_log(ZYR_LOG_ERROR, TAG, "NULL page handle");
        return;
    }
    if (!page->refcounted) {
        zj_log(ZYR_LOG_ERROR, TAG, "Attempted to unref non-refcounted page %p", (void *)page);
        return;
    }
    __atomic_sub_fetch(&page->refcount, 1, __ATOMIC_ACQ_REL);
}

int32_t zyr_arena_page_get_refcount(const zyr_arena_page_t *page)
{
    if (!page || !page->refcounted) return -1;
    return __atomic_load_n(&page->refcount, __ATOMIC_ACQUIRE);
}

void zyr_arena_get_stats(const zyr_arena_t *arena, zyr_arena_stats_t *st)
{
    if (!arena || !st) return;
    memset(st, 0, sizeof(*st));
    st->total_size = arena->total_size;
    st->alloc_count = arena->alloc_count;
    uint64_t idx = 0;
    for (zyr_arena_page_t *p = arena->first; p; p = p->next, idx++) {
        st->used_size += p->used;
        if (p == arena->current) st->current_page = idx;
        // The sum includes each page's resting count: three pages with one outstanding
        // zyr_arena_alloc_ex reference give 4.
        if (p->refcounted) st->refcount_sum += __atomic_load_n(&p->refcount, __ATOMIC_ACQUIRE);
    }
    st->page_count = idx;
}

// Outstanding references cause a warning but do not delay the release, so page handles and blocks
// are invalid afterwards.
void zyr_arena_free(zyr_arena_t *arena)
{
    if (!arena) return;
    zyr_arena_page_t *p = arena->first;
    while (p) {
        zyr_arena_page_t *n = p->next;
        if (p->refcounted) {
            int32_t rc = __atomic_load_n(&p->refcount, __ATOMIC_ACQUIRE);
            if (rc > 1) zj_log(ZYR_LOG_WARNING, TAG, "Freeing arena page %p with active refcount: %d", (void *)p, rc);
        }
        free(p);
        p = n;
    }
    free(arena);
}

zyr_string_pool_t *zyr_string_pool_new(zyr_arena_t *arena, size_t bucket_hint)
{
    zyr_string_pool_t *pool = (zyr_string_pool_t *)calloc(1, sizeof(*pool));
    if (!pool) {
        zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to allocate string pool");
        return nullptr;
    }
    // The count must be a power of two for the bucket mask. No hint gives 256, a hint of 100 gives
    // 128, and the smallest table is 16.
    uint64_t n = 256;
    if (bucket_hint) {
        n = 16;
        while (n < bucket_hint && n < ((uint64_t)1 << 40)) n <<= 1;
    }
    pool->buckets = (zyr_string_pool_entry_t **)calloc(n, sizeof(zyr_string_pool_entry_t *));
    if (!pool->buckets) {
        zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to allocate hash table");
        free(pool);
        return nullptr;
    }
    pool->bucket_count = n;
    if (arena) {
        // A borrowed arena must outlive the pool. owns_arena stays false from calloc, so clear and
        // free leave the arena to its owner.
        pool->arena = arena;
    } else {
        pool->arena = zyr_arena_new(4096);
        if (!pool->arena) {
            zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to create arena");
            free(pool->buckets);
            free(pool);
            return nullptr;
        }
        pool->owns_arena = true;
    }
    return pool;
}

zyr_string_pool_t *zyr_string_pool_new_thread_safe(size_t bucket_hint)
{
    zyr_string_pool_t *pool = zyr_string_pool_new(nullptr, bucket_hint);
    if (!pool) return nullptr;
    pthread_mutex_init(&pool->mutex, nullptr);
    // Set after the mutex is initialized, because s_pool_lock uses the mutex as soon as this flag
    // is true.
    pool->thread_safe = true;
    return pool;
}

// Equal contents yield the same pointer, so interned strings of one pool can be compared by
// address.
const char *zyr_string_pool_intern_n(zyr_string_pool_t *pool, const char *str, size_t len)
{
    if (!pool || !str) return nullptr;
    s_pool_lock lock(pool);
    uint32_t h = s_fnv1a(str, len);
    pool->lookups++;
    if (zyr_string_pool_entry_t *e = s_pool_find(pool, str, len, h)) {
        pool->hits++;
        return e->str;
    }
    // Checked before inserting: with 16 buckets, 12 strings give exactly 0.75 and do not trigger
    // growth, while 13 give 0.81, so the 14th distinct string doubles the table.
    if ((double)pool->string_count / (double)pool->bucket_count > 0.75) {
        uint64_t nc = pool->bucket_count * 2;
        zyr_string_pool_entry_t **nb = (zyr_string_pool_entry_t **)calloc(nc, sizeof(*nb));
        if (!nb) {
            zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to allocate new hash table (%zu entries)", (size_t)nc);
            return nullptr;
        }
        for (uint64_t i = 0; i < pool->bucket_count; i++) {
            zyr_string_pool_entry_t *e = pool->buckets[i];
            while (e) {
                zyr_string_pool_entry_t *next = e->next;
                // Entries are relinked by their stored hash and stay where they are in the arena,
                // so pointers already handed out remain valid.
                uint64_t b = e->hash & (nc - 1);
                e->next = nb[b];
                nb[b] = e;
                e = next;
            }
        }
        free(pool->buckets);
        pool->buckets = nb;
        pool->bucket_count = nc;
    }
    zyr_string_pool_entry_t *e = (zyr_string_pool_entry_t *)zyr_arena_alloc(pool->arena, sizeof(*e));
    if (!e) {
        zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to allocate pool entry");
        return nullptr;
    }
    // The entry is linked only once both allocations have succeeded. If this copy fails, the
    // entry's bytes simply stay in the arena, unreachable from the table.
    char *copy = zyr_arena_strndup(pool->arena, str, len);
    if (!copy) {
        zj_log(ZYR_LOG_ERROR, TAG_POOL, "Failed to allocate string copy");
        return nullptr;
    }
    e->str = copy;
    e->length = len;
    e->hash = h;
    // Computed after the growth step, since bucket_count may have changed.
    uint64_t b = h & (pool->bucket_count - 1);
    if (pool->buckets[b]) pool->collisions++;
    e->next = pool->buckets[b];
    pool->buckets[b] = e;
    pool->string_count++;
    return copy;
}

const char *zyr_string_pool_intern(zyr_string_pool_t *pool, const char *str)
{
    if (!str) return nullptr;
    return zyr_string_pool_intern_n(pool, str, strlen(str));
}

// Looks up without inserting and without touching the lookup and hit counters.
const char *zyr_string_pool_contains_n(zyr_string_pool_t *pool, const char *str, size_t len)
{
    if (!pool || !str) return nullptr;
    s_pool_lock lock(pool);
    zyr_string_pool_entry_t *e = s_pool_find(pool, str, len, s_fnv1a(str, len));
    return e ? e->str : nullptr;
}

const char *zyr_string_pool_contains(zyr_string_pool_t *pool, const char *str)
{
    if (!str) return nullptr;
    return zyr_string_pool_contains_n(pool, str, strlen(str));
}

void zyr_string_pool_clear(zyr_string_pool_t *pool)
{
    if (!pool) return;
    s_pool_lock lock(pool);
    // The table keeps its grown size. It is emptied before the arena is rewound because the
    // entries themselves live in that arena.
    memset(pool->buckets, 0, pool->bucket_count * sizeof(*pool->buckets));
    pool->string_count = pool->lookups = pool->hits = pool->collisions = 0;
    if (pool->owns_arena) zyr_arena_reset(pool->arena);
}

void zyr_string_pool_get_stats(zyr_string_pool_t *pool, zyr_string_pool_stats_t *st)
{
    if (!pool || !st) return;
    s_pool_lock lock(pool);
    zyr_arena_stats_t as;
    memset(&as, 0, sizeof(as));
    zyr_arena_get_stats(pool->arena, &as);
    st->string_count = pool->string_count;
    // With a borrowed arena these figures cover everything allocated there, not just this pool's
    // strings.
    st->arena_used = as.used_size;
    st->arena_total = as.total_size;
    st->lookups = pool->lookups;
    st->hits = pool->hits;
    st->collisions = pool->collisions;
}

// Takes no lock, so no other thread may still be using the pool. Entries and strings are not freed
// one by one, as they belong to the arena.
void zyr_string_pool_free(zyr_string_pool_t *pool)
{
    if (!pool) return;
    free(pool->buckets);
    if (pool->owns_arena) zyr_arena_free(pool->arena);
    if (pool->thread_safe) pthread_mutex_destroy(&pool->mutex);
    free(pool);
}

}  // extern "C"
