// What the expander and enclosure commands share: the SES-2 enclosure
// device a command line names (by channel and device, and on a
// framework-family controller also by connector), the refusal texts of a
// wrong connector or enclosure, and an expander's SAS address as text.
#pragma once

#include <cstdint>
#include <string>

class Adapter;
class NexlorPlugin;
class SES2EnclosureDevice;
struct _Expander_Info;

namespace EnclosureAddressing {

// The flag of SMP pass-through to expanders.
// A number the command line did not give.
constexpr uint32_t Unset = 0x7FFFFFFF;

// The SES-2 enclosure device at the channel and device, or null after
// "The device specified does not exist." or "The device specified is not
// an enclosure device." on standard output.
SES2EnclosureDevice* enclosureAt(Adapter* controller, int32_t channel, int32_t device);

// The controller's SES-2 enclosure device cabled to the connector at the
// channel and device; null after the connector's refusal text: a connector
// the controller does not have, a connector without an enclosure, or no
// such expander.
SES2EnclosureDevice* enclosureOnConnector(Adapter* controller, int32_t connector, int32_t channel, int32_t device);

// The enclosure a command addresses: the one at the channel and device
// and, on a framework-family controller, cabled to the connector; null
// after the refusal text.
SES2EnclosureDevice* addressedEnclosure(Adapter* controller, uint32_t connector, int32_t channel, int32_t device);

// The words "Controller# ENCLOSURE [Connector#]" from argv[2] on: the
// controller number (0-based) and, on a framework-family controller, the
// connector. 0 with `next` at the word after them; 3 for a word that does
// not fit; 6 for a controller the library does not have.
int parseEnclosurePrefix(char** argv, int argc, NexlorPlugin* library, int32_t& controller, uint32_t& connector,
                         int& next);

// The number of the controller's SAS connectors.
unsigned long connectorCount(Adapter* controller);
// One of the controller's connectors has this connector ID.
bool hasConnector(Adapter* controller, uint32_t connector);

void printInvalidConnector(int32_t connector);
void printConnectorWithoutEnclosure();

// A framework-family record's stored text; a firmware-API record's eight
// address bytes as sixteen upper-case hexadecimal digits.
std::string expanderAddressText(const _Expander_Info& expander, bool secondFamily);

// A model that names the controller's virtual sideband enclosure.
bool isVirtualSgpio(const SES2EnclosureDevice* enclosure);

} // namespace EnclosureAddressing
