// The part-primitive model: one undo step per part, nothing for a shape the
// kernel refuses.
#include "ModelingFixture.h"

#include "plugins/modeling/model/CreatePartModel.h"

#include "layout/Part.h"

#include <QSignalSpy>

namespace {

using plugin::modeling::CreatePartModel;

class CreatePartModelTest : public modelingtest::StationTest
{
};

TEST_F(CreatePartModelTest, RefusedShapesCreateNothingAndSayWhy)
{
    CreatePartModel model;
    QSignalSpy failed(&model, &CreatePartModel::failed);
    auto* commands = vtl::CommandManager::inst();

    model.createBox("Part_1", QVector3D(), QQuaternion(), 100, 0, 50);
    model.createArc("Part_1", QVector3D(0, 0, 0), QVector3D(1, 1, 1), QVector3D(2, 2, 2));
    model.createSpline("Part_1", false, {QVector3D(1, 1, 1)});
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(commands->count(), 0);
    EXPECT_TRUE(failed.front().front().toString().startsWith("Cannot create Part_1"));

    model.createPolyline("Part_2", true, {QVector3D(0, 0, 0), QVector3D(10, 0, 0), QVector3D(10, 10, 0)});
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(commands->count(), 1);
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
    EXPECT_TRUE(CreatePartModel::Title(CreatePartModel::PartType::Pyramid).isEmpty());
    EXPECT_TRUE(CreatePartModel::Title(CreatePartModel::PartType::BoxFrom3Points).isEmpty());
}

} // namespace
