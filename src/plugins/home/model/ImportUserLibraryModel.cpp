/*
 * Takes a library type and its data object from one pane opening, offers name and path for
 * editing, and on apply turns the type into a named import action. The opening fills type, data,
 * name and path together; apply later uses the type and the path from that state, while the import
 * name and the placement come in as its arguments. Whatever the type, apply ends by asking the
 * assistant, if there is one, to close the dialog.
 */
#include "plugins/home/model/ImportUserLibraryModel.h"

#include "plugins/home/model/HomeMenuBarModel.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "rob/Pose.h"

namespace plugin::home {

ImportUserLibraryModel::ImportUserLibraryModel(QObject* parent) : QObject(parent)
{
    // The connection ends with its first delivery, so a later pane opening does not overwrite this
    // model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ImportUserLibraryModel::onOpenPane,
                Qt::SingleShotConnection);
}

ImportUserLibraryModel::~ImportUserLibraryModel() = default;

void ImportUserLibraryModel::setData(LibraryData* data)
{
    if (data == m_data)
        return;
    m_data = data;
    emit dataChanged();
}

void ImportUserLibraryModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void ImportUserLibraryModel::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

// The match is exact and case-sensitive: "Tool" gives Tool, while "tool" or an empty text gives
// InvalidType, for which apply invokes no action.
ImportUserLibraryModel::LibraryType ImportUserLibraryModel::TypeOf(const QString& text)
{
    if (text == QLatin1String("Manipulator"))
        return LibraryType::Manipulator;
    if (text == QLatin1String("Tool"))
        return LibraryType::Tool;
    if (text == QLatin1String("Device"))
        return LibraryType::Device;
    if (text == QLatin1String("SmartComponent"))
        return LibraryType::SmartComponent;
    return LibraryType::InvalidType;
}

void ImportUserLibraryModel::onOpenPane(const QVariantList& args)
{
    // With a wrong argument count the earlier type, data, name and path stay as they were.
    if (args.size() != 2) {
        vtl::AppLogger::inst().error("The user-library import pane opens with a library type and its data");
        return;
    }
    m_type = TypeOf(args[0].toString());
    // The cast gives null for an object of another class, and name and path then become empty.
    m_data = qobject_cast<LibraryData*>(args[1].value<QObject*>());
    emit dataChanged();
    m_name = m_data ? m_data->name() : QString();
    emit nameChanged();
    m_path = m_data ? m_data->path() : QString();
    emit pathChanged();
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(QStringLiteral("Import User Library"));
}

void ImportUserLibraryModel::apply(const QString& importName, const QVector3D& pos, const QQuaternion& quaternion)
{
    const char* action = nullptr;
    switch (m_type) {
    case LibraryType::Manipulator: action = "vtl.importManipulator"; break;
    case LibraryType::Tool: action = "vtl.importTool"; break;
    case LibraryType::Device: action = "vtl.importDevice"; break;
    case LibraryType::SmartComponent: action = "vtl.importSmartComponent"; break;
    case LibraryType::InvalidType: break;
    }
    if (action) {
        // The actions take their arguments by position. A manipulator gets three (name, path, one
        // pose); the other kinds get four, with position and quaternion apart.
        QVariantList args{importName, m_path};
        if (m_type == LibraryType::Manipulator)
            args << QVariant::fromValue(vtl::rob::PoseTemplate<double>(
                vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
                vtl::rob::OrientTemplate<double>(quaternion.scalar(), quaternion.x(), quaternion.y(), quaternion.z())));
        else
            args << pos << quaternion;
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args);
    }
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->closeActionDialog();
}

} // namespace plugin::home

#include "moc_ImportUserLibraryModel.cpp"
