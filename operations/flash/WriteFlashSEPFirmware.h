// Enclosure-processor (SEP) firmware: whether a processor may be flashed
// and reset, by its product's row and its firmware revision.
#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "operations/flash/FlashProductInfo.h"

#include <string>

namespace Operations {

class WriteFlashSEPFirmware {
public:
    // The processor's product id as its family folds it; the generic
    // processor's id for one without a row while any processor may be
    // flashed.
    static std::string getFlashProductID(Common::shared_ptr<Core::Device> device);
    // Copies the processor's row into `info`; without a row `info` keeps
    // what it holds.
    void lookupFlashInfo(Common::shared_ptr<Core::Device> device, FlashProductInfo& info) const;
    static bool checkIsSEPModelRegisteredForFlashing(Common::shared_ptr<Core::Device> device);
    // The firmware revision is not below the product's minimum; true
    // without a row or a minimum, and for a revision that is no number.
    static bool checkSEPFWVersion(Common::shared_ptr<Core::Device> device);
    // Registered, at its minimum revision and flashed with an activating
    // reset (mode EFh).
    static bool checkIsSEPModelResetable(Common::shared_ptr<Core::Device> device);
};

} // namespace Operations
