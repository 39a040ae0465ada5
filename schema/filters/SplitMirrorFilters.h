// The availability filters of split mirrors, judged on the controller that
// owns the device (an array, a logical drive or the controller itself) and
// on the process-wide capability masks; nothing of the array is read.
//
// FilterSplitMirrorSupported: whether the controller can split mirrored
// arrays and join them again. FilterMirrorBackupAndRollbackSupported: in
// addition, whether it can roll a primary back to its backup.
#pragma once

#include "core/filters/Filter.h"

class FilterSplitMirrorSupported : public Core::Filter {
public:
    // Advertised split mirrors must be enabled, and enabled online unless
    // offline support is on; a controller that does not advertise them is
    // available only through its identify flag with offline support on. The
    // split-join scripting mask makes every case available. An enabled
    // attribute the controller does not publish counts as its supported
    // counterpart.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class FilterMirrorBackupAndRollbackSupported : public Core::Filter {
public:
    // Without rollback support: "ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED";
    // with it, exactly what FilterSplitMirrorSupported answers.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
