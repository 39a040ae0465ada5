// Creates an SSD caching logical drive: a logical drive on the controller's
// caching array that caches one data logical drive of the same controller.
// The creation is the ordinary one, run on the caching array as a caching
// drive, which ends by binding the new drive to the drive it caches.
// Performed on the caching array, the cached drive is named by
// "ATTR_NAME_PRIMARY_LUN_TO_CACHE"; performed on a data logical drive, that
// drive is the one cached and the caching array is found on its controller.
//
// The class also keeps the process-wide list of caching algorithms the
// controller's caching version allows, and the largest data drive any of
// them can cache.
#pragma once

#include "common/containers/List.h"
#include "operations/config/logical/WriteCreateLogicalDrive.h"
#include "schema/logical/LogicalDrive.h"

#include <string>

namespace Operations {

class WriteCreateCachingLogicalDrive : public WriteCreateLogicalDrive, public Schema::VisitorLogicalDrive {
public:
    using Algorithm = SetSSDCacheConfigCreate::eCachingAlgorithm;
    using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

    WriteCreateCachingLogicalDrive();

    Core::OperationReturn visit(Schema::Array& array) override;
    // Fails with "ATTR_VALUE_STATUS_FAILURE", sending nothing, when the
    // drive's controller has no caching array.
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Common::shared_ptr<Core::Capability> getCapabilityPtr(Common::shared_ptr<Core::Device> device) override;
    std::string nameImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;

    // [1] or [2] by the controller's caching version, then 4 and 3 with
    // acoustic debugging on.
    static void UpdateAlgorithmList(Common::shared_ptr<Core::Device> controller);
    // The largest data drive an algorithm of the list with at least 64
    // cache lines can cache; 0 when none.
    static unsigned long long MaxDataVolumePossibleBlocks();
    // The controller's data logical drives that `algorithm` can cache, in
    // the logical-drive finder's order.
    static DeviceList GetCacheableVolumesForAlgo(Algorithm algorithm, Common::shared_ptr<Core::Device> controller);
    // Adds to `parent` the RAID levels a caching drive for `dataDrive` may
    // have on `cachingArray`, each with its size range and write policies.
    void PublishCapabilitiesForDataVolume(Common::shared_ptr<Core::Capability> controllerRaid,
                                          Common::shared_ptr<Core::Device> controller,
                                          Common::shared_ptr<Core::Device> cachingArray,
                                          Common::shared_ptr<Core::Device> dataDrive,
                                          Common::shared_ptr<Core::Capability> parent);
    // Adds the write policies of level `raid` on caching version 2.
    void PublishWritePolicy(Common::shared_ptr<Core::Device> controller, std::string raid,
                            Common::shared_ptr<Core::Capability> raidInstance);

    static inline Common::list<Algorithm> m_supportedAlgorithms;

    // 2^25 blocks: the smallest drive that takes part in caching.
    static constexpr unsigned long long SmallestCachingBlocks = 33554432ull;
};

} // namespace Operations
