// Whether one kind of change of an array's data drives is possible on the
// array now: adding drives, moving the array onto other drives, taking
// drives out, replacing the drives by drives of another interface, and
// mirroring the array's RAID 0 logical drives onto as many drives again.
// Moving, shrinking and replacing chain the KRX feature test first. Each
// is applied to the array and keeps nothing between applications.
#pragma once

#include "core/filters/Filter.h"

namespace Operations {

// Not when the array's spare is too small for it, the array is at the
// controller's drive limit, or no variant can add a whole step of drives.
class AllowExpandArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// The KRX feature, and one unassigned drive of the array's interface that
// holds the space the logical drives use.
class AllowMoveArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// The KRX feature, aligned logical drives, and a variant that can take at
// least one step down.
class AllowShrinkArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// As many unassigned drives of one other interface as the array has data
// drives; the KRX test's answer stays unless that set is missing.
class AllowReplaceArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// Every logical drive healthy and RAID 0, and as many unassigned drives of
// the array's interface and full size as the array has data drives.
class AllowMirrorArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

} // namespace Operations
