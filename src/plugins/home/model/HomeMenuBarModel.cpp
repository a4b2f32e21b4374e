/*
 * Creates three library galleries and puts them, with the model itself, into the QML root context
 * under fixed names. The engine comes from the application's "qmlengine" property, which therefore
 * has to be set before the model is constructed. Beyond that, the code keeps values that signal
 * only on change, and reads the type and name of a library archive from its XML into a fresh
 * object for QML.
 */
#include "plugins/home/model/HomeMenuBarModel.h"

#include "plugins/home/model/DeviceLibraryGridModel.h"
#include "plugins/home/model/SystemLibraryGridModel.h"

#include "common/AppLogger.h"
#include "common/ZipManager.h"
#include "esys/PathText.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <pugixml.hpp>

#include <exception>
#include <filesystem>

namespace plugin::home {

namespace {

// The object must really be a LibraryData, as the static_cast checks nothing at run time. The
// field is stored before the signal, so a handler that reads the property gets the new value.
template <typename T>
void storeLibraryField(QObject* object, T& field, const T& value, void (LibraryData::*signal)())
{
    if (field == value)
        return;
    field = value;
    emit(static_cast<LibraryData*>(object)->*signal)();
}

QQmlEngine* qmlEngine()
{
    QCoreApplication* app = QCoreApplication::instance();
    // An unset property, or one holding some other object, ends as null through the two casts.
    return app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr;
}

// Stays until the end of the process, as the root context may show it.
template <typename Model>
Model* keepModel(Model* model)
{
    // Without an application object nothing is connected, and the model is simply left alive.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QObject::destroyed, [model] { delete model; });
    return model;
}

} // namespace

void LibraryData::setType(const QString& value) { storeLibraryField(this, m_type, value, &LibraryData::typeChanged); }
void LibraryData::setName(const QString& value) { storeLibraryField(this, m_name, value, &LibraryData::nameChanged); }
void LibraryData::setPath(const QString& value) { storeLibraryField(this, m_path, value, &LibraryData::pathChanged); }

HomeMenuBarModel::HomeMenuBarModel(QObject* parent) : QObject(parent)
{
    qmlRegisterType<HomeMenuBarModel>("vantrel.model", 1, 0, "HomeMenuBarModel");
    m_tools = keepModel(new SystemLibraryGridModel(QStringLiteral("tools")));
    m_tracks = keepModel(new SystemLibraryGridModel(QStringLiteral("devices/tracks")));
    m_positioners = keepModel(new DeviceLibraryGridModel());
    // Without an engine the galleries still exist and can be reached through the getters.
    if (QQmlEngine* engine = qmlEngine()) {
        QQmlContext* context = engine->rootContext();
        // The context takes no ownership of these objects. A second HomeMenuBarModel would take
        // over all four names, since setting a context property again replaces its former value.
        context->setContextProperty(QStringLiteral("homeMenuBarModel"), this);
        context->setContextProperty(QStringLiteral("systemToolModels"), m_tools);
        context->setContextProperty(QStringLiteral("systemTrackModels"), m_tracks);
        context->setContextProperty(QStringLiteral("systemPositionerModels"), m_positioners);
    }
}

HomeMenuBarModel::~HomeMenuBarModel() = default;

void HomeMenuBarModel::setObjectAtTarget(int value)
{
    if (value == m_objectAtTarget)
        return;
    m_objectAtTarget = value;
    emit objectAtTargetChanged();
}

void HomeMenuBarModel::setInfoBarText(const QString& value)
{
    if (value == m_infoBarText)
        return;
    m_infoBarText = value;
    emit infoBarTextChanged();
}

void HomeMenuBarModel::setToolFrameId(int value)
{
    if (value == m_toolFrameId)
        return;
    m_toolFrameId = value;
    emit toolFrameIdChanged();
}

LibraryData* HomeMenuBarModel::getLibraryData(const QString& path) const
{
    auto* data = new LibraryData;
    // The object has no parent: QML's garbage collector frees it once script lets go of it, while
    // a C++ caller has to delete it.
    QQmlEngine::setObjectOwnership(data, QQmlEngine::JavaScriptOwnership);
    const std::filesystem::path file = vtl::ToPath(path);
    // With an error code is_regular_file reports trouble by returning false instead of throwing;
    // this call stands outside the try block.
    std::error_code error;
    // A path from QML may name nothing: empty texts, as for a file that is no archive.
    if (!std::filesystem::is_regular_file(file, error))
        return data;
    pugi::xml_document document;
    try {
        const vtl::common::ZipBuffer bytes = vtl::common::ZipManager::Read(file, "model.config");
        // load_buffer parses a copy of the bytes, so the document may outlive the buffer, which
        // ends with the try block.
        if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration))
            return data;
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().info(std::string("No library model: ") + failure.what());
        return data;
    }
    // A missing node needs no check: pugixml returns an empty node, whose child_value() is an
    // empty text.
    const pugi::xml_node model = document.child("model");
    // Written straight to the fields without signals, as nothing can be connected to the new
    // object yet.
    data->m_type = QString::fromUtf8(model.child("type").child_value());
    data->m_name = QString::fromUtf8(model.child("name").child_value());
    return data;
}

bool HomeMenuBarModel::isValidLibraryType(const QString& type) const
{
    // The comparison is exact and heeds case: "Tool" passes, "tool" does not.
    static const QStringList kinds{"Manipulator", "Tool", "Device", "SmartComponent", "Part"};
    return kinds.contains(type);
}

} // namespace plugin::home

#include "moc_HomeMenuBarModel.cpp"
