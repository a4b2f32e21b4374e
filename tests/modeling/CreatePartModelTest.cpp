// The part-primitive model: one undo step per part, nothing for a shape the
// kernel refuses.
#include "ModelingFixture.h"

#include "plugins/modeling/model/CreatePartModel.h"

#include "layout/Part.h"

#include <QSignalSpy>

namespace {

using plugin::modeling::CreatePartModel;

// StationTest supplies the set-up; the tests add no state of their own and read results back from
// the command stack and the station.
class CreatePartModelTest : public modelingtest::StationTest
{
};

TEST_F(CreatePartModelTest, RefusedShapesCreateNothingAndSayWhy)
{
    CreatePartModel model;
    QSignalSpy failed(&model, &CreatePartModel::failed);
    auto* commands = vtl::CommandManager::inst();

    // One zero among the three sizes is enough for a refusal.
    EXPECT_FALSE(model.createBox("Part_1", QVector3D(), QQuaternion(), 100, 0, 50));
    // These points are distinct but all lie on the line x = y = z, so a check for coinciding
    // points alone would let them pass.
    EXPECT_FALSE(model.createArc("Part_1", QVector3D(0, 0, 0), QVector3D(1, 1, 1), QVector3D(2, 2, 2)));
    EXPECT_FALSE(model.createSpline("Part_1", false, {QVector3D(1, 1, 1)}));
    // Coinciding points: the kernel refuses, the user reads what the shape needs.
    EXPECT_FALSE(model.createThreePointCircle("Part_1", QVector3D(), QVector3D(), QVector3D()));
    EXPECT_EQ(failed.count(), 4);
    // A refused shape must leave no undo step behind, so the stack is still empty after four
    // attempts.
    EXPECT_EQ(commands->count(), 0);
    EXPECT_TRUE(failed.front().front().toString().startsWith("Cannot create Part_1"));
    EXPECT_EQ(failed.at(1).front().toString(), "Cannot create Part_1: an arc needs three distinct points not on one line");
    EXPECT_EQ(failed.at(3).front().toString(),
              "Cannot create Part_1: a circle needs three distinct points not on one line");

    EXPECT_TRUE(model.createPolyline("Part_2", true, {QVector3D(0, 0, 0), QVector3D(10, 0, 0), QVector3D(10, 10, 0)}));
    // A successful create emits no failed signal, so the count stays at the four refusals above.
    EXPECT_EQ(failed.count(), 4);
    EXPECT_EQ(commands->count(), 1);
    // The create call is only checked for success here, so the part is looked up by name; 0 means
    // that none was found.
    unsigned found = 0;
    sdf::SdfManager::ForEach<vtl::layout::Part>([&](unsigned id, vtl::layout::Part* part) {
        if (part->getName() == "Part_2")
            found = id;
    });
    EXPECT_NE(found, 0u);
}

TEST(CreatePartModel, TitlesOfTheSupportedTypes)
{
    EXPECT_EQ(CreatePartModel::Title(CreatePartModel::PartType::ThreePointCircle), "Create Three-Point Circle");
    EXPECT_EQ(CreatePartModel::Title(CreatePartModel::PartType::EllipticalArc), "Create Elliptical Arc");
    // A type without a title gives an empty string, not a placeholder text.
    EXPECT_TRUE(CreatePartModel::Title(CreatePartModel::PartType::Pyramid).isEmpty());
    EXPECT_TRUE(CreatePartModel::Title(CreatePartModel::PartType::BoxFrom3Points).isEmpty());
}

} // namespace
