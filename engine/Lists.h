// The element lists: doubly linked through `next` and `prev`, appended at the tail.
#pragma once
#include <cstdint>

template <class T>
void AppendNode(T* node, T*& first, T*& last) {
    node->prev = last;
    node->next = nullptr;
    (last ? last->next : first) = node;
    last = node;
}

// A missing neighbour moves the head or the tail.
template <class T>
void UnlinkNode(T* node, T*& first, T*& last) {
    (node->prev ? node->prev->next : first) = node->next;
    (node->next ? node->next->prev : last) = node->prev;
}

// The first node with that id from the head, or null.
template <class T>
T* FindNode(T* first, int32_t id) {
    for (T* node = first; node; node = node->next)
        if (node->id == id) return node;
    return nullptr;
}

// Frees every node from the head with `free`, then empties the list.
template <class T, class Free>
void FreeNodes(T*& first, T*& last, Free free) {
    for (T* node = first; node;) {
        T* next = node->next;
        free(node);
        node = next;
    }
    first = last = nullptr;
}
