// Configuration changes are not offered on the backup half of a split
// mirror: a logical drive of the split-mirror backup type, or an array
// holding one. The orphaned backup type is another type and passes, as
// does every device that is neither an array nor a logical drive.
#pragma once

#include "core/filters/Filter.h"

class FilterIsNotBackupSet : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
