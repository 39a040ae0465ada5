// The outcome of one BMIC or SCSI command: how far it got (the low-level
// transport status), the controller's command status, the SCSI status and
// the decoded sense bytes; and the two process-wide tables that turn an
// outcome into the status word an operation publishes.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/containers/List.h"

#include <cstdint>

class SCSIStatus {
public:
    // An entry of the status description list; 0xFFFF / 0xFF match anything.
    struct StatusDescription {
        unsigned short commandStatus;
        unsigned char scsiStatus;
        unsigned char senseKey;
        unsigned char asc;
        unsigned char ascq;
        const char* text;
    };
    // An entry of the low-level list; the status is matched exactly.
    struct LowLevelStatusDescription {
        int lowLevelStatus;
        const char* text;
    };

    static const char* const DEFAULT_SUCCESS;
    static const char* const DEFAULT_FAILURE;
    static const char* const DEFAULT_COMMUNICATION_ERROR;

    static constexpr unsigned short AnyCommandStatus = 0xFFFF;
    // The command status of a command the controller refused with sense
    // data.
    static constexpr unsigned short CheckConditionCommandStatus = 0x00FF;
    static constexpr unsigned char Any = 0xFF;

    SCSIStatus() = default;
    virtual ~SCSIStatus() = default;

    int i32LowLevelStatus() const { return m_lowLevelStatus; }
    unsigned short wCommandStatus() const { return m_commandStatus; }
    unsigned char bScsiStatus() const { return m_scsiStatus; }
    unsigned char bSenseKey() const { return m_senseKey; }
    unsigned char bASC() const { return m_asc; }
    unsigned char bASCQ() const { return m_ascq; }
    // Sense byte 16 in the high byte, sense byte 17 in the low byte.
    unsigned short wSenseKeyInfo() const
    {
        return Common::ByteReader(m_senseKeySpecific, sizeof m_senseKeySpecific).be16(1);
    }
    // True when the command was delivered to the controller or device.
    bool reached() const { return m_reached; }

    // The status word of this outcome.
    const char* statusDescription() const;
    // Whether statusDescription() names the outcome (always for a command
    // that was not delivered, otherwise only when an entry matches).
    bool hasStatusDescription() const;

    static void AddStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                     const unsigned char& senseKey, const unsigned char& asc,
                                     const unsigned char& ascq, const char* text);
    static void RemoveStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                        const unsigned char& senseKey, const unsigned char& asc,
                                        const unsigned char& ascq);
    static void AddStatusDescription(const int& lowLevelStatus, const char* text);
    static void RemoveStatusDescription(const int& lowLevelStatus);

    // Low-level status of a command that never left: nothing came back,
    // not even an error.
    static constexpr int NotDeliveredStatus = -1;

protected:
    // The first matching entry of the status list, or null.
    const StatusDescription* matchingDescription() const;

    // A fresh outcome before a command is sent: delivered, all words zero.
    void resetOutcome();
    // The command did not reach the controller or device.
    void markNotDelivered(int lowLevelStatus);
    // The command was delivered but answered with fewer bytes than the
    // record needs: its status word is a failure whatever the words say.
    void markIncompleteAnswer() { m_incompleteAnswer = true; }

    bool m_reached = false;
    int m_lowLevelStatus = 0;
    unsigned short m_commandStatus = 0;
    unsigned char m_scsiStatus = 0;
    unsigned char m_senseKey = 0;
    unsigned char m_asc = 0;
    unsigned char m_ascq = 0;
    unsigned char m_senseKeySpecific[3] = {};
    bool m_incompleteAnswer = false;
};

// The lists, with their initial entries added on first use.
Common::list<SCSIStatus::StatusDescription>& getStatusDescriptionList();
Common::list<SCSIStatus::LowLevelStatusDescription>& getLowLevelStatusDescriptionList();
