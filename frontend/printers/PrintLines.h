// The line forms of the configuration listings, written to CONFIGOUT
// (nothing while it is null), and the controller facts the printers test.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

class Adapter;
class Addr;
class RaidObject;

namespace Listing {

// printf-style formatting into a text.
std::string format(const char* form, ...) __attribute__((format(printf, 1, 2)));

// Writes text unchanged.
void write(const std::string& text);
// "label: value\n" with the label padded to width - 1 at the level.
void line(int level, const std::string& label, const std::string& value, int width = 45);
void line(const std::string& label, const std::string& value);
// The padded label alone and a line end.
void header(int level, const std::string& label, int width = 45);
// Three lines: a rule of three blanks and 56 dashes, the title, the rule.
void subHeader(const char* title);
// "      " and 64 dashes.
void separator();
const char* enabled(bool value);

// F(n) of the controller.
int feature(Adapter* controller, int number);
bool secondFamily(Adapter* controller);
bool hbaMode(Adapter* controller);
bool volumeMode(Adapter* controller);
// The logical-drive number limit of the controller.
unsigned long logicalDriveLimit(Adapter* controller);

// The objects of one class below `root` (its subtree), sorted by address
// or in tree order.
std::vector<RaidObject*> objectsBelow(RaidObject* root, const char* typeName, bool sort);

// While one is open on a thread, objectsBelow answers a search it answered
// before (same root, class and order) from the first walk: a printer that
// looks up the same objects for every drive walks the tree once. Open it
// only over printing, which adds and removes no object.
class ObjectsBelowMemo {
public:
    ObjectsBelowMemo();
    ~ObjectsBelowMemo();
    ObjectsBelowMemo(const ObjectsBelowMemo&) = delete;
    ObjectsBelowMemo& operator=(const ObjectsBelowMemo&) = delete;

    // The memo open on this thread, or null.
    static ObjectsBelowMemo* current();
    // The remembered answer of the search, or null.
    const std::vector<RaidObject*>* lookup(RaidObject* root, const std::string& typeName, bool sort) const;
    void store(RaidObject* root, const std::string& typeName, bool sort, const std::vector<RaidObject*>& found);
    // What root->getObject(addr) finds, from an index of every address
    // in the searched tree made by one walk on the first question.
    RaidObject* objectAt(RaidObject* root, const Addr& addr);

private:
    using AddressKey = std::array<uint64_t, 8>;
    using AddressEntry = std::pair<AddressKey, RaidObject*>;
    // The nodes by address, in pre-order among equal addresses: the nodes
    // from `root` down, or (for logical-drive addresses) the logical drives
    // below the tree's root by their controller's ID and their own.
    struct AddressIndex {
        const RaidObject* root;
        bool logicalDrives;
        std::vector<AddressEntry> byAddress;
    };
    const AddressIndex& indexFor(RaidObject* root, bool logicalDrives);
    std::vector<AddressIndex> indexes;
    struct Entry {
        RaidObject* root;
        std::string typeName;
        bool sort;
        std::vector<RaidObject*> found;
    };
    ObjectsBelowMemo* outer;
    bool serving;
    // A listing makes few different searches.
    std::vector<Entry> entries;
};

template <class T> std::vector<T*> below(RaidObject* root, const char* typeName, bool sort)
{
    std::vector<T*> found;
    for (RaidObject* object : objectsBelow(root, typeName, sort))
        if (auto* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

// What root->getObject(addr) finds; while an ObjectsBelowMemo is open on
// the thread, answered from its index.
RaidObject* objectAt(RaidObject* root, const Addr& addr);

// The controller a node belongs to.
Adapter* controllerOf(RaidObject* node);

} // namespace Listing
