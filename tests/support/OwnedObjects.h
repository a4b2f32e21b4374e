#pragma once

#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <vector>

namespace korvelle::test {

// Unregisters (when still registered as themselves) and deletes objects a
// test made, newest first, as removing them from a station would.
inline void DeleteOwnedObjects(std::vector<sdf::SdfObject*>& owned)
{
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        if (sdf::SdfManager::ExistsAs((*it)->getId()) && sdf::SdfManager::Get((*it)->getId()) == *it)
            sdf::SdfManager::Remove((*it)->getId());
        delete *it;
    }
    owned.clear();
}

} // namespace korvelle::test
