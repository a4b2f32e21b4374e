// The light, material and statistics models as their panes see them, before
// the 3D view has drawn a frame: what they announce, what they refuse and
// what they fall back to. Their effect on the drawn scene is tested in the
// real main window.
#include "plugins/graphics/model/GraphicsStatisticsModel.h"
#include "plugins/graphics/model/LightModel.h"
#include "plugins/graphics/model/MaterialModel.h"
#include "plugins/graphics/model/MechanismMaterialModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace plugin::graphics;

// The names of the signals a model emitted, in order.
struct Announcements {
    // Filled in the order of emission, so a test can compare the sequence and not just the counts.
    QStringList names;
    // The lambda takes no parameters, so signals of differing signatures can all be watched. It
    // holds this object's address, which must therefore not move while the model emits; the model
    // is the connection's context, so the connection ends with it.
    template <typename Model, typename Signal>
    void watch(Model* model, Signal signal, const char* name)
    {
        QObject::connect(model, signal, model, [this, name] { names << QString::fromLatin1(name); });
    }
};

TEST(LightModelTest, ChoosingALightAnnouncesItsFiveValuesAndAsksForNoRedraw)
{
    LightModel lights;
    Announcements heard;
    // Watched only to show that it stays silent: ambient light belongs to the whole scene and does
    // not change with the chosen light.
    heard.watch(&lights, &LightModel::ambientChanged, "ambient");
    heard.watch(&lights, &LightModel::lightIndexChanged, "lightIndex");
    heard.watch(&lights, &LightModel::enabledChanged, "enabled");
    heard.watch(&lights, &LightModel::diffuseChanged, "diffuse");
    heard.watch(&lights, &LightModel::specularChanged, "specular");
    heard.watch(&lights, &LightModel::directionChanged, "direction");
    QSignalSpy redraws(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::updateScene);

    // A new model starts on light 1; numbers count from 1, not 0.
    EXPECT_EQ(lights.lightIndex(), 1);
    lights.setLightIndex(3);
    EXPECT_EQ(lights.lightIndex(), 3);
    // The index itself is the first of the five, followed by the values that now read from another
    // light.
    EXPECT_EQ(heard.names, (QStringList{"lightIndex", "enabled", "diffuse", "specular", "direction"}));
    EXPECT_EQ(redraws.count(), 0);

    heard.names.clear();
    // One below the first light, one past the last and a negative number: each is refused silently
    // and light 3 stays chosen.
    for (const int outside : {0, 5, -1}) {
        lights.setLightIndex(outside);
        EXPECT_EQ(lights.lightIndex(), 3) << outside << " names no light of the scene";
    }
    EXPECT_TRUE(heard.names.isEmpty());

    // The same value twice is announced twice; without a scene there is no
    // light to take it.
    lights.setDiffuse(0.7f);
    lights.setDiffuse(0.7f);
    EXPECT_EQ(heard.names, (QStringList{"diffuse", "diffuse"}));
    // The getter reads the light and not the value last set. With no light to hold 0.7 it falls
    // back to 0, although both writes were announced.
    EXPECT_EQ(lights.diffuse(), 0.0f);

    const QVector3D before = lights.direction();
    // A zero vector has no direction and cannot be normalised, so the model keeps the old one.
    lights.setDirection(QVector3D(0, 0, 0));
    EXPECT_EQ(lights.direction(), before) << "a light needs a direction";
}

TEST(MaterialModelTest, CullingTakesOnlyOgresThreeModes)
{
    MaterialModel material;
    QSignalSpy culling(&material, &MaterialModel::cullingModeChanged);
    // Ogre numbers its culling modes 1 to 3 (none, clockwise, anticlockwise). Mode 2 is announced;
    // 0 and 4 lie just outside and are dropped, hence one signal.
    material.setCullingMode(2);
    for (const int unknown : {0, 4})
        material.setCullingMode(unknown);
    EXPECT_EQ(culling.count(), 1);
    // The mode is read from the material as well: 2 was accepted above, but with no material to
    // store it the answer is 1, Ogre's CULL_NONE.
    EXPECT_EQ(material.cullingMode(), 1) << "without the material nothing is culled";
}

TEST(MechanismMaterialModelTest, AMaterialWithoutParametersShowsTheFallbacksAndTakesNoWrites)
{
    // A new model starts on "Mechanism", the first entry of the list, which is why setting that
    // name below is no change.
    MechanismMaterialModel material;
    EXPECT_EQ(material.availableMaterials(), (QStringList{"Mechanism", "ABB", "KUKA", "FANUC", "YASKAWA"}));
    Announcements heard;
    heard.watch(&material, &MechanismMaterialModel::materialNameChanged, "materialName");
    heard.watch(&material, &MechanismMaterialModel::baseColorChanged, "baseColor");
    heard.watch(&material, &MechanismMaterialModel::roughnessChanged, "roughness");
    heard.watch(&material, &MechanismMaterialModel::metallicChanged, "metallic");
    heard.watch(&material, &MechanismMaterialModel::alphaChanged, "alpha");
    heard.watch(&material, &MechanismMaterialModel::emissiveChanged, "emissive");
    heard.watch(&material, &MechanismMaterialModel::phong2PbrLightRatioChanged, "phong2PbrLightRatio");
    heard.watch(&material, &MechanismMaterialModel::hdrEnabledChanged, "hdrEnabled");
    heard.watch(&material, &MechanismMaterialModel::exposureChanged, "exposure");

    material.setMaterialName(QStringLiteral("Mechanism"));
    EXPECT_TRUE(heard.names.isEmpty()) << "the same name changes nothing";
    // A name outside the list is still taken. Every shown value depends on the chosen material, so
    // all nine signals follow.
    material.setMaterialName(QStringLiteral("NoSuchMaterial"));
    EXPECT_EQ(heard.names, (QStringList{"materialName", "baseColor", "roughness", "metallic", "alpha", "emissive",
                                        "phong2PbrLightRatio", "hdrEnabled", "exposure"}));
    // No material means no parameters, and each getter below answers with its own fixed fallback.
    EXPECT_TRUE(material.parameters().isEmpty());
    EXPECT_EQ(material.baseColor(), QColor(200, 200, 200));
    EXPECT_FLOAT_EQ(material.roughness(), 0.5f);
    EXPECT_FLOAT_EQ(material.metallic(), 0.5f);
    EXPECT_FLOAT_EQ(material.alpha(), 1.0f);
    EXPECT_EQ(material.emissive(), QColor(0, 0, 0));
    EXPECT_FLOAT_EQ(material.phong2PbrLightRatio(), 1.5f);
    EXPECT_FALSE(material.hdrEnabled());
    EXPECT_FLOAT_EQ(material.exposure(), 1.0f);

    heard.names.clear();
    // Unlike the HDR switch below, a colour that cannot be stored is not announced.
    material.setEmissive(QColor(255, 0, 0));
    EXPECT_TRUE(heard.names.isEmpty()) << "without a pass there is nothing to light";
    EXPECT_EQ(material.emissive(), QColor(0, 0, 0));

    material.setHdrEnabled(false);
    EXPECT_TRUE(heard.names.isEmpty()) << "the same switch changes nothing";
    material.setHdrEnabled(true);
    // Switching HDR also announces the exposure, so a view that shows both updates them together.
    EXPECT_EQ(heard.names, (QStringList{"hdrEnabled", "exposure"}));

    heard.names.clear();
    // 0.5 equals the fallback being shown, so this write is no change. A NaN compares unequal to
    // every number, itself included, so the next write passes the same test and gives the single
    // signal.
    material.setRoughness(0.5f);
    material.setRoughness(std::nanf(""));
    EXPECT_EQ(heard.names, (QStringList{"roughness"})) << "a NaN is always a change";
    EXPECT_FLOAT_EQ(material.roughness(), 0.5f) << "and the fallback still shows";

    heard.names.clear();
    // Starts opaque and is then made half clear, to see whether the alpha comes back.
    QColor halfClear(10, 20, 30);
    halfClear.setAlphaF(0.5f);
    material.setBaseColor(halfClear);
    EXPECT_EQ(heard.names, (QStringList{"baseColor"}));
    // Nothing could store the colour, so the opaque fallback is read back with alpha 255.
    EXPECT_EQ(material.baseColor().alpha(), 255);
}

// Builds a row with the counts of a box per body: 6 faces, 12 triangles and 8 vertices. The
// factors differ, so a mix-up of two columns would show in the sums.
StatisticsRow part(const char* name, std::uint32_t bodies)
{
    return {QString::fromLatin1(name), bodies, bodies * 6, bodies * 12, bodies * 8};
}

TEST(GraphicsStatisticsModelTest, TheTotalRowHeadsThePartsAndLeavesOutRowsNamedTotal)
{
    const GraphicsStatisticsModel statistics({part("Base", 1), part("Arm", 2), part("Gripper", 5)});
    // Three parts and the total row in front of them.
    ASSERT_EQ(statistics.rowCount(), 4);
    const QModelIndex top = statistics.index(0);
    EXPECT_EQ(statistics.data(top, GraphicsStatisticsModel::NameRole).toString(), QStringLiteral("Total: 3 parts"));
    // The sum is 1 + 2 + 5 = 8 bodies, and at 12 triangles each that makes 96.
    EXPECT_EQ(statistics.data(top, GraphicsStatisticsModel::BodiesRole).toUInt(), 8u);
    EXPECT_EQ(statistics.data(top, GraphicsStatisticsModel::TrianglesRole).toUInt(), 96u);
    EXPECT_EQ(statistics.getTotalParts(), 3u);
    EXPECT_EQ(statistics.getTotalBodies(), 8u);
    EXPECT_EQ(statistics.data(statistics.index(3), GraphicsStatisticsModel::NameRole).toString(),
              QStringLiteral("Gripper"));
    // The last valid row is 3, so index 4 is invalid and has no data.
    EXPECT_FALSE(statistics.data(statistics.index(4), GraphicsStatisticsModel::NameRole).isValid());
    EXPECT_EQ(statistics.rowCount(statistics.index(0)), 0);
    EXPECT_EQ(statistics.roleNames().value(GraphicsStatisticsModel::NameRole), QByteArray("name"));
    // The role is written as a number to pin its value as well as its name.
    EXPECT_EQ(statistics.roleNames().value(Qt::UserRole + 5), QByteArray("vertices"));

    // The first row's name begins like the total row's, so its 4 bodies are left out and only the
    // 2 of "Arm" count. The number of parts still includes both rows.
    const GraphicsStatisticsModel named({part("Total: odd", 4), part("Arm", 2)});
    EXPECT_EQ(named.getTotalBodies(), 2u) << "a part named Total: counts in no total";
    EXPECT_EQ(named.getTotalParts(), 2u);

    // With no parts the total row remains, with zeros, so the list is never empty.
    const GraphicsStatisticsModel empty(std::vector<StatisticsRow>{});
    ASSERT_EQ(empty.rowCount(), 1);
    EXPECT_EQ(empty.data(empty.index(0), GraphicsStatisticsModel::NameRole).toString(),
              QStringLiteral("Total: 0 parts"));
    EXPECT_EQ(empty.getTotalParts(), 0u);
    EXPECT_EQ(empty.getTotalVertices(), 0u);

    // A visual's 64-bit counts beyond 32 bits are held at the largest value.
    std::vector<StatisticsRow> rows;
    // The triangle count is 4294967301. Plain narrowing to 32 bits would wrap it to 5; the row
    // holds 4294967295 instead, while the small vertex count passes unchanged.
    GraphicsStatisticsModel::addVisualRow(rows, QStringLiteral("Cloud"), 1, 2, (1ull << 32) + 5, 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Cloud"));
    EXPECT_EQ(rows[0].triangles, 4294967295u);
    EXPECT_EQ(rows[0].vertices, 7u);
}

// A visual tree of the shape the row rule walks.
struct FakeVisual {
    // The row rule is satisfied with the five calls below, so this plain struct can take the place
    // of a real visual.
    enum Kind { Other, Link, Part } kind = Other;
    bool anchored = false;
    bool attached = false;
    // Not owned: the visual above has to outlive this one. Null marks the root.
    const FakeVisual* up = nullptr;

    bool isLink() const { return kind == Link; }
    bool isPart() const { return kind == Part; }
    bool isAnchored() const { return anchored; }
    bool isAttached() const { return attached; }
    // Returns a copy, whose own pointer still leads upwards, so a walk can go on from it; an empty
    // optional ends the walk at the root.
    std::optional<FakeVisual> parent() const { return up ? std::optional<FakeVisual>(*up) : std::nullopt; }
};

TEST(GraphicsStatisticsModelTest, APartUnderALinkHasNoRowOfItsOwn)
{
    // Declared from the root down, since each visual points at one that must already exist.
    const FakeVisual world;
    const FakeVisual link{FakeVisual::Link, false, false, &world};
    const FakeVisual assembly{FakeVisual::Other, false, false, &link};
    const FakeVisual attached{FakeVisual::Other, false, true, &link};
    const FakeVisual anchored{FakeVisual::Other, true, false, &link};
    // The flags in each initialiser are anchored, then attached. From a part the walk climbs until
    // it meets a link, which counts the part in its own row, or an attached or anchored assembly,
    // which ends the walk first and leaves the part a row of its own.
    const struct {
        const char* what;
        FakeVisual visual;
        bool row;
    } cases[] = {
        {"a link", link, true},
        {"a part under a link", {FakeVisual::Part, false, false, &link}, false},
        {"a part in an assembly under a link", {FakeVisual::Part, false, false, &assembly}, false},
        {"a part in an attached assembly under a link", {FakeVisual::Part, false, false, &attached}, true},
        {"a part in an anchored assembly under a link", {FakeVisual::Part, false, false, &anchored}, true},
        {"a part in the world", {FakeVisual::Part, false, false, &world}, true},
        {"another visual", {FakeVisual::Other, false, false, &world}, false},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GraphicsStatisticsModel::HasOwnRow(c.visual), c.row);
    }
}

} // namespace
