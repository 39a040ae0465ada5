// One SAS phy as the firmware API reports it: a phy of the controller
// itself (a child of the controller) or a phy of a SAS drive (a child of
// the drive).
#pragma once

#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "fsaapi/smart/FsaSasPhyInfo.h"

#include <cstdint>
#include <string>

class QorSASPhy : public SASPhy {
public:
    // A controller phy from its 80-byte record.
    explicit QorSASPhy(const FSA_SAS_PHY_INFO* record);
    // A drive phy from its descriptor (the SMP DISCOVER answer from its
    // byte 8 on).
    explicit QorSASPhy(const FSA_SAS_PHY_DESCRIPTOR* record);
    ~QorSASPhy() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    const char* serializedName() const override;

    // Takes the error counters of a newly read controller phy record.
    void updateSASPhyErrorLogs(const FSA_SAS_PHY_INFO* record);
    // The phy's DFE readings; only controller phys have them.
    Ret getPhySASDfeInfo(_DFE_RESP_STRUCT& response) override;
};

// Eight address bytes, most significant first, as 16 upper-case
// hexadecimal digits.
std::string qorSasAddressText(const uint8_t* bytes);
