#include "fsaapi/entry/FaosAdapterChannel.h"

#include "fsaapi/ctrequests/exchange/CtReadMemo.h"
#include "fsaapi/entry/FsaAdapterEnum.h"
#include "fsaapi/handles/FsaAdapterLock.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/os/adapter/FauxAdapterName.h"
#include "common/records/aacraid/AacRevisionLayout.h"
#include "fsaapi/context/FauxCommContext.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <vector>

namespace {

FSA_REVISION revisionFromWord(uint32_t word, uint32_t build)
{
    return FSA_REVISION{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
                        static_cast<uint8_t>(word >> 24), build};
}

} // namespace

int faos_OpenChannelToAdapter(FSAAPI_CONTEXT* context, const wchar_t* name)
{
    FsaApiEntryExit trace("faos_OpenChannelToAdapter");
    auto communication = std::make_unique<FAUX_COMM_CONTEXT>();
    char shortName[FAUX_MAX_ADAPTER_NAME + 2];
    faux_mbAdapterNameFromWide(name, shortName, sizeof shortName);
    if (faux_IsAdapterNameValid(shortName) == 0)
        FsaThrow(FSA_STS_UX_INVALID_ADAPTER_NAME);
    std::vector<char> path(4096);
    faux_mbFullAdapterName(shortName, path.data(), path.size());
    if (path[0] == '\0')
        return 0;
    faux_CheckDeviceNode(path.data(), communication.get());

    CAdapterLockHandler& locks = CAdapterLockHandler::instance();
    if (!locks.TakeAdapter(shortName, context->m_access))
        FsaThrow(FSA_STS_ADAPTER_LOCKED);
    // A channel that does not come up gives its share of the lock back, so
    // that a failed open leaves nothing held.
    struct LockShare {
        CAdapterLockHandler& locks;
        const char* name;
        bool held;
        ~LockShare()
        {
            if (!held)
                return;
            try {
                locks.ReleaseAdapter(name);
            } catch (FSA_STATUS) {
            }
        }
    } share{locks, shortName, FsaAccessNeedsLock(context->m_access)};

    Platform::Kernel& kernel = Platform::current();
    const int fd = kernel.open(path.data(), O_RDWR);
    if (fd < 0) {
        if (errno == EACCES)
            FsaThrow(FSA_STS_UX_NO_PERMISSION);
        return 0;
    }
    communication->fd = fd; // closed with the record
    _tagFSA_ADAPTER_ENUM_INFO record;
    FauxIdentityAnswers answers;
    try {
        faux_FillAdapterInfoStruct(fd, shortName, &record, &answers);
    } catch (FSA_STATUS) {
        return 0;
    }
    // The open that follows asks the same identity through this descriptor
    // at once: it is answered from here.
    CtReadMemoHoldForOpen(context);
    CtKeepInformationAnswer(context, RequestAdapterInfo, answers.adapter.bytes);
    if (answers.haveSupplement)
        CtKeepInformationAnswer(context, RequestSupplementAdapterInfo, answers.supplement.bytes);
    communication->shortName = shortName;
    context->m_osComm = communication.release();
    share.held = false;
    return 1;
}

void faos_CloseChannelToAdapter(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("faos_CloseChannelToAdapter");
    if (context == nullptr || context->m_osComm == nullptr)
        return;
    std::unique_ptr<FAUX_COMM_CONTEXT> communication(context->m_osComm);
    context->m_osComm = nullptr;
    if (FsaAccessNeedsLock(context->m_access))
        CAdapterLockHandler::instance().ReleaseAdapter(communication->shortName.c_str());
}

namespace {

namespace Revision = StructureLayouts::AacLayout::Revision;
constexpr uint32_t RevisionCompatibility = Revision::at("Compatibility");
// Dash, type, minor and major: the four bytes read as one little-endian word.
constexpr uint32_t RevisionVersion = Revision::at("Dash");
constexpr uint32_t RevisionBuild = Revision::at("Build");
static_assert(Revision::at("Type") == RevisionVersion + 1 && Revision::at("Minor") == RevisionVersion + 2 &&
                  Revision::at("Major") == RevisionVersion + 3,
              "the version word's bytes lie together");

} // namespace

FSA_STATUS faos_CheckDriverCompatibility(FSAAPI_CONTEXT* context)
{
    FsaApiEntryExit trace("faos_CheckDriverCompatibility");
    if (context == nullptr || context->m_osComm == nullptr)
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    unsigned char argument[Revision::RecordSize];
    FsaByteWriter out(argument, sizeof argument);
    out.u32(RevisionCompatibility, 4);
    out.u32(RevisionVersion, FSA_API_VERSION_WORD);
    out.u32(RevisionBuild, FSA_API_BUILD);
    if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_MINIPORT_REV_CHECK, argument) != 0)
        FsaThrow(FSA_STS_UX_IOCTL_FAILED);
    const FsaByteReader answer = out.reader();
    if (answer.u32(RevisionCompatibility) == 0)
        return FSA_STS_DRIVER_INCOMPATIBLE;
    const FSA_REVISION driver = revisionFromWord(answer.u32(RevisionVersion), answer.u32(RevisionBuild));
    context->m_generalInfo.miniportDriverVersion = driver;
    context->m_generalInfo.fileSysDriverVersion = driver;
    return FSA_STS_SUCCESS;
}

void faos_GetPCIBusAndSlotInfo(FSAAPI_CONTEXT* context, int16_t* bus, int16_t* slot)
{
    if (context == nullptr || context->m_osComm == nullptr || bus == nullptr || slot == nullptr)
        return;
    *bus = -1;
    *slot = -1;
    unsigned char answer[8] = {};
    if (Platform::current().ioctl(context->m_osComm->fd, FSACTL_GET_PCI_INFO, answer) != 0)
        return;
    const FsaByteReader in(answer, sizeof answer);
    *bus = static_cast<int16_t>(in.u32(0));
    *slot = static_cast<int16_t>(in.u32(4));
}

int faos_CheckAdapterAccess(FSAAPI_CONTEXT* context, uint32_t access)
{
    (void)context;
    (void)access;
    return 1;
}

int faos_OpenClusterPartnerAdapter(FSAAPI_CONTEXT* context)
{
    (void)context;
    return 1;
}

int faos_GetPartnerAdapterInfo(FSAAPI_CONTEXT* context)
{
    (void)context;
    return 0;
}
