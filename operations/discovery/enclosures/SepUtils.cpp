/*
 * Folds a product identification in one of two ways. An expander, recognised by its first three
 * characters, is judged by the firmware family of the controller above it; any other product goes
 * through the alias table. One mutex at file scope is held for the whole lookup, the walk up the
 * device tree included.
 */
#include "operations/discovery/enclosures/SepUtils.h"

#include "common/synchronization/ProcessMutex.h"
#include "common/synchronization/ScopedMutexLock.h"
#include "operations/discovery/enclosures/EnclosureProductNames.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/enclosures/SEPVocabulary.h"

namespace SepUtils {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

Common::Synchronization::ProcessMutex GPIDmutex;

constexpr std::size_t PrefixLength = 3;

bool startsLike(const std::string& id, const char* model)
{
    return id.compare(0, PrefixLength, model, PrefixLength) == 0 && id.size() >= PrefixLength;
}

// The device itself or the nearest device above it with a controller name;
// the root when none has one.
const Core::Device* referenceOf(const Core::Device& device)
{
    // The result is borrowed, not owned: it stays usable only as long as the tree holds that
    // device.
    const Core::Device* current = &device;
    while (current->hasParent() && !current->hasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME)) {
        const Common::shared_ptr<Core::Device> parent = current->pParent();
        if (!parent)
            break;
        current = parent.get();
    }
    return current;
}

} // namespace

std::string getProductId(Common::shared_ptr<Core::Device> device)
{
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(GPIDmutex);
    if (!device || !device->hasAttribute(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID))
        return std::string();
    const std::string id = device->getValueFor(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID);

    const bool internal = startsLike(id, Operations::InternalExpanderId);
    if (internal || startsLike(id, Operations::ExternalExpanderId)) {
        // Both outcomes return from here, so an expander identification is never looked up among
        // the aliases.
        if (referenceOf(*device)->hasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                    Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX))
            return internal ? Operations::InternalExpanderId : Operations::ExternalExpanderId;
        return id;
    }
    // The comparison includes the space padding, so a row matches only when the whole string
    // agrees; the first matching row wins.
    for (std::size_t i = 0; i < Operations::ProductAliasCount; ++i)
        if (id == Operations::ProductAliases[i].alias)
            return Operations::ProductAliases[i].familyId;
    return id;
}

} // namespace SepUtils
