// The availability filters of carving a new logical drive out of an array:
// the array (or logical drive) must be of the data kind, and the full
// creation test, which also chains the controller's health and HBA-mode
// filters. They read the device tree only.
#pragma once

#include "core/filters/Filter.h"

// An array must be a data array (a cache array with `bCacheArray`), a
// logical drive a data logical drive; any other device passes.
class FilterIsDataLogicalDevice : public Core::Filter {
public:
    explicit FilterIsDataLogicalDevice(bool bCacheArray = false) : m_bCacheArray(bCacheArray) {}
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    // The tests for a device given.
    Core::FilterReturn ofDevice(const Core::Device& device) const;

    bool m_bCacheArray;
};

// Whether another logical drive may be created on the array: its kind, the
// controller's health and mode, the array's status and space, the
// controller's logical-drive limit (skipped with `bIgnoreMaxLogicalDrives`),
// the 2 TiB offset limit, the smallest creatable size (the caching minimum
// with `bCachingVolume`) and the encryption lock-out.
class FilterCreateLogicalDrive : public Core::Filter {
public:
    explicit FilterCreateLogicalDrive(bool bIgnoreMaxLogicalDrives = false, bool bCachingVolume = false)
        : m_bIgnoreMaxLogicalDrives(bIgnoreMaxLogicalDrives), m_bCachingVolume(bCachingVolume)
    {
    }
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    bool m_bIgnoreMaxLogicalDrives;
    bool m_bCachingVolume;
};
