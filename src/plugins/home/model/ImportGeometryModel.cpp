/*
 * Wraps an import in a command macro that is closed in one of three ways: by finish() at once when
 * no file goes to the worker, by onLoadFireFinished() when the loaders arrive, or by the
 * destructor if the model goes first. m_running is true between the hand-over and the loaders'
 * return; it blocks a second import and tells this model's loaders from those of another run.
 * Progress per file comes back through the broker, with the row in the geometry list as its index.
 */
#include "plugins/home/model/ImportGeometryModel.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/home/model/GeometryDataListModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "geometry/CADLoader.h"
#include "geometry/GeometryImport.h"
#include "qmlgui/ThreadManager.h"
#include "qmlgui/model/NameManager.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"

#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <vector>

namespace plugin::home {

using ImportModelBroker = vtl::broker::SignalBroker;

ImportGeometryModel::ImportGeometryModel(QObject* parent) : QObject(parent)
{
    // This first list belongs to the model as its child. A list given later through
    // setGeometryList() is only pointed to, so its owner has to keep it alive.
    m_geometryList = new GeometryDataListModel(this);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::loadFireFinished, this,
            &ImportGeometryModel::onLoadFireFinished);
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    // With `this` as context the lambda runs in the model's thread, even for a signal from the
    // worker, and is disconnected when the model is destroyed.
    connect(broker, &B::loadFireStarted, this, [this](uint i) { emit loadStarted(int(i)); });
    connect(broker, &B::loadFireSucceeded, this, [this](uint i) { emit loadSucceeded(int(i)); });
    connect(broker, &B::loadFireFailed, this, [this](uint i) { emit loadFailed(int(i)); });
    connect(broker, &B::geometryImported, this, &ImportGeometryModel::geometryImported);
    emit geometryListChanged();
}

ImportGeometryModel::~ImportGeometryModel()
{
    // The worker's loaders would come back to no one: wait for them and
    // close the step they belong to.
    if (m_running) {
        vtl::gui::ThreadManager::Get()->cleanup();
        m_running = false;
        // No command is made from the worker's result here; STL commands pushed earlier stay in
        // the step.
        vtl::CommandManager::inst()->endMacro();
    }
}

void ImportGeometryModel::setGeometryList(GeometryDataListModel* list)
{
    // Null is accepted; import() then returns without doing anything.
    if (list == m_geometryList)
        return;
    m_geometryList = list;
    emit geometryListChanged();
}

void ImportGeometryModel::setLinearDeflection(double value)
{
    if (value == m_linearDeflection)
        return;
    m_linearDeflection = value;
    emit linearDeflectionChanged();
}

void ImportGeometryModel::setAngularDeflection(double value)
{
    if (value == m_angularDeflection)
        return;
    m_angularDeflection = value;
    emit angularDeflectionChanged();
}

void ImportGeometryModel::setSingleBody(bool value)
{
    if (value == m_singleBody)
        return;
    m_singleBody = value;
    emit singleBodyChanged();
}

void ImportGeometryModel::import()
{
    // Both refusals come before beginMacro(), so that no macro is left open by them.
    if (m_running || !m_geometryList)
        return;
    auto* commands = vtl::CommandManager::inst();
    // From here on each way out must either reach finish() or leave m_running set, otherwise the
    // macro would stay open.
    commands->beginMacro();
    std::vector<std::filesystem::path> files;
    std::vector<vtl::rob::PoseTemplate<double>> poses;
    std::vector<unsigned> indexes;
    try {
        const auto& items = m_geometryList->items();
        for (int i = 0; i < items.size(); ++i) {
            const auto& item = items[i];
            const QString file = item.url.isLocalFile() ? item.url.toLocalFile() : item.url.toString();
            // Only the last suffix counts, in any case: "PART.STL" and "a.b.stl" both go this way.
            // Whatever else the list holds is left to the worker.
            if (QFileInfo(file).suffix().toLower() == QLatin1String("stl")) {
                // A file that cannot be imported fails alone: the others go on.
                try {
                    commands->pushInternal(new ImportSTLCommand(nullptr, file, item.pos, item.rot));
                    ImportModelBroker::loadFireSucceeded(unsigned(i));
                } catch (const std::exception& failure) {
                    vtl::AppLogger::inst().error("Import of " + file.toStdString() + " failed: " + failure.what());
                    // A missing file is refused with its path alone; other refusals say why.
                    const std::string path = file.toStdString();
                    const std::string why = failure.what();
                    // For "a.stl" the reason "a.stl" is reported as "a.stl", and the reason "bad
                    // header" as "a.stl: bad header".
                    ImportModelBroker::reportEvent("10009", why == path ? path : path + ": " + why, "", "");
                    ImportModelBroker::loadFireFailed(unsigned(i));
                }
                continue;
            }
            files.emplace_back(file.toStdString());
            poses.emplace_back(vtl::rob::PosTemplate<double>(item.pos.x(), item.pos.y(), item.pos.z()),
                               vtl::rob::OrientTemplate<double>(item.rot.scalar(), item.rot.x(), item.rot.y(),
                                                                item.rot.z()));
            // The three vectors grow together, and the row is kept because STL files leave gaps.
            // With rows a.step, b.stl and c.igs, files holds two entries and indexes holds 0 and
            // 2.
            indexes.push_back(unsigned(i));
        }
        if (!files.empty()) {
            auto* names = vtl::gui::NameManager::Get();
            // Both numbers are fetched before the worker starts, so that its task needs no name
            // manager; without one they start at 1.
            const unsigned assemblyIndex = names ? names->getNextLayoutObjIndex(QStringLiteral("Assembly")) : 1;
            const unsigned partIndex = names ? names->getNextLayoutObjIndex(QStringLiteral("Part")) : 1;
            // The task owns copies of all it needs and does not capture the model, so edits to the
            // list or the settings during the run do not reach it.
            vtl::gui::ThreadManager::Get()->run([files, poses, indexes, single = m_singleBody, assemblyIndex,
                                                 partIndex, linear = m_linearDeflection,
                                                 angular = m_angularDeflection] {
                vtl::geometry::importGeometries(files, poses, indexes, single, assemblyIndex, partIndex, linear,
                                                angular);
            });
            // Set only after run() has returned: if it throws, the flag stays false and finish()
            // closes the macro. A loadFireFinished emitted from the worker thread is queued for
            // this thread, so it finds the flag set.
            m_running = true;
            return;
        }
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("Geometry import failed: ") + failure.what());
        ImportModelBroker::reportEvent("10009", failure.what(), "", "");
    }
    // Reached when every file was STL, when the list was empty, and after a caught failure.
    finish();
}

void ImportGeometryModel::onLoadFireFinished(vtl::geometry::CadLoaderListPtr loaders)
{
    // Another pane's run, or none of this model's.
    if (!m_running)
        return;
    // Lowered before finish() announces the end, so that a handler of that announcement can start
    // the next import.
    m_running = false;
    try {
        if (loaders && !loaders->empty()) {
            if (auto* names = vtl::gui::NameManager::Get()) {
                for (const auto& loader : *loaders) {
                    // Such a loader is only passed over for naming; the command below still
                    // receives the whole list.
                    if (!loader || !loader->topLevelEl)
                        continue;
                    const QString name = QString::fromStdString(loader->topLevelEl->get("name", ""));
                    // Names are settled before the command is built from the same loaders, so that
                    // it finds the new ones.
                    loader->topLevelEl->Set("name", names->nextLayoutObjName(name).toStdString());
                }
            }
            vtl::CommandManager::inst()->pushInternal(new ImportGeometryCommand(*loaders));
        }
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(std::string("Geometry import failed: ") + failure.what());
        ImportModelBroker::reportEvent("10009", failure.what(), "", "");
    }
    // Stands after the catch block, so that the worker is cleaned up after a failed import as
    // well.
    vtl::gui::ThreadManager::Get()->cleanup();
    finish();
}

void ImportGeometryModel::finish()
{
    // The macro is closed before the announcement: a handler that imports again then opens a macro
    // of its own instead of one nested in this.
    vtl::CommandManager::inst()->endMacro();
    ImportModelBroker::geometryImported();
}

} // namespace plugin::home

#include "moc_ImportGeometryModel.cpp"
