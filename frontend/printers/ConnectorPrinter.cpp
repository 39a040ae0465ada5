/*
 * Prints the SAS connectors of a controller as a nested listing: the connectors, the lanes below
 * each one, and the phy of each lane. printConnectors finds the connectors and passes them one by
 * one to printConnector, which collects the lanes and hands them to printLane. An empty level is
 * reported in words, so a gap in the object tree stays visible in the output.
 */
#include "frontend/printers/ControllerPrinter.h"

#include "RaidLib/library/FilterCollection.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

using namespace Listing;

namespace {

void printLane(SASLaneInfo* lane)
{
    header(1, format("Lane #%d", static_cast<int>(lane->getLaneID())));
    line(2, "Channel ID", format("%u", lane->getChannelID()));
    line(2, "Device ID", format("%u", lane->getDeviceID()));
    line(2, "SAS Address", lane->getSASaddress());
    line(2, "PHY Identifier", format("%u", lane->getPhyID()));
    separator();
    header(2, "Lane SAS Phy Information");
    separator();
    if (SASPhy* phy = lane->getSASPhy()) {
        line(3, "SAS Address", phy->getSASaddress());
        // An attached address that begins with the digit 0 is taken as nothing attached, and the
        // three lines about the far end and the link rate are left out.
        if (phy->getAttachedSASaddress()[0] != '0') {
            line(3, "Attached PHY Identifier",
                 format("%u", static_cast<unsigned>(phy->getAttachedPhyID())));
            line(3, "Attached SAS Address", phy->getAttachedSASaddress());
            line(3, "Negotiated Logical Link Rate",
                 getNegotiatedPhyLinkRateString(phy->getNegPhyLinkRate()));
        }
    } else {
        // The last argument widens the field so that the sentence fits whole.
        header(3, format("No SAS Phy information available for lane #%d",
                         static_cast<int>(lane->getLaneID())),
               65);
    }
    write("\n");
}

void printConnector(Adapter* a, SASConnector* connector)
{
    header(1, format("Connector #%d", static_cast<int>(connector->getConnectorID())));
    line("Connector Name", connector->getConnectorName());
    // Both the feature and a Brisnel controller are required; otherwise the connector shows only
    // its number, name and lanes.
    if (featureOf(a, featOstquinSupport) == 1 && isBrisnelController(a)) {
        // While a mode change is outstanding, the pending mode is shown with a transit mark in
        // place of the current one.
        if (connector->isConnectorModeChanged())
            line("Functional Mode",
                 format("%s(Transit Mode)",
                        getStringForConnectorMode(connector->getPendingFunctionalMode())));
        else
            line("Functional Mode", getStringForConnectorMode(connector->getFunctionalMode()));
        line("Connector Location", connector->getConnectorLocation());
        line("SAS Address", connector->getSASaddress());
        write("\n");
    }
    std::vector<SASLaneInfo*> lanes = below<SASLaneInfo>(connector, "SASLaneInfo", true);
    if (lanes.empty()) {
        // Wide enough for the whole text (a 45-column field would cut it).
        header(1, format("No lane information available for connector #%d",
                         static_cast<int>(connector->getConnectorID())),
               65);
    } else {
        const std::string rule = "   " + std::string(67, '-') + "\n";
        write("\n" + rule);
        header(1, "Lane Information");
        write(rule);
        for (SASLaneInfo* lane : lanes)
            printLane(lane);
    }
    write("\n");
}

} // namespace

void printConnectors(Adapter* a)
{
    if (a == nullptr)
        return;
    const std::string rule = std::string(70, '-') + "\n";
    write("\n" + rule + "Connector Information\n" + rule);
    std::vector<SASConnector*> connectors = below<SASConnector>(a, "SASConnector", true);
    // The section heading is already out by now, so a controller without connectors shows the
    // heading followed by this single line.
    if (connectors.empty()) {
        header(1, "No connector information available");
        return;
    }
    for (SASConnector* connector : connectors)
        printConnector(a, connector);
}
