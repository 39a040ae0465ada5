// The display names of drive SMART attributes by identifier ("0x09"), one
// map per drive family the controller knows names for, and the vendor of
// a few SSD models by model number. Every controller object fills its own
// maps once; the values point into constant tables.
#pragma once

#include <map>
#include <string>

struct QorSmartNameMaps {
    std::map<std::string, const char*> general;
    std::map<std::string, const char*> zorvik;
    std::map<std::string, const char*> ocz;
    std::map<std::string, const char*> toshiba;
    std::map<std::string, const char*> sandForce;
    std::map<std::string, const char*> samsung;
    // Model number to vendor name.
    std::map<std::string, const char*> models;

    // Enters every row of the tables (a key already present takes the
    // table's name); filling twice gives the same maps.
    void fill();
};
