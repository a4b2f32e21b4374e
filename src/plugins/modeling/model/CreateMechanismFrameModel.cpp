/*
 * Edits a copy of one frame, with or without tool load, and passes it to the mechanism definition
 * on request. initData must come first: it stores the definition, builds the list of selectable
 * links and loads or proposes the frame. setFramePose then updates the copy and its preview, while
 * the definition's own record changes only through createFrame or modifyFrame. The tool-data class
 * reuses this whole path and adds the load fields of the same record.
 */
#include "plugins/modeling/model/CreateMechanismFrameModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/model/CreateMechanismModel.h"

#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/NameManager.h"

namespace plugin::modeling {

CreateMechanismFrameModel::CreateMechanismFrameModel(QObject* parent) : QObject(parent) {}

CreateMechanismFrameModel::~CreateMechanismFrameModel()
{
    // The link entries are made without a QObject parent, so nothing else would delete them.
    qDeleteAll(links);
}

void CreateMechanismFrameModel::setName(const QString& text)
{
    if (text == frame.name)
        return;
    frame.name = text;
    emit nameChanged();
}

void CreateMechanismFrameModel::setMounting(bool on)
{
    if (on == frame.mounting)
        return;
    frame.mounting = on;
    emit mountingChanged();
}

void CreateMechanismFrameModel::setParentLinkId(uint id)
{
    if (id == frame.parentLinkId)
        return;
    frame.parentLinkId = id;
    emit linkIdChanged();
}

// Refuses a missing definition or an unknown frame before touching any member. Id 0 starts a new
// frame; another id edits a copy of the stored one.
void CreateMechanismFrameModel::initData(uint id, CreateMechanismModel* parent)
{
    if (!parent) {
        ShowMessage(tr("The frame pane was opened without its mechanism definition."));
        return;
    }
    if (id != 0 && parent->frameDataMap.count(id) == 0) {
        ShowMessage(tr("The frame to edit is no longer part of the mechanism definition."));
        return;
    }
    frameId = id;
    parentModel = parent;
    // Frame poses are relative to the base frame, so the editor needs that frame as its reference
    // before it is given the pose.
    framePoseEditor.setReferencePose(parent->baseFramePose);
    const bool manipulator = parent->getMechanismType() == CreateMechanismModel::kManipulator;
    // Built on the first successful call and reused while it has entries. For a robot the base
    // link is left out, so the wrist cannot be placed on it.
    if (links.isEmpty()) {
        for (const auto& [linkId, link] : parent->links)
            if (!(manipulator && linkId == parent->baseLinkId))
                links.push_back(new vtl::gui::IdNameModel(linkId, link.name.toStdString()));
        emit linksChanged();
    }
    if (id != 0) {
        frame = parent->frameDataMap.at(id);
    } else {
        frame = FrameData();
        auto* names = vtl::gui::NameManager::Get();
        if (manipulator)
            frame.name = QStringLiteral("wrist");
        else
            frame.name = names ? names->nextName(parent, QStringLiteral("Frame"), 1, 0, 0) : QStringLiteral("Frame_1");
        // Proposes the last link in the list as the parent. With an empty list the parent stays as
        // the new record has it, and createFrame in the definition refuses a link it does not
        // know.
        if (!links.isEmpty())
            frame.parentLinkId = links.back()->property("id").toUInt();
    }
    framePoseEditor.setPanePose(frame.pose);
    if (frame.parentLinkId != 0)
        parent->setLinkVisualHighlighted(frame.parentLinkId);
    emit nameChanged();
    emit linkIdChanged();
    emit mountingChanged();
    emit framePoseEditorChanged();
}

void CreateMechanismFrameModel::setFramePose(const QVector3D& position, const QQuaternion& quaternion)
{
    if (!parentModel)
        return;
    // The pane's values are taken as relative to the base frame, with the quaternion passed scalar
    // first. showPreviewedFrame adds the base frame itself, so the pose must not be converted
    // here.
    frame.pose = vtl::rob::PoseTemplate<double>(
        vtl::rob::PosTemplate<double>(double(position.x()), double(position.y()), double(position.z())),
        vtl::rob::OrientTemplate<double>(double(quaternion.scalar()), double(quaternion.x()), double(quaternion.y()),
                                         double(quaternion.z())));
    parentModel->showPreviewedFrame(frame.pose);
}

void CreateMechanismFrameModel::createFrame()
{
    if (!parentModel)
        return;
    // The definition throws when the parent link is missing; caught here, the exception becomes a
    // message and does not travel into QML.
    try {
        parentModel->createFrame(0, frame);
    } catch (const std::exception& error) {
        ShowMessage(tr("The frame cannot be created: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateMechanismFrameModel::modifyFrame()
{
    if (!parentModel)
        return;
    try {
        parentModel->modifyFrame(frameId, frame);
    } catch (const std::exception& error) {
        ShowMessage(tr("The frame cannot be changed: %1").arg(QString::fromUtf8(error.what())));
    }
}

CreateMechanismTooldataModel::CreateMechanismTooldataModel(QObject* parent) : CreateMechanismFrameModel(parent) {}

void CreateMechanismTooldataModel::setMass(double mass)
{
    if (qFuzzyCompare(mass, frame.load.mass))
        return;
    frame.load.mass = mass;
    emit massChanged();
}

QVector3D CreateMechanismTooldataModel::getCog() const
{
    const auto& c = frame.load.cog;
    return QVector3D(float(c.x), float(c.y), float(c.z));
}

void CreateMechanismTooldataModel::setCog(const QVector3D& cog)
{
    const vtl::rob::PosTemplate<double> value(double(cog.x()), double(cog.y()), double(cog.z()));
    // Compared after widening to double, the form in which the value is stored, so setting the
    // same vector again sends no signal.
    if (value.x == frame.load.cog.x && value.y == frame.load.cog.y && value.z == frame.load.cog.z)
        return;
    frame.load.cog = value;
    emit cogChanged();
}

QVector3D CreateMechanismTooldataModel::getInertia() const
{
    const auto& i = frame.load.inertia;
    return QVector3D(float(i[0]), float(i[1]), float(i[2]));
}

void CreateMechanismTooldataModel::setInertia(const QVector3D& inertia)
{
    const std::array<double, 3> value{double(inertia.x()), double(inertia.y()), double(inertia.z())};
    if (value == frame.load.inertia)
        return;
    frame.load.inertia = value;
    emit inertiaChanged();
}

void CreateMechanismTooldataModel::initData(uint id, CreateMechanismModel* parent)
{
    // The base call replaces the whole record, load included, so the three load signals have to
    // follow it for the pane to read the new values.
    CreateMechanismFrameModel::initData(id, parent);
    emit massChanged();
    emit cogChanged();
    emit inertiaChanged();
}

}  // namespace plugin::modeling

#include "moc_CreateMechanismFrameModel.cpp"
