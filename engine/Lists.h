// The element lists: doubly linked through `next` and `prev`, appended at the tail.
#pragma once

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
