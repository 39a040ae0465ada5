// The records of a controller's connector map that connectors and lanes
// are built from: a connector entry (12 bytes), a lane entry (16 bytes)
// and the four lane-bit words of one connector's host-bus-adapter values.
#pragma once

#include <cstdint>

struct FSA_CONNECTOR_INFO_STRUCT {
    uint8_t bytes[12]; // index, type, two unused bytes, name of up to 8 characters
};
static_assert(sizeof(FSA_CONNECTOR_INFO_STRUCT) == 12, "connector entry is 12 bytes");
typedef FSA_CONNECTOR_INFO_STRUCT fsa_connector_info_struct;

struct FSA_DEV_INFO_STRUCT {
    uint8_t bytes[16]; // channel and device word, connector, lane, phy, unused, SAS address
};
static_assert(sizeof(FSA_DEV_INFO_STRUCT) == 16, "lane entry is 16 bytes");
typedef FSA_DEV_INFO_STRUCT fsa_dev_info_struct;

// Bit n of each word stands for lane n of the connector.
struct CONNECTOR_OSTQUIN_INFO_STRUCT {
    uint32_t raidCapable;   // the lane can work in RAID mode
    uint32_t hbaCapable;    // the lane can work in host-bus-adapter mode
    uint32_t notHbaMode;    // the lane is not in host-bus-adapter mode
    uint32_t changingMode;  // the lane is changing mode
};
