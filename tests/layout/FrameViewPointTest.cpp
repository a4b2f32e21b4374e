/*
 * Checks frames and view points, both when built from arguments and when created from an element
 * that lacks an entry. Build adds an element to the station and registers the object, and when the
 * id is taken it must remove that element again. Create fills in missing entries, so that the
 * document is complete afterwards.
 */
#include "LayoutTestSupport.h"

#include "layout/Frame.h"
#include "layout/ViewPoint.h"

#include <stdexcept>

namespace layouttest {
namespace {

using vtl::layout::Frame;
using vtl::layout::ViewPoint;

using FrameViewPointTest = StationTest;

// Counts by walking the range; comparing counts before and after a failed Build shows whether a
// stray element was left in the document.
std::size_t countChildren(const std::shared_ptr<sdf::Element>& element, std::string_view tag)
{
    std::size_t count = 0;
    for (const auto& child : element->children(tag)) {
        static_cast<void>(child);
        ++count;
    }
    return count;
}

TEST_F(FrameViewPointTest, Frame_BuildWithAndWithoutAnchor)
{
    // Anchor id 0 stands for no anchor.
    Frame* free = own(Frame::Build(1001, "Free", makePose(1, 2, 3), 0));
    EXPECT_FALSE(free->hasAnchor());
    EXPECT_EQ(free->getObjParentId(), 0u);
    EXPECT_TRUE(free->getPose().isApprox(makePose(1, 2, 3)));
    EXPECT_EQ(free->getName(), "Free");
    EXPECT_EQ(sdf::SdfManager::Get<Frame>(1001), free);

    // The anchor object is registered before the frame that refers to it.
    node(1010, sdf::ObjectType::Part, "part");
    Frame* anchored = own(Frame::Build(1002, "Anchored", makePose(0, 0, 1), 1010));
    EXPECT_TRUE(anchored->hasAnchor());
    EXPECT_EQ(anchored->getVisParentId(), 1010u);
    EXPECT_EQ(anchored->getElement()->asUInt("anchor"), 1010u);

    anchored->setPose(makePose(4, 5, 6));
    EXPECT_TRUE(anchored->getElement()->asPose("pose").isApprox(makePose(4, 5, 6)));

    // A taken id takes the new element out again.
    const auto frames = countChildren(station, "frame");
    // Id 1002 belongs to the anchored frame, so registering the new frame fails after its element
    // was added.
    EXPECT_THROW(Frame::Build(1002, "Again", makePose(0, 0, 0), 0), std::logic_error);
    EXPECT_EQ(countChildren(station, "frame"), frames);
}

TEST_F(FrameViewPointTest, Frame_MissingAnchorReadsAsNone)
{
    auto element = station->appendObject("frame", 1020, "Old");
    // A newly appended element may bring an anchor entry, so it is removed here to get an element
    // without one.
    element->remove("anchor");
    ASSERT_FALSE(element->exists("anchor"));
    Frame* frame = own(Frame::Create(element));
    EXPECT_FALSE(frame->hasAnchor());
    // Creating the frame wrote the missing entry as 0, so later readers find it.
    ASSERT_TRUE(element->exists("anchor"));
    EXPECT_EQ(element->asUInt("anchor"), 0u);
}

TEST_F(FrameViewPointTest, ViewPoint_PoseInSinglePrecision)
{
    auto element = station->appendObject("view_point", 1030, "Viewpoint_1030");
    element->remove("pose");
    ViewPoint* view = own(ViewPoint::Create(element));
    EXPECT_TRUE(vtl::rob::PoseTemplate<double>(view->getPose()).isIdentity());
    EXPECT_EQ(view->getObjParentId(), 0u);
    ASSERT_TRUE(element->exists("pose"));
    EXPECT_TRUE(element->asPose("pose").isIdentity());

    // The quaternion has unit length: 0.36 + 0.64 = 1.
    const vtl::rob::PoseTemplate<float> moved(vtl::rob::PosTemplate<float>(0.1f, 2.2f, -3.3f),
                                              vtl::rob::OrientTemplate<float>(0.6f, 0.8f, 0.0f, 0.0f));
    view->setPose(moved);
    const auto stored = element->asPose("pose");
    // 0.1f widened to double is not 0.1, so the stored value is narrowed back to float before the
    // exact comparison.
    EXPECT_EQ(static_cast<float>(stored.pos.x), 0.1f);
    EXPECT_EQ(static_cast<float>(stored.pos.y), 2.2f);
    EXPECT_EQ(static_cast<float>(stored.pos.z), -3.3f);
    // Compared with what the view returns, not with 0.6, so the check holds even if the quaternion
    // is normalised on the way.
    EXPECT_EQ(static_cast<float>(stored.orient.q1), view->getPose().orient.q1);
    EXPECT_EQ(static_cast<float>(stored.orient.q2), view->getPose().orient.q2);
}

TEST_F(FrameViewPointTest, ViewPoint_BuildAgainAfterRemoval)
{
    const vtl::rob::PoseTemplate<float> pose(makePose(1, 2, 3));
    ViewPoint* view = ViewPoint::Build(station, 1040, "Viewpoint_1040", pose);
    EXPECT_EQ(view->getName(), "Viewpoint_1040");
    EXPECT_TRUE(station->get("view_point")->asPose("pose").isApprox(makePose(1, 2, 3)));
    const auto views = countChildren(station, "view_point");
    EXPECT_THROW(ViewPoint::Build(station, 1040, "Twice", pose), std::logic_error);
    EXPECT_EQ(countChildren(station, "view_point"), views);

    // The id is freed and the element detached while the view still exists, because the element is
    // reached through it. After that the same id can be built again.
    sdf::SdfManager::Remove(1040);
    view->getElement()->removeFromParent();
    delete view;
    own(ViewPoint::Build(station, 1040, "Viewpoint_1040", pose));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<ViewPoint>(1040));
}

} // namespace
} // namespace layouttest
