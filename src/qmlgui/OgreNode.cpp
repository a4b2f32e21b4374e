#include "qmlgui/OgreNode.h"

#include "visual/Camera.h"
#include "visual/OgreStateReset.h"
#include "visual/Scene.h"

#include "common/AppLogger.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <qsgtexture_platform.h>

#include <Ogre.h>

#include <exception>
#include <mutex>

namespace vtl::gui {

namespace {
int textureCount = 0;
}

OgreNode::OgreNode(QQuickWindow* w) : window(w)
{
    setTextureCoordinatesTransform(QSGSimpleTextureNode::NoTransform);
    setOwnsTexture(true);
    connect(window, &QQuickWindow::beforeRendering, this, &OgreNode::render, Qt::DirectConnection);
}

OgreNode::~OgreNode()
{
    if (!textureName.empty())
        Ogre::TextureManager::getSingleton().remove(textureName, Ogre::RGN_DEFAULT);
}

bool OgreNode::prepare(const QSize& pixels)
{
    if (pixels == size && renderTexture)
        return true;
    auto& textures = Ogre::TextureManager::getSingleton();
    if (!textureName.empty())
        textures.remove(textureName, Ogre::RGN_DEFAULT);
    textureName = "vtl_view_" + std::to_string(++textureCount);
    Ogre::TexturePtr texture =
        textures.createManual(textureName, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, unsigned(pixels.width()),
                              unsigned(pixels.height()), 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    visual::Camera::Get()->setRenderTarget(target);
    renderTexture = target;
    size = pixels;

    unsigned glId = 0;
    texture->getCustomAttribute("GLID", &glId);
    QSGTexture* wrapped = QNativeInterface::QSGOpenGLTexture::fromNative(glId, window, pixels,
                                                                        QQuickWindow::TextureHasAlphaChannel);
    setTexture(wrapped);
    setRect(0, 0, pixels.width(), pixels.height());
    frameWanted = true;
    return true;
}

void OgreNode::render()
{
    if (!renderTexture || !frameWanted)
        return;
    frameWanted = false;
    visual::Scene* scene = visual::Scene::Get();
    std::lock_guard lock(scene->mutex());
    window->beginExternalCommands();
    try {
        visual::ResetOgreGlState();
        Ogre::Root& root = Ogre::Root::getSingleton();
        root._fireFrameStarted();
        static_cast<Ogre::RenderTexture*>(renderTexture)->update();
        root._fireFrameRenderingQueued();
        root._fireFrameEnded();
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("3D view frame failed: ") + error.what());
    }
    window->endExternalCommands();
}

} // namespace vtl::gui
