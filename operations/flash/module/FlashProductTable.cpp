// The product map and the minimum-revision map over the catalog in use.
#include "operations/flash/module/FlashProductInfo.h"

#include "common/containers/Map.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"

#include <mutex>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;

std::mutex s_tableMutex;
const FlashProductCatalog* s_catalog = nullptr;
// Product id to its row; the rows live in the catalog, the generic one in
// static storage, and none is ever freed.
Common::map<std::string, const FlashProductInfo*> s_FlashProductInfoMap;
Common::map<std::string, float> s_FirmwareVersionMap;

const FlashProductCatalog& catalogLocked() { return s_catalog != nullptr ? *s_catalog : builtInFlashProducts(); }

void fillProductInfoMapLocked()
{
    if (!s_FlashProductInfoMap.empty())
        return;
    const FlashProductCatalog& catalog = catalogLocked();
    for (std::size_t i = 0; i < catalog.rowCount; ++i)
        s_FlashProductInfoMap[catalog.rows[i].productId] = &catalog.rows[i].info;
    s_FlashProductInfoMap[PRODUCT_ID_GENERIC_SEP] = &GenericSepFlashInfo;
}

void fillFirmwareVersionMapLocked()
{
    if (!s_FirmwareVersionMap.empty())
        return;
    const FlashProductCatalog& catalog = catalogLocked();
    for (std::size_t i = 0; i < catalog.rowCount; ++i)
        s_FirmwareVersionMap[catalog.rows[i].productId] = catalog.rows[i].minimumRevision;
}

bool listed(const FlashProductList& list, const std::string& productId)
{
    for (std::size_t i = 0; i < list.count; ++i)
        if (productId == list.ids[i])
            return true;
    return false;
}

template <class Test>
bool underLock(Test test)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    return test(catalogLocked());
}

} // namespace

void useFlashProducts(const FlashProductCatalog* catalog)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    s_catalog = catalog;
    s_FlashProductInfoMap.clear();
    s_FirmwareVersionMap.clear();
}

void initializeProductInfoMap()
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    fillProductInfoMapLocked();
}

namespace FlashProducts {

bool find(const std::string& productId, FlashProductInfo& info)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    fillProductInfoMapLocked();
    const auto row = s_FlashProductInfoMap.find(productId);
    if (row == s_FlashProductInfoMap.end())
        return false;
    info = *row->second;
    return true;
}

bool minimumRevision(const std::string& productId, float& minimum)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    fillFirmwareVersionMapLocked();
    const auto row = s_FirmwareVersionMap.find(productId);
    if (row == s_FirmwareVersionMap.end())
        return false;
    minimum = row->second;
    return true;
}

bool isResetOption(const std::string& productId)
{
    return underLock([&](const FlashProductCatalog& c) { return listed(c.resetOption, productId); });
}

bool isBinaryImage(const std::string& productId)
{
    return underLock([&](const FlashProductCatalog& c) {
        return productId == PRODUCT_ID_GENERIC_SEP || listed(c.binaryImage, productId);
    });
}

bool isProductTextMatch(const std::string& productId)
{
    return underLock([&](const FlashProductCatalog& c) { return listed(c.productTextMatch, productId); });
}

bool isShiftedAddress(const std::string& productId)
{
    return underLock(
        [&](const FlashProductCatalog& c) { return c.shiftedAddress != nullptr && productId == c.shiftedAddress; });
}

bool isDeviceNumberOrder(const std::string& productId)
{
    return underLock([&](const FlashProductCatalog& c) { return listed(c.deviceNumberOrder, productId); });
}

} // namespace FlashProducts

bool canPerformReset(FlashProductInfo& info, Core::OperationReturn result)
{
    const char* const FlashError = Interface::FlashMod::OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR;
    if (info.flashMode != FlashMode::DeferredThenReset)
        return false;
    if (result.hasAttributeAndIs(Status::ATTR_NAME_STATUS, Status::ATTR_VALUE_STATUS_SUCCESS))
        return true;
    if (!info.resetAfterFlashError)
        return false;
    if (result.hasAttribute(Status::ATTR_NAME_OPERATION_RETURN_LIST)) {
        const Core::AttributeValue value = result.getPublicValueFor(Status::ATTR_NAME_OPERATION_RETURN_LIST);
        if (!value.holds<Common::list<Core::OperationReturn>>())
            return true;
        for (const Core::OperationReturn& entry : value.get<Common::list<Core::OperationReturn>>())
            if (!entry.hasAttributeAndIs(Status::ATTR_NAME_STATUS, FlashError))
                return false;
        return true;
    }
    return result.hasAttributeAndIs(Status::ATTR_NAME_STATUS, FlashError);
}

} // namespace Operations
