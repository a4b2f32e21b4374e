#include "esys/PluginManager.h"

#include "esys/IPlugin.h"
#include "esys/LibraryPreload.h"
#include "esys/PluginManager_p.h"
#include "esys/PluginSpec.h"
#include "esys/ViewSurfaceFormat.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/StartupStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSurfaceFormat>
#include <QTimer>

#include <dlfcn.h>

#include <exception>
#include <vector>

namespace vtl {

namespace {

std::string str(const QString& text)
{
    return text.toStdString();
}

// What a plug-in file says about itself, read without loading it.
struct Candidate {
    QString file;
    QString iid;
    QString id;
    QString name;
    QString version;
    QStringList dependencies;
};

std::vector<Candidate> scanFolders(const QStringList& folders)
{
    std::vector<Candidate> found;
    QStringList seen;
    for (const QString& folder : folders) {
        QDir dir(folder);
        if (!dir.exists()) {
            AppLogger::inst().warn(common::format("Plug-in folder {} does not exist", str(folder)));
            continue;
        }
        // Sorted by name, so the load order does not depend on the file system.
        const auto entries = dir.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& info : entries) {
            if (!QLibrary::isLibrary(info.fileName()))
                continue;
            const QString file = info.canonicalFilePath();
            if (seen.contains(file))
                continue;
            seen << file;
            const QJsonObject meta = QPluginLoader(file).metaData();
            if (meta.isEmpty()) {
                AppLogger::inst().debug(common::format("Skipping {}: not a Qt plug-in", str(file)));
                continue;
            }
            Candidate c;
            c.file = file;
            c.iid = meta.value(QStringLiteral("IID")).toString();
            const QJsonObject data = meta.value(QStringLiteral("MetaData")).toObject();
            c.id = data.value(QStringLiteral("Id")).toString();
            c.name = data.value(QStringLiteral("Name")).toString();
            c.version = data.value(QStringLiteral("Version")).toString();
            for (const QJsonValue& dep : data.value(QStringLiteral("Dependencies")).toArray()) {
                const QString id = dep.isObject() ? dep.toObject().value(QStringLiteral("Id")).toString()
                                                  : dep.toString();
                if (!id.isEmpty())
                    c.dependencies << id;
            }
            found.push_back(std::move(c));
        }
    }
    return found;
}

// Whether `symbol`, as the whole program sees it, is the one `library` itself
// defines; a library not loaded counts as replaced.
bool ownDefinition(const char* symbol, const char* library)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    void* own = dlsym(handle, symbol);
    dlclose(handle);
    return own && dlsym(RTLD_DEFAULT, symbol) == own;
}

// A plug-in's libraries look their symbols up in their own dependency tree
// first (deep binding). Looked up from the program's end, each of the tens of
// thousands of symbols of the toolkits a plug-in brings passes a hundred
// libraries loaded before it, and that was most of the start-up. Not when
// something was put in front of the libraries on purpose (a preloaded library,
// a sanitizer or an allocator in the program): a deep-bound library would
// pass it by, and memory from one allocator would be freed by another.
bool ownSymbolsFirst()
{
    // Off by hand, to rule it out when a library misbehaves.
    if (qEnvironmentVariable("KORVELLE_PLUGIN_DEEP_BINDING") == QLatin1String("0"))
        return false;
    if (!qEnvironmentVariableIsEmpty("LD_PRELOAD") || QFileInfo(QStringLiteral("/etc/ld.so.preload")).size() > 0)
        return false;
    for (const char* symbol : {"malloc", "calloc", "realloc", "free", "posix_memalign", "aligned_alloc"})
        if (!ownDefinition(symbol, "libc.so.6"))
            return false;
    for (const char* symbol : {"_Znwm", "_Znam", "_ZdlPv", "_ZdaPv"})
        if (!ownDefinition(symbol, "libstdc++.so.6"))
            return false;
    return true;
}

bool deepBinding()
{
    static const bool deep = ownSymbolsFirst();
    return deep;
}

QLibrary::LoadHints pluginLoadHints(QLibrary::LoadHints hints)
{
    return deepBinding() ? hints | QLibrary::DeepBindHint : hints;
}

}  // namespace

namespace detail {

bool PluginLibrariesBindOwnSymbolsFirst()
{
    return pluginLoadHints({}).testFlag(QLibrary::DeepBindHint);
}

}  // namespace detail

namespace {

// The folders plug-ins are looked for in.
QStringList& pluginFolders()
{
    static QStringList folders;
    return folders;
}

}  // namespace

struct PluginManager::Private {
    QString iid = QStringLiteral(VTL_PLUGIN_IID);
    // Every spec made so far, loaded or failed, in load order.
    std::vector<std::unique_ptr<PluginSpec>> specs;
    // Bumped by shutdown, so a delayed initialisation queued before never runs.
    int generation = 0;

    PluginSpec* find(const QString& name) const
    {
        for (const auto& spec : specs)
            if (spec->m_name == name)
                return spec.get();
        return nullptr;
    }

    PluginSpec* findById(const QString& id) const
    {
        for (const auto& spec : specs)
            if (spec->m_id == id)
                return spec.get();
        return nullptr;
    }

    PluginSpec* addSpec(const Candidate& c)
    {
        auto spec = std::unique_ptr<PluginSpec>(new PluginSpec);
        spec->m_name = c.name;
        spec->m_id = c.id;
        spec->m_version = c.version;
        spec->m_filePath = c.file;
        spec->m_dependencies = c.dependencies;
        specs.push_back(std::move(spec));
        return specs.back().get();
    }

    void fail(PluginSpec* spec, const QString& error)
    {
        if (spec->m_error.isEmpty())
            spec->m_error = error;
        AppLogger::inst().error(common::format("Plug-in {}: {}", str(spec->m_name), str(error)));
    }

    // Creates the plug-in object. The spec is listed before the object exists,
    // so plug-ins created later find the earlier ones through Spec().
    PluginSpec* instantiate(const Candidate& c)
    {
        PluginSpec* spec = addSpec(c);
        spec->m_loader = std::make_unique<QPluginLoader>(c.file);
        spec->m_loader->setLoadHints(pluginLoadHints(spec->m_loader->loadHints()));
        // Deep-bound as the root of its own load, a library finds its own
        // symbols at the front of its search list instead of behind the
        // plug-in's other libraries.
        if (deepBinding())
            detail::PreloadDependenciesOwnSymbolsFirst(c.file.toStdString());
        QObject* object = nullptr;
        try {
            object = spec->m_loader->instance();
            common::StartupStamp(("loaded:" + c.name.toStdString()).c_str());
        } catch (const std::exception& e) {
            fail(spec, QStringLiteral("constructor failed: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            fail(spec, QStringLiteral("constructor failed"));
        }
        if (spec->hasError())
            return spec;
        if (!object) {
            fail(spec, spec->m_loader->errorString());
            return spec;
        }
        spec->m_plugin = qobject_cast<IPlugin*>(object);
        if (!spec->m_plugin) {
            fail(spec, QStringLiteral("%1 does not implement the plug-in interface").arg(c.file));
            return spec;
        }
        AppLogger::inst().info(common::format("Plug-in {} ({}) loaded from {}", str(c.name), str(c.id), str(c.file)));
        return spec;
    }

    template <typename Fn>
    bool guarded(PluginSpec* spec, const char* step, Fn&& fn)
    {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            fail(spec, QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QString::fromUtf8(e.what())));
        } catch (...) {
            fail(spec, QStringLiteral("%1 failed").arg(QLatin1String(step)));
        }
        return false;
    }
};

PluginManager::PluginManager() : d(std::make_unique<Private>()) {}

// Plug-ins still loaded here were never shut down; the process is ending and
// the application object is gone, so they are left alone.
PluginManager::~PluginManager() = default;

PluginManager* PluginManager::inst()
{
    static PluginManager manager;
    return &manager;
}

void PluginManager::ConfigApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Stavrin"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvelle"));

    // Headless platforms have no OpenGL, so Qt Quick keeps its own choice
    // (software) there.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool headless = platform.startsWith("offscreen") || platform.startsWith("minimal");
    if (!headless && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        qputenv("QSG_RHI_BACKEND", "opengl");
    QSurfaceFormat::setDefaultFormat(ViewSurfaceFormat());
    // Qt Quick sizes a window's texture atlas by the window (2048 x 1024 for
    // 1280 x 800, more on larger screens), and a software rasteriser clears
    // all of it before the first frame. The icons of a whole session take
    // under a third of 512 x 512; pictures larger than half of it get
    // textures of their own, as they would in a full atlas.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }

    if (!qEnvironmentVariableIsSet("QT_QUICK_CONTROLS_STYLE"))
        qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
}

void PluginManager::SetIID(const QString& iid)
{
    inst()->d->iid = iid;
}

void PluginManager::SetPluginPaths(const QStringList& paths)
{
    pluginFolders() = paths;
}

bool PluginManager::LoadPlugin(const QString& name)
{
    Private& d = *inst()->d;
    if (PluginSpec* existing = d.find(name)) {
        if (existing->m_plugin && !existing->hasError())
            return true;
        // A failed attempt is forgotten, so a second one can succeed.
        std::erase_if(d.specs, [existing](const auto& s) { return s.get() == existing; });
    }

    const std::vector<Candidate> candidates = scanFolders(pluginFolders());
    const Candidate* root = nullptr;
    for (const Candidate& c : candidates) {
        if (c.name == name && c.iid == d.iid) {
            root = &c;
            break;
        }
    }
    if (!root) {
        Candidate missing;
        missing.name = name;
        PluginSpec* spec = d.addSpec(missing);
        d.fail(spec, QStringLiteral("no plug-in named \"%1\" with the interface identifier %2 in %3")
                         .arg(name, d.iid, pluginFolders().join(QStringLiteral(", "))));
        return false;
    }

    std::vector<PluginSpec*> batch;
    PluginSpec* rootSpec = d.instantiate(*root);
    if (rootSpec->hasError())
        return false;
    batch.push_back(rootSpec);

    std::vector<const Candidate*> pending;
    for (const Candidate& c : candidates) {
        if (&c == root)
            continue;
        if (c.iid != d.iid) {
            AppLogger::inst().info(common::format("Skipping {}: interface identifier \"{}\", expected \"{}\"",
                                                  str(c.file), str(c.iid), str(d.iid)));
            continue;
        }
        if (!c.dependencies.contains(rootSpec->m_id)) {
            AppLogger::inst().info(common::format("Skipping {}: it does not depend on \"{}\"", str(c.file),
                                                  str(rootSpec->m_id)));
            continue;
        }
        if (d.find(c.name)) {
            AppLogger::inst().warn(common::format("Skipping {}: a plug-in named \"{}\" is already loaded",
                                                  str(c.file), str(c.name)));
            continue;
        }
        pending.push_back(&c);
    }

    // A plug-in comes after the plug-ins it depends on; otherwise folder order.
    auto ready = [&d](const Candidate& c) {
        for (const QString& dep : c.dependencies) {
            const PluginSpec* spec = d.findById(dep);
            if (!spec || !spec->m_plugin || spec->hasError())
                return false;
        }
        return true;
    };
    for (bool progress = true; progress;) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (ready(**it)) {
                const Candidate& c = **it;
                pending.erase(it);
                PluginSpec* spec = d.instantiate(c);
                if (!spec->hasError())
                    batch.push_back(spec);
                progress = true;
                break;
            }
        }
    }
    for (const Candidate* c : pending) {
        PluginSpec* spec = d.addSpec(*c);
        d.fail(spec, QStringLiteral("missing dependency among %1").arg(c->dependencies.join(QStringLiteral(", "))));
    }

    // Initialise in load order; a plug-in whose dependency failed is not.
    std::vector<PluginSpec*> initialized;
    for (PluginSpec* spec : batch) {
        bool dependencyFailed = false;
        for (const QString& dep : spec->m_dependencies) {
            const PluginSpec* other = d.findById(dep);
            if (!other || !other->m_initialized)
                dependencyFailed = true;
        }
        if (dependencyFailed) {
            d.fail(spec, QStringLiteral("a plug-in it depends on failed"));
            continue;
        }
        bool ok = false;
        if (d.guarded(spec, "initialize", [&] { ok = spec->m_plugin->initialize(); }) && !ok)
            d.fail(spec, QStringLiteral("initialize returned false"));
        common::StartupStamp(("initialized:" + spec->m_name.toStdString()).c_str());
        if (ok) {
            spec->m_initialized = true;
            initialized.push_back(spec);
        }
    }
    // Reverse order: a plug-in finishes after everything that depends on it
    // has registered its actions and UI, so the core plug-in comes last.
    for (auto it = initialized.rbegin(); it != initialized.rend(); ++it) {
        PluginSpec* spec = *it;
        d.guarded(spec, "extensionsInitialized", [spec] { spec->m_plugin->extensionsInitialized(); });
        common::StartupStamp(("extended:" + spec->m_name.toStdString()).c_str());
    }

    // Delayed initialisation waits for the event loop, in load order.
    std::vector<QString> delayed;
    for (PluginSpec* spec : initialized)
        delayed.push_back(spec->m_name);
    const int generation = d.generation;
    QTimer::singleShot(0, inst(), [delayed, generation] {
        Private& d = *inst()->d;
        for (const QString& name : delayed) {
            if (d.generation != generation)
                return;
            PluginSpec* spec = d.find(name);
            if (spec && spec->m_plugin && spec->m_initialized)
                d.guarded(spec, "delayedInitialize", [spec] { spec->m_plugin->delayedInitialize(); });
        }
    });
    return !rootSpec->hasError();
}

PluginSpec* PluginManager::Spec(const QString& name)
{
    return inst()->d->find(name);
}

void PluginManager::shutdown()
{
    ++d->generation;
    for (auto it = d->specs.rbegin(); it != d->specs.rend(); ++it) {
        PluginSpec* spec = it->get();
        if (!spec->m_plugin)
            continue;
        d->guarded(spec, "aboutToShutdown", [spec] {
            // The interface has no completion signal, so an asynchronous
            // shut-down is not waited for.
            spec->m_plugin->aboutToShutdown();
        });
    }
    // The plug-in objects go; their libraries stay mapped until the process
    // ends, since the QML engine may still hold data from their resources.
    while (!d->specs.empty()) {
        std::unique_ptr<PluginSpec> spec = std::move(d->specs.back());
        d->specs.pop_back();
        if (spec->m_plugin) {
            AppLogger::inst().debug(common::format("Plug-in {} released", str(spec->m_name)));
            delete spec->m_plugin;
            spec->m_plugin = nullptr;
        }
    }
}

}  // namespace vtl

#include "moc_PluginManager.cpp"
