#pragma once

#include <QObject>
#include <QSGSimpleTextureNode>
#include <QSize>

#include <string>

class QQuickWindow;

namespace vtl::gui {

// The scene graph node that shows OGRE's render texture. The texture is made
// anew when the pixel size changes; OGRE draws into it before Qt Quick
// renders its frame.
class OgreNode : public QObject, public QSGSimpleTextureNode
{
    Q_OBJECT
public:
    explicit OgreNode(QQuickWindow* window);
    ~OgreNode() override;

    // Render thread, in the synchronisation step: makes the texture of that
    // size. False when there is none.
    bool prepare(const QSize& size);
    // Asks for one OGRE frame before the next Qt Quick frame.
    void requestFrame() { frameWanted = true; }

public slots:
    void render();

private:
    QQuickWindow* window;
    QSize size;
    std::string textureName;
    void* renderTexture = nullptr;
    bool frameWanted = true;
};

} // namespace vtl::gui
