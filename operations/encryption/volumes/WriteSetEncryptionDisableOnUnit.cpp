#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/volumes/EncryptionUnitLogin.h"
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/volumes/EncryptionUnitVisit.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterIsCacheVolumeStatusOK.h"

namespace Operations {

namespace {

using namespace EncryptionUnitSteps;

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";

class WriteSetEncryptionDisableOnUnitFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return WriteSetEncryptionDisableOnUnit::availability(device);
    }
};

// The tests of a logical drive after the shared filters.
void logicalDriveSteps(Core::FilterReturn& result, const DevicePtr& device)
{
    if (!device->hasAttributeAndIs(StatusName, StatusOk)) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
               "The volume status is not OK - ATTR_NAME_STATUS != OK");
        return;
    }
    if (device->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"))
        result = FilterIsCacheVolumeStatusOK().applyImpl(device);
    const DeviceList arrays = arrayFinderUp(device);
    if (result && !arrays.empty())
        refuseArrayState(result, *arrays.front(), OfItsArray);
    if (result && device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionOff))
        refuse(result, NotApplicable, "The volume is not encrypted");
}

} // namespace

std::string WriteSetEncryptionDisableOnUnit::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionDisableOnUnit::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionDisableOnUnitFilter>());
}

Common::list<Common::shared_ptr<Core::Device>>
WriteSetEncryptionDisableOnUnit::createEncryptedDriveList(Common::shared_ptr<Core::Device> device)
{
    return changeableUnits(device, EncryptionOn);
}

Core::FilterReturn WriteSetEncryptionDisableOnUnit::FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                                        Common::shared_ptr<Core::Device> controller)
{
    return FilterChain(drive)
        .apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
        .apply(FilterControllerStatus())
        .apply(FilterEncryptionStatus(), controller)
        .test([&] { return drive && drive->hasAttributeAndIs(StatusName, StatusOk); }, NotApplicable,
              "The physical drive status is not OK - ATTR_NAME_STATUS != OK")
        .test([&] { return drive->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"); }, NotApplicable,
              "The physical drive is not encrypted")
        .apply(FilterEncryptionCheckControllerLockout(), controller)
        .result();
}

Core::FilterReturn WriteSetEncryptionDisableOnUnit::availability(Common::shared_ptr<Core::Device> device)
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const std::string type = device->getValueFor(TypeName);
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN") {
        refuse(result, NotApplicable);
        return result;
    }
    const DevicePtr controller = arrayControllerFinder(device);
    result = FilterChain(device)
                 .apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
                 .test([&] { return encryptionEnabled(controller); }, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED",
                       "Encryption is not enabled on the controller", "Initialize/Enable encryption on the controller")
                 .result();
    if (!result)
        return result;
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")
        return FilterPhysicalDrive(device, controller);
    FilterChain states(device, result);
    result = unitStateSteps(states, controller).result();
    if (!result)
        return result;
    if (type == "ATTR_VALUE_TYPE_ARRAY") {
        if (!refuseArrayState(result, *device, OfThisArray) && createEncryptedDriveList(device).empty())
            refuse(result, NotApplicable, "No volumes are encrypted");
    } else {
        logicalDriveSteps(result, device);
    }
    return FilterChain(controller, result).apply(FilterEncryptionCheckControllerLockout()).result();
}

Common::shared_ptr<Core::Capability>
WriteSetEncryptionDisableOnUnit::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    addLoginClasses(*root, device);
    if (device && device->hasAttributeAndIs(TypeName, "ATTR_VALUE_TYPE_ARRAY"))
        addUnitIdClass(*root, createEncryptedDriveList(device));
    return root;
}

void WriteSetEncryptionDisableOnUnit::HandleLogin(Encryption& encryption, bool& loggedInHere,
                                                  Core::OperationReturn& result)
{
    EncryptionUnitLogin::handleLogin(*this, encryption, loggedInHere, result);
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::PhysicalDrive& drive)
{
    const unsigned short number = drive.physicalDriveNumber();
    return EncryptionUnitVisit::run(*this, drive.getDevicePtr(), &availability, Core::OperationReturn(), nullptr,
                                    [number](Encryption& encryption, Core::OperationReturn& outcome) {
                                        encryption.DisableEncryptionOnUnit(Encryption::PHYSICAL_DRIVE, number, outcome);
                                    });
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::LogicalDrive& drive)
{
    const unsigned short number = drive.logicalDriveNumber();
    return EncryptionUnitVisit::run(*this, drive.getDevicePtr(), &availability, Core::OperationReturn(), nullptr,
                                    [number](Encryption& encryption, Core::OperationReturn& outcome) {
                                        encryption.DisableEncryptionOnUnit(Encryption::LOGICAL_DRIVE, number, outcome);
                                    });
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::Array& array)
{
    return EncryptionUnitVisit::runOnArray(
        *this, array.getDevicePtr(), &availability, Core::OperationReturn(), EncryptionOn,
        [](Encryption& encryption, unsigned int number, Core::OperationReturn& outcome) {
            encryption.DisableEncryptionOnUnit(Encryption::LOGICAL_DRIVE, number, outcome);
        });
}

} // namespace Operations
