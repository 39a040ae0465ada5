// A symbolic link and its target.
#pragma once

#include "transport/files/FMItem.h"

#include <string>

class FMSymLink : public FMItem {
public:
    explicit FMSymLink(const std::string& path = std::string()) : FMItem(path) {}
    // The link's target; "" when the item is no link or cannot be read.
    std::string ReadLink();
};
