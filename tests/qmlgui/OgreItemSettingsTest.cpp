/*
 * Checks that the view item's properties, their change signals and the saved settings stay in
 * step. Building an OgreItem loads the stored values and fills in missing keys, so tests that need
 * certain values write them before they create the item. Later property writes go through the
 * meta-object, as QML does it, and are followed both by signal spies and by reading the settings
 * back. The last tests cover what the item publishes about itself while it lives: a global
 * pointer, and a context property in the QML engine.
 */
#include "SettingsStore.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/OgreItem.h"
#include "qmlgui/VantrelSettings.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vtl::gui::OgreItem;
using ViewSettings = SettingsStore;

// Finds the notify signal through the property's name, so a test can loop over names. The caller
// owns the spy. A name the item does not have gives index -1 and with it a spy that records
// nothing.
QSignalSpy* spyOn(OgreItem& item, const char* property)
{
    const QMetaObject* meta = item.metaObject();
    return new QSignalSpy(&item, meta->property(meta->indexOfProperty(property)).notifySignal());
}

TEST_F(ViewSettings, EmptyStoreGetsTheTwelveViewKeys)
{
    // The item comes first because its constructor is what writes the defaults that are read
    // below.
    OgreItem item;
    VantrelSettings settings;
    // The keys are compared by their exact text, including "draw_target_zaxix_only": values
    // already saved under a key are found only while its spelling stays the same.
    QStringList expected{"frame_size",      "wobj_size",          "target_size",          "jointtarget_size",
                         "tcp_size",        "arrow_size_level",   "draw_seg_visual",      "draw_path_arrow",
                         "draw_target_zaxix_only", "draw_target_visual", "grid_normal_direction", "handle_scale"};
    QStringList stored = settings.allKeys();
    // Both lists are sorted because only the set of keys matters here, not the order in which the
    // store returns them.
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(settings.value("frame_size").toInt(), 40);
    EXPECT_EQ(settings.value("wobj_size").toInt(), 80);
    EXPECT_EQ(settings.value("arrow_size_level").toInt(), 5);
    EXPECT_EQ(settings.value("draw_target_zaxix_only").toBool(), false);
    EXPECT_EQ(settings.value("draw_seg_visual").toBool(), true);
    EXPECT_EQ(settings.value("grid_normal_direction").toInt(), 2);
    EXPECT_FLOAT_EQ(settings.value("handle_scale").toFloat(), 1.0f);
}

// QML and the plug-ins reach the view settings by property; the signals of
// the meta-object stand in the order the view's interface gives them, the
// view's own start signals after them.
TEST(ViewItemInterface, PropertiesAndSignalsStandInTheirOrder)
{
    const QMetaObject& meta = OgreItem::staticMetaObject;
    QStringList properties;
    // Starting at the offset leaves out what the item inherits from its base classes.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties << meta.property(i).name();
    // Only the first 13 are compared, so properties may be added after them but not between them.
    // Joining them into one string makes a failure print the whole order.
    EXPECT_EQ(properties.mid(0, 13).join(' ').toStdString(),
              (QStringList{"mouseScreenPos", "frameSize", "wobjSize", "targetSize", "jointtargetSize", "tcpSize",
                           "pathArrowSizeLevel", "drawSegVisual", "drawPathArrow", "drawTargetZAxisOnly",
                           "drawTargetVisual", "gridNormalDir", "handleScale"})
                  .join(' ')
                  .toStdString());
    QStringList signalNames;
    // Slots and invokable methods share this index range with the signals, hence the filter on the
    // method type.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(meta.method(i).name());
    // The signals do not follow the property order throughout: drawPathArrowChanged stands after
    // gridNormalDirChanged, though drawPathArrow is declared before drawTargetZAxisOnly.
    EXPECT_EQ(signalNames.mid(0, 14).join(' ').toStdString(),
              (QStringList{"sceneShouldUpdate", "mouseScreenPosChanged", "frameSizeChanged", "wobjSizeChanged",
                           "targetSizeChanged", "jointtargetSizeChanged", "tcpSizeChanged",
                           "pathArrowSizeLevelChanged", "drawSegVisualChanged", "drawTargetZAxisOnlyChanged",
                           "drawTargetVisualChanged", "gridNormalDirChanged", "drawPathArrowChanged",
                           "handleScaleChanged"})
                  .join(' ')
                  .toStdString());
}

TEST_F(ViewSettings, OnlyWritesOfAnotherValueSignalAndStore)
{
    // Stored before the item exists, so that it starts with 30 and true instead of its defaults.
    // The other two cases begin at the defaults, 1.0 and 5.
    VantrelSettings().setValue("tcp_size", 30);
    VantrelSettings().setValue("draw_target_zaxix_only", true);
    OgreItem item;

    struct Case
    {
        const char* property;
        const char* key;
        QVariant same;
        QVariant other;
    };
    const Case cases[] = {
        {"tcpSize", "tcp_size", 30, 60},
        {"drawTargetZAxisOnly", "draw_target_zaxix_only", true, false},
        {"handleScale", "handle_scale", 1.0f, 1.5f},
        {"pathArrowSizeLevel", "arrow_size_level", 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(item.property(c.property), c.same);
        std::unique_ptr<QSignalSpy> spy(spyOn(item, c.property));
        // With the key gone, any write to the store shows: it must still be missing after the same
        // value is set, and be back after another one.
        VantrelSettings().remove(QString::fromLatin1(c.key));

        item.setProperty(c.property, c.same);
        EXPECT_EQ(spy->count(), 0);
        EXPECT_FALSE(VantrelSettings().contains(QString::fromLatin1(c.key)));

        item.setProperty(c.property, c.other);
        EXPECT_EQ(spy->count(), 1);
        EXPECT_EQ(item.property(c.property), c.other);
        // Compared as text because a settings store may hand a number or bool back as a string.
        EXPECT_EQ(VantrelSettings().value(QString::fromLatin1(c.key)).toString(), c.other.toString());
    }
}

TEST_F(ViewSettings, ResetFrameStyleAnnouncesAllFiveSizes)
{
    OgreItem item;
    // Only this size differs from its default, yet all five signals are expected once each: the
    // reset announces without comparing.
    item.setProperty("wobjSize", 10);
    // Taken out to show that the reset writes a size back even when its value has not changed.
    VantrelSettings().remove("frame_size");

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* property : {"frameSize", "wobjSize", "targetSize", "jointtargetSize", "tcpSize"})
        spies.emplace_back(spyOn(item, property));
    // The spies count the signals but cannot tell their order across properties, so these
    // connections record it.
    QStringList order;
    QObject::connect(&item, &OgreItem::frameSizeChanged, [&] { order << "frame"; });
    QObject::connect(&item, &OgreItem::wobjSizeChanged, [&] { order << "wobj"; });
    QObject::connect(&item, &OgreItem::targetSizeChanged, [&] { order << "target"; });
    QObject::connect(&item, &OgreItem::jointtargetSizeChanged, [&] { order << "jointtarget"; });
    QObject::connect(&item, &OgreItem::tcpSizeChanged, [&] { order << "tcp"; });
    item.resetFrameStyle();
    EXPECT_EQ(order, QStringList({"frame", "wobj", "target", "jointtarget", "tcp"}));
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(item.property("wobjSize").toInt(), 80);
    EXPECT_EQ(VantrelSettings().value("wobj_size").toInt(), 80);
    // Unchanged sizes are still written back.
    EXPECT_EQ(VantrelSettings().value("frame_size").toInt(), 40);
}

TEST_F(ViewSettings, ProjectionWaitsForAFrameAndEndsWithTheItem)
{
    // Both start at a value no call here would give, so the last two checks prove that a failed
    // projection leaves its outputs alone.
    int px = -7, py = -7;
    {
        // The inner block ends the item's life early, so that the global pointer can be checked
        // both during it and after.
        OgreItem item;
        EXPECT_EQ(vtl::gui::gOgreItem, &item);
        EXPECT_FALSE(vtl::gui::WorldToScreen(0, 0, 0, &px, &py));
        // A snapped position without a view picture has no pixel.
        emit vtl::gui::MouseHandler::Get()->snappedPositionClicked(1, 2, 3, 0);
        EXPECT_EQ(item.property("mouseScreenPos").toPoint(), QPoint(0, 0));
    }
    EXPECT_EQ(vtl::gui::gOgreItem, nullptr);
    EXPECT_FALSE(vtl::gui::WorldToScreen(0, 0, 0, &px, &py));
    EXPECT_EQ(px, -7);
    EXPECT_EQ(py, -7);
}

TEST_F(ViewSettings, PanesReachTheItemAsOgreitem)
{
    QQmlEngine engine;
    // The item looks for the engine in this application property while it is being built, so it
    // must be set first.
    qApp->setProperty("qmlengine", QVariant::fromValue(&engine));
    OgreItem item;
    EXPECT_EQ(engine.rootContext()->contextProperty("ogreitem").value<QObject*>(), &item);
    // The engine is local to this test. Clearing the property keeps items built by later tests
    // from finding a pointer to a destroyed engine.
    qApp->setProperty("qmlengine", QVariant());
}

} // namespace
