/*
 * Arena (bump allocator over a chain of pages) and string pool (interned byte strings
 * over an arena). Blocks are never freed one by one: an arena is reset, its pages kept
 * for reuse, or freed as a whole. An arena belongs to one thread; page reference counts
 * are atomic so holders on other threads may pin a page across a reset.
 */
#pragma once

#include <pthread.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A zeroed struct is a valid set of options: it selects the defaults noted on the fields, a first
   size of 65536 bytes, a growth factor of 2.0 and pages without a cap. */
typedef struct zyr_arena_opts {
    uint64_t initial_size;   /* 0: 65536 */
    bool refcounted;
    bool thread_local_;      /* informational */
    double growth_factor;    /* <= 0: 2.0 */
    uint64_t max_page_size;  /* 0: no cap */
    bool small_pages;
} zyr_arena_opts_t;

/* Header of one page in the chain. It carries its own count and refcounted flag, so a holder can
   pin it with the page pointer alone, without the arena. */
typedef struct zyr_arena_page {
    struct zyr_arena_page *next;
    uint64_t capacity;
    uint64_t used;
    int32_t refcount;        /* changed atomically */
    uint8_t refcounted;
    /* Spells out the tail padding: 4 + 1 + 3 bytes fill the last eight, so with 8-byte pointers
       the header is 32 bytes without hidden gaps. */
    uint8_t pad_[3];
} zyr_arena_page_t;

/* Keeps the head of the chain apart from the current page, because a reset keeps the pages and the
   whole chain must stay reachable from first. */
typedef struct zyr_arena {
    zyr_arena_page_t *first;
    zyr_arena_page_t *current;
    uint64_t page_size;
    double growth_factor;
    uint64_t max_page_size;
    uint64_t total_size;
    uint64_t alloc_count;
    bool thread_local_;
    bool refcounted;
    bool small_pages;
} zyr_arena_t;

/* Pairs a block with the page it lies in, which is what a caller needs to pin that page with
   zyr_arena_page_ref. */
typedef struct zyr_arena_alloc_result {
    void *ptr;
    zyr_arena_page_t *page;
} zyr_arena_alloc_result_t;

typedef struct zyr_arena_stats {
    uint64_t total_size;
    uint64_t used_size;
    uint64_t current_page;
    uint64_t page_count;
    uint64_t alloc_count;
    /* Wider than the 32-bit count of one page, so that a sum over many pages does not overflow. */
    int64_t refcount_sum;
} zyr_arena_stats_t;

zyr_arena_t *zyr_arena_new_opt(const zyr_arena_opts_t *opts);
zyr_arena_t *zyr_arena_new(size_t initial_size);
zyr_arena_t *zyr_arena_new_thread_local(size_t initial_size);
void *zyr_arena_alloc(zyr_arena_t *arena, size_t size);
void *zyr_arena_alloc_zero(zyr_arena_t *arena, size_t size);
void *zyr_arena_alloc_aligned(zyr_arena_t *arena, size_t size, size_t alignment);
bool zyr_arena_alloc_ex(zyr_arena_t *arena, size_t size, zyr_arena_alloc_result_t *result);
/* The caller supplies the old size. The old block is not freed by itself; its space comes back
   with a reset or with the whole arena. */
void *zyr_arena_realloc(zyr_arena_t *arena, void *old_ptr, size_t old_size, size_t new_size);
char *zyr_arena_strdup(zyr_arena_t *arena, const char *str);
char *zyr_arena_strndup(zyr_arena_t *arena, const char *str, size_t len);
/* Blocks handed out earlier must not be used after this, unless their page is pinned by a
   reference. */
void zyr_arena_reset(zyr_arena_t *arena);
void zyr_arena_page_ref(zyr_arena_page_t *page);
/* Each zyr_arena_page_ref needs one matching call here. */
void zyr_arena_page_unref(zyr_arena_page_t *page);
int32_t zyr_arena_page_get_refcount(const zyr_arena_page_t *page);
void zyr_arena_get_stats(const zyr_arena_t *arena, zyr_arena_stats_t *stats);
void zyr_arena_free(zyr_arena_t *arena);

/* One interned string, linked to the others of its bucket through next. The length is stored
   because byte strings may contain zero bytes. */
typedef struct zyr_string_pool_entry {
    const char *str;
    uint64_t length;
    uint32_t hash;
    struct zyr_string_pool_entry *next;
} zyr_string_pool_entry_t;

typedef struct zyr_string_pool {
    zyr_string_pool_entry_t **buckets;
    uint64_t bucket_count;
    uint64_t string_count;
    zyr_arena_t *arena;
    /* Tells an arena of the pool's own from one handed to zyr_string_pool_new. */
    bool owns_arena;
    bool thread_safe;
    pthread_mutex_t mutex;
    uint64_t lookups, hits, collisions;
} zyr_string_pool_t;

typedef struct zyr_string_pool_stats {
    uint64_t string_count;
    uint64_t arena_used;
    uint64_t arena_total;
    uint64_t lookups;
    uint64_t hits;
    uint64_t collisions;
} zyr_string_pool_stats_t;

zyr_string_pool_t *zyr_string_pool_new(zyr_arena_t *arena, size_t bucket_hint);
zyr_string_pool_t *zyr_string_pool_new_thread_safe(size_t bucket_hint);
/* Equal byte strings give the same pointer, so interned strings of one pool can be compared by
   address. */
const char *zyr_string_pool_intern_n(zyr_string_pool_t *pool, const char *str, size_t len);
const char *zyr_string_pool_intern(zyr_string_pool_t *pool, const char *str);
const char *zyr_string_pool_contains_n(zyr_string_pool_t *pool, const char *str, size_t len);
const char *zyr_string_pool_contains(zyr_string_pool_t *pool, const char *str);
void zyr_string_pool_clear(zyr_string_pool_t *pool);
void zyr_string_pool_get_stats(zyr_string_pool_t *pool, zyr_string_pool_stats_t *stats);
void zyr_string_pool_free(zyr_string_pool_t *pool);

#ifdef __cplusplus
}
#endif
