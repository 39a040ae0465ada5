// An array or logical drive that is the backup half of a split mirror is
// not offered operations that would rebuild, erase or re-enable it. Every
// other device passes; only the judged device's own type is read.
#pragma once

#include "core/filters/Filter.h"

class FilterIsNotBackupLogicalDevice : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
