/*
 * Rebuilds a controller and the channels, drives, arrays and logical drives below it from a saved
 * XML configuration, and writes such a controller out again. Reading is driven by build, which
 * takes parser steps one by one, gathers the controller's attributes in one list and hands child
 * elements to the constructors of their classes. Once the tree stands, the list is turned into
 * fields, and checks over the whole tree refuse a file whose records contradict each other.
 * Writing has two forms, a full tree and a shorter user configuration, which share one block of
 * settings and end with the feature flags. The names written must stay the names read, since the
 * text is meant to be read back.
 */
#include "RaidModel/Interface/objects/controller/Adapter.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidModel/Interface/records/controller/AdapterFeatures.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

// How much of an "onBoardExpanders" value is looked at.
constexpr size_t OnBoardExpandersTextLimit = 256;

// Gives the value of one hexadecimal digit in either letter case, or -1 for another character. The
// -1 lets the caller tell an unreadable character from the digit 0. For example 'c' gives 'c' -
// 'a' + 10 = 12, and 'C' gives 12 as well.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// Fills this controller from the parser, which must stand at or before the Controller element. It
// works in two passes: the loop collects attributes and makes children in file order, and the
// calls after it need the finished tree. The loop ends at the closing Controller tag or when
// parseNext finds no further step.
void Adapter::build(SimpleXmlParser& parser)
{
    // Deleting a null pointer does nothing, so a first build passes here too. A fresh set keeps
    // flags of an earlier build from mixing with those of this file. From here on features is not
    // null, which is also what makes writeReadBackTail write.
    delete features;
    features = new AdapterFeatures();
    do {
        const char* tag = parser.getTagName();
        // In a do-while loop, continue goes to the condition, so parseNext still moves the parser
        // on and a step without a tag name cannot hold the loop in place.
        if (tag == nullptr)
            continue;
        if (std::strcmp(tag, "Controller") == 0) {
            // The break skips parseNext, so the parser is left on the closing Controller tag and
            // what follows it is not consumed here.
            if (parser.isTagEnd())
                break;
            // takeFeatures reads the attribute list at the moment a SCSI channel or a connector is
            // met. A controller attribute that came after such a child would be missing from that
            // read, so attributes have to precede children.
            refuseAttributeAfterChildren(parser, getChildCount());
            const char* name = parser.getAttrName();
            if (name == nullptr)
                continue;
            // The attribute is kept whether or not this loop makes use of it: takeFeatures,
            // readFields, readOnBoardExpanders and the later check of written settings look it up
            // in this list. The two address parts below are set at once, because the children are
            // constructed with this controller while the loop is still running.
            attributes.Append(name, parser.getAttrValue());
            // A saved configuration that gives an attribute twice is refused
            // before it is read (refuseElementsOutOfPlace); read alone, an
            // element giving one twice counts by its first value, as every
            // attribute read by name does. The number is read whole: by its
            // leading digits "0x1" would be controller 0.
            if (std::strcmp(name, "nexlorType") == 0)
                address.setNexlorType(static_cast<EnumNexlorType>(attributes.GetULong("nexlorType")));
            else if (std::strcmp(name, "controllerID") == 0)
                address.setAdapterID(wholeUnsigned(attributes, "controllerID", UINT64_MAX));
        } else if (std::strcmp(tag, "Channel") == 0) {
            // A channel element is offered at each of its steps rather than at its start tag
            // alone, since its kind is known only at the "typeName" attribute. At the steps where
            // readChannel makes nothing, null is what gets passed on.
            addChild(readChannel(parser));
        } else if (std::strcmp(tag, "LogicalDrive") == 0 && parser.isTagStart()) {
            addChild(new BasicLogicalDrive(this, parser));
        } else if (std::strcmp(tag, "Array") == 0 && parser.isTagStart()) {
            // The same pointer goes into the tree and into arrays, which
            // refuseArrayRecordsNotClaimedOnce walks later. An array put in only one of the two
            // would be missed either by that check or by searches of the tree.
            auto* array = new Array(this, parser);
            addChild(array);
            arrays.push_back(array);
        } else if (std::strcmp(tag, "SASPhy") == 0 && parser.isTagStart()) {
            addChild(new SASPhy(parser));
        } else if (std::strcmp(tag, "SASConnector") == 0 && parser.isTagStart()) {
            // The flags are taken before the connector is constructed, because they settle the
            // controller's family, and the drives read after this point depend on it.
            takeFeatures(parser);
            addChild(new SASConnector(parser));
        }
    } while (parser.parseNext());

    // From here on the order of elements in the file no longer matters: a spare may stand before
    // the logical drive it serves, as the tree is complete when the two are matched. The fields
    // come first, then the checks, and spares are linked only after the checks on places and
    // references have run.
    readFields();
    readOnBoardExpanders();
    appendRaidSupportInfo();
    refuseDrivesSharingAPlace(parser);
    refuseReferencesTheFileLacks(parser);
    refuseMembersNotPlacedOnce(parser);
    linkDedicatedSpares(parser);
    refuseUnclaimedNamedRecords(parser);
}

// Makes the channel object that fits the "typeName" value, or returns null when this step is not
// that attribute or the kind is unknown. The new channel gets the parser and reads on from the
// current step. The caller takes over the returned object by adding it as a child.
RaidObject* Adapter::readChannel(SimpleXmlParser& parser)
{
    // The channel is read from its "typeName" step on; its other steps
    // before that pass, and so does a channel of a kind the model lacks.
    const char* name = parser.getAttrName();
    if (name == nullptr || std::strcmp(name, "typeName") != 0)
        return nullptr;
    // A missing value becomes an empty text, so the searches below have a valid string to work on.
    // The empty text matches none of the kinds, and the result is null.
    const char* kind = parser.getAttrValue() == nullptr ? "" : parser.getAttrValue();
    // The three bus kinds are searched for as part of the value, so a longer type name around them
    // still matches. The plain "Channel" further down is compared whole instead: as a mere part it
    // would also be found in "SCSIChannel" or in an unknown kind that ends in the same word.
    if (std::strstr(kind, "SCSIChannel") != nullptr) {
        // The capability flags come with a controller's SCSI channels and
        // with its connectors.
        takeFeatures(parser);
        return new SCSIChannel(this, parser);
    }
    if (std::strstr(kind, "SATAChannel") != nullptr)
        return new SATAChannel(this, parser);
    if (std::strstr(kind, "SASChannel") != nullptr)
        return new SASChannel(this, parser);
    // The model's own plain channel (an enclosure channel, or the
    // placeholder of a bus without a channel record) is rebuilt too:
    // passing it over would lose the drives it holds. A kind the model has
    // no class for is passed over.
    if (std::strcmp(kind, "Channel") == 0)
        return new Channel(this, parser);
    return nullptr;
}

// Reads the feature flags from the attributes gathered so far and makes sure that this does not
// switch the controller's family under drives already made. It may run several times in one build,
// once for each SCSI channel and each connector.
void Adapter::takeFeatures(const SimpleXmlParser& parser)
{
    // The family has to be asked before initFromXML, as that call may change the answer. With 8
    // drives already held, a change from one family to the other refuses the file and reports 8.
    // With no drives yet, the same change is fine, because nothing has been read under the old
    // family.
    const bool framework = isBrisnelController(this);
    features->initFromXML(attributes);
    if (framework != isBrisnelController(this) && !hardDrives.empty())
        refuseFile(parser, "controller family given after its drives", hardDrives.size());
}

// Turns the logical drive numbers that dedicated spares were read with into links to the logical
// drive objects. It must run after the whole tree is built, and it refuses a number that no
// logical drive carries or that more than one carries.
void Adapter::linkDedicatedSpares(const SimpleXmlParser& parser)
{
    RaidObjectList drives;
    getChildren(drives, "HardDrive", true, true);
    // Two lists are needed: links are made to logical drives directly below the controller, while
    // the count of carriers also takes in nested ones. With number 3 on a top-level logical drive
    // and again on one nested in it, the first list finds one and the second finds two, so the
    // repetition shows only in the second.
    RaidObjectList topLevel;
    getChildren(topLevel, "LogicalDrive", false, true);
    RaidObjectList everyLogicalDrive;
    getChildren(everyLogicalDrive, "LogicalDrive", true, true);
    // Picks the logical drives with the given number out of a list. The result holds plain
    // pointers to objects that stay in the tree, so it may be dropped freely.
    auto carrying = [](const RaidObjectList& logicalDrives, unsigned long id) {
        RaidObjectList found;
        for (RaidObject* logicalDrive : logicalDrives)
            if (logicalDrive->getAddr().getLogicalDriveID() == id)
                found.push_back(logicalDrive);
        return found;
    };
    for (RaidObject* node : drives) {
        auto* drive = static_cast<HardDrive*>(node);
        if (drive->getSpareType() != SPARE_DEDICATED)
            continue;
        // Drives of another spare type were skipped above, so their placeholder numbers are not
        // taken here. One drive may name several numbers, and each is checked and linked by
        // itself.
        for (unsigned long id : drive->takePlaceholderLogicalDrives()) {
            const RaidObjectList named = carrying(topLevel, id);
            // A spare assigned to a number that two logical drives carry
            // (side by side, or one nested in another) serves neither for
            // certain: the drive's records name the number only, and each
            // read of the file would give it one more spare record. The
            // file is refused.
            const size_t carriers = carrying(everyLogicalDrive, id).size();
            if (carriers > 1)
                refuseFile(parser, "spare of a repeated logical drive", id);
            // A spare of a number the file holds no logical drive of would
            // be played as a spare of the others alone.
            if (carriers == 0)
                refuseFile(parser, "spare of a logical drive the file lacks", id);
            // After the two checks at most one logical drive is left in this list. It is empty
            // when the only carrier is a nested one, and then no link is made.
            for (RaidObject* logicalDrive : named)
                drive->addAssignedLogical(static_cast<LogicalDrive*>(logicalDrive));
        }
    }
}

// Refuses a file in which two drives have the same channel and device number. Drives are gathered
// from the whole tree, since the two may sit under different parents.
void Adapter::refuseDrivesSharingAPlace(const SimpleXmlParser& parser)
{
    RaidObjectList drives;
    getChildren(drives, "HardDrive", true, true);
    std::set<std::pair<uint64_t, uint64_t>> places;
    for (RaidObject* drive : drives) {
        const Addr2& at = drive->getAddr();
        // A drive that lacks either number has no known place. Were it compared, two such drives
        // would both count as standing at the unset place and the file would be refused for it.
        if (at.getChannelID() == Addr::Unset || at.getDeviceID() == Addr::Unset)
            continue;
        // insert reports false in second when the pair is already there, so one call both tests
        // and records. Device 4 on channel 0 and device 4 on channel 1 are different pairs and
        // pass; a second device 4 on channel 0 is refused.
        if (!places.insert({at.getChannelID(), at.getDeviceID()}).second)
            refuseFile(parser, "two drives at one place", at.getDeviceID());
    }
}

// Asks the logical drives, nested ones included, whether they passed over a chunk record that
// nothing claimed, and refuses the file if one did. It comes last in build, after the spares have
// been linked.
void Adapter::refuseUnclaimedNamedRecords(const SimpleXmlParser& parser)
{
    RaidObjectList logicalDrives;
    getChildren(logicalDrives, "BasicLogicalDrive", true, true);
    for (RaidObject* node : logicalDrives) {
        if (static_cast<BasicLogicalDrive*>(node)->passedOverAnUnclaimedRecord())
            refuseFile(parser, "chunk record of no logical drive", node->getAddr().getLogicalDriveID());
    }
}

// Moves the gathered attributes into the controller's typed fields. Most settings that the
// playback sends are not in this list but are read by the table behind readWrittenAttributes,
// which also holds their ranges.
void Adapter::readFields()
{
    auto readLimit = [this](const XmlAttributeList_C& list, const char* name, Limit limit) {
        // Without the attribute the limit keeps the value it had, rather than being set from a
        // number the file never gave.
        if (list.Exists(name))
            setLimit(limit, static_cast<int>(list.GetLong(name)));
    };
    readSigned(attributes, "controllerType", adapterType);
    readSigned(attributes, "controllerStatus", adapterStatus);
    // The buffer is passed as a bare pointer, which carries no length, so its size has to go along
    // as the bound for the copy. The constant must not exceed what the buffer was allocated with.
    readBoundedText(attributes, "biosVersion", biosVersion.get(), VersionTextSize);
    readBoundedText(attributes, "firmwareVersion", firmwareVersion.get(), VersionTextSize);
    readBoundedText(attributes, "driverVersion", driverVersion.get(), VersionTextSize);
    readBoundedText(attributes, "kavuVersion", kavuApiVersion.get(), VersionTextSize);
    readSigned(attributes, "physicalSlot", physicalSlot);
    readFlag(attributes, "unattended", unattended);
    readSigned(attributes, "maxLogicalDrives", maxLogicalDrives);
    readSigned(attributes, "maxArrays", maxArrays);
    readSigned(attributes, "maxSpannedArrays", maxSpannedArrays);
    readLimit(attributes, "maxChannels", LIMIT_MAX_CHANNELS);
    readLimit(attributes, "maxID", LIMIT_MAX_ID);
    readLimit(attributes, "maxDevicesPerArray", LIMIT_MAX_DEVICES_PER_ARRAY);
    readLimit(attributes, "maxControllers", LIMIT_MAX_CONTROLLERS);
    readSigned(attributes, "buildNum", buildNum);
    readUnsigned(attributes, "firmwareBuildNum", firmwareBuildNum);
    readUnsigned(attributes, "biosBuildNum", biosBuildNum);
    readUnsigned(attributes, "driverBuildNum", driverBuildNum);
    readText(attributes, "cacheSerialNumber", cacheSerialNumber);
    readFlag(attributes, "raid6QVGStatus", raid6QVGStatus);
    readText(attributes, "hardwareRevision", hardwareRevision);
    readText(attributes, "cacheRatio", cacheRatio);
    readFlag(attributes, "ssdCachingRaid5WriteBackEnabled", ssdCachingRaid5WriteBackEnabled);
    readText(attributes, "ssdCachingVersion", ssdCachingVersion);
    readText(attributes, "cacheBackupPowerSource", cacheBackupPowerSource);
    readText(attributes, "batteryOrCapacitorCount", batteryOrCapacitorCount);
    readText(attributes, "batteryOrCapacitorStatus", batteryOrCapacitorStatus);
    readText(attributes, "capacitorTemperature", capacitorTemperature);
    readText(attributes, "numberOfPorts", numberOfPorts);
    readFlag(attributes, "bootController", bootController);
    readText(attributes, "primaryBootVolume", primaryBootVolume);
    readText(attributes, "secondaryBootVolume", secondaryBootVolume);
    readText(attributes, "encryption", encryption);
    readText(attributes, "driverName", driverName);
    readFlag(attributes, "driverSupportsZorvikSSDLintra", driverSupportsZorvikSSDLintra);
    readText(attributes, "pciAddress", pciAddress);
    readText(attributes, "hostSerialNumber", hostSerialNumber);
    readText(attributes, "controllerZMRMode", controllerZMRMode);
    readText(attributes, "arrayCount", arrayCount);
    readText(attributes, "logicalDriveCount", logicalDriveCount);
    readText(attributes, "physicalDriveCount", physicalDriveCount);
    readText(attributes, "dataLogicalDriveCount", dataLogicalDriveCount);
    readText(attributes, "cacheArrayCount", cacheArrayCount);
    readText(attributes, "cacheLogicalDriveCount", cacheLogicalDriveCount);
    readText(attributes, "dataPhysicalDriveCount", dataPhysicalDriveCount);
    readText(attributes, "cachePhysicalDriveCount", cachePhysicalDriveCount);
    readText(attributes, "sparePhysicalDriveCount", sparePhysicalDriveCount);
    readText(attributes, "unassignedPhysicalDriveCount", unassignedPhysicalDriveCount);
    readText(attributes, "encryptionPhysicalDriveCount", encryptionPhysicalDriveCount);
    readText(attributes, "encryptedLogicalDriveCount", encryptedLogicalDriveCount);
    readText(attributes, "internalPortCount", internalPortCount);
    readText(attributes, "externalPortCount", externalPortCount);
    readFlag(attributes, "raid1WriteBuffering", raid1WriteBuffering);
    readSigned(attributes, "maxParallelConsistencyCheckCount", maxParallelConsistencyCheckCount);
    readSigned(attributes, "parallelConsistencyCheckCount", parallelConsistencyCheckCount);
    readBoundedText(attributes, "firmwareBootVersion", firmwareBootVersion.get(), VersionTextSize);
    // The number is asked for only when the file gives one, so a controller without it keeps the
    // address it already has. It is read whole here just as in build, and both reads use the same
    // list.
    if (attributes.Exists("controllerID"))
        address.setAdapterID(wholeUnsigned(attributes, "controllerID", UINT64_MAX));
    readSigned(attributes, "maxTopLevelLogicalDrives", maxTopLevelLogicalDrives);
    readUnsigned(attributes, "reservedInBeginning", reservedInBeginning);
    readUnsigned(attributes, "reservedInEnd", reservedInEnd);
    readSigned(attributes, "maxSnapshots", maxSnapshots);
    readSigned(attributes, "minStripeSize", minStripeSize);
    readSigned(attributes, "maxStripeSize", maxStripeSize);
    readLimit(attributes, "maxGlobalSpares", LIMIT_MAX_GLOBAL_SPARES);
    readBoundedText(attributes, "deviceVendor", deviceVendor);
    readBoundedText(attributes, "deviceName", deviceName);
    readUnsigned(attributes, "pciVendorID", pciVendorID);
    readUnsigned(attributes, "pciDevice", pciDevice);
    readUnsigned(attributes, "pciDeviceID", pciDeviceID);
    readUnsigned(attributes, "pciSubVendorID", pciSubVendorID);
    readUnsigned(attributes, "pciSubDeviceID", pciSubDeviceID);
    readUnsigned(attributes, "pciBus", pciBus);
    readUnsigned(attributes, "pciFunction", pciFunction);
    readText(attributes, "wwnPort", wwnPort);
    readTrueFalse(attributes, "sataNCQSupported", sataNCQSupported);
    readTrueFalse(attributes, "TembraDirty", TembraDirty);
    readTrueFalse(attributes, "isClustered", isClustered);
    readSigned(attributes, "batStatus", batStatus);
    readTrueFalse(attributes, "batTempWarning", batTempWarning);
    readTrueFalse(attributes, "batReconditionRequired", batReconditionRequired);
    readSigned(attributes, "batFullCapacity", batFullCapacity);
    readSigned(attributes, "batRemainingCapacity", batRemainingCapacity);
    readSigned(attributes, "batCurrentDraw", batCurrentDraw);
    readSigned(attributes, "blbuStatus", blbuStatus);
    readTrueFalse(attributes, "blbuPresent", blbuPresent);
    readTrueFalse(attributes, "asyncRescanActive", asyncRescanActive);
    readSigned(attributes, "versionMatchStatus", versionMatchStatus);
    readUnsigned(attributes, "maxNumPhy", maxNumPhy);
    readUnsigned(attributes, "maxSasPorts", maxSasPorts);
    readUnsigned(attributes, "serialNum0", serialNum0);
    readUnsigned(attributes, "serialNum1", serialNum1);
    readBoundedText(attributes, "serialNumber", serialNumber);
    readSigned(attributes, "heatSensorTemperature", heatSensorTemperature);
    readSigned(attributes, "heatSensorThresholdLo", heatSensorThresholdLo);
    readSigned(attributes, "heatSensorThresholdHi", heatSensorThresholdHi);
    // Two attribute names feed the one field. The order matters when a file gives both:
    // "fsaLongSerialNum" is read second and its value is the one that stays.
    readUnsigned(attributes, "longSerialNum", longSerialNum);
    readUnsigned(attributes, "fsaLongSerialNum", longSerialNum);
    readUnsigned(attributes, "maxSimpleVolumes", maxSimpleVolumes);
    // Reads the settings of the table on either family, without applying the family's own limits.
    // A performanceMode of 5, for example, is stored here through the firmware API row even on a
    // framework-family controller; only refuseAttributesNotAsWritten holds that family to 0, 21 or
    // 29.
    readWrittenAttributes();
}

// Parses the comma-separated expander addresses back into the controller's slots, the reverse of
// onBoardExpandersText. Without the attribute the slots are left as they are.
void Adapter::readOnBoardExpanders()
{
    if (!attributes.Exists("onBoardExpanders"))
        return;
    std::string text(attributes.GetValue("onBoardExpanders"));
    if (text.size() > OnBoardExpandersTextLimit)
        text.resize(OnBoardExpandersTextLimit);
    // Entries of 16 hexadecimal digits separated by ","; the controller has
    // two slots and further entries are ignored. An entry that is short or
    // holds other characters keeps zeros from its first unreadable pair on.
    size_t start = 0;
    // The second condition ends the loop after a trailing comma, where start equals the length of
    // the text. The slots that remain are then not touched.
    for (size_t slot = 0; slot < OnBoardExpanderSlots && start < text.size(); ++slot) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string::npos ? text.size() : comma;
        // The bytes are declared inside the loop so that each entry starts from zeros. An entry
        // that breaks off early would otherwise keep the tail of the one before it.
        uint8_t bytes[ExpanderAddressSize] = {};
        // Both characters of a pair must lie before the comma or the end of the text, so a single
        // digit left over is not read. In "50g0" the first pair gives 5 * 16 + 0 = 80, the second
        // stops at 'g', and the other bytes stay zero.
        for (size_t i = 0; i < ExpanderAddressSize && start + 2 * i + 1 < end; ++i) {
            int high = hexDigit(text[start + 2 * i]);
            int low = hexDigit(text[start + 2 * i + 1]);
            if (high < 0 || low < 0)
                break;
            bytes[i] = static_cast<uint8_t>(high * 16 + low);
        }
        // The slot is set even if nothing in the entry could be read, so an empty entry still uses
        // up its slot and the next one goes to the slot after it.
        setOnBoardExpander(slot, bytes);
        // This has to be tested before the step below: npos is the largest size_t, so npos + 1
        // would wrap to 0 and the first entry would be read again into the next slot.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// Writes the slots as pairs of lower-case hexadecimal digits, separated by commas. A slot of zeros
// alone counts as not set and is left out, and an empty result tells writeTo to leave out the
// attribute.
std::string Adapter::onBoardExpandersText() const
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t(&slot)[ExpanderAddressSize] : onBoardExpanders) {
        bool empty = true;
        for (uint8_t byte : slot)
            empty = empty && byte == 0;
        if (empty)
            continue;
        // The text is still empty until a first slot has been written, so a comma appears only
        // between entries and not ahead of the first, even if slots were skipped before it.
        if (!text.empty())
            text += ',';
        for (uint8_t byte : slot) {
            // The high half of the byte goes first, as the reader expects. The byte 165 becomes
            // "a5", which is read back as 10 * 16 + 5 = 165.
            text += digits[byte >> 4];
            text += digits[byte & 0x0f];
        }
    }
    return text;
}

// Writes the settings that both output forms have in common. A name written here must not be
// written by writeTo or writeToXML as well, since a saved configuration that gives an attribute
// twice is refused.
void Adapter::writeSharedSettings(Writer* writer) const
{
    // On a framework-family controller the table in writtenAttributes requires this name and
    // several of those below, such as "waitForCacheRoom" and "postPromptTimeout". If one were
    // dropped or renamed here, refuseAttributesNotAsWritten would refuse the saved file.
    writer->writeBool("degradedPerformanceOptimization", degradedPerformanceOptimization);
    writer->writeBool("inconsistencyRepairPolicy", inconsistencyRepairPolicy);
    writer->writeBool("waitForCacheRoom", waitForCacheRoom);
    writer->writeBool("consistencyCheckInconsistencyNotification", consistencyCheckInconsistencyNotification);
    writer->writeInt("postPromptTimeout", postPromptTimeout);
    writer->writeString("cacheRatio", cacheRatio.c_str());
    writer->writeBool("noBatteryWriteCache", noBatteryWriteCache);
    writer->writeBool("ssdCachingRaid5WriteBackEnabled", ssdCachingRaid5WriteBackEnabled);
    writer->writeString("ssdCachingVersion", ssdCachingVersion.c_str());
    writer->writeString("cacheBackupPowerSource", cacheBackupPowerSource.c_str());
    writer->writeString("batteryOrCapacitorCount", batteryOrCapacitorCount.c_str());
    writer->writeString("batteryOrCapacitorStatus", batteryOrCapacitorStatus.c_str());
    writer->writeString("capacitorTemperature", capacitorTemperature.c_str());
    writer->writeString("numberOfPorts", numberOfPorts.c_str());
    writer->writeBool("bootController", bootController);
    writer->writeString("primaryBootVolume", primaryBootVolume.c_str());
    writer->writeString("secondaryBootVolume", secondaryBootVolume.c_str());
    writer->writeString("encryption", encryption.c_str());
    writer->writeString("driverName", driverName.c_str());
    writer->writeBool("driverSupportsZorvikSSDLintra", driverSupportsZorvikSSDLintra);
    writer->writeString("pciAddress", pciAddress.c_str());
    writer->writeString("hostSerialNumber", hostSerialNumber.c_str());
    writer->writeString("controllerZMRMode", controllerZMRMode.c_str());
    writer->writeString("arrayCount", arrayCount.c_str());
    writer->writeString("logicalDriveCount", logicalDriveCount.c_str());
    writer->writeString("physicalDriveCount", physicalDriveCount.c_str());
    writer->writeString("dataLogicalDriveCount", dataLogicalDriveCount.c_str());
    writer->writeString("cacheArrayCount", cacheArrayCount.c_str());
    writer->writeString("cacheLogicalDriveCount", cacheLogicalDriveCount.c_str());
    writer->writeString("dataPhysicalDriveCount", dataPhysicalDriveCount.c_str());
    writer->writeString("cachePhysicalDriveCount", cachePhysicalDriveCount.c_str());
    writer->writeString("sparePhysicalDriveCount", sparePhysicalDriveCount.c_str());
    writer->writeString("unassignedPhysicalDriveCount", unassignedPhysicalDriveCount.c_str());
    writer->writeString("encryptionPhysicalDriveCount", encryptionPhysicalDriveCount.c_str());
    writer->writeString("encryptedLogicalDriveCount", encryptedLogicalDriveCount.c_str());
    writer->writeString("internalPortCount", internalPortCount.c_str());
    writer->writeString("externalPortCount", externalPortCount.c_str());
    // For the framework family each share must be a multiple of 5 from 0 to 100, and the two must
    // add up to 100 or both be 0. So 75 and 25 are accepted on reading back, while 70 and 20 fail
    // on the sum and 33 and 67 on the step.
    writer->writeInt("readCachePercentage", readCachePercentage);
    writer->writeInt("writeCachePercentage", writeCachePercentage);
    writer->writeBool("raid1WriteBuffering", raid1WriteBuffering);
    writer->writeInt("maxParallelConsistencyCheckCount", maxParallelConsistencyCheckCount);
    writer->writeInt("parallelConsistencyCheckCount", parallelConsistencyCheckCount);
}

// Writes the full tree's form of the controller, with state, limits and counts that the user
// configuration leaves out. The feature flags must stay the last thing written.
void Adapter::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writer->writeString("controllerWWN", controllerWWN);
    writer->writeInt("controllerType", adapterType);
    writer->writeInt("controllerStatus", adapterStatus);
    writer->writeString("biosVersion", biosVersion.get());
    writer->writeString("firmwareVersion", firmwareVersion.get());
    writer->writeString("driverVersion", driverVersion.get());
    writer->writeString("kavuVersion", kavuApiVersion.get());
    writer->writeInt("physicalSlot", physicalSlot);
    writer->writeBool("unattended", unattended);
    writer->writeInt("maxLogicalDrives", maxLogicalDrives);
    writer->writeInt("maxArrays", maxArrays);
    writer->writeInt("maxSpannedArrays", maxSpannedArrays);
    writer->writeInt("maxChannels", maxChannels);
    writer->writeInt("maxID", maxID);
    writer->writeInt("maxDevicesPerArray", maxDevicesPerArray);
    writer->writeInt("maxControllers", maxControllers);
    writer->writeInt("maxJBODs", maxJBODs);
    writer->writeULong("buildNum", buildNum);
    writer->writeULong("firmwareBuildNum", firmwareBuildNum);
    writer->writeULong("biosBuildNum", biosBuildNum);
    writer->writeULong("driverBuildNum", driverBuildNum);
    writer->writeInt("alarmState", alarmState);
    // The user configuration saves this same field as "automaticFailOver". The reading table
    // accepts either name and requires at least one of them.
    writer->writeBool("autoFailoverEnabled", autoFailoverEnabled);
    writer->writeBool("spareActivationMode", spareActivationMode);
    writer->writeInt("sasHDCacheMode", sasHDCacheMode);
    writer->writeInt("sataHDCacheMode", sataHDCacheMode);
    writer->writeInt("defaultLDTaskPriority", defaultLDTaskPriority);
    writer->writeInt("performanceMode", performanceMode);
    writer->writeULong("supportedPerformanceModes", supportedPerformanceModes);
    writer->writeInt("functionalMode", functionalMode);
    writer->writeBool("ddrCachePreservationEnabled", ddrCachePreservationEnabled);
    writer->writeInt("ddrCacheState", ddrCacheState);
    writer->writeUInt("ddrCachePreservedTotalPercentage", ddrCachePreservedTotalPercentage);
    // Minutes of the day: 8:30 is written as 510. The reading table takes 0 to 1440, and a larger
    // number leaves the field at its default and gets the file refused when it is played.
    writer->writeULong("pmStayAwakeStart", pmStayAwakeStart);
    writer->writeULong("pmStayAwakeStop", pmStayAwakeStop);
    writer->writeULong("pmSpinupLimitInternal", pmSpinupLimitInternal);
    writer->writeULong("pmSpinupLimitExternal", pmSpinupLimitExternal);
    writer->writeLong("pmUTCtoLocalTimeDiff", pmUTCtoLocalTimeDiff);
    writer->writeBool("runTimeBIOSEnabled", runTimeBIOSEnabled);
    writer->writeBool("arrayBBSSupportEnabled", arrayBBSSupportEnabled);
    writer->writeBool("physicalDrivesDisplayedDuringPOSTEnabled", physicalDrivesDisplayedDuringPOSTEnabled);
    writer->writeInt("backplaneMode", backplaneMode);
    writer->writeInt("biosHaltOnMissingDriveCount", biosHaltOnMissingDriveCount);
    // These three are saved under names that differ from the fields' names, so renaming a field
    // must not carry over to the text.
    writer->writeInt("pcietype", hostBusType);
    writer->writeInt("pciespeed", hostBusSpeed);
    writer->writeInt("pcielinkwidth", hostBusLinkWidth);
    writer->writeString("cacheSerialNumber", cacheSerialNumber.c_str());
    writer->writeBool("raid6QVGStatus", raid6QVGStatus);
    writer->writeString("hardwareRevision", hardwareRevision.c_str());
    writer->writeInt("rebuildPriority", rebuildPriority);
    writer->writeInt("expandPriority", expandPriority);
    writer->writeInt("consistencyCheckMode", consistencyCheckMode);
    writer->writeInt("latency", latency);
    writer->writeInt("consistencyCheckDelay", consistencyCheckDelay);
    writer->writeBool("parallelConsistencyCheck", parallelConsistencyCheck);
    // For the framework family only -1, 0, 2, 4, 8, 16 and 32 are accepted on reading, so a depth
    // of 8 comes back while a 6 would have the file refused.
    writer->writeInt("queueDepth", queueDepth);
    writer->writeInt("monitorAndPerformanceDelay", monitorAndPerformanceDelay);
    writer->writeBool("elevatorSort", elevatorSort);
    writeSharedSettings(writer);
    std::string expanders = onBoardExpandersText();
    if (!expanders.empty())
        writer->writeString("onBoardExpanders", expanders.c_str());
    // The limits in this block go out together and only for version 1. For another version neither
    // they nor the version number itself appear in the text.
    if (extendedLimitVersion == 1) {
        writer->writeUShort("extendedLimitVersion", 1);
        writer->writeUShort("maxRaid0PerAdapter", maxRaid0PerAdapter);
        writer->writeUShort("maxRaid1PerAdapter", maxRaid1PerAdapter);
        writer->writeUShort("maxRaid10PerAdapter", maxRaid10PerAdapter);
        writer->writeUShort("maxRaid1EPerAdapter", maxRaid1EPerAdapter);
        writer->writeUShort("maxRaid5PerAdapter", maxRaid5PerAdapter);
        writer->writeUShort("maxRaid50PerAdapter", maxRaid50PerAdapter);
        writer->writeUShort("maxRaid6PerAdapter", maxRaid6PerAdapter);
        writer->writeUShort("maxRaid60PerAdapter", maxRaid60PerAdapter);
        writer->writeUShort("maxRaidCapableDrivesPerAdapter", maxRaidCapableDrivesPerAdapter);
        writer->writeUShort("maxDrivesPerAdapter", maxDrivesPerAdapter);
        writer->writeUShort("maxRaidConnectorDrives", maxRaidConnectorDrives);
        writer->writeUShort("maxHbaConnectorDrives", maxHbaConnectorDrives);
        writer->writeUShort("maxExpanders", maxExpanders);
        writer->writeUShort("maxSpares", maxSpares);
        writer->writeUShort("maxDedicatedSpares", maxDedicatedSpares);
        writer->writeUShort("maxPooledSpares", maxPooledSpares);
        writer->writeUShort("maxArraysPerDrive", maxArraysPerDrive);
    }
    writer->writeUInt("maxPassthroughBufferSize", maxPassthroughBufferSize);
    writer->writeInt("verifyWriteSetting", verifyWriteSetting);
    writeReadBackTail(writer, true);
}

// Writes the shorter user configuration. Compared with writeTo it leaves out the controller's
// status and its limits, always gives the boot firmware version, and saves automatic failover
// under its other name.
void Adapter::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    writer->writeInt("controllerType", adapterType);
    writer->writeString("biosVersion", biosVersion.get());
    writer->writeString("firmwareVersion", firmwareVersion.get());
    writer->writeString("driverVersion", driverVersion.get());
    writer->writeString("kavuVersion", kavuApiVersion.get());
    writer->writeString("firmwareBootVersion", firmwareBootVersion.get());
    writer->writeULong("buildNum", buildNum);
    writer->writeULong("firmwareBuildNum", firmwareBuildNum);
    writer->writeULong("biosBuildNum", biosBuildNum);
    writer->writeULong("driverBuildNum", driverBuildNum);
    writer->writeInt("alarmState", alarmState);
    writer->writeInt("defaultLDTaskPriority", defaultLDTaskPriority);
    writer->writeInt("performanceMode", performanceMode);
    writer->writeInt("functionalMode", functionalMode);
    writer->writeULong("pmStayAwakeStart", pmStayAwakeStart);
    writer->writeULong("pmStayAwakeStop", pmStayAwakeStop);
    writer->writeULong("pmSpinupLimitInternal", pmSpinupLimitInternal);
    writer->writeULong("pmSpinupLimitExternal", pmSpinupLimitExternal);
    writer->writeLong("pmUTCtoLocalTimeDiff", pmUTCtoLocalTimeDiff);
    writer->writeInt("verifyWriteSetting", verifyWriteSetting);
    writer->writeBool("runTimeBIOSEnabled", runTimeBIOSEnabled);
    writer->writeBool("arrayBBSSupportEnabled", arrayBBSSupportEnabled);
    writer->writeBool("physicalDrivesDisplayedDuringPOSTEnabled", physicalDrivesDisplayedDuringPOSTEnabled);
    writer->writeString("bsuperCapSerialNumber", bsuperCapSerialNumber);
    writer->writeInt("backplaneMode", backplaneMode);
    writer->writeInt("biosHaltOnMissingDriveCount", biosHaltOnMissingDriveCount);
    writer->writeString("cacheSerialNumber", cacheSerialNumber.c_str());
    writer->writeBool("raid6QVGStatus", raid6QVGStatus);
    writer->writeString("hardwareRevision", hardwareRevision.c_str());
    writer->writeInt("rebuildPriority", rebuildPriority);
    writer->writeInt("expandPriority", expandPriority);
    writer->writeInt("consistencyCheckDelay", consistencyCheckDelay);
    writer->writeBool("parallelConsistencyCheck", parallelConsistencyCheck);
    writer->writeInt("queueDepth", queueDepth);
    writer->writeInt("monitorAndPerformanceDelay", monitorAndPerformanceDelay);
    writer->writeBool("elevatorSort", elevatorSort);
    writer->writeInt("latency", latency);
    writer->writeInt("consistencyCheckMode", consistencyCheckMode);
    writeSharedSettings(writer);
    writeUserFailover(writer);
    writeReadBackTail(writer, false);
}

void Adapter::writeUserFailover(Writer* writer) const
{
    // When a file gives both names of this setting, the table reads "automaticFailOver" first and
    // "autoFailoverEnabled" second, so the latter decides. A value out of form under either name
    // makes the read fail.
    writer->writeBool("automaticFailOver", autoFailoverEnabled);
}

void Adapter::writeReadBackTail(Writer* writer, bool fullTree) const
{
    // Only a controller read from a saved configuration holds a feature
    // set of its own (a back end's controller writes its own flags after
    // its own attributes). It is written back as the back end wrote it:
    // the boot firmware version, when its file gave one (the full tree
    // above leaves it out), and the feature flags last. The flags carry
    // the family, which decides how the drives' "assignedTo" lists and the
    // logical drives' chunks read back: without them the text written
    // would read back as a controller of the other family.
    if (features == nullptr)
        return;
    if (fullTree) {
        // The test looks at the list read from the file and not at the field, so a file that never
        // gave the version does not gain the attribute by being written again.
        if (attributes.Exists("firmwareBootVersion"))
            writer->writeString("firmwareBootVersion", firmwareBootVersion.get());
        features->writeTo(writer);
    } else {
        // writeToXML has already written the boot firmware version by now, so only the flags
        // remain. Repeating it here would give the attribute twice, which is refused on reading.
        features->writeToXML(writer);
    }
}
