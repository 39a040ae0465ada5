// The availability filters of deleting a logical drive: whether the drive
// can go now (its array's last deletable one, or one a transformation can
// remove), and whether the controller holds no cache array or cache
// logical drive. They read the device tree only.
#pragma once

#include "core/filters/Filter.h"

class FilterIsNotCaching : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class FilterDeleteableLogicalDrive : public Core::Filter {
public:
    FilterDeleteableLogicalDrive() = default;
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    // A filter applied to a primary's cache logical drive: it does not
    // look at that drive's own cache again, so attributes that name each
    // other cannot nest without end.
    explicit FilterDeleteableLogicalDrive(bool nested) : m_nested(nested) {}
    bool m_nested = false;
};
