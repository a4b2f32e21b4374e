/*
 * Unregisters an owned object only while its id still leads to this very pointer, then deletes it.
 */
#include "layout/Ownership.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/SdfManager.h"

#include <exception>

namespace vtl::layout {

void releaseOwned(sdf::SdfObject* object) noexcept
{
    if (!object)
        return;
    const unsigned objectId = object->getId();
    try {
        if (sdf::SdfManager::ExistsAs(objectId) && sdf::SdfManager::Get(objectId) == object)
            sdf::SdfManager::Remove(objectId);
    } catch (const std::exception& error) {
        // Only a lookup racing another thread's removal can fail here.
        AppLogger::inst().error(common::format("object {} could not be unregistered: {}", objectId, error.what()));
    }
    // Also reached after an exception caught above; only a null object returns earlier.
    delete object;
}

} // namespace vtl::layout
