#include "operations/flash/nvram/NvramDevices.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/subsystem/BusParametersLayout.h"
#include "common/bytes/WireBytes.h"

#include <string>

namespace Operations {
namespace NvramDevices {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
constexpr std::size_t BayCount = StructureLayouts::BusParametersLayout::at("bBayCount");

} // namespace

uint32_t passThroughParameter(unsigned i2cId, bool write)
{
    return ((i2cId & 0xFFu) << 24) | (write ? 0x01u << 16 : 0u);
}

std::vector<unsigned> busDevices(Core::Device& controller)
{
    std::vector<unsigned> ids;
    BMICDevice* transport = dynamic_cast<Schema::ArrayController*>(&controller);
    if (transport == nullptr)
        return ids;
    for (uint32_t bus = 0; bus < 2; ++bus) {
        SenseControllerCommand<SenseBusParametersTrait> probe(bus);
        if (probe(*transport) &&
            Common::WireBytes(probe.payload.bytes(), probe.payload.size()).u8(BayCount) != 0)
            ids.push_back(bus + 4);
    }
    return ids;
}

bool familyHasPassThrough(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                        Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX) ||
           controller.hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                        Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL) ||
           isSeepromFamily(controller);
}

bool isSeepromFamily(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(Ctl::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                        Ctl::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN);
}

Common::shared_ptr<Core::Capability> capabilityOf(const std::vector<Common::shared_ptr<Core::Capability>>& leading,
                                                  const std::vector<unsigned>& ids)
{
    namespace Cap = Interface::KAVUMod::Capability;
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (ids.empty()) {
        root->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON",
                                      Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NVRAM_NOT_FOUND));
        return root;
    }
    Common::shared_ptr<Core::Capability> idClass(
        new CapabilityClass(Interface::FlashMod::NVRAM::ATTR_NAME_BMIC_I2C_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                            Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                            Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    for (unsigned id : ids)
        idClass->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(std::to_string(id), false, false)));
    for (const auto& node : leading)
        root->Subscribe(node);
    root->Subscribe(idClass);
    return root;
}

} // namespace NvramDevices
} // namespace Operations
