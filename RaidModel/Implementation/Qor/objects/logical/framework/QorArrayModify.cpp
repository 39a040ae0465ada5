// The array's entry for changing its drives: the named drives are checked
// against each other and against the array, the two drive lists the
// transformations need are built (the drives of the array's chunks, and
// the named drives that are already members) and one transformation runs.
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "core/devicemodel/Device.h"

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorArray";
constexpr const char* Interface = "ATTR_NAME_INTERFACE";

enum ModifyType { Shrink = 0, Expand = 1, Move = 2, Heal = 3 };

std::string interfaceOf(const Common::shared_ptr<Core::Device>& device)
{
    return device ? device->getValueFor(Interface) : std::string();
}

} // namespace

Ret QorArray::modifyArray(EnumModifyArrayType modifyType, AddrCollection& hdAddrCollection, bool bParityGroup)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorArray::modifyArray(EnumModifyArrayType modifyType, AddrCollection &hdAddrCollection, "
                          "bool bParityGroup)");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    const int type = static_cast<int>(modifyType);
    if (hdAddrCollection.getAddrCount() == 0) {
        ret.ReturnCode = -2;
        ret.SignedReturnValue = 0;
        return ret;
    }
    const uint64_t number = controller->getAddr().getAdapterID();
    AddrCollection arrayPDList;
    FilterCollection chunks(this);
    chunks.apply("QorChunk", false);
    for (int i = 0; i < chunks.size(); ++i) {
        auto* chunk = dynamic_cast<Chunk*>(chunks.elementAt(i));
        if (chunk == nullptr)
            continue;
        const Addr& at = chunk->getAddr();
        const Addr drive(number, Addr::Unset, at.getLogicalDriveID(), at.getChannelID(), at.getDeviceID(),
                         Addr::UnsetChunk, Addr::Unset, Addr::Unset);
        RaidObject* found = controller->getObject(drive);
        if (found != nullptr && found->isInstanceOf("HardDrive"))
            arrayPDList.addAddr(drive);
    }
    if (type == Move && arrayPDList.getAddrCount() != hdAddrCollection.getAddrCount()) {
        QorOperationChecks::badParameter(
            SourceFile, __LINE__, ret,
            "the number of drives for move array command should be same as existing number of array members", 0);
        return ret;
    }
    AddrCollection existingArrayHDAddrList;
    std::string reference;
    for (std::size_t i = 0; i < hdAddrCollection.getAddrCount(); ++i) {
        const int index = static_cast<int>(i);
        const Addr at = hdAddrCollection.getAddr(i);
        RaidObject* object = controller->getObject(at);
        auto* drive = object != nullptr && object->isInstanceOf("HardDrive") ? dynamic_cast<QorHardDrive*>(object)
                                                                             : nullptr;
        if (drive == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "member not found", index);
            return ret;
        }
        const std::string own = interfaceOf(drive->getDevicePtr());
        if (i == 0)
            reference = own;
        if (own != reference) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                            "one or more drives is not having same type of interfacetype", index);
            return ret;
        }
        if (drive->getState() != PD_STATE_ONLINE)
            continue;
        Chunk* first = drive->getChunk(0);
        if (first == nullptr) {
            QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "member not found", index);
            return ret;
        }
        Array* owner = first->getProviderArray();
        if (owner != nullptr && owner->getAddr().getArrayID() == address.getArrayID())
            existingArrayHDAddrList.addAddr(at);
    }
    const std::size_t members = existingArrayHDAddrList.getAddrCount();
    if (members == hdAddrCollection.getAddrCount() && type == Shrink && members >= arrayPDList.getAddrCount()) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                        "no change in configuration to modify the array. please change the drive id "
                                        "to go ahead with the operation",
                                        0);
        return ret;
    }
    if (members == 0 && type == Expand && reference != interfaceOf(frameworkDevice)) {
        QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                        "the drive to be part of expand should be the same interface type as of array",
                                        0);
        return ret;
    }
    switch (type) {
    case Shrink: return ShrinkArray(arrayPDList, existingArrayHDAddrList, bParityGroup);
    case Expand: return ExpandArray(arrayPDList, hdAddrCollection, bParityGroup);
    case Move: return MoveArray(arrayPDList, hdAddrCollection, bParityGroup);
    case Heal: return HealArray(hdAddrCollection);
    default: return ret;
    }
}
