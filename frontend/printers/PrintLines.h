// The line forms of the configuration listings, written to CONFIGOUT
// (nothing while it is null), and the controller facts the printers test.
#pragma once

#include <string>
#include <vector>

class Adapter;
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
template <class T> std::vector<T*> below(RaidObject* root, const char* typeName, bool sort)
{
    std::vector<T*> found;
    for (RaidObject* object : objectsBelow(root, typeName, sort))
        if (auto* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    return found;
}

// The controller a node belongs to.
Adapter* controllerOf(RaidObject* node);

} // namespace Listing
