/*
 * Builds a controller's channels from explicit values, from another channel or from configuration
 * XML, sorts the devices below them and writes their attributes out again. Reading runs from a
 * parsing constructor into the shared readElement, which stores the element's attributes, attaches
 * the devices and lets Channel::build turn the stored attributes into fields; the SATA and SCSI
 * kinds then pick up one extra field each. Attaching a device leads to descendantAdded, which
 * stamps the channelID on it, so the channelID has to be known before the first device is read.
 * The operations on the bus itself return Ret(-1) here and change nothing.
 */
#include "RaidModel/Interface/objects/physical/Channel.h"

#include "RaidLib/text/SimpleXmlParser.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/serialisation/ElementReader.h"
#include "RaidModel/Interface/objects/enclosures/Enclosure.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/objects/physical/OpticalDrive.h"
#include "RaidModel/Interface/objects/physical/OtherDevice.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/physical/TapeDrive.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <cstring>
#include <memory>

namespace {

// Passed to setInitElements by the parsing constructor of the matching kind, before the first
// attribute is appended.
constexpr unsigned long ChannelAttributeCount = 4;
constexpr unsigned long SASChannelAttributeCount = 4;
constexpr unsigned long SATAChannelAttributeCount = 5;
constexpr unsigned long SCSIChannelAttributeCount = 7;

// The device an element of a channel stands for, read from the parser;
// null for an element the channel does not read. Only SAS channels read
// SES-2 enclosure devices.
RaidObject* readDevice(Adapter* adapter, Channel* channel, SimpleXmlParser& parser,
                       bool withEnclosureDevices)
{
    // The caller has already ruled out a null name, which strcmp must not be given, and stands on
    // a start tag. The name alone picks the class to construct.
    const char* element = parser.getTagName();
    // Without the flag this element goes on to the tests below like any other name.
    if (withEnclosureDevices && std::strcmp(element, "SESEnclosureDevice") == 0)
        return new SES2EnclosureDevice(adapter, channel, parser);
    if (std::strcmp(element, "HardDrive") == 0)
        return new HardDrive(adapter, channel, parser);
    if (std::strcmp(element, "TapeDrive") == 0)
        return new TapeDrive(adapter, channel, parser);
    if (std::strcmp(element, "CDROMDrive") == 0)
        return new CDROMDrive(adapter, channel, parser);
    if (std::strcmp(element, "Enclosure") == 0)
        return new Enclosure(adapter, channel, parser);
    if (OtherDevice::isElementName(element))
        return new OtherDevice(adapter, channel, parser);
    // An unknown name is no error: readElement moves on to the next tag.
    return nullptr;
}

}  // namespace

Channel::Channel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Channel::Channel()");
}

Channel::Channel(Adapter* adapterIN, unsigned long channelID, EnumChannelType type,
                 EnumSpeed speed)
    : adapter(adapterIN), transferSpeed(speed), channelType(type)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Channel::Channel(Adapter *, ...)");
    address.setChannelID(channelID);
}

// Delegates with the source's own controller, so that a single constructor decides what a copy
// takes over.
Channel::Channel(const Channel& other) : Channel(other.adapter, other) {}

// RaidObject() is default-built rather than copied, so the parsed attributes and the children stay
// with the source. The device lists are not in the initializer list and start empty.
Channel::Channel(Adapter* adapterIN, const Channel& other)
    : RaidObject(), adapter(adapterIN), transferSpeed(other.transferSpeed),
      channelType(other.channelType)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Channel::Channel(const Channel &)");
    address.setChannelID(other.address.getChannelID());
}

// Delegating to Channel() completes the object before the body runs, so an exception that leaves
// the body still runs ~Channel. The member defaults, SPEED_UNSET and CHANNEL_TYPE_SCSI, stay in
// force when the element does not name a speed or a type.
Channel::Channel(Adapter* adapterIN, SimpleXmlParser& parser) : Channel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "Channel::Channel(SimpleXmlParser &xmlParser...)");
    adapter = adapterIN;
    attributes.setInitElements(ChannelAttributeCount);
    readElementOrDiscardChildren([&] { readElement(adapterIN, parser, false); });
}

// Does not assign the base part: the target keeps its own children and parsed attributes.
Channel& Channel::operator=(const Channel& other)
{
    if (this != &other) {
        adapter = other.adapter;
        address.setChannelID(other.address.getChannelID());
        transferSpeed = other.transferSpeed;
        channelType = other.channelType;
    }
    return *this;
}

Channel::~Channel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "Channel::~Channel()");
}

const char* Channel::typeName() const { return "Channel"; }

const char* Channel::serializedName() const { return "Channel"; }

// Controllers are compared as pointers, so channel 1 of two controller objects is two channels.
// Speed and type play no part. The operator is not virtual: a comparison through Channel
// references leaves out the extra test of the derived kinds.
bool Channel::operator==(const Channel& other) const
{
    return adapter == other.adapter && address.getChannelID() == other.address.getChannelID();
}

void Channel::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    // Comes before the class test, so that descendants other than physical devices get the number
    // too.
    descendant->getAddr().setChannelID(address.getChannelID());
    if (!descendant->isInstanceOf("PhysicalDevice"))
        return;
    // A physical device lands in two lists: this one and one of the four chosen by class below. A
    // hard drive is therefore in physicalDevices and hardDrives, while a device that answers to
    // none of the three tested names is in physicalDevices and otherPhysicalDevices.
    physicalDevices.push_back(descendant);
    if (descendant->isInstanceOf("HardDrive"))
        hardDrives.push_back(descendant);
    else if (descendant->isInstanceOf("Enclosure"))
        enclosures.push_back(descendant);
    else if (descendant->isInstanceOf("SES2EnclosureDevice"))
        ses2EnclosureDevices.push_back(descendant);
    else
        otherPhysicalDevices.push_back(descendant);
}

// Goes through all five lists without asking for the class, so it undoes descendantAdded whichever
// branch was taken there. A new typed list has to be added here as well, or it would keep a
// pointer to a removed device.
void Channel::descendantRemoved(RaidObject* descendant)
{
    RaidObject::descendantRemoved(descendant);
    for (RaidObjectList* list :
         {&hardDrives, &enclosures, &ses2EnclosureDevices, &physicalDevices, &otherPhysicalDevices})
        dropEntry(*list, descendant);
}

Ret Channel::identifyDevice(bool) { return Ret(-1); }

// Refuses the request and leaves the transferSpeed field as it is.
Ret Channel::setTransferSpeed(EnumSpeed) { return Ret(-1); }

// Works on the attributes already stored by readElement. A field whose attribute is absent keeps
// the value from construction: a SATA channel read without "channelType" stays CHANNEL_TYPE_SATA.
void Channel::build()
{
    initBaseAttributes();
    if (attributes.Exists("transferSpeed"))
        transferSpeed = static_cast<EnumSpeed>(attributes.GetULong("transferSpeed"));
    if (attributes.Exists("channelType"))
        channelType = static_cast<EnumChannelType>(attributes.GetULong("channelType"));
}

// The form for kinds without SES-2 enclosure devices; the SATA and SCSI builds use it.
void Channel::readElement(Adapter* adapterIN, SimpleXmlParser& parser)
{
    readElement(adapterIN, parser, false);
}

void Channel::readElement(Adapter* adapterIN, SimpleXmlParser& parser, bool withEnclosureDevices)
{
    adapter = adapterIN;
    do {
        // In a do-while loop, continue jumps to the condition, so each skipped step still advances
        // the parser. The null test protects the name comparisons further down.
        if (parser.getTagName() == nullptr)
            continue;
        if (atElement(parser, serializedName())) {
            // The channel's own end tag ends the reading and the parser is left standing on it,
            // not past it.
            if (parser.isTagEnd())
                break;
            // Children are stamped with the channelID at the moment they are added, so a channelID
            // that came after a device would not reach it. The child count tells whether devices
            // are attached already.
            refuseAttributeAfterChildren(parser, getChildCount());
            // A step at the channel's element may carry no attribute; then there is nothing to
            // store.
            if (parser.getAttrName() != nullptr) {
                attributes.Append(parser.getAttrName(), parser.getAttrValue());
                // Devices read later in the element take this channelID.
                if (std::strcmp(parser.getAttrName(), "channelID") == 0)
                    address.setChannelID(attributes.GetULong("channelID"));
            }
            continue;
        }
        // Only a start tag can open a device; other steps inside the channel are passed over.
        if (!parser.isTagStart())
            continue;
        // The pointer owns the new device until release() hands it to addChild, which puts it into
        // the tree.
        std::unique_ptr<RaidObject> device(
            readDevice(adapter, this, parser, withEnclosureDevices));
        if (device != nullptr)
            addChild(device.release());
    } while (parser.parseNext());
    // Runs whether the end tag or the end of the input stopped the loop. The class name pins the
    // base version, so an override of build() in a derived class is not called from here.
    Channel::build();
}

// The shared part of the output for all kinds, with the base attributes first. The same speed goes
// out under two names, of which Channel::build reads "transferSpeed" back. A null kind leaves
// "type" out, as for a plain Channel.
void Channel::writeChannelAttributes(Writer* writer, const char* kind) const
{
    RaidObject::writeTo(writer);
    writer->writeInt("transferSpeed", transferSpeed);
    writer->writeInt("channelSpeed", transferSpeed);
    writer->writeInt("channelType", channelType);
    if (kind != nullptr)
        writer->writeString("type", kind);
}

void Channel::writeTo(Writer* writer) const { writeChannelAttributes(writer, nullptr); }

// --- SAS ---

SASChannel::SASChannel() : Channel(nullptr, 0, CHANNEL_TYPE_SAS, SPEED_UNSET)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SASChannel::SASChannel()");
}

SASChannel::SASChannel(Adapter* adapterIN, unsigned long channelID, EnumSpeed speed)
    : Channel(adapterIN, channelID, CHANNEL_TYPE_SAS, speed)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SASChannel::SASChannel(Adapter *, ...)");
}

SASChannel::SASChannel(const SASChannel& other) : SASChannel(other.adapter, other) {}

SASChannel::SASChannel(Adapter* adapterIN, const SASChannel& other) : Channel(adapterIN, other)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SASChannel::SASChannel(const SASChannel &)");
}

// SASChannel() sets CHANNEL_TYPE_SAS before anything is read, so the type holds unless the element
// brings its own "channelType".
SASChannel::SASChannel(Adapter* adapterIN, SimpleXmlParser& parser) : SASChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SASChannel::SASChannel(SimpleXmlParser &xmlParser...)");
    adapter = adapterIN;
    attributes.setInitElements(SASChannelAttributeCount);
    readElementOrDiscardChildren([&] { build(adapterIN, parser); });
}

SASChannel& SASChannel::operator=(const SASChannel& other)
{
    Channel::operator=(other);
    return *this;
}

SASChannel::~SASChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "SASChannel::~SASChannel()");
}

// Accepts two spellings of the class name, then asks the base classes, so a SAS channel also
// answers to "Channel".
bool SASChannel::isInstanceOf(const char* name) const
{
    return isClassName(name, "SASChannel") || isClassName(name, "SasChannel") ||
           Channel::isInstanceOf(name);
}

const char* SASChannel::typeName() const { return "SASChannel"; }

// The kinds share one element name, and readElement looks for it; the "type" written by writeTo
// tells them apart.
const char* SASChannel::serializedName() const { return "Channel"; }

void SASChannel::writeTo(Writer* writer) const { writeChannelAttributes(writer, "sas"); }

void SASChannel::build(Adapter* adapterIN, SimpleXmlParser& parser)
{
    // The true is what sets SAS apart in reading: it admits the SES-2 enclosure devices.
    readElement(adapterIN, parser, true);
}

// Stricter than the base: channel 0 of the same controller at two speeds compares unequal here,
// but equal as a plain Channel.
bool SASChannel::operator==(const SASChannel& other) const
{
    return Channel::operator==(other) && transferSpeed == other.transferSpeed;
}

// --- SATA ---

SATAChannel::SATAChannel() : Channel(nullptr, 0, CHANNEL_TYPE_SATA, SPEED_UNSET)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SATAChannel::SATAChannel()");
}

SATAChannel::SATAChannel(Adapter* adapterIN, unsigned long channelID, EnumSpeed speed,
                         unsigned long ports)
    : Channel(adapterIN, channelID, CHANNEL_TYPE_SATA, speed), portCount(ports)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SATAChannel::SATAChannel(Adapter *, ...)");
}

SATAChannel::SATAChannel(const SATAChannel& other) : SATAChannel(other.adapter, other) {}

SATAChannel::SATAChannel(Adapter* adapterIN, const SATAChannel& other)
    : Channel(adapterIN, other), portCount(other.portCount)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SATAChannel::SATAChannel(const SATAChannel &)");
}

SATAChannel::SATAChannel(Adapter* adapterIN, SimpleXmlParser& parser) : SATAChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SATAChannel::SATAChannel(SimpleXmlParser &xmlParser...)");
    adapter = adapterIN;
    attributes.setInitElements(SATAChannelAttributeCount);
    readElementOrDiscardChildren([&] { build(adapterIN, parser); });
}

SATAChannel& SATAChannel::operator=(const SATAChannel& other)
{
    Channel::operator=(other);
    portCount = other.portCount;
    return *this;
}

SATAChannel::~SATAChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SATAChannel::~SATAChannel()");
}

bool SATAChannel::isInstanceOf(const char* name) const
{
    return isClassName(name, "SATAChannel") || isClassName(name, "SataChannel") ||
           Channel::isInstanceOf(name);
}

const char* SATAChannel::typeName() const { return "SATAChannel"; }

const char* SATAChannel::serializedName() const { return "Channel"; }

void SATAChannel::writeTo(Writer* writer) const
{
    writeChannelAttributes(writer, "sata");
    writer->writeULong("ports", portCount);
}

// readElement has to come first, since it fills the attributes tested here. Without "ports" the
// count stays at the 0 set by SATAChannel().
void SATAChannel::build(Adapter* adapterIN, SimpleXmlParser& parser)
{
    readElement(adapterIN, parser);
    if (attributes.Exists("ports"))
        portCount = static_cast<uint64_t>(attributes.GetLong("ports"));
}

// Unlike the SAS comparison this one ignores the speed.
bool SATAChannel::operator==(const SATAChannel& other) const
{
    return Channel::operator==(other) && portCount == other.portCount;
}

// --- SCSI ---

SCSIChannel::SCSIChannel() : Channel(nullptr, 0, CHANNEL_TYPE_SCSI, SPEED_UNSET)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SCSIChannel::SCSIChannel()");
}

SCSIChannel::SCSIChannel(Adapter* adapterIN, unsigned long channelID, unsigned long initiator,
                         EnumSpeed speed)
    : Channel(adapterIN, channelID, CHANNEL_TYPE_SCSI, speed), initiatorID(initiator)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SCSIChannel::SCSIChannel(Adapter *, ...)");
}

SCSIChannel::SCSIChannel(const SCSIChannel& other) : SCSIChannel(other.adapter, other) {}

SCSIChannel::SCSIChannel(Adapter* adapterIN, const SCSIChannel& other)
    : Channel(adapterIN, other), initiatorID(other.initiatorID)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SCSIChannel::SCSIChannel(const SCSIChannel &)");
}

SCSIChannel::SCSIChannel(Adapter* adapterIN, SimpleXmlParser& parser) : SCSIChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SCSIChannel::SCSIChannel(SimpleXmlParser &xmlParser...)");
    adapter = adapterIN;
    attributes.setInitElements(SCSIChannelAttributeCount);
    // SCSIChannel::build is virtual, and a constructor does not reach overrides of classes derived
    // from this one; the qualified name says so openly.
    readElementOrDiscardChildren([&] { SCSIChannel::build(adapterIN, parser); });
}

SCSIChannel& SCSIChannel::operator=(const SCSIChannel& other)
{
    Channel::operator=(other);
    initiatorID = other.initiatorID;
    return *this;
}

SCSIChannel::~SCSIChannel()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "SCSIChannel::~SCSIChannel()");
}

bool SCSIChannel::isInstanceOf(const char* name) const
{
    return isClassName(name, "SCSIChannel") || isClassName(name, "ScsiChannel") ||
           Channel::isInstanceOf(name);
}

const char* SCSIChannel::typeName() const { return "SCSIChannel"; }

const char* SCSIChannel::serializedName() const { return "Channel"; }

void SCSIChannel::writeTo(Writer* writer) const
{
    writeChannelAttributes(writer, "scsi");
    writer->writeULong("initiatorID", initiatorID);
}

// Refuses the change; initiatorID is set by construction, assignment and build only.
Ret SCSIChannel::setInitiatorID(unsigned long) { return Ret(-1); }

// The same order as for SATA: first the shared reading, then the one field of this kind, which
// stays 0 when the attribute is absent.
void SCSIChannel::build(Adapter* adapterIN, SimpleXmlParser& parser)
{
    readElement(adapterIN, parser);
    if (attributes.Exists("initiatorID"))
        initiatorID = static_cast<uint64_t>(attributes.GetLong("initiatorID"));
}

bool SCSIChannel::operator==(const SCSIChannel& other) const
{
    return Channel::operator==(other) && initiatorID == other.initiatorID;
}
