#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/volumes/EncryptionUnitLogin.h"
#include "operations/encryption/volumes/EncryptionUnitSteps.h"
#include "operations/encryption/volumes/EncryptionUnitVisit.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"
#include "schema/filters/FilterIsCacheVolumeStatusOK.h"

namespace Operations {

namespace {

using namespace EncryptionUnitSteps;

constexpr const char* PreserveData = "ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA";
constexpr const char* PreserveTrue = "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE";
constexpr const char* PreserveFalse = "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE";
constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* AlreadyCiphertext = "ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT";
constexpr const char* NotApplicable = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
constexpr const char* EncryptionDisabled = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED";
constexpr const char* DisabledComment = "Encryption is not enabled on the controller";
constexpr const char* DisabledAdvice = "Initialize/Enable encryption on the controller";

class WriteSetEncryptionEncodeFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        return WriteSetEncryptionEncode::availability(device);
    }
};

// The tests of a logical drive after the shared filters.
void logicalDriveSteps(Core::FilterReturn& result, const DevicePtr& device)
{
    if (!device->hasAttributeAndIs(StatusName, StatusOk))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
               "The volume status is not OK - ATTR_NAME_STATUS != OK");
    if (result && device->hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"))
        result = FilterIsCacheVolumeStatusOK().applyImpl(device);
    const DeviceList arrays = arrayFinderUp(device);
    if (result && !arrays.empty()) {
        const DevicePtr array = arrays.front();
        if (!refuseArrayState(result, *array, OfItsArray))
            result = FilterChain(array, result).apply(FilterArrayTransformationCapable()).result();
    }
    if (result && device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", EncryptionOn))
        refuse(result, AlreadyCiphertext, "The volume is already encrypted");
}

// The tests of an array after the shared filters.
void arraySteps(Core::FilterReturn& result, const DevicePtr& device)
{
    refuseArrayState(result, *device, OfThisArray);
    if (result && WriteSetEncryptionEncode::createEncryptableDriveList(device).empty())
        refuse(result, AlreadyCiphertext, "All volumes are already encrypted or not applicable");
    result = FilterChain(device, result).apply(FilterArrayTransformationCapable()).result();
}

// Whether the data is kept: `required` says whether the argument must be
// given; only its TRUE and FALSE values are taken.
bool keepsData(const Core::DeviceOperation& operation, bool required, bool& keep, Core::OperationReturn& result)
{
    keep = false;
    if (!required && !operation.hasArgument(PreserveData))
        return true;
    std::string value;
    if (!EncryptionVisit::closedArgument(operation, PreserveData, {PreserveTrue, PreserveFalse}, value, result))
        return false;
    keep = value == PreserveTrue;
    return true;
}

} // namespace

std::string WriteSetEncryptionEncode::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_ENCODE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionEncode::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionEncodeFilter>());
}

Common::list<Common::shared_ptr<Core::Device>>
WriteSetEncryptionEncode::createEncryptableDriveList(Common::shared_ptr<Core::Device> device)
{
    return changeableUnits(device, EncryptionOff);
}

Core::FilterReturn WriteSetEncryptionEncode::FilterPhysicalDrive(Common::shared_ptr<Core::Device> drive,
                                                                 Common::shared_ptr<Core::Device> controller)
{
    Core::FilterReturn result =
        FilterChain(drive)
            .apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
            .test([&] { return encryptionEnabled(controller); }, EncryptionDisabled, DisabledComment, DisabledAdvice)
            .apply(FilterControllerStatus())
            .apply(FilterEncryptionStatus(), controller)
            .result();
    // The drive's own status is reported whatever was refused before.
    if (!drive || !drive->hasAttributeAndIs(StatusName, StatusOk))
        refuse(result, NotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK");
    return FilterChain(controller, result)
        .test([&] { return !drive->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE"); }, AlreadyCiphertext,
              "The physical drive is already encrypted")
        .apply(FilterEncryptionCheckControllerLockout())
        .result();
}

Core::FilterReturn WriteSetEncryptionEncode::availability(Common::shared_ptr<Core::Device> device)
{
    Core::FilterReturn result;
    if (!device)
        return result;
    const DevicePtr controller = arrayControllerFinder(device);
    const std::string type = device->getValueFor(TypeName);
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")
        return FilterPhysicalDrive(device, controller);
    // A 4K-native drive is never offered the operation; it passes through
    // the tests that run whatever was refused before.
    if (type == "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN")
        refuse(result, NotApplicable);
    FilterChain chain(device, result);
    chain.apply(FilterEncryptionCheckControllerOneButtonMode(), controller)
        .test([&] { return encryptionEnabled(controller); }, EncryptionDisabled, DisabledComment, DisabledAdvice);
    result = unitStateSteps(chain, controller).result();
    if (type == "ATTR_VALUE_TYPE_ARRAY")
        arraySteps(result, device);
    else
        logicalDriveSteps(result, device);
    return FilterChain(controller, result).apply(FilterEncryptionCheckControllerLockout()).result();
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionEncode::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const std::string type = device ? device->getValueFor(TypeName) : std::string();
    Common::shared_ptr<Core::Capability> preserve = PolicyCapability::closedStringClass(PreserveData);
    PolicyCapability::addInstance(*preserve, PreserveFalse, false, false);
    // A physical drive is offered only the encryption that does not keep
    // its data.
    if (type != "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")
        PolicyCapability::addInstance(*preserve, PreserveTrue, true, false);
    root->Subscribe(preserve);
    addLoginClasses(*root, device);
    if (type == "ATTR_VALUE_TYPE_ARRAY")
        addUnitIdClass(*root, createEncryptableDriveList(device));
    return root;
}

void WriteSetEncryptionEncode::HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result)
{
    EncryptionUnitLogin::handleLogin(*this, encryption, loggedInHere, result);
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    bool keep = false;
    keepsData(*this, false, keep, result);
    const unsigned short number = drive.physicalDriveNumber();
    return EncryptionUnitVisit::run(*this, drive.getDevicePtr(), &availability, result, nullptr,
                                    [&](Encryption& encryption, Core::OperationReturn& outcome) {
                                        encryption.EncodeUnit(Encryption::PHYSICAL_DRIVE, number, keep, outcome);
                                    });
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    bool keep = false;
    keepsData(*this, true, keep, result);
    const unsigned short number = drive.logicalDriveNumber();
    return EncryptionUnitVisit::run(*this, drive.getDevicePtr(), &availability, result, nullptr,
                                    [&](Encryption& encryption, Core::OperationReturn& outcome) {
                                        encryption.EncodeUnit(Encryption::LOGICAL_DRIVE, number, keep, outcome);
                                    });
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    bool keep = false;
    keepsData(*this, true, keep, result);
    return EncryptionUnitVisit::runOnArray(
        *this, array.getDevicePtr(), &availability, result, EncryptionOff,
        [keep](Encryption& encryption, unsigned int number, Core::OperationReturn& outcome) {
            encryption.EncodeUnit(Encryption::LOGICAL_DRIVE, number, keep, outcome);
        });
}

} // namespace Operations
