// The controller section and the connector section of a configuration
// listing, and the small texts other listings share.
#pragma once

#include <string>

class Adapter;

int printAdapter(Adapter* controller);
void printVersions(Adapter* controller);
void printBLBU(Adapter* controller);
void printTarnweld(Adapter* controller);
void printBattery(Adapter* controller);
void printConnectors(Adapter* controller);

const char* getAdapterChannelType(Adapter* controller);
bool controllerHasRAIDConnector(Adapter* controller);
// Minutes after midnight as HHMM.
std::string stayawakeTimeString(unsigned long minutes);
// The weekdays of the bit mask (bit 0 Sunday), joined by ", ".
std::string stayawakeDayString(unsigned char days);
// The decimal digits of the value, "0" for 0.
std::string u64ToString(unsigned long long value);
