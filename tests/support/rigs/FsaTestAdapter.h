// A simulated adapter at /dev/aac0 and an API context bound to it, entered
// in the handle table, for the tests of the calls that run on an open
// adapter.
#pragma once

#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/context/FauxCommContext.h"
#include "platform/Kernel.h"
#include "simulator/aac/AacAdapter.h"
#include "simulator/kernel/SimKernel.h"

#include <fcntl.h>
#include <memory>

struct FsaTestAdapter {
    explicit FsaTestAdapter(Sim::Kernel& kernel, FSA_ACCESS access = FSA_ACC_READ_WRITE, Sim::AacAdapterModel model = {})
        : adapter(std::make_shared<Sim::AacAdapter>(std::move(model)))
    {
        kernel.addNode("/dev/aac0", adapter);
        context = std::make_unique<FSAAPI_CONTEXT>();
        context->m_access = access;
        context->m_apiMutex = faos_CreateMutex("VurWrapperMutexaac0");
        context->m_osComm = new FAUX_COMM_CONTEXT();
        context->m_osComm->shortName = "aac0";
        context->m_osComm->fd = Platform::current().open(Platform::path("/dev/aac0"), O_RDWR);
        setLargeFibs(false);
        context->m_hAdapter = FsaHandleFromNumber(UtilCreateHandle(context.get()));
    }
    ~FsaTestAdapter() { UtilDeleteHandle(context->m_hAdapter); }

    // The FIB sizes of an adapter with or without large FIBs.
    void setLargeFibs(bool large)
    {
        FSA_GENERAL_INFO2& info = context->m_generalInfo;
        info.fibSize = large ? 2048 : 512;
        info.fibPayloadSize = large ? 2016 : 480;
        info.maxContainerRequestSize = large ? 1984 : 432;
        info.maxSmallRequestSize = large ? 448 : 432;
        if (large)
            adapter->model().options |= 1u << 15;
        else
            adapter->model().options &= ~(1u << 15);
    }

    FSA_HANDLE handle() const { return context->m_hAdapter; }
    FSAAPI_CONTEXT* operator->() const { return context.get(); }

    std::shared_ptr<Sim::AacAdapter> adapter;
    std::unique_ptr<FSAAPI_CONTEXT> context;
};

// The status `body` raises as the API's internal failure, or 1 when it
// raises none.
template <typename Body>
FSA_STATUS FsaRaisedStatus(Body&& body)
{
    try {
        body();
    } catch (FSA_STATUS status) {
        return status;
    }
    return FSA_STS_SUCCESS;
}

// The controller address (bus, target, LUN) of a physical device.
inline FSA_STORAGE_DEVICE FsaTestDeviceAddress(uint32_t bus, uint32_t target, uint32_t lun)
{
    FSA_STORAGE_DEVICE device{};
    device.bus = bus;
    device.target = target;
    device.lun = lun;
    return device;
}
