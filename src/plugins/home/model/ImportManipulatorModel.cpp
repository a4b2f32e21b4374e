#include "plugins/home/model/ImportManipulatorModel.h"

#include "plugins/home/model/RobotLibraryModel.h"
#include "sdk/SdkMetaTypes.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Paths.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/PathText.h"
#include "layout/Manipulator.h"
#include "network/WebDownloader.h"
#include "simulation/Simulation.h"
#include "visual/Scene.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <exception>

namespace plugin::home {

namespace {

const QString kImportManipulator = QStringLiteral("vtl.importManipulator");

// Target files being fetched now: one download per file.
QSet<QString>& downloading()
{
    static QSet<QString> files;
    return files;
}

// What the modeling plug-in's "vtl.importManipulator" does, for a program
// run without that plug-in.
uint importWithoutModeling(const std::string& name, const std::filesystem::path& path, const vtl::rob::Pose& pose)
{
    vtl::layout::Manipulator* robot = vtl::layout::Manipulator::Build(name, path, pose);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addMechanism(robot, true);
    vtl::simulation::Simulation::inst()->addMechanism(robot);
    vtl::broker::SignalBroker::createController(robot);
    vtl::broker::SignalBroker::layoutObjectAdded(robot->getId(), 0);
    emit vtl::CommandManager::inst()->commandDone();
    return robot->getId();
}

} // namespace

ImportManipulatorModel::ImportManipulatorModel(QObject* parent)
    : ImportManipulatorModel(FilteredRobotsModel::inst(), WebLibrary::FromSettings(), parent)
{
}

ImportManipulatorModel::ImportManipulatorModel(FilteredRobotsModel* source, WebLibrary web, QObject* parent)
    : QSortFilterProxyModel(parent), m_web(std::move(web))
{
    setSourceModel(source);
}

void ImportManipulatorModel::setProcess(const QString& text)
{
    if (text == m_process)
        return;
    m_process = text;
    emit processChanged();
}

void ImportManipulatorModel::setFamily(const QString& fn)
{
    if (fn.isEmpty())
        return;
    m_family = fn;
    invalidateFilter();
}

QVariantMap ImportManipulatorModel::get(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= rowCount())
        return values;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        values.insert(QString::fromUtf8(it.value()), index(row, 0).data(it.key()));
    return values;
}

bool ImportManipulatorModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    return sourceModel()->index(row, 0, parent).data(RobotLibraryModel::FamilyRole).toString() == m_family;
}

void ImportManipulatorModel::report(unsigned percent, bool ok)
{
    m_process = ok ? QStringLiteral("%1%").arg(percent) : QStringLiteral("Failed!");
    emit processChanged();
}

void ImportManipulatorModel::downloadModel(const QString& url)
{
    const QString library = QString::fromStdString(vtl::common::GetLibraryPath().generic_string());
    const std::optional<QString> target = m_web.robotTarget(url, library);
    if (!target) {
        vtl::AppLogger::inst().warn("Not fetched: " + url.toStdString() + " is no robot model of the web library");
        report(100, false);
        return;
    }
    if (downloading().contains(*target)) {
        vtl::AppLogger::inst().info("Already being fetched: " + target->toStdString());
        return;
    }
    downloading().insert(*target);
    const QPointer<ImportManipulatorModel> self(this);
    const QString file = *target;
    vtl::network::WebDownloader::Download(
        QUrl(url, QUrl::TolerantMode), file,
        [self, file](unsigned percent, bool ok) {
            // All bytes received is reported before the file is in place:
            // the import waits for the file.
            if (ok && percent == 100 && !QFileInfo::exists(file))
                percent = 99;
            if (!ok || percent == 100)
                downloading().remove(file);
            if (self)
                self->report(percent, ok);
        },
        MaxDownloadBytes);
}

uint ImportManipulatorModel::importManipulator(const QString& name, const QString& path, const QVector3D& position,
                                               const QQuaternion& orientation)
{
    const vtl::rob::Pose pose(vtl::rob::PosTemplate<double>(position.x(), position.y(), position.z()),
                              vtl::rob::OrientTemplate<double>(orientation.scalar(), orientation.x(),
                                                               orientation.y(), orientation.z()));
    auto* actions = vtl::ActionManager::inst();
    if (actions->hasAction(kImportManipulator)) {
        return actions->invokeAction(kImportManipulator, {name, path, QVariant::fromValue(pose)}).toUInt();
    }
    try {
        return importWithoutModeling(name.toStdString(), vtl::ToPath(path), pose);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Importing the robot failed: ") + error.what());
        emit actions->actionFailed(kImportManipulator, QString::fromStdString(error.what()));
        return 0;
    }
}

} // namespace plugin::home

#include "moc_ImportManipulatorModel.cpp"
