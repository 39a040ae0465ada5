/*
 * Builds task records and turns them into XML, singly or as a collection. A record names its
 * object by logical drive number or by address, and that choice decides which one is written. Each
 * toXML uses a writer of its own and copies the text out before that writer goes away.
 */
#include "RaidModel/Interface/records/controller/Progress.h"

#include "RaidModel/Interface/writers/XMLWriter.h"

namespace {

// The writer's text as a string; the writer owns its buffer.
std::string textOf(const XMLWriter& writer, const char* text)
{
    return text == nullptr ? std::string() : std::string(text, writer.getStrSize());
}

}  // namespace

// Leaves logicalDrive at Unset even if the address names one, so toXML writes the address.
Progress::Progress(EnumTaskType typeIN, Addr addr, EnumTaskState statusIN, unsigned long percentIN)
    : type(typeIN), deviceAddr(addr), status(statusIN), percent(percentIN)
{
}

Progress::Progress(EnumTaskType typeIN, unsigned long logicalDriveIN, EnumTaskState statusIN,
                   unsigned long percentIN)
    : type(typeIN), logicalDrive(logicalDriveIN), status(statusIN), percent(percentIN)
{
}

void Progress::setDeviceAddr(const Addr& addr)
{
    deviceAddr = addr;
    // Once this is a set ID, toXML writes the logical drive number in place of the address.
    logicalDrive = addr.getLogicalDriveID();
}

bool Progress::operator==(const Progress& other) const
{
    // Percent counts too, so two snapshots of one task taken at 10 and 20 percent are unequal.
    return type == other.type && logicalDrive == other.logicalDrive && status == other.status &&
           percent == other.percent && deviceAddr.IsEqual(other.deviceAddr) &&
           priority == other.priority && taskID == other.taskID &&
           explanation == other.explanation;
}

std::string Progress::toXML() const
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.addTag("<Progress ");
    writer.writeULong("type", static_cast<uint32_t>(type));
    if (logicalDrive == Unset)
        writer.writeAddr(deviceAddr);
    else
        writer.writeULong("logicalDrive", static_cast<uint32_t>(logicalDrive));
    writer.writeULong("status", static_cast<uint32_t>(status));
    writer.writeULong("percent", static_cast<uint32_t>(percent));
    writer.writeULong("furtherInformation", static_cast<uint32_t>(explanation));
    writer.writeInt("priority", priority);
    // Keeps the low 32 bits and reads them as signed: 0xFFFFFFFF is written as -1.
    writer.writeInt("taskID", static_cast<int32_t>(static_cast<uint32_t>(taskID)));
    writer.addTag(" />");
    return textOf(writer, text);
}

void ProgressCollection::writeTo(Writer* writer) const
{
    for (const Progress& record : records)
        writer->addTag(record.toXML().c_str());
}

std::string ProgressCollection::toXML() const
{
    char* text = nullptr;
    XMLWriter writer(&text);
    writer.addTag("<ProgressCollection> ");
    writeTo(&writer);
    writer.addTag(" </ProgressCollection>");
    return textOf(writer, text);
}
