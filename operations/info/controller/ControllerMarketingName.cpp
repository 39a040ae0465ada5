// The model names under which users see the controllers, by controller
// name.
#include "common/containers/Map.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace {

using namespace Interface::StorageMod::ArrayController;

struct MarketingNameRow {
    const char* controllerName;
    const char* modelName;
};

constexpr MarketingNameRow MarketingNameRows[] = {
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", "Stellix A1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A2", "Stellix A2 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A3", "Stellix A3 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A4", "Stellix A4 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A5", "Stellix A5 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_B5", "Stellix A5 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6", "Stellix A6 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STELLIX_A6E", "Stellix A6 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_R1", "Trollan R1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H1", "Trollan H1 Host Bus Adapter"},
    {"ATTR_VALUE_CONTROLLER_NAME_TROLLAN_H2", "Trollan H2 Host Bus Adapter"},
    {"ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V1", "Voxtral V1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_MERCAN_M1", "Mercan M1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_STRENK_S1", "Strenk S1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", "Dozner D1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P1", "Pursuvex P1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2", "Pursuvex P2 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P3", "Pursuvex P3 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T1", "Vorn Talonix T1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_QUARNEL_Q1", "Quarnel Q1 Array Controller"},
    {"ATTR_VALUE_CONTROLLER_NAME_GARNOL_G1", "Garnol G1 Array Controller"},
};

// Filled with every row on first use; never changed afterwards.
Common::map<std::string, std::string> s_ControllerMarketingNameList;

} // namespace

std::string ArrayControllerMarketingNameFor(Core::Device* device)
{
    if (s_ControllerMarketingNameList.empty())
        for (const MarketingNameRow& row : MarketingNameRows)
            s_ControllerMarketingNameList.insert(Common::pair<std::string, std::string>(row.controllerName, row.modelName));
    std::string result = "Brisnel";
    if (device == nullptr || !device->hasAttribute(ATTR_NAME_CONTROLLER_NAME))
        return result;
    auto row = s_ControllerMarketingNameList.find(device->getValueFor(ATTR_NAME_CONTROLLER_NAME));
    if (row != s_ControllerMarketingNameList.end())
        return row->second;
    if (device->hasAttribute(ATTR_NAME_CONTROLLER_VENDOR_ID) && device->hasAttribute(ATTR_NAME_CONTROLLER_PRODUCT_ID))
        return device->getValueFor(ATTR_NAME_CONTROLLER_VENDOR_ID) + " " +
               device->getValueFor(ATTR_NAME_CONTROLLER_PRODUCT_ID);
    return result;
}
