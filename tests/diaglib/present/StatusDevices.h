// Devices for the status message tests and the messages the presenter
// finds for them, as a plain ordered map from text to severity.
#pragma once

#include "diaglib/present/CKWTPresenter.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace DiagLibTest {

using Attributes = std::map<std::string, std::string>;
using Status = std::map<std::string, std::string>;

inline Status plain(const Common::map<std::string, std::string>& found)
{
    Status status;
    for (const auto& entry : found)
        status[entry.first] = entry.second;
    return status;
}

inline Status statusOf(const Common::shared_ptr<Core::Device>& device)
{
    Common::map<std::string, std::string> found;
    KVXSDL_PRIVATE::CKWTPresenter::displayStatus(device, found);
    return plain(found);
}

// A device of the type with the attributes.
inline Common::shared_ptr<Core::Device> deviceOf(const std::string& type, Attributes attributes)
{
    attributes["ATTR_NAME_TYPE"] = type;
    return deviceWith(attributes);
}

inline Status statusOf(const std::string& type, const Attributes& attributes)
{
    return statusOf(deviceOf(type, attributes));
}

// One device of a section's table of cases and the messages it must get.
struct StatusCase {
    const char* what;
    Attributes attributes;
    Status expected;
};

// A map entry's readable form for failure messages.
inline std::string describe(const Status& status)
{
    std::string text;
    for (const auto& entry : status)
        text += "[" + entry.second + "] " + entry.first + "\n";
    return text;
}

inline void expectStatus(const std::string& type, const std::vector<StatusCase>& cases)
{
    for (const StatusCase& c : cases) {
        const Status found = statusOf(type, c.attributes);
        EXPECT_EQ(c.expected, found) << c.what << "\n" << describe(found);
    }
}

} // namespace DiagLibTest
