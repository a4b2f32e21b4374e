// Kept apart from Qt: OGRE's GL loader and Qt's GL headers do not mix.
#include "visual/OgreStateReset.h"

#include <GL/gl3w.h>
#include <Ogre.h>
#include <OgreGL3PlusRenderSystem.h>
#include <OgreGL3PlusStateCacheManager.h>

namespace vtl::visual {

void ResetOgreGlState()
{
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glFrontFace(GL_CCW);
    auto* system = static_cast<Ogre::GL3PlusRenderSystem*>(Ogre::Root::getSingleton().getRenderSystem());
    system->_setViewport(nullptr);
    system->unbindGpuProgram(Ogre::GPT_VERTEX_PROGRAM);
    system->unbindGpuProgram(Ogre::GPT_FRAGMENT_PROGRAM);
    Ogre::GL3PlusStateCacheManager* cache = system->_getStateCacheManager();
    cache->clearCache();
    cache->initializeCache();
}

} // namespace vtl::visual
