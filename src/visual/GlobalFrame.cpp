/*
 * Draws a small triad of lettered axes that shows how the world lies relative to the camera. The
 * constructor builds one branch of scene nodes per axis and hooks a listener to the camera, which
 * calls beforeRender ahead of each rendering to turn the triad. Colour and screen position reach
 * the material as custom parameters 0 and 1 of each sub-entity, so a new position has to be
 * written to all of them.
 */
#include "visual/GlobalFrame.h"

#include "visual/Camera.h"
#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"

#include <Ogre.h>

#include <functional>
#include <memory>
#include <string>

namespace vtl::visual {

// Forwards the camera's callback to the frame's private beforeRender, hence the friendship. It
// keeps a plain pointer, and the frame owns it.
class FrameListener : public Ogre::Camera::Listener
{
public:
    explicit FrameListener(GlobalFrame* frame) : frame(frame) {}
    void cameraPreRenderScene(Ogre::Camera*) override { frame->beforeRender(); }

private:
    GlobalFrame* frame;
};

namespace {

// One branch of the triad. The rotation takes local +X onto the axis, so each branch is laid out
// along X and then turned as a whole.
struct AxisSpec
{
    const char* letter;
    Ogre::Quaternion rotation;
    Ogre::ColourValue colour;
};

// Every sub-entity of the entities attached at or below the node.
void forEachSubEntity(Ogre::SceneNode* node, const std::function<void(Ogre::SubEntity*)>& f)
{
    for (auto* object : node->getAttachedObjects())
        if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
            for (auto* sub : entity->getSubEntities())
                f(sub);
    for (auto* child : node->getChildren())
        forEachSubEntity(static_cast<Ogre::SceneNode*>(child), f);
}

} // namespace

GlobalFrame::GlobalFrame(Camera* cam) : camera(cam)
{
    listener = new FrameListener(this);
    Ogre::SceneManager* manager = camera->getScene()->GetSceneManager();
    node = manager->getRootSceneNode()->createChildSceneNode("GlobalFrame");
    camera->ogreCamera()->addListener(listener);

    const AxisSpec axes[3] = {
        {"X", Ogre::Quaternion::IDENTITY, Ogre::ColourValue(0.79f, 0.12f, 0.22f, 0.5f)},
        {"Y", Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Z),
         Ogre::ColourValue(0.09f, 0.66f, 0.32f, 0.5f)},
        {"Z", Ogre::Quaternion(Ogre::Radian(-Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Y),
         Ogre::ColourValue(0.25f, 0.54f, 0.71f, 0.5f)},
    };
    // Turns a mesh's own +Z onto the branch's +X; the shaft and the head both need it, the letter
    // does not.
    const Ogre::Quaternion alongX(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Y);
    for (int i = 0; i < 3; ++i) {
        const std::string letter = axes[i].letter;
        MeshManager* meshes = MeshManager::Get();
        // A letter's mesh is looked up by name and made only if it is not there yet. release()
        // gives up the unique ownership before the plain pointer goes to the manager.
        Mesh* letterMesh = meshes->hasMesh(letter) ? meshes->getMesh(letter) : nullptr;
        if (!letterMesh) {
            letterMesh = MeshManager::CreateTextMesh(letter, 1.0).release();
            meshes->addMesh(letterMesh);
        }
        const Box& box = letterMesh->getBoundingBox();
        const float cy = box.isValid() ? (box.min.y + box.max.y) / 2 : 0;

        Ogre::SceneNode* axis = node->createChildSceneNode(letter + "Axis");
        axis->setOrientation(axes[i].rotation);
        Ogre::SceneNode* shaft = axis->createChildSceneNode(letter + "Shaft");
        shaft->setOrientation(alongX);
        Ogre::SceneNode* head = axis->createChildSceneNode(letter + "Head", Ogre::Vector3(10, 0, 0), alongX);
        Ogre::SceneNode* text = axis->createChildSceneNode(letter + "Letter", Ogre::Vector3(15, -cy, 0));
        text->setScale(3, 3, 3);
        letterNodes[i] = text;

        const std::pair<Ogre::SceneNode*, std::string> parts[3] = {
            {shaft, "frame_axis_x_shaft"}, {head, "frame_axis_head"}, {text, letter}};
        for (const auto& [partNode, meshName] : parts) {
            Ogre::Entity* entity = manager->createEntity(meshName);
            // Infinite bounds always count as inside the view, so culling cannot drop the parts.
            // They are set on the mesh, which the entities of all three axes share for shaft and
            // head.
            entity->getMesh()->_setBounds(Ogre::AxisAlignedBox::BOX_INFINITE, true);
            // Ogre draws higher groups later, so these parts come after objects in the default
            // main group, 50.
            entity->setRenderQueueGroup(80);
            for (auto* sub : entity->getSubEntities()) {
                sub->setCustomParameter(0, Ogre::Vector4(axes[i].colour.r, axes[i].colour.g, axes[i].colour.b,
                                                         axes[i].colour.a));
                sub->setCustomParameter(1, Ogre::Vector4(screenPos[0], screenPos[1], 0, 0));
                sub->setMaterialName("GlobalFrame", Ogre::RGN_AUTODETECT);
            }
            partNode->attachObject(entity);
        }
    }
}

GlobalFrame::~GlobalFrame() { delete listener; }

void GlobalFrame::beforeRender()
{
    node->setPosition(0, 0, -800);
    // The inverse makes the triad turn against the camera: when the camera turns left by 30
    // degrees, the axes turn right by 30.
    node->setOrientation(camera->ogreCamera()->getDerivedOrientation().Inverse());
    // Cancels the turn inherited from the axis nodes, so the letters stay upright. It has to
    // follow the node's new orientation, because Ogre works out the local orientation from the
    // parent's current one.
    for (Ogre::SceneNode* letter : letterNodes)
        letter->_setDerivedOrientation(Ogre::Quaternion::IDENTITY);
}

void GlobalFrame::setScale(float s)
{
    if (scale <= 0)
        return;
    scale = s;
    setScreenPos(std::uint16_t(float(screenPos[0]) * s), std::uint16_t(float(screenPos[1]) * s));
    node->setScale(s, s, s);
}

void GlobalFrame::setScreenPos(std::uint16_t x, std::uint16_t y)
{
    screenPos[0] = x;
    screenPos[1] = y;
    forEachSubEntity(node, [x, y](Ogre::SubEntity* sub) { sub->setCustomParameter(1, Ogre::Vector4(x, y, 0, 0)); });
}

} // namespace vtl::visual
