// The four changes of an array's drives on a framework-family controller:
// expand, shrink, move (or replace by drives of another interface) and
// heal. Each takes some arguments from its operation's capability tree,
// checks the number of drives against the limits found there and performs
// one operation on the array's framework device. An address that names no
// hard drive of the controller is refused before anything is performed.
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorTextCodes.h"
#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using QorCapabilitySelection::CapabilityPtr;
using QorFrameworkWrite::OperationPtr;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorArray";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";
constexpr const char* Minimum = "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM";
constexpr const char* Maximum = "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM";
constexpr const char* Increment = "ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT";

void refuse(Ret& ret, int line, const char* text, int value)
{
    QorOperationChecks::badParameter(SourceFile, line, ret, text, value);
}

// The hard drives the addresses name, in order; false (and -2 with the
// index) at the first address that names no hard drive of the controller.
bool resolveDrives(QorAdapter* controller, const AddrCollection& addresses, std::vector<QorHardDrive*>& drives,
                   Ret& ret)
{
    for (std::size_t i = 0; i < addresses.getAddrCount(); ++i) {
        RaidObject* object = controller->getObject(addresses.getAddr(i));
        auto* drive = object != nullptr && object->isInstanceOf("HardDrive") ? dynamic_cast<QorHardDrive*>(object)
                                                                             : nullptr;
        if (drive == nullptr) {
            refuse(ret, __LINE__, "member not found", static_cast<int>(i));
            return false;
        }
        drives.push_back(drive);
    }
    return true;
}

uint64_t totalBlocks(const Common::shared_ptr<Core::Device>& device)
{
    std::string text;
    GetValueForAttribute(device, "ATTR_NAME_TOTAL_BLOCKS", text);
    return QorTextCodes::numberOf(text);
}

// An increment of 0 (or none) counts as 1.
unsigned int incrementOf(const CapabilityPtr& driveClass)
{
    const unsigned int increment = QorCapabilitySelection::limit(driveClass, Increment);
    return increment == 0 ? 1 : increment;
}

// The type argument of `typeName` with the value `wanted`, when the
// capability offers it; the chosen value node, or empty.
CapabilityPtr chooseType(const OperationPtr& operation, const Common::shared_ptr<Core::Device>& device,
                         const char* typeName, const char* wanted)
{
    CapabilityPtr chosen = QorCapabilitySelection::chooseValue(
        QorCapabilitySelection::classNode(QorCapabilitySelection::capabilityTree(operation, device), typeName),
        typeName, wanted);
    if (chosen)
        QorFrameworkWrite::set(*operation, typeName, wanted);
    return chosen;
}

} // namespace

Ret QorArray::ExpandArray(AddrCollection&, AddrCollection& hdAddrCollection, bool)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorArray::ExpandArray(AddrCollection &hdAddrCollection, bool bParityGroup)");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_EXPAND_ARRAY", ret);
    if (!operation)
        return ret;
    CapabilityPtr chosen =
        chooseType(operation, frameworkDevice, "ATTR_NAME_EXPAND_TYPE", "ATTR_VALUE_EXPAND_TYPE_ORIGINAL");
    uint64_t smallest = 0;
    bool sized = false;
    Common::shared_ptr<Core::DeviceAssociation> members;
    if (frameworkDevice->hasAssociation("ASSOCIATION_DATA_DRIVE"))
        members = frameworkDevice->getAssociation("ASSOCIATION_DATA_DRIVE");
    if (members) {
        for (auto it = members->beginDevice(); it != members->endDevice(); ++it) {
            if (!(*it)->hasAttribute("ATTR_NAME_TOTAL_BLOCKS"))
                continue;
            const uint64_t blocks = totalBlocks(*it);
            smallest = sized ? std::min(smallest, blocks) : blocks;
            sized = true;
        }
    }
    std::vector<QorHardDrive*> drives;
    if (!resolveDrives(controller, hdAddrCollection, drives, ret))
        return ret;
    for (QorHardDrive* drive : drives) {
        // A drive without a block count has no size to offer.
        if (totalBlocks(drive->getDevicePtr()) < smallest) {
            refuse(ret, __LINE__, "the drive size is too small for configuring %d ", static_cast<int32_t>(smallest));
            return ret;
        }
        QorFrameworkWrite::set(*operation, UniqueId, QorOperationChecks::uniqueIdOf(drive->getDevicePtr()));
    }
    CapabilityPtr driveClass = QorCapabilitySelection::classNode(chosen, UniqueId);
    if (driveClass) {
        const unsigned int increment = incrementOf(driveClass);
        const unsigned int maximum = QorCapabilitySelection::limit(driveClass, Maximum);
        const unsigned int minimum = QorCapabilitySelection::limit(driveClass, Minimum);
        // The drive class counts the drives to add, not the array's drives
        // after the expansion: the array's own drives are left out.
        const uint32_t total = static_cast<uint32_t>(hdAddrCollection.getAddrCount());
        if (total < minimum) {
            ret.ReturnCode = -2;
            ret.SignedReturnValue = static_cast<int32_t>(minimum);
            return ret;
        }
        if (total % increment != 0) {
            ret.ReturnCode = -2;
            ret.SignedReturnValue = static_cast<int32_t>(increment);
            return ret;
        }
        if (total > maximum) {
            refuse(ret, __LINE__, "max is reached in the expansion as per hardware limitation %d",
                   static_cast<int32_t>(maximum));
            return ret;
        }
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}

Ret QorArray::ShrinkArray(AddrCollection& arrayPDList, AddrCollection& existingArrayHDAddrList, bool bParityGroup)
{
    StorDebugTracer trace(
        NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
        "QorArray::ShrinkArray(AddrCollection &arrayPDList, AddrCollection &existingArrayHDAddrList, bool bParityGroup)");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_SHRINK_ARRAY", ret);
    if (!operation)
        return ret;
    CapabilityPtr chosen = chooseType(operation, frameworkDevice, "ATTR_NAME_SHRINK_TYPE",
                                      bParityGroup ? "ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS"
                                                   : "ATTR_VALUE_SHRINK_TYPE_ORIGINAL");
    CapabilityPtr driveClass = QorCapabilitySelection::classNode(chosen, UniqueId);
    std::vector<QorHardDrive*> drives;
    if (!resolveDrives(controller, arrayPDList, drives, ret))
        return ret;
    uint32_t count = 0;
    for (std::size_t i = 0; i < arrayPDList.getAddrCount(); ++i) {
        const Addr member = arrayPDList.getAddr(i);
        for (std::size_t j = 0; j < existingArrayHDAddrList.getAddrCount(); ++j) {
            if (member.IsEqual(existingArrayHDAddrList.getAddr(j))) {
                ++count;
                QorFrameworkWrite::set(*operation, UniqueId, QorOperationChecks::uniqueIdOf(drives[i]->getDevicePtr()));
                break;
            }
        }
    }
    if (driveClass) {
        const unsigned int increment = incrementOf(driveClass);
        if (count % increment != 0) {
            refuse(ret, __LINE__, "To shrink this array the number of physical drives must be a multiple of %d",
                   static_cast<int32_t>(increment));
            return ret;
        }
        const unsigned int maximum = QorCapabilitySelection::limit(driveClass, Maximum);
        if (count > maximum) {
            refuse(ret, __LINE__,
                   "To shrink this array please select at most %d drive(s). At least one or more of the original "
                   "physical drives must be specified.",
                   static_cast<int32_t>(maximum));
            return ret;
        }
        const unsigned int minimum = QorCapabilitySelection::limit(driveClass, Minimum);
        if (count < minimum) {
            refuse(ret, __LINE__, "To shrink this array please select at least %d drive(s).",
                   static_cast<int32_t>(minimum));
            return ret;
        }
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}

Ret QorArray::MoveArray(AddrCollection&, AddrCollection& hdAddrCollection, bool)
{
    StorDebugTracer trace(
        NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
        "QorArray::MoveArray(AddrCollection &arrayPDList, AddrCollection &hdAddrCollection, bool bParityGroup)");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    std::vector<QorHardDrive*> drives;
    if (!resolveDrives(controller, hdAddrCollection, drives, ret))
        return ret;
    const std::string arrayInterface = frameworkDevice ? frameworkDevice->getValueFor(Interface) : std::string();
    if (!drives.empty() && drives.front()->getDevicePtr() &&
        drives.front()->getDevicePtr()->getValueFor(Interface) != arrayInterface) {
        OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_MANAGE_DATA_DRIVES", ret);
        if (!operation)
            return ret;
        QorFrameworkWrite::set(*operation, "ATTR_NAME_TRANSFORMATION_TYPE",
                               "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY");
        QorFrameworkWrite::set(*operation, Interface, drives.front()->getDevicePtr()->getValueFor(Interface));
        for (QorHardDrive* drive : drives)
            QorFrameworkWrite::set(*operation, UniqueId, QorOperationChecks::uniqueIdOf(drive->getDevicePtr()));
        QorFrameworkWrite::perform(frameworkDevice, operation, ret);
        return ret;
    }
    OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_MOVE_ARRAY", ret);
    if (!operation)
        return ret;
    CapabilityPtr driveClass = QorCapabilitySelection::classNode(
        QorCapabilitySelection::capabilityTree(operation, frameworkDevice), UniqueId);
    int32_t count = 0;
    if (driveClass) {
        for (auto value = driveClass->beginChild(); value != driveClass->endChild(); ++value) {
            if (!*value)
                continue;
            const std::string offered = (*value)->getValueFor(UniqueId);
            for (QorHardDrive* drive : drives) {
                if (QorOperationChecks::uniqueIdOf(drive->getDevicePtr()) == offered) {
                    ++count;
                    QorFrameworkWrite::set(*operation, UniqueId, offered);
                }
            }
        }
    }
    if (count != static_cast<int32_t>(hdAddrCollection.getAddrCount())) {
        refuse(ret, __LINE__, "one or more drives doesnt have the capability of setting the move array", count);
        return ret;
    }
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}

Ret QorArray::HealArray(AddrCollection& hdAddrCollection)
{
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorArray::HealArray(AddrCollection &hdAddrCollection)");
    OperationPtr operation = QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_HEAL_ARRAY", ret);
    if (!operation)
        return ret;
    CapabilityPtr driveClass = QorCapabilitySelection::classNode(
        QorCapabilitySelection::capabilityTree(operation, frameworkDevice), UniqueId);
    // Without a drive class the capability names no failed drive to replace.
    const int maximum = driveClass ? Conversion::toNumber<int>(driveClass->getValueFor(Maximum)) : 0;
    if (!driveClass || maximum != static_cast<int>(hdAddrCollection.getAddrCount())) {
        refuse(ret, __LINE__,
               "To heal the array the number of physical drives should be same as failed pds in the array", maximum);
        return ret;
    }
    std::vector<QorHardDrive*> drives;
    if (!resolveDrives(controller, hdAddrCollection, drives, ret))
        return ret;
    for (QorHardDrive* drive : drives)
        QorFrameworkWrite::set(*operation, UniqueId, QorOperationChecks::uniqueIdOf(drive->getDevicePtr()));
    QorFrameworkWrite::perform(frameworkDevice, operation, ret);
    return ret;
}
