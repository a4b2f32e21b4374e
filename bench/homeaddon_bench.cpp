// The GUI thread's share of a tool import from the model library: a tool
// whose housing has 150 000 triangles, into an empty station and into one
// that holds 50 objects already (the scene and the kinematic world build
// theirs on their own threads). Its peer: minizip and pugixml reading the
// same archive, every entry inflated and the tool's description parsed,
// the least any import of the archive does.
#include "plugins/home/command/ImportMechanismCommand.h"
#include "plugins/home/command/SaveAsLibraryCommand.h"

#include "common/AtomicFile.h"
#include "common/ZipManager.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Layout.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "station/Manager.h"

#include <benchmark/benchmark.h>

#include <QObject>
#include <QVector3D>
#include <QQuaternion>

#include <pugixml.hpp>
#include <unzip.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A binary STL of a sphere in `triangles` facets (rings by segments, two per cell).
std::string sphereStl(unsigned triangles)
{
    const unsigned segments = 250;
    const unsigned rings = triangles / (2 * segments);
    std::string bytes(80, ' ');
    const std::uint32_t count = rings * segments * 2;
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    auto point = [](unsigned ring, unsigned segment, unsigned rings, unsigned segments) {
        const double theta = std::numbers::pi * ring / rings;
        const double phi = 2 * std::numbers::pi * segment / segments;
        return std::array<float, 3>{float(60 * std::sin(theta) * std::cos(phi)), float(60 * std::sin(theta) * std::sin(phi)),
                                    float(60 * std::cos(theta) + 60)};
    };
    auto facet = [&bytes](const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c) {
        const float normal[3] = {0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(normal), 12);
        for (const auto* p : {&a, &b, &c})
            bytes.append(reinterpret_cast<const char*>(p->data()), 12);
        bytes.append(2, '\0');
    };
    for (unsigned r = 0; r < rings; ++r)
        for (unsigned s = 0; s < segments; ++s) {
            const auto a = point(r, s, rings, segments), b = point(r + 1, s, rings, segments),
                       c = point(r + 1, s + 1, rings, segments), d = point(r, s + 1, rings, segments);
            facet(a, b, c);
            facet(a, c, d);
        }
    return bytes;
}

// The shipped gripper with a 150 000-triangle housing, in a folder of its own.
struct Fixture {
    fs::path folder;
    fs::path archive;
    fs::path small;

    Fixture()
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "home-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        small = fs::path(KORVELLE_BIN_DIR) / "library/tools/Gripper-2F.vtlib";
        const fs::path staging = folder / "staging";
        vtl::common::ZipManager::Unpack(small, staging);
        std::ofstream(staging / "Body_200.stl", std::ios::binary) << sphereStl(150000);
        archive = folder / "Gripper-150k.vtlib";
        vtl::common::ZipManager::Pack(staging, archive);
        fs::remove_all(staging);
        vtl::station::Create(folder / "Bench.msln");
        vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.importTool"), &receiver, [this] {
            vtl::CommandManager::inst()->pushInternal(new plugin::home::ImportMechanismCommand(&receiver, "tool"));
        });
    }
    ~Fixture()
    {
        drain();
        vtl::CommandManager::inst()->clear();
        vtl::station::Close();
        fs::remove_all(folder);
    }

    // Returns at once when the simulation thread has stopped (at exit).
    static void drain() { vtl::simulation::Simulation::inst()->runJob([] {}); }

    void import(const fs::path& file)
    {
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.importTool"),
                                                 {QStringLiteral("Tool"), QString::fromStdString(file.string()),
                                                  QVector3D(), QQuaternion()});
    }

    QObject receiver;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void ImportTool150k(benchmark::State& state)
{
    Fixture& f = fixture();
    auto* commands = vtl::CommandManager::inst();
    // The station's objects: small grippers of three parts each.
    const int before = commands->count();
    for (int i = 0; i < state.range(0); ++i)
        f.import(f.small);
    Fixture::drain();
    for (auto _ : state) {
        f.import(f.archive);
        state.PauseTiming();
        Fixture::drain();
        commands->undo();
        Fixture::drain();
        state.ResumeTiming();
    }
    while (commands->count() > before) {
        commands->undo();
        Fixture::drain();
        commands->clear();
    }
}
BENCHMARK(ImportTool150k)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

// Saving the 150 000-triangle gripper as a user library: the content
// collected, the archive written beside its target and renamed, the station
// connected; undone between rounds. Its peer below packs the same files.
void SaveGripper150kAsLibrary(benchmark::State& state)
{
    Fixture& f = fixture();
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    f.import(f.archive);
    Fixture::drain();
    unsigned toolId = 0;
    for (const auto& [id, tool] : sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool))
        toolId = std::max(toolId, id);
    const fs::path target = f.folder / "Saved.vtlib";
    for (auto _ : state) {
        commands->pushInternal(new plugin::home::SaveAsLibraryCommand(toolId, QStringLiteral("Saved"), target));
        state.PauseTiming();
        commands->undo();
        state.ResumeTiming();
    }
    while (commands->count() > before) {
        commands->undo();
        Fixture::drain();
        commands->clear();
    }
}
BENCHMARK(SaveGripper150kAsLibrary)->Unit(benchmark::kMillisecond);

void PackSameFilesWithZipManager(benchmark::State& state)
{
    Fixture& f = fixture();
    const fs::path source = f.folder / "pack-source";
    vtl::common::ZipManager::Unpack(f.archive, source);
    fs::remove(source / "preview.png");
    const fs::path target = f.folder / "Packed.vtlib";
    for (auto _ : state)
        vtl::common::ZipManager::Pack(source, target);
    fs::remove_all(source);
}
BENCHMARK(PackSameFilesWithZipManager)->Unit(benchmark::kMillisecond);

// The peer: every entry inflated, the description parsed.
void ReadArchiveWithMinizipAndPugixml(benchmark::State& state)
{
    const fs::path archive = fixture().archive;
    std::vector<char> buffer;
    for (auto _ : state) {
        unzFile zip = unzOpen64(archive.c_str());
        if (!zip)
            throw std::runtime_error("cannot open the archive");
        std::size_t total = 0;
        for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
            char name[256];
            unz_file_info64 info;
            unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
            buffer.resize(info.uncompressed_size);
            unzOpenCurrentFile(zip);
            total += unsigned(unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size())));
            unzCloseCurrentFile(zip);
            if (std::strcmp(name, "tool.sdf") == 0) {
                pugi::xml_document document;
                document.load_buffer(buffer.data(), buffer.size());
                benchmark::DoNotOptimize(document.first_child());
            }
        }
        unzClose(zip);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(ReadArchiveWithMinizipAndPugixml)->Unit(benchmark::kMillisecond);

} // namespace

// The event log: 100 000 events appended while the panel's filter watches,
// then one filter change (the level list set to "Error"), and the filter
// change alone over a full log. Each event is made as the event builder
// hands it over, its texts new. The peer: Qt's stock QSortFilterProxyModel
// over a QStandardItemModel taking the same six texts per row, filtering
// the level role the same way.
#include "plugins/home/model/EventLogFilterModel.h"
#include "plugins/home/model/LogPaneModel.h"
#include "qmlgui/EventBuilder.h"

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

constexpr int LogEvents = 100000;

// Five categories, three levels, twenty codes, one timestamp a second.
vtl::Event makeEvent(int i)
{
    static const QString categories[] = {"Gui", "Geometry", "Controller", "Motion", "Simulation"};
    static const QString levels[] = {"Info", "Warning", "Error"};
    QString title = QStringLiteral("Task T_ROB%1 compiled").arg(i % 97);
    QString detail = QStringLiteral("<p>%1</p>").arg(title);
    return {QString::number(40000 + i % 20), levels[i % 3], std::move(title), std::move(detail), categories[i % 5],
            QStringLiteral("2026-12-18 %1").arg(i, 6, 10, QChar('0'))};
}

void fill(plugin::home::LogPaneModel& log)
{
    for (int i = 0; i < LogEvents; ++i)
        log.addEvent(makeEvent(i));
}

void fill(QStandardItemModel& source)
{
    using Roles = plugin::home::LogPaneModel;
    for (int i = 0; i < LogEvents; ++i) {
        vtl::Event event = makeEvent(i);
        auto* item = new QStandardItem;
        item->setData(std::move(event.timestamp), Roles::TimeRole);
        item->setData(std::move(event.level), Roles::LevelRole);
        item->setData(std::move(event.category), Roles::CategoryRole);
        item->setData(std::move(event.code), Roles::EventRole);
        item->setData(std::move(event.summary), Roles::TitleRole);
        item->setData(std::move(event.detail), Roles::DetailRole);
        source.appendRow(item);
    }
}

// Making the events alone, the share of both runs that is neither's.
void MakeEvents100k(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < LogEvents; ++i)
            benchmark::DoNotOptimize(makeEvent(i));
}
BENCHMARK(MakeEvents100k)->Unit(benchmark::kMillisecond);

void EventLogAppend100kThenFilter(benchmark::State& state)
{
    for (auto _ : state) {
        plugin::home::LogPaneModel log;
        plugin::home::EventLogFilterModel shown;
        shown.setSourceModel(&log);
        fill(log);
        shown.setFilters({}, QStringLiteral("Error"), {}, {});
        benchmark::DoNotOptimize(shown.rowCount());
    }
}
BENCHMARK(EventLogAppend100kThenFilter)->Unit(benchmark::kMillisecond);

void StockProxyAppend100kThenFilter(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel source;
        QSortFilterProxyModel shown;
        shown.setSourceModel(&source);
        shown.setFilterRole(plugin::home::LogPaneModel::LevelRole);
        fill(source);
        shown.setFilterRegularExpression(QRegularExpression(QStringLiteral("^Error$")));
        benchmark::DoNotOptimize(shown.rowCount());
    }
}
BENCHMARK(StockProxyAppend100kThenFilter)->Unit(benchmark::kMillisecond);

void EventLogFilterChange100k(benchmark::State& state)
{
    plugin::home::LogPaneModel log;
    fill(log);
    plugin::home::EventLogFilterModel shown;
    shown.setSourceModel(&log);
    bool errors = false;
    for (auto _ : state) {
        errors = !errors;
        shown.setFilters({}, errors ? QStringLiteral("Error") : QStringLiteral("Warning"), {}, {});
        benchmark::DoNotOptimize(shown.rowCount());
    }
}
BENCHMARK(EventLogFilterChange100k)->Unit(benchmark::kMillisecond);

void StockProxyFilterChange100k(benchmark::State& state)
{
    QStandardItemModel source;
    fill(source);
    QSortFilterProxyModel shown;
    shown.setSourceModel(&source);
    shown.setFilterRole(plugin::home::LogPaneModel::LevelRole);
    bool errors = false;
    for (auto _ : state) {
        errors = !errors;
        shown.setFilterRegularExpression(QRegularExpression(errors ? QStringLiteral("^Error$") : QStringLiteral("^Warning$")));
        benchmark::DoNotOptimize(shown.rowCount());
    }
}
BENCHMARK(StockProxyFilterChange100k)->Unit(benchmark::kMillisecond);

} // namespace
