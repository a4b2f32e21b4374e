#pragma once

#include "layout/AttachableNode.h"
#include "layout/AttachmentManager.h"

#include "common/AtomicFile.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "support/OwnedObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace layouttest {

inline vtl::rob::Pose makePose(double x, double y, double z, double w = 1, double qx = 0, double qy = 0, double qz = 0)
{
    return vtl::rob::Pose(vtl::rob::Pos(x, y, z), vtl::rob::Orient(w, qx, qy, qz));
}

inline std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A node of any kind, for the kinds this library does not build.
class TestNode : public sdf::SdfContainer
{
public:
    TestNode(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
        : SdfContainer(std::move(element), type)
    {
        setVisAndObjParent(0);
    }
};

// An attachable object of any kind (mechanisms and the like).
class TestAttachable : public vtl::layout::AttachableNode
{
public:
    TestAttachable(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
        : AttachableNode(std::move(element), type)
    {
        setVisAndObjParent(this->element->asUInt("parent"));
        pose = this->element->asPose("pose");
    }
};

// A fresh station in a private temporary folder. Objects handed to own() are
// unregistered and deleted afterwards, attachments left over are detached.
class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "layout-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        vtl::station::Create(dir / "Cell.x");
        station = vtl::GetStationElem();
        folder = dir / "Cell";
    }

    void TearDown() override
    {
        auto* manager = vtl::layout::AttachmentManager::inst();
        std::vector<unsigned> sources;
        for (const auto& entry : manager->getSourceAttachments())
            sources.push_back(entry.first);
        for (const unsigned source : sources)
            manager->detachSource(source, vtl::rob::Pose());
        EXPECT_TRUE(sources.empty()) << "attachments left over";
        korvelle::test::DeleteOwnedObjects(owned);
        vtl::station::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    template <typename T>
    T* own(T* object)
    {
        owned.push_back(object);
        return object;
    }

    // A registered node of the given kind over a new station element.
    template <typename T = TestNode>
    T* node(unsigned id, sdf::ObjectType type, std::string_view tag = "frame")
    {
        auto element = station->appendObject(tag, id, "Node_" + std::to_string(id));
        return own(sdf::SdfManager::Add(new T(element, type)));
    }

    std::filesystem::path dir;
    std::filesystem::path folder;
    std::shared_ptr<sdf::Element> station;
    std::vector<sdf::SdfObject*> owned;
};

} // namespace layouttest
