#pragma once

#include <string>

namespace Ogre {
class InstancedEntity;
}

namespace vtl::visual {

// A new instance of the shared mesh of the scene's instance manager `manager`
// in `material`, its batch in render-queue group 60. Frame markers come out
// as line lists; the arrow as triangles. Render thread only.
Ogre::InstancedEntity* CreateInstance(const std::string& manager, const std::string& material);

// Returns the instance to its batch.
void DestroyInstance(Ogre::InstancedEntity* entity);

} // namespace vtl::visual
