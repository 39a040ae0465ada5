#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterValueSteps.h"

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorGeneralInfoFields.h"

void QorAdapterValueSteps::superCapValues(QorAdapter& a, const QorGeneralInfoFields& f)
{
    a.superCapBUStatus = static_cast<int>(f.SuperCapStatus());
    a.superCapBUFuelStatus = static_cast<int>(f.SuperCapFuelStatus());
    a.superCapBUStorageStatus = static_cast<int>(f.SuperCapStorageStatus());
    a.superCapBUFuelCurrentTemp = f.SuperCapFuelCurrentTemp();
    a.superCapBUFuelTempThreshold = f.SuperCapFuelTempThreshold();
    a.bsuperCapBUFuelLifeTimeMaxTemperature = f.SuperCapLifeTimeMaxTemperature();
    a.m_superCapValue0 = f.SuperCapValue0();
    for (unsigned k = 0; k < 7; ++k)
        a.m_superCapValues[k] = f.SuperCapValues(k);
    a.bsuperCapBUFuelVoltage = f.SuperCapValues(1);
    a.bsuperCapBUFuelLifeTimeMaxVoltage = f.SuperCapValues(2);
    a.bsuperCapBUFuelCurrentDraw = static_cast<int16_t>(f.SuperCapValues(3));
    a.bsuperCapBUHealth = f.SuperCapValues(5);
    if (qorBit(f.SuperCapFlags(), 5)) {
        a.bsuperCapBUFuelChargeLevel = f.SuperCapChargeLevel();
        a.bsuperCapBUFuelLifeTimeEstimate = static_cast<int>(f.SuperCapLifeTimeEstimate());
        char serial[16];
        f.SuperCapSerialNumber(serial);
        char text[sizeof serial + 1] = {};
        for (unsigned k = 0; k < sizeof serial && serial[k] != '\0'; ++k)
            text[k] = serial[k];
        a.setBsuperCapSerialNumber(text);
    }
    if (qorBit(f.SuperCapFlags(), 6)) {
        a.superCapBULearnStatus = f.SuperCapLearnStatus();
        a.superCapBUFuelPresentCapacitance = f.SuperCapPresentCapacitance();
        a.superCapBUTimeToScheduledLearn = f.SuperCapTimeToScheduledLearn();
    }
}

void QorAdapterValueSteps::stayAwakeFlags(QorAdapter& a, const QorGeneralInfoFields& f)
{
    if (qorBit(f.PowerManagementFlags(), 6))
        a.pmStayAwakeMainEnabled = true;
    if (qorBit(f.PowerManagementFlags(), 5))
        a.pmStayAwakeDaysSupported = true;
    if (f.PmStayAwakeDays() != 0)
        a.pmStayAwakeDays = f.PmStayAwakeDays();
}

void QorAdapterValueSteps::balanceFactors(QorAdapter& a, const QorGeneralInfoFields& f)
{
    a.rBalanceFactor = static_cast<uint64_t>(static_cast<int64_t>(f.ReadBalanceFactor()));
    a.wBalanceFactor = static_cast<uint64_t>(static_cast<int64_t>(f.WriteBalanceFactor()));
}
