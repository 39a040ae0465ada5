#include "RaidLib/library/Nexlor.h"

#include "RaidLib/locks/OsThreadLocker.h"
#include "RaidLib/library/RaidObjectInterface.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"

#include <cstring>
#include <new>
#include <string>

namespace {
const char* const SourcePath = "RaidLib/Nexlor";
} // namespace

Nexlor::Nexlor(EnumNexlorType type) : libType(type)
{
    try {
        doStorDebugInitialization(libType);
    } catch (...) {
        StorErrorPrintf(libType, SourcePath, __LINE__, "*** Exception Caught: Nexlor::Nexlor() ***");
    }
}

Nexlor::~Nexlor()
{
    try {
        doStorDebugCleanup(libType);
    } catch (...) {
        StorErrorPrintf(libType, SourcePath, __LINE__, "*** Exception Caught: Nexlor::~Nexlor() ***");
    }
    newParsedSystem.Release();
    curSystem.Release();
}

void Nexlor::Init()
{
    if (pNexlorGlobalThreadLocker == nullptr)
        pNexlorGlobalThreadLocker = new (std::nothrow) osThreadLocker();
    doStorDebugInitialization(NEXLOR_TYPE_QOR);
}

void Nexlor::Finish()
{
    doStorDebugCleanup(NEXLOR_TYPE_QOR);
    StorDebugDeleteAll();
    delete pNexlorGlobalThreadLocker;
    pNexlorGlobalThreadLocker = nullptr;
}

Ret Nexlor::badParameter(const char* what, int line, const char* sourcePath)
{
    Ret result(-2);
    result.SignedReturnValue = 0;
    StorErrorPrintf(libType, sourcePath, line, "*** Bad Parameter: %s, paramValue=%d ***", what, 0);
    return result;
}

void Nexlor::exceptionCaught(Ret& result, int line, const char* sourcePath)
{
    result.ReturnCode = -13;
    StorErrorPrintf(libType, sourcePath, line, "*** Exception Caught ***");
}

bool Nexlor::buildCurrentTree(Ret& result,
                              const std::function<void(SystemInterface&, Ret&)>& build,
                              const char* sourcePath)
{
    RefSystem fresh;
    try {
        fresh.Set(newSystem());
    } catch (...) {
    }
    if (!fresh) {
        result.ReturnCode = -3;
        StorErrorPrintf(libType, sourcePath, __LINE__, "*** Resource Error: %s ***",
                        "pNewSystem = newSystem()");
        return false;
    }
    try {
        build(*fresh.get(), result);
    } catch (...) {
        exceptionCaught(result, __LINE__, sourcePath);
    }
    curSystem.Set(fresh);
    return true;
}

Ret Nexlor::getSystemConfig()
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation, "Nexlor::getSystemConfig()");
    Ret result(0);
    buildCurrentTree(result, [this](SystemInterface& system, Ret& status) {
        system.buildChildren(this, status);
    });
    return result;
}

Ret Nexlor::getSystemConfigForSingleAdapter(unsigned long adapter)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::getSystemConfigForSingleAdapter()");
    Ret result(0);
    buildCurrentTree(result, [this, adapter](SystemInterface& system, Ret& status) {
        system.buildChildrenForSingleAdapter(this, adapter, status);
    });
    return result;
}

Ret Nexlor::disableDebugLogs()
{
    disableDebugLog = true;
    Ret result(0);
    RefSystem scratch; // the System made here is not kept
    try {
        scratch.Set(newSystem());
    } catch (...) {
        return result;
    }
    if (!scratch)
        return result;
    try {
        scratch->disableDebugLogging(result);
    } catch (...) {
        exceptionCaught(result, __LINE__);
    }
    return result;
}

// The new text is complete before the old one is freed, so the caller's
// pointer never points at freed memory.
Ret Nexlor::xmlConfig(char** pXmlOUT, TreeSource source, bool userConfigOnly, bool toConfigFile)
{
    if (pXmlOUT == nullptr)
        return badParameter("pXmlOUT==NULL", __LINE__);
    Ret result(0);
    try {
        const bool needsBuild =
            source == TreeSource::Build ||
            (source == TreeSource::Cached && (!curSystem || curSystem->getChild(0) == nullptr));
        if (needsBuild && !buildCurrentTree(result, [this](SystemInterface& system, Ret& status) {
                system.buildChildren(this, status);
            }))
            return result;
        RefSystem tree(curSystem); // keeps the tree alive while it is written
        if (!tree) {
            result.ReturnCode = -3;
            StorErrorPrintf(libType, SourcePath, __LINE__, "*** Resource Error: %s ***",
                            "curSystem == NULL");
            return result;
        }
        const std::string text = tree->writeTreeXml(userConfigOnly);
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        delete[] *pXmlOUT;
        *pXmlOUT = copy;
        if (toConfigFile)
            StorConfigPrintf(libType, copy);
    } catch (...) {
        exceptionCaught(result, __LINE__);
    }
    return result;
}

Ret Nexlor::getSystemConfig(char** pXmlOUT)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::getSystemConfig(char** pXmlOUT)");
    return xmlConfig(pXmlOUT, TreeSource::Build, false, true);
}

Ret Nexlor::getUserConfig(char** pXmlOUT)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::getUserConfig(char** pXmlOUT)");
    return xmlConfig(pXmlOUT, TreeSource::Build, true, true);
}

Ret Nexlor::getCachedSystemConfig(char** pXmlOUT)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::getCachedSystemConfig(char** pXmlOUT)");
    return xmlConfig(pXmlOUT, TreeSource::Cached, false, false);
}

Ret Nexlor::getXmlConfig(char** pXmlOUT)
{
    StorDebugTracer tracer(libType, StorDebugTracer::Operation,
                           "Nexlor::getXmlConfig(char** pXmlOUT)");
    return xmlConfig(pXmlOUT, TreeSource::Current, false, true);
}

Ret Nexlor::getControllerCount(unsigned long& count)
{
    Ret result(0);
    try {
        if (!curSystem)
            return badParameter("curSystem==NULL", __LINE__);
        count = curSystem->getControllerCount(this, result);
    } catch (...) {
        exceptionCaught(result, __LINE__);
    }
    return result;
}

unsigned long Nexlor::getNumAdapters() const
{
    return curSystem ? curSystem->getNumAdapters() : 0;
}

RaidObjectInterface* Nexlor::getAdapter(unsigned long index) const
{
    return curSystem ? curSystem->getAdapter(index) : nullptr;
}

Ret Nexlor::freeBuffer(void* buffer)
{
    delete[] static_cast<char*>(buffer);
    return Ret(0);
}
