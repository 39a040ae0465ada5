// Identifying a logical drive: the drives that hold its data blink. On a
// firmware-API controller each member hard drive behind the drive's chunks
// identifies itself; on a framework-family controller each drive of the
// data-drive list is blinked through its own framework device.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/physical/framework/QorDriveBlink.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

namespace {
constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
} // namespace

Ret QorBasicLogicalDrive::identifyDevice(bool start, unsigned int time)
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::identifyDevice()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            RaidObjectList chunks;
            getChildren(chunks, "QorChunk", true, true);
            for (RaidObject* object : chunks) {
                if (object == nullptr || !object->isInstanceOf("QorChunk"))
                    continue;
                HardDrive* member = static_cast<Chunk*>(object)->getProviderHardDrive();
                if (member == nullptr)
                    continue;
                Ret one = member->identifyDevice(start, 0);
                if (one.ReturnCode != 0)
                    call.result() = one;
            }
        },
        [&](Ret& ret) {
            for (std::size_t i = 0; i < hardDrives.size(); ++i) {
                auto* drive = dynamic_cast<QorHardDrive*>(hardDrives[i]);
                if (drive == nullptr) {
                    QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "One or more addresses are wrong",
                                                    static_cast<int>(i));
                    continue;
                }
                if (!blinkHardDrive(*drive, start, time, ret))
                    return;
            }
        });
}
