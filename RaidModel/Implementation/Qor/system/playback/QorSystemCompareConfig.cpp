// Configuration playback on the live system: the saved controllers are
// paired with the live ones by controller number; the checks that need no
// controller's answer are made for every pair first; then for each pair
// the versions are reported, the controller settings applied, the saved
// arrays and logical drives created and the drive settings applied, each
// step written to the playback log.
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "core/devicemodel/Device.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using QorPlaybackMembers::controllerNumber;

struct VersionRow {
    char* (AdapterProperties::*get)() const;
    const char* debugFormat;
    const char* firstText;
    const char* secondText;
};

constexpr VersionRow VersionRows[] = {
    {&AdapterProperties::getBiosVersion,
     "Controller bios version mismatch. Current bios version : %s. XML bios version : %s",
     "bios version mismatch. Current bios version : ", " XML bios version : "},
    {&AdapterProperties::getFirmwareVersion,
     "Controller firmware version mismatch. Current firmware version : %s. XML firmware version : %s",
     "firmware version mismatch. Current firmware version : ", " XML firmware version : "},
    {&AdapterProperties::getDeviceDriverVersion,
     "Controller driver version mismatch. Current driver version : %s. XML driver version : %s",
     "driver version mismatch. Current driver version : ", " XML driver version : "},
    {&AdapterProperties::getFirmwareBootVersion,
     "Controller firmware boot version mismatch. Current firmware boot version : %s. XML firmware boot version : %s",
     "firmware boot version mismatch. Current firmware boot version : ", " XML firmware boot version : "},
};

const char* orEmpty(const char* text)
{
    return text == nullptr ? "" : text;
}

void reportVersions(QorPlayback& playback, Adapter& saved, Adapter& live)
{
    for (const VersionRow& row : VersionRows) {
        const char* current = orEmpty((live.*row.get)());
        const char* xml = orEmpty((saved.*row.get)());
        if (std::strcmp(current, xml) == 0)
            continue;
        char debug[512];
        std::snprintf(debug, sizeof debug, row.debugFormat, current, xml);
        playback.lineF7(controllerNumber(live), row.firstText, current, row.secondText, xml, debug);
    }
}

bool isFrameworkFamily(Adapter& adapter)
{
    return isBrisnelController(&adapter);
}

} // namespace

Ret QorSystem::compareConfig(Nexlor* library, SystemInterface& parsed, SystemInterface& liveIn, char* logFile,
                             EnumForceOption force, bool slotIDFlag)
{
    StorDebugTracer tracer(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                           "QorSystem::compareConfig(System &pNewSystemIN,System &curSystemIN, EnumForceOption force, "
                           "char *logFile, bool slotIDFlag)");
    Ret result(0);
    m_numSpans = 2;
    m_library = library;
    m_force = static_cast<int>(force);
    m_retFlag = false;
    m_ncqFlag = false;
    m_spanned = false;
    m_legsSaved = false;
    m_logicalNumVector.clear();

    auto* saved = dynamic_cast<System*>(&parsed);
    auto* live = dynamic_cast<System*>(&liveIn);
    // Each line goes out whole as it ends: a playback a signal stops has
    // logged every step it took.
    if (logFile == nullptr || !m_playbackLog.open(logFile)) {
        std::printf("\n %s \n", "Unable to find log file");
        if (logFile != nullptr && Common::refusedUnopened(m_playbackLog.error()))
            std::printf("%s\n", Common::unopenedFileText(logFile, m_playbackLog.error()).c_str());
        result.ReturnCode = -3;
        return result;
    }
    auto finish = [this, &result]() {
        closeFileHandle(m_playbackLog);
        return result;
    };
    if (saved == nullptr || live == nullptr) {
        result.ReturnCode = -1;
        return finish();
    }
    QorPlayback playback(*this, *saved, *live, result);
    // Refused as the reader refuses a file: by what it throws, before any
    // line of the walk.
    const bool shapesMade = playback.shapesCanBeMade();
    if (!playback.fitsLiveControllers() || !shapesMade) {
        closeFileHandle(m_playbackLog);
        throw QorPlayback::ShapeRefused();
    }

    if (slotIDFlag && !assignDeviceIDfromSlotID(*saved, *live)) {
        result.ReturnCode = -1;
        return finish();
    }
    if (live->getNumAdapters() != saved->getNumAdapters()) {
        playback.lineF1("Unequal adapters : The adapters from input XML varies from actual adapters present in the system");
        result.ReturnCode = -1;
        if (!playback.passOver(true, false))
            return finish();
    }
    if (!playback.checkBeforeChanges())
        return finish();

    // Each saved controller is played once, on the live controller of its
    // number. A rebuild by discovery (after a creation on a firmware-API
    // controller, of that controller or of the whole tree) adds a newer
    // object of every controller it finds after the older ones, those of
    // controllers played later too: each step acts on the newest object of
    // the number, never on an older one as well, or a controller played
    // after such a rebuild would be given its settings, arrays and spares
    // twice.
    for (unsigned long s = 0; s < saved->getNumAdapters(); ++s) {
        Adapter* savedAdapter = saved->getAdapter(s);
        if (savedAdapter == nullptr)
            continue;
        const uint64_t number = controllerNumber(*savedAdapter);
        // A saved controller without a live one of its own leaves another
        // live controller without its configuration when the counts are
        // equal: it fails as unequal counts do.
        if (!playback.hasLiveOfItsOwn(s)) {
            playback.lineNoLiveOfItsOwn(*savedAdapter);
            result.ReturnCode = -1;
            if (!playback.passOver(true, false))
                return finish();
            continue;
        }
        Adapter* matched = QorPlaybackMembers::lastWithNumber(*live, number);
        reportVersions(playback, *savedAdapter, *matched);
        if (!playback.applyFirstSettings(*savedAdapter, *matched))
            return finish();

        bool create = true;
        if (matched->getLogicalDrive(0) != nullptr) {
            playback.lineF3("Could not apply the new configuration. There are one or more logical existing in the Controller",
                            number, "There are one or more logical existing in the Controller");
            result.ReturnCode = -1;
            if (!playback.passOver(true, true))
                return finish();
            playback.keptLogicalDrives(number);
            create = false;
        }
        if (create) {
            const bool created =
                isFrameworkFamily(*matched) ? playback.createArrays(*savedAdapter) : playback.createLogicalDrives(*savedAdapter);
            if (!created)
                return finish();
        }
        matched = QorPlaybackMembers::lastWithNumber(*live, number);
        if (matched == nullptr)
            continue;
        if (isFrameworkFamily(*matched)) {
            auto* qorAdapter = dynamic_cast<QorAdapter*>(matched);
            Common::shared_ptr<Core::Device> device = matched->getFrameworkDevice();
            if (qorAdapter != nullptr && device) {
                device->Reenumerate(Core::Device::ReenumeratePredicate());
                qorAdapter->buildChildrenForBrisnelController(device, result, QorAdapter::OBJECT_TYPE_LOGICAL_DRIVE);
                qorAdapter->buildChildrenForBrisnelController(device, result, QorAdapter::OBJECT_TYPE_ARRAY);
                // The first logical drive restored the controller's default
                // parameters: the settings below compare with those.
                qorAdapter->readControllerParametersAgain();
            }
            if (!playback.applySecondSettings(*savedAdapter, *matched))
                return finish();
        }
        if (!playback.applyDriveSettings(*savedAdapter, *matched))
            return finish();
    }
    result.ReturnCode = m_retFlag ? -9 : m_ncqFlag ? -200 : 0;
    return finish();
}
