// The description of one SAS expander of an enclosure, as the back end
// fills it and the listing prints it. An SES-2 enclosure device keeps
// pointers to such records in its expander list; it never reads, copies
// or frees them (their owner is the back end's enclosure device).
#pragma once

#include "common/containers/SharedPtr.h"

#include <cstdint>

namespace Core {
class Device;
}

struct _Expander_Info {
    uint32_t expanderNumber = 0;
    // The channel the expander was reported on.
    uint32_t channelNumber = 0;
    // The controller connector the expander is cabled to.
    uint32_t connectorNumber = 0;
    // The device number the expander was reported with.
    uint32_t deviceNumber = 0;
    // On a framework-family controller the address as a text of 16
    // hexadecimal digits; on a firmware-API controller its 8 raw bytes.
    unsigned char sasAddress[17] = {};
    // Texts of 8, 16 and 4 characters, each closed with a zero.
    char vendorIdentification[9] = {};
    char productIdentification[17] = {};
    char productRevisionLevel[5] = {};
    // The framework device of the expander; empty on firmware-API
    // controllers.
    Common::shared_ptr<Core::Device> device;
};
