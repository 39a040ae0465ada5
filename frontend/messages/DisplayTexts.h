// The display texts of the object model's states, levels and settings. Each
// function turns one code into a constant text with static storage, and a
// code outside its table into the table's fallback.
#pragma once

#include "RaidLib/types/Addr.h"

const char* getAdapterStatus(int code);
const char* getLogicalSubState(int code);
const char* getLogicalState(int state, int subState);
const char* getPhysicalState(int code);
const char* getTaskPriority(int code);
const char* getBackplaneModeString(int code);
const char* getPerfModeString(int code);
const char* getPowerMgtStateString(unsigned long code);
const char* getTaskState(int code);
const char* getTaskType(int code, const Addr& addr);
const char* getRaid5EEState(int code);
const char* getSupportStatus(unsigned long code);
const char* getSAFTEFanState(unsigned short code);
const char* getSAFTEPowerSupplyState(unsigned short code);
const char* getSES2State(unsigned short code);
const char* getSES2TempSensorState(unsigned short code);
const char* getTransferSpeed(int code);
const char* getDeviceType(int code);
const char* getRAIDLevelString(int code);
const char* getLatencySettingString(int code);
const char* getBUStatusString(int code);
const char* getBuLearnStatusString(int code);
const char* getStringForAdapterMode(int code);
const char* getStringForConnectorMode(int code);
const char* getStringForGlobalPhysicalDevicesWriteCachePolicy(int code);
const char* getStringForBootVolumeType(int code);
const char* getStringForDriveConfigType(int code);
const char* getVerifyWriteSettingString(int code);
const char* getNegotiatedPhyLinkRateString(int code);
// The truth-value texts read only the low byte of the value.
const char* getTembraSettingString(unsigned value);
// "Enabled" or "Disabled": the NCQ setting, the statistics collection.
const char* getLowByteEnabledString(unsigned value);
// The preferred setting of the SSD cache, for reads and for writes alike.
const char* getTembraPreferredSettingString(int code);
const char* getTembraStatus(int code);
const char* getTembraWriteCachePolicySettingString(int code);
const char* getHistBufferSevLevelString(int code);
const char* getAdapterAlarmStateString(int code);
const char* getConsistencyCheckModeString(int code);
const char* getStringForInterfaceType(int code);
