#include "RaidLib/plugin/NexlorPlugin.h"

#include "RaidLib/debug/StorDebug.h"

const char* const pInvalidObjectString = "addrIN identified invalid object type";

namespace {
const char* const PluginSource = "RaidLib/NexlorPlugin";
const char* const MethodsSource = "RaidLib/NexlorMethods";
} // namespace

NexlorPlugin::NexlorPlugin(EnumNexlorType type) : Nexlor(type)
{
    StorDebugTracer tracer(libType, StorDebugTracer::LibraryLifetime, "NexlorPlugin::NexlorPlugin()");
}

NexlorPlugin::~NexlorPlugin()
{
    StorDebugTracer tracer(libType, StorDebugTracer::LibraryLifetime,
                           "NexlorPlugin::~NexlorPlugin()");
}

Ret NexlorPlugin::getSystemConfigWithProxy(SystemInterface* proxy, Nexlor* library)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "NexlorPlugin::getSystemConfigWithProxy()");
    Ret result(0);
    buildCurrentTree(
        result,
        [proxy, library](SystemInterface& system, Ret& status) {
            system.setProxySystem(proxy);
            system.buildChildren(library, status);
        },
        PluginSource);
    return result;
}

RaidObjectInterface* NexlorPlugin::findObject(const Addr& addrIN, Ret& result)
{
    if (!curSystem) {
        result.ReturnCode = -2;
        result.SignedReturnValue = 0;
        StorErrorPrintf(libType, MethodsSource, __LINE__, "*** Bad Parameter: curSystem==NULL ***");
        return nullptr;
    }
    RaidObjectInterface* object = curSystem->getChild(addrIN, true);
    if (object == nullptr) {
        result.ReturnCode = -12;
        // Every digit of the 64-bit ids, at least eight.
        StorErrorPrintf(libType, MethodsSource, __LINE__,
                        "*** Object Not Found (adapterID=0x%08llx, channelID=0x%08llx, "
                        "deviceID=0x%08llx, logicalDriveID=0x%08llx, arrayID=0x%08llx) ***",
                        static_cast<unsigned long long>(addrIN.getAdapterID()),
                        static_cast<unsigned long long>(addrIN.getChannelID()),
                        static_cast<unsigned long long>(addrIN.getDeviceID()),
                        static_cast<unsigned long long>(addrIN.getLogicalDriveID()),
                        static_cast<unsigned long long>(addrIN.getArrayID()));
        return nullptr;
    }
    return object;
}

RaidObjectInterface* NexlorPlugin::ofClass(RaidObjectInterface* object,
                                           std::initializer_list<const char*> classes, Ret& result)
{
    if (object == nullptr)
        return nullptr;
    for (const char* className : classes)
        if (object->isInstanceOf(className))
            return object;
    result = pluginBadParameter(pInvalidObjectString);
    return nullptr;
}

RaidObjectInterface* NexlorPlugin::findAddressed(const Addr& addrIN,
                                                 std::initializer_list<const char*> classes,
                                                 Ret& result)
{
    return ofClass(findObject(addrIN, result), classes, result);
}

Ret NexlorPlugin::pluginResourceError(const char* what)
{
    StorErrorPrintf(libType, MethodsSource, __LINE__, "*** Resource Error: %s ***", what);
    return Ret(-3);
}

Ret NexlorPlugin::pluginBadParameter(const char* what)
{
    return badParameter(what, __LINE__, MethodsSource);
}

Ret NexlorPlugin::pluginNotSupported(const char* what, long value)
{
    StorErrorPrintf(libType, MethodsSource, __LINE__, "*** Not Supported: %s, value=%ld ***", what,
                    value);
    return Ret(-1);
}

void NexlorPlugin::frameException(Ret& result)
{
    exceptionCaught(result, __LINE__, MethodsSource);
}
