/*
 * Doubly linked list and string-keyed binary search tree.
 *
 * A list is its first node; NULL is the empty list. The first node's prev is
 * the last node (constant-time append), and no node's next points back to the
 * first. Nodes do not own their data. Every function that can change the list
 * returns the new first node. Neither structure is synchronised.
 */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_list {
    void *data;
    struct zyr_list *next, *prev;
} zyr_list_t;

/* Comparisons receive nodes, not data; negative, zero or positive. */
typedef int (*zyr_callback_compare_t)(zyr_list_t *a, zyr_list_t *b);
typedef void *(*zyr_callback_copy_t)(const void *data, void *user_data);
typedef void (*zyr_callback_t)(void *data);

zyr_list_t *zyr_list_append(zyr_list_t *list, void *data);
zyr_list_t *zyr_list_prepend(zyr_list_t *list, void *data);
/* Before the first node n with compare(n, new node) >= 0 (stable for equal elements: new goes first). */
zyr_list_t *zyr_list_insert_sorted(zyr_list_t *list, void *data, zyr_callback_compare_t compare);
zyr_list_t *zyr_list_concat(zyr_list_t *list1, zyr_list_t *list2);
zyr_list_t *zyr_list_copy(zyr_list_t *list);
zyr_list_t *zyr_list_copy_deep(zyr_list_t *list, zyr_callback_copy_t copy, void *user_data);
zyr_list_t *zyr_list_remove(zyr_list_t *list, const void *data);
zyr_list_t *zyr_list_delete_link(zyr_list_t *list, zyr_list_t *link);
/* Unlinks without freeing; the node is left as a one-node list of its own. */
zyr_list_t *zyr_list_remove_link(zyr_list_t *list, zyr_list_t *link);
zyr_list_t *zyr_list_find(zyr_list_t *list, const void *data, zyr_callback_compare_t compare);
zyr_list_t *zyr_list_first(zyr_list_t *node);
zyr_list_t *zyr_list_last(zyr_list_t *node);
size_t zyr_list_length(zyr_list_t *list);
zyr_list_t *zyr_list_nth(zyr_list_t *list, size_t n);
void zyr_list_free(zyr_list_t *list);
/* free_data NULL: the C library's free. */
void zyr_list_free_full(zyr_list_t *list, zyr_callback_t free_data);
/* Stable merge sort of the nodes in place. */
zyr_list_t *zyr_list_sort(zyr_list_t *list, zyr_callback_compare_t compare);

/* Binary search tree keyed by terminated texts in byte order. Keys are not
 * copied (the caller keeps them alive); values are owned and freed by the clear. */
typedef struct zyr_binary_tree {
    const char *key;
    void *value;
    struct zyr_binary_tree *left, *right;
} zyr_binary_tree_t;

/* A key already present keeps its node and first key pointer; only the value pointer changes. */
zyr_binary_tree_t *zyr_binary_tree_insert(zyr_binary_tree_t *root, const char *key, void *value);
size_t zyr_binary_tree_count(zyr_binary_tree_t *root);
/* New list of the values in ascending key order (the values themselves, not copies). */
zyr_list_t *zyr_binary_tree_inorder_list(zyr_binary_tree_t *root);
void zyr_binary_tree_clear(zyr_binary_tree_t *root);

#ifdef __cplusplus
}
#endif
