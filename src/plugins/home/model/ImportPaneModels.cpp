/*
 * Fills the tool, track and positioner panes from the arguments of a pane opening. On construction
 * each model subscribes to the next paneOpened signal only, so it has to exist before its opening
 * is announced. The tool and track models take the name and path of a chosen library model; the
 * positioner model takes a family and lists its devices from the gallery published in the QML root
 * context. Each opening ends by setting the dialog title, whether or not the arguments were
 * usable.
 */
#include "plugins/home/model/ImportPaneModels.h"

#include "plugins/home/model/DeviceLibraryGridModel.h"

#include "common/AppLogger.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/NameManager.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>

namespace plugin::home {

namespace {

// Stores a value and emits the notify signal only on change.
template <typename Object, typename T>
void assign(Object* object, T& field, const T& value, void (Object::*signal)())
{
    if (field == value)
        return;
    // Stored before the signal, so that a handler reading the property already gets the new value.
    field = value;
    emit(object->*signal)();
}

// The first pane opening after the model is made reaches `slot`, once.
template <typename Model>
void takeFirstOpening(Model* model, void (Model::*slot)(const QVariantList&))
{
    // Without an assistant no connection is made, and none is tried later: the model then keeps
    // its initial values until its setters are used.
    vtl::gui::SignalAssistant* assistant = vtl::gui::SignalAssistant::Get();
    if (!assistant)
        return;
    // The model is also the context object: if it is destroyed before an opening comes, the
    // connection goes with it and the captured pointer is not used.
    QObject::connect(assistant, &vtl::gui::SignalAssistant::paneOpened, model,
                     [model, slot](const QVariantList& args) { (model->*slot)(args); },
                     Qt::SingleShotConnection);
}

void setTitle(const QString& title)
{
    if (vtl::gui::SignalAssistant* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(title);
}

QObject* rootContextObject(const char* name)
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* engine = app ? qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(app->property("qmlengine"))) : nullptr;
    // Null when there is no application, no engine, no such name, or a value that is no object.
    // HomeMenuBarModel is what sets "systemPositionerModels", so it has to be constructed first.
    return engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QString::fromLatin1(name))) : nullptr;
}

} // namespace

ImportToolModel::ImportToolModel(QObject* parent) : QObject(parent)
{
    // onOpenPane is virtual: the track model's own runs for a track pane.
    takeFirstOpening(this, &ImportToolModel::onOpenPane);
}

void ImportToolModel::setName(const QString& value) { assign(this, m_name, value, &ImportToolModel::nameChanged); }
void ImportToolModel::setPath(const QString& value) { assign(this, m_path, value, &ImportToolModel::pathChanged); }

// Accepts one argument, either an object with "name" and "path" properties or a map with those
// keys. On false the former name and path stay and no signal goes out.
bool ImportToolModel::takeChosenModel(const QVariantList& args)
{
    if (args.size() != 1) {
        vtl::AppLogger::inst().warn("An import pane opens with one argument, not " + std::to_string(args.size()));
        return false;
    }
    const QVariant& chosen = args.front();
    QString name;
    QString path;
    // Gives null for a value that holds no object, which leads on to the map case. A LibraryData
    // fits here; an object lacking one of the properties yields an empty text for it.
    if (QObject* object = chosen.value<QObject*>()) {
        name = object->property("name").toString();
        path = object->property("path").toString();
    } else if (chosen.canConvert<QVariantMap>() && chosen.metaType().id() != QMetaType::QString) {
        const QVariantMap map = chosen.toMap();
        name = map.value(QStringLiteral("name")).toString();
        path = map.value(QStringLiteral("path")).toString();
    } else {
        // A plain text ends here too, as the condition above rules it out as a map.
        return false;
    }
    // Both fields are set before either signal, so that a handler of nameChanged does not pair the
    // new name with the old path. The signals go out even for equal values.
    m_name = name;
    m_path = path;
    emit nameChanged();
    emit pathChanged();
    return true;
}

void ImportToolModel::onOpenPane(const QVariantList& args)
{
    takeChosenModel(args);
    setTitle(tr("Import Tool"));
}

// Connects nothing itself, as the base constructor has done so. By the time the signal arrives the
// object is complete, and the call through the member pointer reaches the override below; a second
// connection would run it twice.
ImportSysTrackModel::ImportSysTrackModel(QObject* parent) : ImportToolModel(parent) {}

void ImportSysTrackModel::onOpenPane(const QVariantList& args)
{
    takeChosenModel(args);
    setTitle(tr("Import Device"));
}

void ImportSysTrackModel::setType(const QString& value) { assign(this, m_type, value, &ImportSysTrackModel::typeChanged); }
void ImportSysTrackModel::setHeight(int value) { assign(this, m_height, value, &ImportSysTrackModel::heightChanged); }
void ImportSysTrackModel::setAngle(int value) { assign(this, m_angle, value, &ImportSysTrackModel::angleChanged); }
void ImportSysTrackModel::setLength(int value) { assign(this, m_length, value, &ImportSysTrackModel::lengthChanged); }

// Builds the base name from the chosen model's name and the four track values, then lets the name
// manager derive the final one. The name "Rail" with type "X", height 100, angle 90 and length 5
// gives the base "Rail_IRB_X_100_90_5".
QString ImportSysTrackModel::generateDeviceName() const
{
    // Joined, not formatted: a name may hold "%1" and the like.
    const QString base = m_name + QStringLiteral("_IRB_") + m_type + QLatin1Char('_') + QString::number(m_height) +
                         QLatin1Char('_') + QString::number(m_angle) + QLatin1Char('_') + QString::number(m_length);
    vtl::gui::NameManager* names = vtl::gui::NameManager::Get();
    // Without a name manager a fixed "_1" is added, so repeated calls with the same values return
    // the same name.
    return names ? names->nextLayoutObjName(base) : base + QStringLiteral("_1");
}

ImportPositionerModel::ImportPositionerModel(QObject* parent) : QObject(parent)
{
    takeFirstOpening(this, &ImportPositionerModel::onOpenPane);
}

void ImportPositionerModel::setFamily(const QString& value) { assign(this, m_family, value, &ImportPositionerModel::familyChanged); }
void ImportPositionerModel::setPositioners(const QVariantList& value) { assign(this, m_positioners, value, &ImportPositionerModel::positionersChanged); }
void ImportPositionerModel::setName(const QString& value) { assign(this, m_name, value, &ImportPositionerModel::nameChanged); }
void ImportPositionerModel::setCapacity(double value) { assign(this, m_capacity, value, &ImportPositionerModel::capacityChanged); }
void ImportPositionerModel::setHeight(double value) { assign(this, m_height, value, &ImportPositionerModel::heightChanged); }
void ImportPositionerModel::setDiameter(double value) { assign(this, m_diameter, value, &ImportPositionerModel::diameterChanged); }
void ImportPositionerModel::setLength(double value) { assign(this, m_length, value, &ImportPositionerModel::lengthChanged); }
void ImportPositionerModel::setPath(const QString& value) { assign(this, m_path, value, &ImportPositionerModel::pathChanged); }

void ImportPositionerModel::onOpenPane(const QVariantList& args)
{
    // With any other number of arguments the family and the positioners stay as they are; only the
    // title is set.
    if (args.size() == 1) {
        m_family = args.front().toString();
        emit familyChanged();
        // If the gallery is not found, the new family is kept but the positioners are neither
        // cleared nor signalled.
        if (auto* grid = qobject_cast<DeviceLibraryGridModel*>(rootContextObject("systemPositionerModels"))) {
            // The list is replaced, not extended: a family without devices leaves it empty, and
            // the signal still goes out.
            m_positioners.clear();
            for (const Device* device : grid->getDevicesFromFamily(m_family)) {
                // Values are copied into a map, so the list does not depend on the Device objects
                // later. The keys must match those that updatePositionerInfo() reads.
                m_positioners.append(QVariantMap{{QStringLiteral("name"), device->name()},
                                                 {QStringLiteral("capacity"), device->capacity()},
                                                 {QStringLiteral("height"), device->height()},
                                                 {QStringLiteral("diameter"), device->diameter()},
                                                 {QStringLiteral("length"), device->length()},
                                                 {QStringLiteral("path"), device->pathText()}});
            }
            emit positionersChanged();
        }
    } else {
        vtl::AppLogger::inst().warn("The positioner pane opens with one argument, not " + std::to_string(args.size()));
    }
    setTitle(tr("Import Positioner"));
}

// Copies one entry of the positioner list into the single-value properties, as the details of the
// selected positioner.
void ImportPositionerModel::updatePositionerInfo(int index)
{
    // With three positioners 0 to 2 pass; -1 or 3 leaves the values shown before untouched.
    if (index < 0 || index >= m_positioners.size())
        return;
    // The list may also have been set through setPositioners(). An entry that is no map, or lacks
    // a key, gives empty texts and zeros rather than an error.
    const QVariantMap map = m_positioners[index].toMap();
    m_name = map.value(QStringLiteral("name")).toString();
    m_capacity = map.value(QStringLiteral("capacity")).toDouble();
    m_height = map.value(QStringLiteral("height")).toDouble();
    m_diameter = map.value(QStringLiteral("diameter")).toDouble();
    m_length = map.value(QStringLiteral("length")).toDouble();
    m_path = map.value(QStringLiteral("path")).toString();
    // Signals follow only when all six fields are set, so that a handler sees the values of one
    // positioner and no mixture of two. They are sent without comparing old and new.
    emit nameChanged();
    emit capacityChanged();
    emit heightChanged();
    emit diameterChanged();
    emit lengthChanged();
    emit pathChanged();
}

} // namespace plugin::home

#include "moc_ImportPaneModels.cpp"
