// The library's own texts reach the user translated once the Chinese
// catalogue is installed: the contexts the code asks with (class names in
// their namespace, plain keys) must match the catalogue's.
#include "qmlgui/model/SelectReferenceFrameModel.h"
#include "qmlgui/model/TargetRangeSelectionModel.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, TheLibrarysTextsAreTranslatedInTheContextsTheyAreAskedIn)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/vantrel_zh_CN.qm")));
    // Installed before the models are created, so that a text looked up during their construction
    // is translated too.
    ASSERT_TRUE(QCoreApplication::installTranslator(&catalogue));

    vtl::gui::TargetRangeSelectionModel range;
    // Nothing is selected yet in either model, so both answer with their placeholder text.
    EXPECT_EQ(range.getFromTargetName(), QString::fromUtf8("选择一条运动指令"));
    vtl::gui::SelectFrameModel frame;
    EXPECT_EQ(frame.property("frameName").toString(), QString::fromUtf8("单击此处选择坐标系（当前：世界坐标系）"));

    struct Case {
        const char* context;
        const char* source;
        const char* translation;
    };
    // The context is part of the key: some classes are asked for with their namespace, others by a
    // plain name, and the line break inside a source text belongs to the key as well.
    const Case cases[] = {
        {"QObject", "Import Robot", "导入机器人"},
        {"QObject", "Solid\nCreate a solid body such as box, cone, cylinder, etc", "实体\n创建长方体、圆锥体、圆柱体等实体"},
        {"vtl::gui::StationDataModel", "Workobjects", "工件坐标"},
        {"vtl::gui::TreeModel", "Operations", "操作"},
        {"vtl::gui::SelectFrameModel", "Click here to select frame (Current: World)", "单击此处选择坐标系（当前：世界坐标系）"},
        {"vtl::gui::PoseEditorModel", "Align to %1", "对齐到 %1"},
        {"vtl::gui::ModifyMultiMotionTypeModel", "Keep Original", "保持原样"},
        {"vtl::gui::OgreItem", "The 3D view could not start: %1", "三维视图无法启动：%1"},
        {"DeleteObjectActionModel", "It is not allowed to delete an object with attachments.",
         "不允许删除带有附加对象的对象。"},
        {"TreeItemType", "PointCloud", "点云"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // translate returns the source text when it finds no entry, so a context or text that
        // doesn't match shows up here as English instead of Chinese.
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.translation));
    }
    // Tests that run later in the same process get the untranslated texts again.
    QCoreApplication::removeTranslator(&catalogue);
}

} // namespace
