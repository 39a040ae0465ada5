// The values that travel with several general-information steps of the
// controller object: texts made from the record, and groups of fields that
// both the full read and the refresh of the changing part copy.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"

#include <string>

class QorAdapter;
class QorGeneralInfoFields;

struct QorAdapterValueSteps {
    // "%04X.%u.%u", with " (%c%u)" of the stepping letter and step when the
    // board id has bit 15 set and the letter is not beyond "Z".
    static std::string hardwareRevisionText(const FSA_REVISION& revision);
    // The long form: the twelve bytes of the three serial words, ending at
    // the first zero byte; the short form: serial word 0 in hexadecimal.
    static std::string serialNumberText(const FSA_GENERAL_INFO2& info, bool longSerial);
    // The capacitor backup unit's status values and, with flag bits 5 and
    // 6, its charge, life-time and learn-cycle values.
    static void superCapValues(QorAdapter& adapter, const QorGeneralInfoFields& f);
    // The stay-awake switches and days of the power-management flags.
    static void stayAwakeFlags(QorAdapter& adapter, const QorGeneralInfoFields& f);
    // The SSD-cache read and write balance factors (sign-extended).
    static void balanceFactors(QorAdapter& adapter, const QorGeneralInfoFields& f);
};
