// The simulated adapter sits below the firmware API and names the CT
// statuses it answers container commands with itself; here each is held
// to the API's CT_STATUS_* name, so the simulated adapter answers what the
// API reads or the tests do not build.
#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "simulator/aac/AacCtStatus.h"

namespace {

static_assert(Sim::AacCtStatus::PagedDone == CT_STATUS_PAGED_DONE &&
                  Sim::AacCtStatus::PagedFirstPage == CT_STATUS_PAGED_FIRST_PAGE &&
                  Sim::AacCtStatus::PagedNoData == CT_STATUS_PAGED_NO_DATA && Sim::AacCtStatus::Ok == CT_STATUS_OK &&
                  Sim::AacCtStatus::NoSuchDevice == CT_STATUS_DEVICE_NOT_FOUND &&
                  Sim::AacCtStatus::NoData == CT_STATUS_NO_DATA,
              "the simulated adapter's CT statuses");

} // namespace
