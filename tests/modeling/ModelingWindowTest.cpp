// The Modeling tool group in the real main window: its bar, the menus of
// the host's tool actions, and every part-primitive pane, driven with the
// mouse on a new station.
#include "ModelingWindowFixture.h"

#include "plugins/modeling/MechanismManager.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "station/Uri.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <filesystem>
#include <functional>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;

using modelingtest::actionDialog;

unsigned partNamed(const std::string& name)
{
    return modelingtest::named<vtl::layout::Part>(name);
}

std::filesystem::path dataFile(const std::string& name)
{
    return vtl::UriToFilePath("station://data/" + name);
}

QQuickItem* pane()
{
    QQuickWindow* dialog = actionDialog();
    return dialog ? dialog->property("pane").value<QQuickItem*>() : nullptr;
}

// Opens a pane from the menu of a Modeling button; the pane once shown.
QQuickItem* openFromMenu(const QString& button, const QString& entry)
{
    // Under load a click can land while the last dialog is still closing and open no menu: clicked again
    // until the entry shows.
    QQuickItem* tool = FindByObjectName(button);
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        if (!ClickItem(tool))
            return nullptr;
        shown = FindShown(entry) != nullptr;
    }
    if (!shown || !ClickText(entry))
        return nullptr;
    QQuickWindow* dialog = actionDialog();
    if (!dialog || !QTest::qWaitFor([&] { return dialog->isVisible() && pane() != nullptr; }, 5000))
        return nullptr;
    return pane();
}

void setPoint(const QString& objectName, const QVector3D& point)
{
    QQuickItem* input = FindByObjectName(objectName);
    ASSERT_NE(input, nullptr) << objectName.toStdString();
    QMetaObject::invokeMethod(input, "setPos", Q_ARG(QVariant, QVariant::fromValue(point)));
}

void setNumber(const QString& objectName, double value)
{
    QQuickItem* input = FindByObjectName(objectName);
    ASSERT_NE(input, nullptr) << objectName.toStdString();
    input->setProperty("value", value);
}

bool createEnabled()
{
    QQuickItem* button = FindByObjectName(QStringLiteral("createButton"));
    return button && button->isEnabled();
}

class ModelingWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("Cell")); }
};

TEST_F(ModelingWindowTest, BoxFromTheSolidMenuWithUndoAndRedo)
{
    QQuickItem* bar = FindByObjectName(QStringLiteral("modelingMenuBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("toolCount").toInt(), 15);
    Screenshot(QStringLiteral("modeling_bar"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createSolid"))));
    ASSERT_NE(FindShown(QStringLiteral("Sphere")), nullptr) << "the solid menu lists the solid panes";
    Screenshot(QStringLiteral("modeling_solid_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Box")));
    QQuickWindow* dialog = actionDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == "Create Box"; }, 5000));
    QQuickItem* name = FindByObjectName(QStringLiteral("partNameInput"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Part_1"));
    Screenshot(QStringLiteral("modeling_box_pane"), dialog);

    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return partNamed("Part_1") != 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    const unsigned part = partNamed("Part_1");
    const auto* bodies = &sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies();
    ASSERT_EQ(bodies->size(), 1u);
    const unsigned body = bodies->front()->getId();
    const auto brep = dataFile("Body_" + std::to_string(body) + ".brep");
    const auto colour = dataFile("Body_" + std::to_string(body) + ".xml");
    EXPECT_TRUE(std::filesystem::exists(brep));
    ASSERT_TRUE(std::filesystem::exists(colour));
    QFile colourFile(QString::fromStdString(colour.string()));
    ASSERT_TRUE(colourFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(colourFile.readAll().toUpper().contains("#30DFF3"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    EXPECT_NE(FindShown(QStringLiteral("Part_1")), nullptr) << "the Layout tree shows the part";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_box_created"));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_EQ(partNamed("Part_1"), 0u);
    EXPECT_FALSE(std::filesystem::exists(brep));
    EXPECT_FALSE(std::filesystem::exists(colour));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("redoButton"))));
    EXPECT_EQ(partNamed("Part_1"), part);
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId(), body);
    EXPECT_TRUE(std::filesystem::exists(brep));
    EXPECT_TRUE(std::filesystem::exists(colour));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
}

TEST_F(ModelingWindowTest, EveryPrimitivePaneShowsItsTitleAndCreatesAPart)
{
    struct Case {
        const char* button;
        const char* entry;
        const char* title;
        std::function<void()> fill;
    };
    auto three = [](const char* a, const char* b, const char* c) {
        return [=] {
            setPoint(a, QVector3D(0, 0, 0));
            setPoint(b, QVector3D(100, 0, 0));
            setPoint(c, QVector3D(0, 100, 0));
        };
    };
    auto listed = [] {
        QQuickItem* p = pane();
        for (const QVector3D& v : {QVector3D(0, 0, 0), QVector3D(100, 0, 0), QVector3D(100, 100, 0)})
            QMetaObject::invokeMethod(p, "addPoint", Q_ARG(QVariant, QVariant::fromValue(v)));
    };
    const Case cases[] = {
        {"createSolid", "Box", "Create Box", [] {}},
        {"createSolid", "Cone", "Create Cone", [] {}},
        {"createSolid", "Cylinder", "Create Cylinder", [] {}},
        {"createSolid", "Sphere", "Create Sphere", [] {}},
        {"createCurve", "Line", "Create Line", [] { setPoint("endPoint", QVector3D(200, 0, 0)); }},
        {"createCurve", "Circle", "Create Circle", [] { setNumber("radiusInput_box", 80); }},
        {"createCurve", "Three-Point Circle", "Create Three-Point Circle", three("firstPoint", "secondPoint", "thirdPoint")},
        {"createCurve", "Arc", "Create Arc", three("startPoint", "midPoint", "endPoint")},
        {"createCurve", "Ellipse", "Create Ellipse",
         [] {
             setPoint("majorPoint", QVector3D(150, 0, 0));
             setNumber("minorRadiusInput_box", 60);
         }},
        {"createCurve", "Elliptical Arc", "Create Elliptical Arc",
         [] {
             setPoint("majorPoint", QVector3D(150, 0, 0));
             setPoint("minorPoint", QVector3D(0, 60, 0));
             setNumber("endAngleInput_box", 90);
         }},
        {"createCurve", "Rectangle", "Create Rectangle",
         [] {
             setNumber("lengthInput_box", 120);
             setNumber("widthInput_box", 80);
         }},
        {"createCurve", "Polygon", "Create Polygon",
         [] {
             setPoint("firstVertexPoint", QVector3D(100, 0, 0));
             setNumber("verticesInput_box", 6);
         }},
        {"createCurve", "Polyline", "Create Polyline", listed},
        {"createCurve", "Spline", "Create Spline", listed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QQuickItem* shown = openFromMenu(c.button, c.entry);
        ASSERT_NE(shown, nullptr);
        QQuickWindow* dialog = actionDialog();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("title").toString() == c.title; }, 5000))
            << dialog->property("title").toString().toStdString();
        const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
        c.fill();
        ASSERT_TRUE(QTest::qWaitFor(createEnabled, 3000));
        korvelle::test::Settle(2);
        Screenshot(QStringLiteral("modeling_pane_") + QString::fromLatin1(c.entry).remove(' ').remove('-'), dialog);
        ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return partNamed(name) != 0; }, 5000)) << name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
    }
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_all_primitives"));
}

TEST_F(ModelingWindowTest, PanesCheckTheirInputs)
{
    // Radius and diameter follow each other.
    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Cone")), nullptr);
    setNumber(QStringLiteral("diameterInput_box"), 200);
    EXPECT_DOUBLE_EQ(FindByObjectName(QStringLiteral("radiusInput_box"))->property("value").toDouble(), 100);
    // A zero size has no solid: Create waits for positive sizes.
    setNumber(QStringLiteral("heightInput_box"), 0);
    EXPECT_FALSE(createEnabled());
    QMetaObject::invokeMethod(actionDialog(), "close");

    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Box")), nullptr);
    setNumber(QStringLiteral("lengthInput_box"), 0);
    EXPECT_FALSE(createEnabled());
    QMetaObject::invokeMethod(actionDialog(), "close");

    // Three points that coincide, then lie on one line.
    ASSERT_NE(openFromMenu(QStringLiteral("createCurve"), QStringLiteral("Three-Point Circle")), nullptr);
    setPoint(QStringLiteral("secondPoint"), QVector3D(10, 0, 0));
    QQuickItem* p = pane();
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points coincide."));
    setPoint(QStringLiteral("thirdPoint"), QVector3D(20, 0, 0));
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("The points are collinear."));
    EXPECT_FALSE(createEnabled());
    Screenshot(QStringLiteral("modeling_collinear_warning"), actionDialog());
    setPoint(QStringLiteral("thirdPoint"), QVector3D(20, 5, 0));
    EXPECT_EQ(p->property("warning").toString(), QString());
    QMetaObject::invokeMethod(actionDialog(), "close");

    // A closed polyline needs four points; a repeated point is refused.
    ASSERT_NE(openFromMenu(QStringLiteral("createCurve"), QStringLiteral("Polyline")), nullptr);
    p = pane();
    auto add = [&](const QVector3D& v) {
        QVariant added;
        QMetaObject::invokeMethod(p, "addPoint", Q_RETURN_ARG(QVariant, added), Q_ARG(QVariant, QVariant::fromValue(v)));
        return added.toBool();
    };
    ASSERT_TRUE(add(QVector3D(0, 0, 0)));
    ASSERT_TRUE(add(QVector3D(50, 0, 0)));
    EXPECT_FALSE(add(QVector3D(50, 0, 0)));
    EXPECT_EQ(p->property("warning").toString(), QStringLiteral("Added points should not be identical."));
    EXPECT_EQ(p->property("points").toList().size(), 2);
    ASSERT_TRUE(add(QVector3D(50, 50, 0)));
    EXPECT_TRUE(createEnabled());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closedCurveBox"))));
    EXPECT_FALSE(createEnabled()) << "closed, three points are too few";
    ASSERT_TRUE(add(QVector3D(0, 50, 0)));
    EXPECT_TRUE(createEnabled());
    EXPECT_NE(FindShown(QStringLiteral("Point3  (0.0 50.0 0.0)")), nullptr);
    korvelle::test::Settle(4);
    Screenshot(QStringLiteral("modeling_polyline_pane"), actionDialog());
}

TEST_F(ModelingWindowTest, ALayoutMenuDismantlesAToolAsOneUndoStep)
{
    ASSERT_NE(openFromMenu(QStringLiteral("createSolid"), QStringLiteral("Cylinder")), nullptr);
    const std::string name = FindByObjectName(QStringLiteral("partNameInput"))->property("text").toString().toStdString();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return partNamed(name) != 0; }, 5000));
    const unsigned part = partNamed(name);

    // A tool made of the part, as the mechanism definition compiles one.
    const unsigned tool = sdf::SdfManager::GenerateNextId();
    const unsigned link = sdf::SdfManager::GenerateNextId();
    const std::string xml = "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><tool id=\"" + std::to_string(tool) +
                            "\"><name>Gripper</name><pose>300 0 0 1 0 0 0</pose><link id=\"" + std::to_string(link) +
                            "\"><name>Base</name><child>" + std::to_string(part) + "</child></link></tool></station></sdf>";
    auto element = sdf::SDF::ReadSdfFromString(xml)->Root()->get("station")->get("tool");
    element->removeFromParent();
    plugin::modeling::MechanismManager::CreateMechanism(element);
    ASSERT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), link);

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
    QQuickItem* row = FindShown(QStringLiteral("Gripper"));
    ASSERT_NE(row, nullptr) << "the Layout tree shows the tool";
    korvelle::test::Settle(8);
    Screenshot(QStringLiteral("modeling_tool_in_layout"));
    const int before = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(ClickItem(row, Qt::RightButton));
    ASSERT_NE(FindShown(QStringLiteral("Dismantle")), nullptr);
    Screenshot(QStringLiteral("modeling_layout_menu"));
    ASSERT_TRUE(ClickText(QStringLiteral("Dismantle")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(tool); }, 5000));
    EXPECT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), 0u);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), before + 1);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("undoButton"))));
    EXPECT_TRUE(sdf::SdfManager::Exists(tool));
    EXPECT_EQ(sdf::SdfManager::Get(part)->getObjParentId(), link);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout"))));
}

} // namespace
