#pragma once

#include "MechanismTestSupport.h"
#include "support/StationXml.h"

#include "layout/Layout.h"

#include "broker/SignalBrokerPrivate.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace layouttest {

// A station filled from document text, saved and opened again like a user's
// station. The layout is reset afterwards, which releases what it built.
class LayoutStationTest : public StationTest
{
protected:
    void TearDown() override
    {
        vtl::layout::ResetLayout();
        StationTest::TearDown();
    }

    // Moves the station children of the text into the open station.
    void addXml(const std::string& children) { korvelle::test::AppendToStation(children); }

    void reopen()
    {
        vtl::station::Save();
        vtl::station::Close();
        vtl::station::Load(dir / "Cell.x");
        station = vtl::GetStationElem();
    }

    std::vector<unsigned> objectIds(std::string_view tag)
    {
        std::vector<unsigned> ids;
        for (const auto& child : station->children(tag))
            ids.push_back(child->getId());
        return ids;
    }
};

template <typename List>
std::vector<unsigned> idsOf(const List& list)
{
    std::vector<unsigned> ids;
    for (const auto* object : list)
        ids.push_back(object->getId());
    return ids;
}

// An ascii PCD file of points only.
inline void writeAsciiPcd(const std::filesystem::path& file, const std::vector<std::array<float, 3>>& points)
{
    std::ofstream out(file, std::ios::binary);
    out << "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH " << points.size()
        << "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS " << points.size() << "\nDATA ascii\n";
    for (const auto& p : points)
        out << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
}

// A 5 × 5 grid on the plane z = height.
inline std::vector<std::array<float, 3>> gridPoints(float height = 5)
{
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            points.push_back({float(i), float(j), height});
    return points;
}

// Identifies one version of a file: an atomic rewrite gives a new inode.
inline std::uint64_t inodeOf(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return 0;
    return info.st_ino;
}

// Collects the broker's events while it exists.
class BrokerRecorder
{
public:
    BrokerRecorder()
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        connections.push_back(QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::reportEvent,
                                               [this](std::string id, std::string first, std::string second,
                                                      std::string third) {
                                                   events.push_back(id);
                                                   firstSupplements.push_back(first);
                                                   supplements.push_back({first, second, third});
                                               }));
        connections.push_back(QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::visibilityChanged,
                                               [this](uint id, bool visible) { visibility.emplace_back(id, visible); }));
    }
    ~BrokerRecorder()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }

    std::vector<std::string> events;
    std::vector<std::string> firstSupplements;
    std::vector<std::array<std::string, 3>> supplements;
    std::vector<std::pair<unsigned, bool>> visibility;

private:
    std::vector<QMetaObject::Connection> connections;
};

} // namespace layouttest
