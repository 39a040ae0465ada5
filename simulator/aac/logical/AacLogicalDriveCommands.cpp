/*
 * Answers container configuration requests about logical drives from one in-memory model and
 * changes that model as the requests ask. install() registers a handler for each listed
 * subcommand, and all of them share the model, so what one request sets a later one sees. answer()
 * works in stages whose order matters: requests that need no drive, spares for every drive,
 * subcommand 48 with statuses of its own, the lookup of the drive named by the first parameter,
 * and last the requests on that drive.
 */
#include "simulator/aac/logical/AacLogicalDriveCommands.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/kernel/SimBytes.h"

namespace Sim {

namespace {

AacContainerAnswer status(uint32_t ctStatus, uint32_t result1 = 0)
{
    AacContainerAnswer answer;
    answer.ctStatus = ctStatus;
    answer.result1 = result1;
    return answer;
}

constexpr uint32_t AllDrives = 0x80000000u;
constexpr uint32_t AllDrivesOld = 99;

// The subcommands the model answers.
constexpr uint32_t Subcommands[] = {17, 24, 25, 30, 31, 41, 42, 43, 48, 49, 50, 51, 52, 58, 61, 67, 72, 90, 106,
                                    107, 130, 131, 133, 134, 141, 142, 143, 168, 169, 173, 175, 205, 206};

} // namespace

std::shared_ptr<AacLogicalDriveModel> AacLogicalDriveModel::install(AacAdapter& adapter)
{
    auto model = std::make_shared<AacLogicalDriveModel>();
    // A new subcommand needs both an entry in Subcommands and a case in answer(): without the
    // entry no handler is registered for it, and without the case it ends in a no-such-drive
    // status.
    for (uint32_t subcommand : Subcommands)
        adapter.setContainerHandler(AacVmContainerConfig, subcommand,
                                    [model](const AacContainerRequest& request) { return model->answer(request); });
    return model;
}

AacContainerAnswer AacLogicalDriveModel::answer(const AacContainerRequest& request)
{
    const uint32_t p0 = request.parameters[0], p1 = request.parameters[1];
    // Adapter-wide requests first.
    switch (request.subcommand) {
    case 168:
        autoFailover = p0;
        return status(AacCtStatus::Ok);
    case 169:
        return status(AacCtStatus::Ok, autoFailover);
    case 90: {
        const auto found = blocks.find({p0, p1});
        if (found == blocks.end())
            return status(AacCtStatusNoBlock);
        AacContainerAnswer answer = status(208);
        answer.data = found->second;
        return answer;
    }
    case 173:
        if (drives.empty())
            return status(194);
        verifyRunning = true;
        verifyFix = p0;
        return status(AacCtStatus::Ok);
    case 175:
        return status(AacCtStatus::Ok, containerOptions);
    case 205:
    case 206: {
        // An unsupported request is refused through the VM status, and its CT status keeps its
        // default. When supported, 206 reads the delay back in result1 and 205 stores it.
        if (!verifyDelaySupported) {
            AacContainerAnswer refused;
            refused.vmStatus = 22;
            return refused;
        }
        if (request.subcommand == 206)
            return status(152, verifyDelay);
        verifyDelay = p0;
        return status(0);
    }
    default:
        break;
    }

    // Spare requests may name every logical drive.
    if ((p0 == AllDrives || p0 == AllDrivesOld) && (request.subcommand == 41 || request.subcommand == 42)) {
        if (request.subcommand == 41)
            globalSpares.insert(p1);
        else
            globalSpares.erase(p1);
        return status(82);
    }

    const auto found = drives.find(p0);
    // Has to come before the missing-drive test, as it gives its own status for that: 16 when the
    // first drive is missing, 24 when the second number is in use, 17 when it is free.
    if (request.subcommand == 48) {
        if (found == drives.end())
            return status(16);
        return status(drives.count(p1) != 0 ? 24 : 17);
    }
    // Subcommand 25 answers 0 when it succeeds and 1 here. Past this test `found` is valid and
    // `drive` may refer to it.
    if (found == drives.end())
        return status(request.subcommand == 25 ? 1u : static_cast<uint32_t>(AacCtStatusNoSuchDrive));
    AacLogicalDrive& drive = found->second;

    switch (request.subcommand) {
    case 17:
        // `drive` dangles after the erase, so nothing may use it from here on.
        drives.erase(found);
        return status(59);
    case 24:
        if (!drive.mirror)
            return status(AacCtStatusNotMirror);
        drive.mirror = false;
        return status(89);
    case 25:
        drive.mirrorDelay = p1;
        return status(0);
    case 30:
    case 31: {
        // A split needs a mirror and an unused number for the second half; either failure gives
        // the same status.
        if (!drive.mirror || drives.count(p1) != 0)
            return status(AacCtStatusNotMirror);
        drive.mirror = false;
        // Copied after the mirror flag is cleared, so both halves come out as plain drives with
        // the same label, flags and spares.
        AacLogicalDrive half = drive;
        drives[p1] = half;
        return status(134);
    }
    case 41:
        drive.spares.insert(p1);
        return status(82);
    case 42:
        drive.spares.erase(p1);
        return status(82);
    case 43: {
        AacContainerAnswer answer = status(86);
        // Room for the count and 64 slices: 4 + 64 * 4 = 260. The test in the loop keeps writes
        // inside it.
        answer.data.assign(260, 0);
        putLe32(answer.data.data(), 0, static_cast<uint32_t>(drive.spares.size()));
        size_t offset = 4;
        for (uint32_t slice : drive.spares) {
            if (offset + 4 > answer.data.size())
                break;
            putLe32(answer.data.data(), offset, slice);
            offset += 4;
        }
        return answer;
    }
    case 49:
        drive.locked = false;
        return status(13);
    case 50:
        drive.locked = true;
        return status(11);
    case 51:
        drive.readOnly = true;
        return status(141);
    case 52:
        drive.readOnly = false;
        return status(141);
    case 58:
        return status(0, drive.mirrorDelay);
    case 61:
    case 67:
    case 141:
    case 142:
        // Offline wins over a check already running. The first request on a healthy drive gets 163
        // and the next one 166, since nothing in this function clears `checking`.
        if (drive.offline)
            return status(176);
        if (drive.checking)
            return status(166);
        drive.checking = true;
        return status(163);
    case 72:
        drive.deadPartitions.push_back(p1);
        return status(190);
    case 106:
        // Keeps the low 16 bits: 0x12345 is stored as 0x2345.
        drive.userFlags = static_cast<uint16_t>(p1);
        return status(236);
    case 107:
        return status(237, drive.userFlags);
    case 130: {
        AacContainerAnswer answer = status(AacCtStatus::Ok);
        answer.data.assign(drive.label.begin(), drive.label.end());
        return answer;
    }
    case 131:
        // Copies at most 16 bytes. Shorter data replaces only the start of the label, so 4 bytes
        // leave the other 12 as they were.
        std::copy_n(request.data.begin(), std::min<size_t>(request.data.size(), drive.label.size()), drive.label.begin());
        return status(AacCtStatus::Ok);
    case 133:
        drive.locked = true;
        return status(308);
    case 134:
        drive.offline = true;
        return status(309);
    case 143:
        return status(314);
    default:
        return status(AacCtStatusNoSuchDrive);
    }
}

} // namespace Sim
