// The layouts of the volume profiles, the expansion ability, the standard
// and special inquiries, event notification, the two local NVRAM images
// (no member covers bytes 588 to 843 of either), the performance-monitoring
// sample records and the manufacturing data.
#include "transport/records/registry/StructureLayouts.h"

#include "transport/records/bmic/nvram/LocalNvramLayouts.h"
#include "transport/records/bmic/controller/ManufacturingDataLayout.h"
#include "transport/records/bmic/controller/NotifyOnEventLayout.h"
#include "transport/records/bmic/monitor/PerformanceSampleLayouts.h"
#include "transport/records/bmic/logical/SenseExpansionAbilityLayout.h"
#include "transport/records/bmic/physical/SpecialInquiryLayouts.h"
#include "transport/records/bmic/monitor/VolumeProfileLayouts.h"

namespace StructureLayouts {

const StructureLayout::Structure ProfileAndNvramLayouts[] = {
    StructureLayout::structure("VOLUME_PROFILE_DATA", VolumeProfileDataLayout::RecordSize, VolumeProfileDataLayout::Members),
    StructureLayout::structure("VOLUME_PROFILE_DATA_TOTAL", VolumeProfileDataTotalLayout::RecordSize, VolumeProfileDataTotalLayout::Members),
    StructureLayout::structure("SENSE_EXPANSION_ABILITY", SenseExpansionAbilityLayout::RecordSize, SenseExpansionAbilityLayout::Members),
    StructureLayout::structure("SCSI_STANDARD_INQUIRY_DATA", ScsiStandardInquiryDataLayout::RecordSize, ScsiStandardInquiryDataLayout::Members),
    StructureLayout::structure("SCSI_DEVICE_INFORMATION", ScsiDeviceInformationLayout::RecordSize, ScsiDeviceInformationLayout::Members),
    StructureLayout::structure("SCSI_BALDREN_INQUIRY_DATA", ScsiBaldrenInquiryDataLayout::RecordSize, ScsiBaldrenInquiryDataLayout::Members),
    StructureLayout::structure("PASS_THROUGH_SPECIAL_INQUIRY", PassThroughSpecialInquiryLayout::RecordSize, PassThroughSpecialInquiryLayout::Members),
    StructureLayout::structure("NOTIFY_ON_EVENT", NotifyOnEventLayout::RecordSize, NotifyOnEventLayout::Members),
    StructureLayout::structure("LOCAL_NVRAM_ERROR", LocalNvramErrorLayout::RecordSize, LocalNvramErrorLayout::Members),
    StructureLayout::structure("DRAVIK_LOCAL_NVRAM", DravikLocalNvramLayout::RecordSize, DravikLocalNvramLayout::Members),
    StructureLayout::structure("DOZNER_LOCAL_NVRAM", DoznerLocalNvramLayout::RecordSize, DoznerLocalNvramLayout::Members),
    StructureLayout::structure("PMS_RECORD", PmsRecordLayout::RecordSize, PmsRecordLayout::Members),
    StructureLayout::structure("PMS_VOLUME_DATA", PmsVolumeDataLayout::RecordSize, PmsVolumeDataLayout::Members),
    StructureLayout::structure("PMS_PHYSICAL_DATA", PmsPhysicalDataLayout::RecordSize, PmsPhysicalDataLayout::Members),
    StructureLayout::structure("MANUFACTURING_DATA", ManufacturingDataLayout::RecordSize, ManufacturingDataLayout::Members),
};
const std::size_t ProfileAndNvramLayoutsCount = sizeof ProfileAndNvramLayouts / sizeof ProfileAndNvramLayouts[0];

} // namespace StructureLayouts
