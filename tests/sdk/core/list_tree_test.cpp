/*
 * Tests a doubly linked list and a string-keyed binary tree through their public calls. The list
 * cases hang caller-owned records on nodes and compare the order as a string of one-letter tags,
 * built by a helper that also checks the back links. Calls that may move the head return it, so
 * each result is assigned back before the next step. The tree cases read the tree back as an
 * in-order list of its values.
 */
#include "sdk/core/zyr_list.h"

#include "log_capture_b.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Item {
    int key;
    char tag;
};

// The comparator receives nodes, not payloads. Subtracting two comparison results gives -1, 0 or 1
// and cannot overflow as x - y could: keys 1 and 3 give 0 - 1 = -1.
int by_key(zyr_list_t *a, zyr_list_t *b) {
    int x = ((Item *)a->data)->key, y = ((Item *)b->data)->key;
    return (x > y) - (x < y);
}

// Walks the list checking every link invariant; returns the tags in order.
std::string tags(zyr_list_t *list) {
    std::string s;
    zyr_list_t *prev = nullptr;
    for (zyr_list_t *n = list; n; n = n->next) {
        // The head is skipped here because its prev is not null; it is checked after the loop,
        // once the last node is known.
        if (prev) {
            EXPECT_EQ(n->prev, prev);
        }
        s += ((Item *)n->data)->tag;
        prev = n;
    }
    if (list) {
        EXPECT_EQ(list->prev, prev) << "first node's prev must be the last node";
    }
    return s;
}

TEST(ZyrListTest, AppendPrependAndLinks) {
    Item a{1, 'a'}, b{2, 'b'}, c{3, 'c'};
    zyr_list_t *l = zyr_list_append(nullptr, &a);
    l = zyr_list_append(l, &b);
    l = zyr_list_append(l, &c);
    EXPECT_EQ(tags(l), "abc");
    zyr_list_t *mid = l->next;
    EXPECT_EQ(zyr_list_last(mid), l->prev);
    EXPECT_EQ(zyr_list_first(l->prev), l);
    EXPECT_EQ(zyr_list_first(mid), l);
    EXPECT_EQ(zyr_list_last(l)->next, nullptr);
    EXPECT_EQ(zyr_list_length(l), 3u);
    EXPECT_EQ(zyr_list_nth(l, 2), l->prev);
    EXPECT_EQ(zyr_list_nth(l, 3), nullptr);
    {
        // Appending null is silent while prepending null logs, so problems() has to be read
        // between the two calls.
        LogCaptureB log;
        EXPECT_EQ(zyr_list_append(l, nullptr), l);
        EXPECT_EQ(log.problems(), 0u);
        EXPECT_EQ(zyr_list_prepend(l, nullptr), l);
        EXPECT_TRUE(log.contains("Sanity check error"));
    }
    Item z{0, 'z'};
    l = zyr_list_prepend(l, &z);
    EXPECT_EQ(tags(l), "zabc");
    zyr_list_free(l);
}

TEST(ZyrListTest, RemoveUnlinkAndConcat) {
    Item it[5] = {{1, 'a'}, {2, 'b'}, {3, 'c'}, {4, 'd'}, {5, 'e'}};
    zyr_list_t *l = nullptr;
    for (auto &i : it)
        l = zyr_list_append(l, &i);
    // Records are matched by address. Removing the head moves it, so the returned pointer must
    // replace l.
    l = zyr_list_remove(l, &it[0]); // first
    EXPECT_EQ(tags(l), "bcde");
    l = zyr_list_remove(l, &it[4]); // last
    EXPECT_EQ(tags(l), "bcd");
    zyr_list_t *c = zyr_list_find(l, &it[2], nullptr);
    ASSERT_NE(c, nullptr);
    l = zyr_list_remove_link(l, c); // middle, kept as a one-node list
    EXPECT_EQ(tags(l), "bd");
    // This passes only if the unlinked node had its own links reset: in a one-node list, prev
    // points at the node itself.
    EXPECT_EQ(tags(c), "c");
    // The node of c now belongs to l, so c is not freed on its own.
    l = zyr_list_concat(l, c);
    EXPECT_EQ(tags(l), "bdc");
    l = zyr_list_concat(nullptr, l);
    l = zyr_list_concat(l, nullptr);
    EXPECT_EQ(tags(l), "bdc");
    l = zyr_list_delete_link(l, l->prev);
    EXPECT_EQ(tags(l), "bd");
    l = zyr_list_remove(l, &it[1]);
    l = zyr_list_remove(l, &it[3]);
    EXPECT_EQ(l, nullptr);
}

TEST(ZyrListTest, SortIsStableAndInsertSortedGoesBeforeEquals) {
    // A and B share key 3, so only their tags show whether the sort kept A ahead of B.
    Item a3{3, 'A'}, one{1, '1'}, b3{3, 'B'}, two{2, '2'};
    zyr_list_t *l = nullptr;
    for (Item *i : {&a3, &one, &b3, &two})
        l = zyr_list_append(l, i);
    l = zyr_list_sort(l, by_key);
    EXPECT_EQ(tags(l), "12AB");
    Item new2{2, 'n'};
    l = zyr_list_insert_sorted(l, &new2, by_key);
    EXPECT_EQ(tags(l), "1n2AB");
    Item big{9, '9'}, small{0, '0'};
    l = zyr_list_insert_sorted(l, &big, by_key);
    l = zyr_list_insert_sorted(l, &small, by_key);
    EXPECT_EQ(tags(l), "01n2AB9");
    zyr_list_free(l);

    // Larger run: stability of a sort by key parity over 37 elements.
    std::vector<Item> many(37);
    // Nodes keep pointers into the vector, which is therefore sized up front: growing it would
    // move the elements.
    l = nullptr;
    for (int i = 0; i < 37; i++) {
        // Keys repeat as 0, 2, 4, 1, 3, so each of the five keys gets seven or eight records.
        many[i] = {(i * 7) % 5, (char)('a' + i % 26)};
        l = zyr_list_append(l, &many[i]);
    }
    l = zyr_list_sort(l, by_key);
    // Called only for its link checks; the text is dropped.
    tags(l);
    EXPECT_EQ(zyr_list_length(l), 37u);
    for (zyr_list_t *n = l; n->next; n = n->next) {
        Item *x = (Item *)n->data, *y = (Item *)n->next->data;
        ASSERT_LE(x->key, y->key);
        if (x->key == y->key) {
            // Both pointers lead into one vector, so address order is insertion order.
            ASSERT_LT(x, y) << "equal keys keep their order";
        }
    }
    zyr_list_free(l);
}

TEST(ZyrListTest, FindCopyAndFreeFull) {
    Item a{1, 'a'}, b{2, 'b'};
    zyr_list_t *l = zyr_list_append(zyr_list_append(nullptr, &a), &b);
    Item probe{2, '?'};
    // The probe itself is not in the list. The comparator matches it to b by key 2, while a search
    // without one compares pointers and finds nothing.
    EXPECT_EQ(zyr_list_find(l, &probe, by_key), l->next);
    EXPECT_EQ(zyr_list_find(l, &probe, nullptr), nullptr);
    zyr_list_t *copy = zyr_list_copy(l);
    EXPECT_EQ(tags(copy), "ab");
    EXPECT_NE(copy, l);
    zyr_list_free(copy);

    // Copies one record, or returns null for the key that user points to. A null result drops the
    // node from the deep copy, so skip = 1 turns "ab" into "b".
    auto dup = [](const void *d, void *user) -> void * {
        if (((const Item *)d)->key == *(int *)user)
            return nullptr; // skipped
        Item *n = (Item *)malloc(sizeof(Item));
        *n = *(const Item *)d;
        return n;
    };
    int skip = 1;
    zyr_list_t *deep = zyr_list_copy_deep(l, dup, &skip);
    EXPECT_EQ(tags(deep), "b");
    EXPECT_NE(deep->data, &b);
    zyr_list_free_full(deep, nullptr); // frees the copied data with free()
    zyr_list_free(l);
}

TEST(ZyrBinaryTreeTest, InorderCountReplaceAndClear) {
    zyr_binary_tree_t *root = nullptr;
    // Inserting b first makes it the root with a on its left, which the root->left check below
    // relies on.
    const char *keys[] = {"b", "a", "c"};
    for (const char *k : keys)
        root = zyr_binary_tree_insert(root, k, strdup(k));
    char *old_a = nullptr;
    {
        zyr_list_t *l = zyr_binary_tree_inorder_list(root);
        ASSERT_EQ(zyr_list_length(l), 3u);
        // Taken before the replacement, since the tree no longer leads to this value afterwards.
        old_a = (char *)l->data;
        EXPECT_STREQ((char *)l->data, "a");
        EXPECT_STREQ((char *)l->next->data, "b");
        EXPECT_STREQ((char *)l->next->next->data, "c");
        zyr_list_free(l);
    }
    // Same text at another address, so the check below can tell which key pointer the node holds.
    std::string other_a = "a";
    root = zyr_binary_tree_insert(root, other_a.c_str(), strdup("A2"));
    free(old_a); // replacing does not free the earlier value
    EXPECT_EQ(zyr_binary_tree_count(root), 3u);
    EXPECT_NE(root->left->key, other_a.c_str()) << "node keeps its first key pointer";
    zyr_list_t *l = zyr_binary_tree_inorder_list(root);
    EXPECT_STREQ((char *)l->data, "A2");
    zyr_list_free(l);
    zyr_binary_tree_clear(root);
    EXPECT_EQ(zyr_binary_tree_count(nullptr), 0u);
    EXPECT_EQ(zyr_binary_tree_inorder_list(nullptr), nullptr);
}

// Sorted keys make a chain; the walks must not recurse per level.
TEST(ZyrBinaryTreeTest, DegenerateChainIsWalkedWithoutRecursion) {
    const int n = 200000;
    // Nodes point at the text inside these strings, so the vector must not grow while the chain
    // exists.
    std::vector<std::string> keys(n);
    zyr_binary_tree_t *root = nullptr;
    char buf[16];
    // Build the chain directly in order; insert is O(depth), so only a few go through it.
    zyr_binary_tree_t *tail = nullptr;
    for (int i = 0; i < n; i++) {
        // Zero padding makes text order equal number order, so right links alone form a valid
        // search tree.
        snprintf(buf, sizeof buf, "%08d", i);
        keys[i] = buf;
        auto *node = (zyr_binary_tree_t *)calloc(1, sizeof(zyr_binary_tree_t));
        node->key = keys[i].c_str();
        if (tail)
            tail->right = node;
        else
            root = node;
        tail = node;
    }
    // Sorts after every digit string, so it goes on the far end of the chain.
    root = zyr_binary_tree_insert(root, "zzz", nullptr);
    EXPECT_EQ(zyr_binary_tree_count(root), (size_t)n + 1);
    zyr_list_t *l = zyr_binary_tree_inorder_list(root); // NULL values are not listed
    EXPECT_EQ(l, nullptr);
    zyr_binary_tree_clear(root);
}

} // namespace
