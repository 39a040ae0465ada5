#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaWriteHandleGrabber.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"

namespace {

// The controller the family test asks: the object itself, the controller
// its links name, or the nearest controller above it in the tree.
Adapter* familyAdapter(const RaidObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->isInstanceOf("Adapter"))
        return const_cast<Adapter*>(static_cast<const Adapter*>(object));
    Adapter* linked = nullptr;
    if (object->isInstanceOf("Array"))
        linked = static_cast<const Array*>(object)->getAdapter();
    else if (object->isInstanceOf("Channel"))
        linked = static_cast<const Channel*>(object)->getAdapter();
    else if (object->isInstanceOf("LogicalDrive"))
        linked = static_cast<const LogicalDrive*>(object)->getAdapter();
    else if (object->isInstanceOf("PhysicalDevice"))
        linked = static_cast<const PhysicalDevice*>(object)->getAdapter();
    if (linked != nullptr)
        return linked;
    const RaidObject* above = owningController(object);
    return above != nullptr ? const_cast<Adapter*>(static_cast<const Adapter*>(above)) : nullptr;
}

} // namespace

bool isFrameworkFamilyObject(const RaidObject* object)
{
    return isBrisnelController(familyAdapter(object));
}

void fsaCallCaughtException(const char* source, int line, Ret& ret)
{
    ret.ReturnCode = -13;
    QorErrorPrintf(source, line, "*** Exception Caught ***");
}

FsaCallScope::FsaCallScope(const char* source, const RaidObject* object, Ret& ret)
    : source_(source), object_(object), ret_(ret)
{
}

FsaCallScope::~FsaCallScope() = default;

bool FsaCallScope::badParameter(int line, const char* text, int value)
{
    QorOperationChecks::badParameter(source_, line, ret_, text, value);
    return false;
}

bool FsaCallScope::notSupported(int line, const char* text, int value)
{
    QorOperationChecks::notSupported(source_, line, ret_, text, value);
    return false;
}

FSA_HANDLE FsaCallScope::openWriteHandle(int line)
{
    grabber_ = std::make_unique<FsaWriteHandleGrabber>(object_, &ret_);
    FSA_HANDLE handle = grabber_->getHandle();
    if (handle == nullptr) {
        ret_.ReturnCode = -6;
        QorErrorPrintf(source_, line, "*** Busy: Failed to obtain FSA API adapter write handle ***");
    }
    return handle;
}

bool FsaCallScope::check(int line, const char* callText, FSA_STATUS status)
{
    if (status == FSA_STS_SUCCESS)
        return true;
    fsaApiError(source_, line, ret_, callText, status);
    return false;
}

void fsaApiError(const char* source, int line, Ret& ret, const char* text, FSA_STATUS status)
{
    ret.ReturnCode = -5;
    ret.APIReturnCode = status;
    QorErrorPrintf(source, line, "*** FSA API Error: %s fsaStatus=%d ***", text, status);
}

Ret fsaApiError(const char* source, int line, const char* text, FSA_STATUS status)
{
    Ret ret;
    fsaApiError(source, line, ret, text, status);
    return ret;
}
