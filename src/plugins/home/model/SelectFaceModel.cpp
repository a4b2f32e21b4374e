/*
 * Stores the last face clicked in the 3D view as a shape, a body id and a face index, together
 * with a display text. Clicks arrive from the mouse handler and are dropped unless the model is
 * active.
 */
#include "plugins/home/model/SelectFaceModel.h"

#include "common/AppLogger.h"
#include "qmlgui/MouseHandler.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <TopoDS_Face.hxx>

namespace plugin::home {

SelectFaceModel::SelectFaceModel(QObject* parent) : QObject(parent), m_face(std::make_unique<TopoDS_Face>())
{
    if (auto* mouse = vtl::gui::MouseHandler::Get())
        connect(mouse, &vtl::gui::MouseHandler::faceClicked, this, &SelectFaceModel::onFaceClicked);
}

// Defined here because the header only forward-declares TopoDS_Face, and unique_ptr needs the
// complete type to delete it.
SelectFaceModel::~SelectFaceModel() = default;

const TopoDS_Face& SelectFaceModel::face() const
{
    return *m_face;
}

// Changes the text alone; the picked face and its ids stay.
void SelectFaceModel::setFaceName(const QString& name)
{
    if (name == m_faceName)
        return;
    m_faceName = name;
    emit faceNameChanged();
}

void SelectFaceModel::setActive(bool value)
{
    if (value == m_active)
        return;
    m_active = value;
    emit activeChanged();
}

void SelectFaceModel::onFaceClicked(uint bodyId, uint faceIndex, int btn, int)
{
    if (!m_active || bodyId == 0 || faceIndex == 0 || btn != 1)
        return;
    // The shape is fetched before the ids are stored, so a throw from GetBodyFace leaves the
    // previous pick whole.
    try {
        *m_face = vtl::visual::Scene::GetBodyFace(bodyId, faceIndex);
        m_bodyId = bodyId;
        m_faceIndex = faceIndex;
        const sdf::SdfObject* body = sdf::SdfManager::Get(bodyId);
        const unsigned partId = body->getObjParentId();
        const QString part = sdf::SdfManager::Exists(partId)
                                 ? QString::fromStdString(sdf::SdfManager::Get(partId)->getName())
                                 : QString();
        // Face 3 of a body below "Base" reads "Base - Face(3)"; without an existing parent the
        // part name is empty.
        m_faceName = QStringLiteral("%1 - Face(%2)").arg(part).arg(faceIndex);
        emit faceNameChanged();
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("The clicked face cannot be taken: ") + failure.what());
    }
}

} // namespace plugin::home

#include "moc_SelectFaceModel.cpp"
