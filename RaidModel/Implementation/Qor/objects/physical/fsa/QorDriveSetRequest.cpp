#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorDriveSetRequest.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"

#include <new>

QorDriveSetRequest::QorDriveSetRequest(QorAdapter& adapter, const AddrCollection& drives, const char* source)
    : m_adapter(adapter), m_drives(drives), m_source(source)
{
}

bool QorDriveSetRequest::collect(Ret& ret)
{
    const size_t n = m_drives.getAddrCount();
    try {
        m_records.assign(n, FSA_STORAGE_DEVICE{});
        m_attachments.assign(n, nullptr);
    } catch (const std::bad_alloc&) {
        ret = Ret(-3);
        QorErrorPrintf(m_source, __LINE__, "*** Resource Error: %s ***", "new FSA_STORAGE_DEVICE[size] failed");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        RaidObject* object = m_adapter.getObject(m_drives.getAddr(i));
        QorPhysicalDeviceAttach* attachment = object != nullptr ? qorAttachmentOf(*object) : nullptr;
        if (attachment == nullptr) {
            const char* wrong = object == nullptr ? "One or more addresses are wrong"
                                                  : "One or more Hard-drive objects had no attachment";
            ret = QorOperationChecks::badParameter(m_source, __LINE__, wrong, static_cast<int>(i));
            return false;
        }
        m_records[i] = attachment->getDevInfo().device;
        m_attachments[i] = attachment;
    }
    return true;
}
