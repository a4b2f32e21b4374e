#include "SettingsStore.h"

#include "qmlgui/VantrelSettings.h"

#include <QVector3D>

#include <gtest/gtest.h>

namespace {

using vtl::gui::ReadSettingWithDefault;

using Settings = SettingsStore;

TEST_F(Settings, MissingKeyGetsItsDefaultStored)
{
    EXPECT_EQ(ReadSettingWithDefault("frame_size", 40), 40);
    EXPECT_EQ(VantrelSettings().value("frame_size").toInt(), 40);
    // A stored value wins over another default.
    EXPECT_EQ(ReadSettingWithDefault("frame_size", 99), 40);
    EXPECT_EQ(VantrelSettings().value("frame_size").toInt(), 40);
}

TEST_F(Settings, DefaultsOfEachValueTypeRoundTrip)
{
    EXPECT_EQ(ReadSettingWithDefault("gl_text_render_type", QString("qt")), "qt");
    EXPECT_EQ(ReadSettingWithDefault("draw_target_zaxix_only", false), false);
    EXPECT_EQ(ReadSettingWithDefault("draw_seg_visual", true), true);
    EXPECT_FLOAT_EQ(ReadSettingWithDefault("camera_max_amount", 2000.0f), 2000.0f);
    EXPECT_EQ(ReadSettingWithDefault("camera_from_pos", QVector3D(2000, -2000, 2000)), QVector3D(2000, -2000, 2000));

    // Read back from the file with other defaults: the stored values come out.
    QSettings().sync();
    EXPECT_EQ(ReadSettingWithDefault("gl_text_render_type", QString("native")), "qt");
    EXPECT_EQ(ReadSettingWithDefault("draw_target_zaxix_only", true), false);
    EXPECT_EQ(ReadSettingWithDefault("draw_seg_visual", false), true);
    EXPECT_FLOAT_EQ(ReadSettingWithDefault("camera_max_amount", 1.0f), 2000.0f);
    EXPECT_EQ(ReadSettingWithDefault("camera_from_pos", QVector3D()), QVector3D(2000, -2000, 2000));
}

TEST_F(Settings, StoredValuesOfAnotherTypeAreConverted)
{
    VantrelSettings().setValue("arrow_size_level", QString("5"));
    EXPECT_EQ(ReadSettingWithDefault("arrow_size_level", 9), 5);
    VantrelSettings().setValue("wobj_size", QString("not a number"));
    EXPECT_EQ(ReadSettingWithDefault("wobj_size", 80), 0);
}

TEST_F(Settings, SuccessiveStoresSeeEachOthersWrites)
{
    {
        VantrelSettings settings;
        settings.setValue("handle_scale", 2.5);
    }
    {
        VantrelSettings settings;
        EXPECT_DOUBLE_EQ(settings.value("handle_scale").toDouble(), 2.5);
        settings.remove("handle_scale");
    }
    EXPECT_FLOAT_EQ(ReadSettingWithDefault("handle_scale", 1.0f), 1.0f);
}

} // namespace
