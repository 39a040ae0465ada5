// A simulated BMIC controller whose configuration writes take effect: once
// a write is accepted, the read that reports the same data answers what was
// written. Set Controller Parameters (63h) becomes the answer of Sense
// Controller Parameters (64h), Set Logical Drive Configuration (51h) that
// of Sense Logical Drive Configuration (50h) for the same logical drive, and
// Set MNP Delay (62h) the delay word of Sense MNP Status (72h), and Set
// Surface Analysis Delay (60h) the delay word and (when not zero) the
// current parallel scan count of Sense Surface Status (70h), and Set
// Controller Cache Configuration Status (C0h, drive index 0) the answer of
// Sense Controller Cache Configuration Status (C1h) (new cache sizes also
// becoming the read and write percentages it reports), and Set Maintenance
// (16h) the answer of Sense Maintenance (17h), and a write through the
// NVRAM pass-through (46h) the answer of its reads of the same I2C id. A
// refused
// write (an injected fault) changes nothing. Until a test sets its own, the
// cache configuration status is a plain 512-byte one: every drive's cache
// on, no extended map; the maintenance record is a 512-byte one with no
// drive blinking.
//
// The logical drives that configuration writes make or take away are
// counted too: Identify Controller (11h) answers its configured count
// changed by the drives written configured (assigned drives at byte 10)
// that its senses had shown unconfigured, and back. A configured record
// written with the volume's blocks or the blocks per member at 0 is
// answered with them worked out, as the firmware does. A logical drive
// that a configuration write made and that has no Identify Logical Drive
// (10h) answer of its own gets one, its volume label the one Label Logical
// Drive (57h) wrote; a fault injected for that read as "invalid field in
// CDB" reads as such a missing answer. A drive taken away by a
// configuration write loses the identify, status, original-configuration
// and mirror-pair answers the machine gave its number, so a drive made again there is a new one.
//
// A label written for any other logical drive becomes the volume label of
// its Identify Logical Drive answer, provided the label names the volume
// identifier that identify answered last; a label for another identifier
// is refused. Change Logical Drive Configuration (54h) of a configured
// drive becomes its configuration as a set does, the volume and member
// blocks worked out anew for a changed level, stripe or size. A
// configuration write or change that alters the layout of a drive already
// configured (its RAID level, parity groups, stripe or sizes) starts a
// transformation: from then on Sense Logical Drive Status (12h) reports
// the drive as expanding, half its blocks left.
//
// Join/Split Logical Drive (5Eh) splits a mirror or joins its halves again
// (see WriteBackSplitMirror.cpp). Mirror Drive Pair Info (5Dh) of a drive
// the machine set no answer for gives the pairs of the mirrored drive held
// under that number now (see WriteBackMirrorPairs.cpp). Reorder Logical
// Drives (56h) exchanges the numbers of the logical drives its map swaps
// (see WriteBackRenumber.cpp).
#pragma once

#include "simulator/bmic/BmicController.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Sim {

class WriteBackBmicController : public BmicController {
public:
    WriteBackBmicController();
    // The plain cache configuration status: zeros but its total length.
    static std::vector<uint8_t> plainCacheStatus();
    // The plain maintenance record: zeros but its total length.
    static std::vector<uint8_t> quietMaintenance();

    // The Sense MNP Status answer the delay is written into (512 zero bytes
    // unless set).
    void setMnpStatus(std::vector<uint8_t> bytes);
    // The Sense Surface Status answer the surface-delay settings are
    // written into (8192 zero bytes unless set).
    void setSurfaceStatus(std::vector<uint8_t> bytes);

protected:
    ScsiAnswer answer(const ScsiExchange& exchange) override;

private:
    // Byte 0 (or, at FFh, the word at 154) of an Identify Controller answer
    // moved by the drives configured since.
    void countConfigured(std::vector<uint8_t>& identify) const;
    // Clear Controller Configuration (6Eh): for the whole configuration
    // (action 1) each logical drive known configured senses the unassigned
    // configuration again; other actions change nothing.
    void clearConfiguration(const std::vector<uint8_t>& request);
    // The identity of a logical drive this controller made: a label and a
    // volume identifier of its own.
    std::vector<uint8_t> madeIdentity(uint16_t number) const;
    // Reads the layout and identity changes show through: a written label
    // in the identity, a transformation in the status; the last sensed
    // configuration and identifier are kept.
    void showChanges(uint8_t opcode, uint16_t number, std::vector<uint8_t>& answer);
    // A configuration write of drive `number`: a transformation starts when
    // it changes the layout of the drive's last known configuration.
    void noteConfiguration(uint16_t number, const std::vector<uint8_t>& record);
    // A label for a drive this controller did not make; false (refused)
    // when it names another volume identifier than identify answered.
    bool noteLabel(uint16_t number, const std::vector<uint8_t>& label);
    // A changed record's blocks of the volume and per member, worked out
    // again from its layout when that differs from the drive's last known
    // one.
    void rederiveSizes(uint16_t number, std::vector<uint8_t>& record) const;
    // Bypass Volume State (52h) or Accept Media Exchange (E0h) of drive
    // `number` puts it back in service: its status then reads OK, neither
    // failed in an expansion nor waiting for a media exchange.
    void noteReenable(uint8_t opcode, uint16_t number);
    void showReenabled(uint16_t number, std::vector<uint8_t>& status) const;
    // Join/Split Logical Drive for drive `number`: false (refused, nothing
    // changed) when the record names no split or join this controller can
    // carry out.
    bool joinOrSplit(uint16_t number, const std::vector<uint8_t>& record);
    // A logical drive taken away takes the answers the machine was built
    // with for its number (identity, status, original configuration,
    // mirror pairs) along: a drive
    // made again under that number answers as one made here.
    void forgetMachineAnswers(uint16_t number);
    // Drive `number` is no longer configured: its record, label and state go.
    void unconfigure(uint16_t number);
    // The Mirror Drive Pair Info answer of drive `number` from the
    // configuration it has now; false when it is not a configured mirror.
    bool mirrorPairsNow(uint16_t number, std::vector<uint8_t>& answer) const;
    // The pairs of logical-drive numbers a Reorder Logical Drives buffer
    // exchanges, the lower first; and carrying them out.
    static std::vector<std::pair<uint16_t, uint16_t>> exchangedNumbers(const std::vector<uint8_t>& buffer);
    void renumber(const std::vector<uint8_t>& buffer);

    // Whether each logical-drive number is configured, as the last sense
    // or write of its configuration said.
    std::map<uint16_t, bool> configured_;
    int configuredChange_ = 0;
    // The labels of the drives configuration writes made (the ones whose
    // identity this controller answers where the machine set none).
    std::map<uint16_t, std::vector<uint8_t>> madeLabels_;
    std::map<uint16_t, std::vector<uint8_t>> configurations_;
    std::map<uint16_t, uint32_t> identifiers_;
    std::map<uint16_t, std::vector<uint8_t>> writtenLabels_;
    std::set<uint16_t> reenabled_;
    std::map<uint16_t, uint64_t> transforming_; // blocks of the volume
    // The configuration each split mirror had before its split, by the
    // number it kept: a rollback gives the mirror back as it was.
    std::map<uint16_t, std::vector<uint8_t>> beforeSplit_;
    std::vector<uint8_t> mnpStatus_ = std::vector<uint8_t>(512, 0);
    std::vector<uint8_t> surfaceStatus_ = std::vector<uint8_t>(8192, 0);
};

} // namespace Sim
