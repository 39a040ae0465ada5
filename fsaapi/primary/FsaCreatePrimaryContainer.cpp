#include "fsaapi/primary/FsaCreatePrimaryContainer.h"

#include "fsaapi/adapter/FsaGeneralInformation.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/logical/changes/CtContainerCacheChecks.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/logical/creation/CtFinishCreatedDrive.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/creation/FsaCreateContainer.h"

namespace {

enum class Init { None, Build, Clear, Quick };

// Each creatable type: the base type sent, its initialisation, whether it
// takes the highest free number, and the fewest chunks with the status of
// too few (0: checked by the request builder).
struct PrimaryType {
    uint32_t type;
    uint32_t base;
    Init init;
    bool highest;
    uint32_t fewest;
    FSA_STATUS tooFew;
};
constexpr PrimaryType TYPES[] = {
    {1, 1, Init::Build, false, 0, 0},       {23, 1, Init::Clear, false, 0, 0},
    {28, 1, Init::None, true, 0, 0},        {29, 1, Init::Quick, false, 0, 0},
    {2, 2, Init::None, false, 0, 0},        {54, 2, Init::Clear, false, 0, 0},
    {3, 3, Init::None, false, 0, 0},        {4, 4, Init::Build, false, 3, 211},
    {8, 4, Init::Clear, false, 3, 211},     {7, 4, Init::None, true, 3, 211},
    {30, 4, Init::Quick, false, 3, 211},    {34, 34, Init::Build, false, 4, 90},
    {35, 34, Init::Clear, false, 4, 90},    {36, 34, Init::None, true, 4, 90},
    {38, 34, Init::Quick, false, 4, 90},    {13, 13, Init::Build, false, 0, 0},
    {25, 13, Init::Clear, false, 0, 0},     {31, 13, Init::Quick, false, 0, 0},
    {15, 15, Init::Build, false, 0, 0},     {24, 15, Init::Clear, false, 0, 0},
    {33, 15, Init::Quick, false, 0, 0},     {26, 26, Init::Build, false, 0, 0},
    {27, 26, Init::Clear, false, 0, 0},     {32, 26, Init::Quick, false, 0, 0},
    {40, 40, Init::Build, false, 3, 90},    {41, 40, Init::Clear, false, 3, 90},
    {42, 40, Init::None, false, 3, 90},     {43, 40, Init::Quick, false, 3, 90},
    {45, 45, Init::Build, false, 4, 90},    {46, 45, Init::Clear, false, 4, 90},
    {47, 45, Init::None, false, 4, 90},     {48, 45, Init::Quick, false, 4, 90},
};

const PrimaryType* typeOf(uint32_t type)
{
    for (const PrimaryType& row : TYPES)
        if (row.type == type)
            return &row;
    return nullptr;
}


FSA_STATUS create(FSAAPI_CONTEXT* context, tag_FSA_CONTAINER* container, uint32_t type, const char* name,
                  uint32_t count, FSA_STORAGE_DEVICE_SPACE* chunks, FSA_CREATE_PRIMARY_OPTIONS& options)
{
    if (container == nullptr || chunks == nullptr || count == 0 ||
        (options.blockSize != 512 && options.blockSize != 4096))
        return FSA_STS_BAD_PARAMETER;
    PCK_ValidateUserChunkSize(context, &options.stripeSize);
    FSA_GENERAL_INFO2 refreshed;
    FsaGetGeneralInformation2Ex(context->m_hAdapter, 0, &refreshed, 0);
    const FSA_GENERAL_INFO2& info = context->m_generalInfo;
    if (count > info.maxLogicalDriveMembers)
        return FSA_STS_TOO_MANY_MEMBERS;
    CtCheckPartitionRoom(context, count);
    const PrimaryType* row = typeOf(type);
    const uint32_t number = CT_GetNextFreeContainer(context, row != nullptr && row->highest ? 1 : 0, 0);
    PCK_ValidateFreeSpace(context, chunks, count, 0, options.blockSize);
    if (row == nullptr)
        return FSA_STS_INVALID_CONTAINER_TYPE;
    if (row->fewest != 0 && count < row->fewest)
        return row->tooFew;
    CT_CreateNewContainer(context, number, row->base, chunks, count, options.stripeSize,
                          row->init == Init::Quick ? 1 : 0, options.blockSize, options.noBuild);

    CtAfterCreate after;
    after.name = name;
    after.noBuild = options.noBuild;
    // The host reaches numbers below the third count where the adapter
    // has one, else below the accessible count.
    after.expose = options.exposeToOs != 0 && !CtContainerIsHidden(context, number);
    after.cache = options.cacheParams;
    after.initOperation = row->init == Init::Build ? FSA_CO_BUILD : (row->init == Init::Clear ? FSA_CO_CLEAR : 0);
    return CtFinishCreatedDrive(context, number, container, after);
}

} // namespace

FSA_STATUS FsaCreatePrimaryContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* container, uint32_t type,
                                     const char* name, uint32_t chunkCount, FSA_STORAGE_DEVICE_SPACE* chunks,
                                     FSA_CREATE_PRIMARY_OPTIONS options)
{
    FsaApiEntryExit trace("FsaCreatePrimaryContainer");
    trace.logToFileV("typeToCreate:%d  bNoBuild:%d\n", static_cast<int>(type), options.noBuild);
    FsaCallNeeds needs;
    needs.kind = FsaCallKind::Write;
    return FsaApiCall("FsaCreatePrimaryContainer", handle, needs, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        return create(context, container, type, name, chunkCount, chunks, options);
    });
}
