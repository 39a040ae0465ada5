// Tables of key texts and identities, checked case by case.
#pragma once

#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SchemaTest {

struct KeyCase {
    const char* what;
    DevicePtr device;
    std::string key;
};

struct IdentityCase {
    const char* what;
    DevicePtr existing;
    DevicePtr discovered;
    bool same;
};

inline void expectKeys(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases)
        EXPECT_EQ(c.key, c.device->toString()) << c.what;
}

inline void expectIdentities(const std::vector<IdentityCase>& cases)
{
    for (const IdentityCase& c : cases)
        EXPECT_EQ(c.same, *c.discovered == *c.existing) << c.what;
}

} // namespace SchemaTest
