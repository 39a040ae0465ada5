// The physical side of a controller in a listing: every device, one channel
// with its devices, tape drives and enclosures.
#pragma once

class Adapter;
class Channel;
class PhysicalDevice;
class TapeDrive;

void printSASPhysicalDevices(Adapter* controller);
void printChannel(Adapter* controller, Channel* channel);
void printtapeDevice(Adapter* controller, TapeDrive* tape, int number);
void printEnclosure(Adapter* controller, PhysicalDevice* enclosure, int number);
// The fan lines of the enclosures of the quirk table.
void printQuirkEnclFanStatus(PhysicalDevice* enclosure, int fanCount);
