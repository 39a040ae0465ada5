// Helpers for the typed lists that nodes keep of their descendants: the
// lists never own their entries, and an entry is dropped when its node is
// deleted from the tree.
#pragma once

#include "RaidModel/Interface/tree/RaidObject.h"

#include <algorithm>
#include <vector>

// Entry `index` of `list`, or null when the index is not below its length.
template <class T>
T* listEntry(const std::vector<T*>& list, unsigned long index)
{
    return index < list.size() ? list[index] : nullptr;
}

// Removes every entry that points at `node`.
template <class T>
void dropEntry(std::vector<T*>& list, const RaidObject* node)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [node](T* entry) {
                                  return static_cast<const RaidObject*>(entry) == node;
                              }),
               list.end());
}

// `root` and every node below it in level order (the library's filtered
// collection) that answers to `typeName`.
RaidObjectList breadthFirst(const RaidObject* root, const char* typeName);
