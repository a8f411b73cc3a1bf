/*
 * Doubly linked list (first node's prev is the last node) and string-keyed
 * binary search tree. Tree walks use an explicit stack: a tree fed sorted keys
 * degenerates into a chain, and recursion over it could exhaust the stack.
 */
#include "sdk/core/zyr_list.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdk/core/zyr_log.h"

// Builds and edits lists whose ends are asymmetric: the last node's next is null, while the first
// node's prev points at the last, so appending needs no walk. Insertions go through one link
// helper and single-node removals through one unlink helper, which between them keep both ends
// right. Calls that may change the first node return it, and the caller must store that result in
// place of its old pointer. The tree half maps strings to values and can hand them over as a list
// in key order. There is no locking here.
#define LOG_TAG "zyr_list"

namespace {

// The links stay null, so the node is not yet a valid list: s_link_before must set them before any
// other call sees it.
zyr_list_t *s_new_node(void *data) {
    zyr_list_t *node = (zyr_list_t *)calloc(1, sizeof(zyr_list_t));
    if (!node) {
        zyr_log_alloc_error();
        return nullptr;
    }
    node->data = data;
    return node;
}

/* Links `node` in front of `at` (at may be NULL: append). Returns the new first node. */
zyr_list_t *s_link_before(zyr_list_t *list, zyr_list_t *at, zyr_list_t *node) {
    if (!list) {
        node->prev = node;
        node->next = nullptr;
        return node;
    }
    // With the tail at list->prev, appending takes constant time: for A, B plus C, B's next and
    // A's prev both become C.
    if (!at) {
        node->prev = list->prev;
        node->next = nullptr;
        list->prev->next = node;
        list->prev = node;
        return list;
    }
    node->next = at;
    // When `at` is the first node, its prev is the tail, so the new first node inherits the tail
    // pointer here.
    node->prev = at->prev;
    if (at == list) {
        at->prev = node;
        return node;
    }
    at->prev->next = node;
    at->prev = node;
    return list;
}

// `link` must belong to `list`. Removing the last node moves the first node's prev back one;
// removing the only node returns null.
zyr_list_t *s_unlink(zyr_list_t *list, zyr_list_t *link) {
    if (link == list) {
        list = link->next;
        if (list)
            list->prev = link->prev;
    } else {
        link->prev->next = link->next;
        if (link->next)
            link->next->prev = link->prev;
        else
            list->prev = link->prev;
    }
    // The detached node becomes a valid one-node list, so it can be freed or passed on without
    // reaching its old neighbours.
    link->next = nullptr;
    link->prev = link;
    return list;
}

} // namespace

extern "C" {

zyr_list_t *zyr_list_append(zyr_list_t *list, void *data) {
    if (!data)
        return list;
    zyr_list_t *node = s_new_node(data);
    return node ? s_link_before(list, nullptr, node) : list;
}

zyr_list_t *zyr_list_prepend(zyr_list_t *list, void *data) {
    zyr_return_val_if_fail(data, list);
    zyr_list_t *node = s_new_node(data);
    return node ? s_link_before(list, list, node) : list;
}

zyr_list_t *zyr_list_insert_sorted(zyr_list_t *list, void *data, zyr_callback_compare_t compare) {
    zyr_return_val_if_fail(data && compare, list);
    zyr_list_t *node = s_new_node(data);
    if (!node)
        return list;
    zyr_list_t *at = list;
    // The comparator receives list nodes, not their data. The walk stops at the first node not
    // below the new one, so inserting a second 5 into 3, 5, 8 puts it ahead of the existing 5.
    while (at && compare(at, node) < 0)
        at = at->next;
    return s_link_before(list, at, node);
}

zyr_list_t *zyr_list_concat(zyr_list_t *list1, zyr_list_t *list2) {
    if (!list1)
        return list2;
    if (!list2)
        return list1;
    // The second list's tail is reachable only through its first node's prev, which is overwritten
    // below, so it is saved first.
    zyr_list_t *tail2 = list2->prev;
    list1->prev->next = list2;
    list2->prev = list1->prev;
    list1->prev = tail2;
    return list1;
}

zyr_list_t *zyr_list_copy_deep(zyr_list_t *list, zyr_callback_copy_t copy, void *user_data) {
    zyr_list_t *out = nullptr;
    for (zyr_list_t *n = list; n; n = n->next) {
        void *d = copy ? copy(n->data, user_data) : n->data;
        // An item whose copy comes back null is left out, so the result can be shorter than the
        // source.
        if (!d)
            continue;
        zyr_list_t *node = s_new_node(d);
        if (!node)
            break; // logged; the caller gets what was copied so far
        out = s_link_before(out, nullptr, node);
    }
    return out;
}

zyr_list_t *zyr_list_copy(zyr_list_t *list) {
    return zyr_list_copy_deep(list, nullptr, nullptr);
}

// Matches by pointer and drops only the first match; the node is freed but the data stays with the
// caller.
zyr_list_t *zyr_list_remove(zyr_list_t *list, const void *data) {
    for (zyr_list_t *n = list; n; n = n->next)
        if (n->data == data) {
            list = s_unlink(list, n);
            free(n);
            break;
        }
    return list;
}

zyr_list_t *zyr_list_delete_link(zyr_list_t *list, zyr_list_t *link) {
    if (!list || !link)
        return list;
    list = s_unlink(list, link);
    free(link);
    return list;
}

// Ownership of the detached node passes to the caller, who must free it.
zyr_list_t *zyr_list_remove_link(zyr_list_t *list, zyr_list_t *link) {
    if (!list || !link)
        return list;
    return s_unlink(list, link);
}

zyr_list_t *zyr_list_find(zyr_list_t *list, const void *data, zyr_callback_compare_t compare) {
    if (!compare) {
        for (zyr_list_t *n = list; n; n = n->next)
            if (n->data == data)
                return n;
        return nullptr;
    }
    // A stack node wraps the sought data because the comparator takes nodes; it is passed second,
    // and its links are null.
    zyr_list_t probe = {const_cast<void *>(data), nullptr, nullptr};
    for (zyr_list_t *n = list; n; n = n->next)
        if (compare(n, &probe) == 0)
            return n;
    return nullptr;
}

zyr_list_t *zyr_list_first(zyr_list_t *node) {
    if (!node)
        return nullptr;
    // Only the last node has a null next, so a node whose prev has one is the first.
    while (node->prev->next)
        node = node->prev;
    return node;
}

zyr_list_t *zyr_list_last(zyr_list_t *node) {
    if (!node)
        return nullptr;
    while (node->next)
        node = node->next;
    return node;
}

size_t zyr_list_length(zyr_list_t *list) {
    size_t n = 0;
    for (; list; list = list->next)
        n++;
    return n;
}

zyr_list_t *zyr_list_nth(zyr_list_t *list, size_t n) {
    // Counts from zero; an index at or past the length ends in null.
    while (list && n--)
        list = list->next;
    return list;
}

void zyr_list_free(zyr_list_t *list) {
    while (list) {
        zyr_list_t *next = list->next;
        free(list);
        list = next;
    }
}

// Null free_data falls back to free(), so the data must then come from malloc or its kin.
void zyr_list_free_full(zyr_list_t *list, zyr_callback_t free_data) {
    for (zyr_list_t *n = list; n; n = n->next)
        if (n->data)
            (free_data ? free_data : free)(n->data);
    zyr_list_free(list);
}

zyr_list_t *zyr_list_sort(zyr_list_t *list, zyr_callback_compare_t compare) {
    if (!list || !compare)
        return list;
    // Bottom-up merge: runs of 1, 2, 4, ... merged pairwise until one merge is left.
    for (size_t insize = 1;; insize *= 2) {
        // Each pass rebuilds the list from its nodes: 3, 1, 2 becomes 1, 3, 2 with runs of 1, then
        // 1, 2, 3 with runs of 2.
        zyr_list_t *p = list, *tail = nullptr;
        list = nullptr;
        size_t merges = 0;
        while (p) {
            merges++;
            zyr_list_t *q = p;
            size_t psize = 0;
            for (size_t i = 0; i < insize && q; i++) {
                psize++;
                q = q->next;
            }
            size_t qsize = insize;
            while (psize > 0 || (qsize > 0 && q)) {
                zyr_list_t *e;
                if (psize == 0) {
                    e = q;
                    q = q->next;
                    qsize--;
                } else if (qsize == 0 || !q || compare(p, q) <= 0) {
                    e = p; // the left run wins ties: the sort is stable
                    p = p->next;
                    psize--;
                } else {
                    e = q;
                    q = q->next;
                    qsize--;
                }
                if (tail)
                    tail->next = e;
                else
                    list = e;
                e->prev = tail;
                tail = e;
            }
            p = q;
        }
        // The last node merged may still point at a node now placed earlier; this cuts the cycle,
        // and the next line restores the first node's prev.
        tail->next = nullptr;
        list->prev = tail;
        if (merges <= 1)
            return list;
    }
}

zyr_binary_tree_t *zyr_binary_tree_insert(zyr_binary_tree_t *root, const char *key, void *value) {
    zyr_return_val_if_fail(key, root);
    // Holding the address of the link, not the node, lets one assignment attach the new node, even
    // as root of an empty tree.
    zyr_binary_tree_t **slot = &root;
    while (*slot) {
        int c = strcmp(key, (*slot)->key);
        if (c == 0) {
            (*slot)->value = value;
            return root;
        }
        slot = c < 0 ? &(*slot)->left : &(*slot)->right;
    }
    zyr_binary_tree_t *node = (zyr_binary_tree_t *)calloc(1, sizeof(zyr_binary_tree_t));
    if (!node) {
        zyr_log_alloc_error();
        return root;
    }
    // The key is kept by pointer, so its string must outlive the tree and stay unchanged.
    node->key = key;
    node->value = value;
    *slot = node;
    return root;
}

size_t zyr_binary_tree_count(zyr_binary_tree_t *root) {
    size_t n = 0;
    std::vector<zyr_binary_tree_t *> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        zyr_binary_tree_t *t = stack.back();
        stack.pop_back();
        n++;
        if (t->left)
            stack.push_back(t->left);
        if (t->right)
            stack.push_back(t->right);
    }
    return n;
}

zyr_list_t *zyr_binary_tree_inorder_list(zyr_binary_tree_t *root) {
    zyr_list_t *list = nullptr;
    std::vector<zyr_binary_tree_t *> stack;
    zyr_binary_tree_t *t = root;
    while (t || !stack.empty()) {
        for (; t; t = t->left)
            stack.push_back(t);
        t = stack.back();
        stack.pop_back();
        // Values are shared with the tree, and append skips null ones, so the list can be shorter
        // than the node count.
        list = zyr_list_append(list, t->value);
        t = t->right;
    }
    return list;
}

void zyr_binary_tree_clear(zyr_binary_tree_t *root) {
    std::vector<zyr_binary_tree_t *> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        zyr_binary_tree_t *t = stack.back();
        stack.pop_back();
        if (t->left)
            stack.push_back(t->left);
        if (t->right)
            stack.push_back(t->right);
        // Values must be null or heap blocks that free() accepts; keys are left alone. The
        // children were pushed first because the node is gone after this.
        free(t->value);
        free(t);
    }
}

} // extern "C"
