/*
 * Checks that the pose editor, while its select button is checked, takes its position from a
 * chosen move's target and shows it relative to the reference pose. The fixture shows the pane and
 * builds a task with one move; the test then sets the reference, checks the button and hands the
 * move's id straight to the model. The results are read back from the QML items, so the path from
 * model to display is covered too.
 */
#include "CorePluginHost.h"

#include "task/PathTestSupport.h"

#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/PoseEditorModel.h"
#include <QQmlContext>
#include <QTest>

#include <memory>

namespace {

using testsupport::FindItem;
using Pose = vtl::rob::PoseTemplate<double>;
using Pos = vtl::rob::PosTemplate<double>;

// A move to "p1" at (0, 10, 0) in a task, and the pose editor of
// the numeric-inputs pane.
class PoseEditorAlignment : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        pane = showInRightPane(QStringLiteral("Numbers"), QStringLiteral("SpinBoxPane.qml"),
                               QStringLiteral("spinBoxPane"));
        ASSERT_NE(pane, nullptr);
        station = std::make_unique<tasktest::TaskWithItems>();
        move = station->addMove(station->newPath(), "MoveL", "p1");
        move->getTargetItem()->setPose(Pose(Pos(0, 10, 0)));
    }

    QQuickItem* pane = nullptr;
    std::unique_ptr<tasktest::TaskWithItems> station;
    // Points at the move added through the station, which the fixture keeps for the whole test.
    vtl::task::MoveInst* move = nullptr;
};

TEST_F(PoseEditorAlignment, CheckedButton_AlignsToAChosenMovesTarget)
{
    QQuickItem* editor = FindItem(pane, QStringLiteral("poseEditor"));
    ASSERT_NE(editor, nullptr);
    auto* model = qobject_cast<vtl::gui::PoseEditorModel*>(pane->property("poseModel").value<QObject*>());
    ASSERT_NE(model, nullptr);
    // Set before the alignment, so the position read below already has to take it into account.
    model->setReferencePose(Pose(Pos(0, 0, 5)));

    QQuickItem* button = FindItem(editor, QStringLiteral("selectButton"));
    QTest::mouseClick(window, Qt::LeftButton, {}, button->mapToScene(button->boundingRect().center()).toPoint());
    ASSERT_TRUE(editor->property("checked").toBool());
    QObject* tools = qvariant_cast<QObject*>(qmlContext(editor)->contextProperty(QStringLiteral("geometryToolsModel")));
    EXPECT_EQ(tools->property("selectMode").toInt(), int(vtl::gui::GeometrySelectModel::Data));

    // What a choice in the object tree hands the model while the button is checked.
    model->setAlignmentObject(move->getId());
    EXPECT_EQ(button->property("text").toString(), QStringLiteral("Align to p1"));
    const QVector3D pos = editor->property("pos").value<QVector3D>();
    // The target (0, 10, 0) less the reference (0, 0, 5) gives y = 10 and z = -5. The tolerance
    // allows for QVector3D holding floats.
    EXPECT_NEAR(pos.y(), 10, 1e-3);
    EXPECT_NEAR(pos.z(), -5, 1e-3) << "relative to the reference";
    EXPECT_TRUE(editor->property("checked").toBool()) << "each further choice aligns again";
}

} // namespace
