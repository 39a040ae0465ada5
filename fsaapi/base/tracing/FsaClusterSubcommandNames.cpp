// The names of the cluster and disk-set subcommands.
#include "fsaapi/base/tracing/FsaCodeNames.h"

namespace {

// The codes fall into blocks that start at multiples of 256: 0 to 20, 256 to 258, 512 to 524 and
// 768 to 769. The upper byte thus picks the block and the lower byte the entry: 514 is 2 * 256 +
// 2, "CC_CLI_SHOW_MESSAGE_BUFFER". A code in a gap, such as 21 or 259, gives "Unknown".
constexpr FSA_CODE_NAME Names[] = {
    {0, "CL_NULL"},
    {1, "DS_INIT"},
    {2, "DS_RESCAN"},
    {3, "DS_CREATE"},
    {4, "DS_DELETE"},
    {5, "DS_ADD_DISK"},
    {6, "DS_REMOVE_DISK"},
    {7, "DS_MOVE_DISK"},
    {8, "DS_TAKE_OWNERSHIP"},
    {9, "DS_RELEASE_OWNERSHIP"},
    {10, "DS_FORCE_OWNERSHIP"},
    {11, "DS_GET_DISK_SET_PARAM"},
    {12, "DS_GET_DRIVE_PARAM"},
    {13, "DS_GET_SLICE_PARAM"},
    {14, "DS_GET_DISK_SETS"},
    {15, "DS_GET_DRIVES"},
    {16, "DS_SET_DISK_SET_PARAM"},
    {17, "DS_ONLINE"},
    {18, "DS_OFFLINE"},
    {19, "DS_ONLINE_CONTAINERS"},
    {20, "DS_FSAPRINT"},
    {256, "CL_CFG_SET_HOST_IDS"},
    {257, "CL_CFG_SET_PARTNER_HOST_IDS"},
    {258, "CL_CFG_GET_CLUSTER_CONFIG"},
    {512, "CC_CLI_CLEAR_MESSAGE_BUFFER"},
    {513, "CC_SRV_CLEAR_MESSAGE_BUFFER"},
    {514, "CC_CLI_SHOW_MESSAGE_BUFFER"},
    {515, "CC_SRV_SHOW_MESSAGE_BUFFER"},
    {516, "CC_CLI_SEND_MESSAGE"},
    {517, "CC_SRV_SEND_MESSAGE"},
    {518, "CC_CLI_GET_MESSAGE"},
    {519, "CC_SRV_GET_MESSAGE"},
    {520, "CC_SEND_TEST_MESSAGE"},
    {521, "CC_GET_BUSINFO"},
    {522, "CC_GET_PORTINFO"},
    {523, "CC_GET_NAMEINFO"},
    {524, "CC_GET_CONFIGINFO"},
    {768, "CQ_QUORUM_OP"},
    {769, "CL_LAST_COMMAND"},
};

} // namespace

// The FIB trace passes the first payload word of a cluster request here.
const char* FSA_API_XLATE_CL_SUBCMD(uint32_t code) { return FsaCodeName(Names, code); }
