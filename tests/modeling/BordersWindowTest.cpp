// The border and plane panes, which no menu opens, loaded in the real main
// window's action dialog by their files: face picks as the mouse handler
// reports them, the disabled "Create" buttons telling why, screenshots; and
// the iso-curve pane's face mark, picked by clicks in the view and seen in a grab.
#include "ModelingWindowFixture.h"

#include "support/CameraFlight.h"
#include "support/ViewClick.h"

#include "plugins/modeling/command/BodyCommands.h"

#include "esys/CommandManager.h"
#include "layout/Part.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "visual/Scene.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using modelingtest::actionDialog;
using Pose = vtl::rob::PoseTemplate<double>;

// Opens a pane by its file, bypassing the menus, and returns true once the dialog shows it and has
// the focus. A missing dialog, a failed call or a title that does not appear within five seconds
// gives false.
bool openPaneFile(const QString& file, const QString& title)
{
    QQuickWindow* dialog = actionDialog();
    // The pane sets its own pick mode.
    vtl::gui::GeometryToolsModel::Get()->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::None);
    if (!dialog || !QMetaObject::invokeMethod(dialog, "openPane", Q_ARG(QVariant, QStringLiteral("qrc:/modeling/") + file),
                                              Q_ARG(QVariant, QVariantList()), Q_ARG(QVariant, QVariantMap())))
        return false;
    // Visibility alone would not do, as the same dialog serves all panes; the title tells that the
    // wanted one is in it.
    if (!QTest::qWaitFor([&] { return dialog->isVisible() && dialog->property("title").toString() == title; }, 5000))
        return false;
    // What a window manager does on the first click; a bare Xvfb has none.
    return korvelle::test::FocusWindow(dialog);
}

// Rests the pointer on a disabled button and waits for the tool tip telling why.
bool toolTipShows(QQuickItem* button, const QString& reason)
{
    // A button that was not found counts as no tool tip, so callers get a failed check and not a
    // crash.
    if (!button)
        return false;
    QQuickWindow* window = button->window();
    // Mouse events are sent in window coordinates, so the centre is mapped out of the button's own
    // ones.
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // Two moves make sure the pointer really moves even if it already rests on the centre. With
    // the centre at (140, 62), the first goes to (135, 62) and the second to (140, 62).
    QTest::mouseMove(window, centre - QPoint(5, 0));
    QTest::mouseMove(window, centre);
    // A tool tip appears with a delay, so the text is looked for repeatedly.
    return QTest::qWaitFor([&] { return korvelle::test::FindShownNow(reason) != nullptr; }, 5000);
}

// Types `text` into the number box and presses Return; the box, or null
// when its field could not be clicked.
QQuickItem* typeKeys(const QString& boxName, const QString& text)
{
    QQuickItem* box = FindByObjectName(boxName);
    // The number box is a composite; clicks and keys have to go to the text field inside it.
    QQuickItem* input = box ? box->findChild<QQuickItem*>(QStringLiteral("input")) : nullptr;
    if (!input || !ClickItem(input))
        return nullptr;
    QQuickWindow* window = input->window();
    // Selects the old text so that the typed one replaces it and is not added to it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // Each character is sent as a Latin-1 key, which is enough for digits and the decimal point.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    // Return makes the box take over the text. Whether it accepts the number is left to the caller
    // to check.
    QTest::keyClick(window, Qt::Key_Return);
    return box;
}

// For numbers the box is expected to accept: a refused one costs the full three seconds and gives
// false. The comparison can be exact because both sides come from the same decimal text.
bool typeNumber(const QString& boxName, const QString& text)
{
    QQuickItem* box = typeKeys(boxName, text);
    return box && QTest::qWaitFor([&] { return box->property("value").toDouble() == text.toDouble(); }, 3000);
}

// The view pixels (item coordinates) that show each face of the body.
std::map<unsigned, std::vector<QPointF>> facePixels(QQuickItem* view, unsigned bodyId)
{
    // A face that no sample hits gets no entry, so look up only faces known to be in the map.
    std::map<unsigned, std::vector<QPointF>> faces;
    auto& picking = vtl::gui::ViewPicking::Get();
    // Samples every third pixel both ways, so a face's list holds about a ninth of the pixels it
    // covers: 900 pixels give roughly 100 samples. Points are added row by row from the top, an
    // order the choice of a click position relies on.
    for (int y = 2; y < int(view->height()); y += 3)
        for (int x = 2; x < int(view->width()); x += 3)
            if (const vtl::gui::ViewPick pick = picking.pick(float(x), float(y));
                pick.hit() && pick.id() == bodyId && pick.faceIndex != 0)
                faces[pick.faceIndex].emplace_back(x, y);
    return faces;
}

// The share of those pixels that a grab of the main window shows in the
// green of a picked base face, lit or shaded.
double markedShare(QQuickItem* view, const std::vector<QPointF>& pixels)
{
    // Lets pending changes be drawn before the picture is taken.
    Settle(8);
    const QImage image = korvelle::test::MainWindow()->grabWindow();
    // A grab is in device pixels, positions are not. An image 2560 wide of a window 1280 wide
    // gives 2, so the window position (110, 70) is read at (220, 140).
    const double scale = double(image.width()) / korvelle::test::MainWindow()->width();
    int marked = 0;
    for (const QPointF& at : pixels) {
        const QPointF p = view->mapToScene(at) * scale;
        const QColor c = image.pixelColor(int(p.x()), int(p.y()));
        // Compares the channels with each other and not with a fixed colour, as lighting changes
        // the brightness. A grey of (150, 150, 150) fails, while (60, 160, 110) passes, with green
        // ahead by 100 and by 50.
        if (c.green() > c.red() + 50 && c.green() > c.blue() + 25)
            ++marked;
    }
    // An empty list gives 0, which reads as unmarked, so callers must make sure they have enough
    // pixels before trusting a low share.
    return pixels.empty() ? 0 : double(marked) / double(pixels.size());
}

// The station is opened once for the whole suite, so parts made by one test can still be there in
// the next. Tests therefore use part names of their own and compare command counts with a value
// read at their start.
class BordersWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("BordersWindow")); }
};

// Faces are clicked by emitting the mouse handler's signal, so the pane's reaction is tested
// without depending on the camera. The buttons and fields of the pane get real clicks.
TEST_F(BordersWindowTest, TheBorderCurvePanePicksAFaceAndASecondClickUnpicksIt)
{
    // Discards warnings collected earlier, so that the check at the end speaks only for this test.
    korvelle::test::TakeQmlWarnings();
    std::vector<TopoDS_Shape> shapes{BRepPrimAPI_MakeBox(300, 200, 100).Shape()};
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Block", shapes, Pose());
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);
    // Read after the block's own command, so that only what the pane might push would change it.
    const int commands = vtl::CommandManager::inst()->count();

    ASSERT_TRUE(openPaneFile(QStringLiteral("CreateBorderCurveFromFace.qml"), QStringLiteral("Create border curve from face")));
    // openPaneFile had set the mode to None, so this one comes from the pane.
    EXPECT_EQ(vtl::gui::GeometryToolsModel::Get()->getSelectMode(), vtl::gui::GeometryToolsModel::SelectMode::Face);
    EXPECT_EQ(FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString(), QStringLiteral("BorderCurve_1"));
    QQuickItem* faceInput = FindByObjectName(QStringLiteral("baseFaceInput"));
    ASSERT_NE(faceInput, nullptr);
    EXPECT_FALSE(faceInput->property("checked").toBool());
    EXPECT_NE(FindShown(QStringLiteral("Click here to select face from 3D view.")), nullptr);

    auto* mouse = vtl::gui::MouseHandler::Get();
    // Unchecked, the input takes no face.
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    // Gives a wrong reaction the time to show; without the pause the absence of the text would
    // prove nothing.
    Settle(2);
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("Block - Face(6)")), nullptr);
    // The select button arms the input; from here on a face click is taken, and the prompt changes
    // to match.
    ASSERT_TRUE(ClickItem(faceInput->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    EXPECT_NE(FindShown(QStringLiteral("Select face from 3D view.")), nullptr);
    // Only the left button picks.
    emit mouse->faceClicked(body, 6, Qt::RightButton, 0);
    Settle(2);
    EXPECT_EQ(korvelle::test::FindShownNow(QStringLiteral("Block - Face(6)")), nullptr);
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Block - Face(6)")) != nullptr; }, 3000));
    Settle(8);
    Screenshot(QStringLiteral("borders_curve_face_picked"));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    // The button stays disabled even with a face picked, so the tool tip has to explain that the
    // function, not the input, is what is lacking.
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(toolTipShows(create, QStringLiteral("Border curves cannot be created from a face yet.")));
    Screenshot(QStringLiteral("borders_curve_pane"), actionDialog());

    // The same face a second time empties the input, which stays armed: its prompt is the one
    // asking for a face, not the one asking for a click.
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Select face from 3D view.")) != nullptr; }, 3000));
    // Picked again and let go with the clear button.
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Block - Face(6)")) != nullptr; }, 3000));
    ASSERT_TRUE(ClickItem(faceInput->findChild<QQuickItem*>(QStringLiteral("clearButton"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return korvelle::test::FindShownNow(QStringLiteral("Block - Face(6)")) == nullptr; }, 3000));
    // Picked once more so that the pane is closed while it holds a face.
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Block - Face(6)")) != nullptr; }, 3000));

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closeDialog"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    Settle(8);
    Screenshot(QStringLiteral("borders_curve_closed"));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), commands) << "nothing was pushed";

    // The picked face's body undone while the pane is open: closing lets go
    // of a face whose highlight has gone with its visual.
    ASSERT_TRUE(openPaneFile(QStringLiteral("CreateBorderCurveFromFace.qml"), QStringLiteral("Create border curve from face")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("baseFaceInput"))->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    emit mouse->faceClicked(body, 6, Qt::LeftButton, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Block - Face(6)")) != nullptr; }, 3000));
    // Undoing takes back the block's creation, which is the last step because the pane pushed
    // none.
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("undoButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sdf::SdfManager::Exists(body); }, 5000));
    // The drawn visual may go later than the object, so both are waited for; only then is the pane
    // left with a face that has nothing to unhighlight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vtl::visual::Scene::Get()->HasVisual(body); }, 5000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closeDialog"))));
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    Settle(4);
    // Errors raised in the pane's script while closing would appear only as warnings, so they are
    // checked after the dialog has gone and the view has settled.
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Clicks the plate's row in the object tree while the pane is open and checks both the field and
// the model behind it, so neither can pick up the name unnoticed.
TEST_F(BordersWindowTest, TheBorderAroundSurfacePaneShowsThePublishedModelsEmptySelection)
{
    korvelle::test::TakeQmlWarnings();
    std::vector<TopoDS_Shape> shapes{BRepPrimAPI_MakeBox(200, 200, 10).Shape()};
    vtl::CommandManager::inst()->pushInternal(
        new plugin::modeling::CreatePartMultiBodyCommand("Plate", shapes, Pose(vtl::rob::PosTemplate<double>(0, 400, 0))));
    // The tree has to be on show before its row can be found and clicked.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    // The model is fetched by the name under which the pane's script sees it, as a plain QObject,
    // so its values are read as properties below.
    QObject* model = qmlEngine(korvelle::test::MainWindow())
                         ->rootContext()
                         ->contextProperty(QStringLiteral("createBorderAroundSurfaceModel"))
                         .value<QObject*>();
    ASSERT_NE(model, nullptr) << "published when the plug-in loaded";
    ASSERT_TRUE(openPaneFile(QStringLiteral("CreateBorderAroundSurfacePane.qml"),
                             QStringLiteral("Create Border Around Surface")));
    EXPECT_EQ(vtl::gui::GeometryToolsModel::Get()->getSelectMode(), vtl::gui::GeometryToolsModel::SelectMode::Face);
    QQuickItem* field = FindByObjectName(QStringLiteral("surfaceField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    // Selecting in the object tree while the pane is open is seen, not shown.
    QQuickItem* row = FindShown(QStringLiteral("Plate"), QStringLiteral("nodeText"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickItem(row));
    // Leaves time for the selection to reach the model, so that a field still empty means it was
    // ignored and not just late.
    Settle(4);
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_EQ(field->property("placeholderText").toString(), QStringLiteral("Select in Station View"));
    // The model is asked as well, since an empty field alone could also come from a broken
    // binding.
    EXPECT_EQ(model->property("selectedText").toString(), QString());
    // Read only: a click leaves it empty (and brings the pointer into the dialog).
    ASSERT_TRUE(ClickItem(field));
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(toolTipShows(create, QStringLiteral("Borders cannot be created around a surface yet.")));
    Screenshot(QStringLiteral("borders_around_surface_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("closeDialog"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Typed sizes are accepted or refused by the number boxes themselves, while the create button
// stays disabled whatever they hold.
TEST_F(BordersWindowTest, ThePlanePaneTakesItsSizesButSaysWhyItCannotCreate)
{
    korvelle::test::TakeQmlWarnings();
    const int commands = vtl::CommandManager::inst()->count();
    ASSERT_TRUE(openPaneFile(QStringLiteral("CreatePlane.qml"), QStringLiteral("Create Plane")));
    // 250.5 has a fraction, so this also shows that the width is not cut down to whole numbers.
    ASSERT_TRUE(typeNumber(QStringLiteral("widthInput_box"), QStringLiteral("250.5")));
    ASSERT_TRUE(typeNumber(QStringLiteral("heightInput_box"), QStringLiteral("120")));
    // The sizes keep to 0 .. 100000.
    // Refused once the Return has been handled and drawn.
    QQuickItem* height = typeKeys(QStringLiteral("heightInput_box"), QStringLiteral("200000"));
    // typeKeys is used for this value because typeNumber would wait for 200000 to arrive, which
    // must not happen.
    ASSERT_NE(height, nullptr);
    Settle(2);
    // Both keeping the old 120 and limiting the value to 100000 would pass; what matters is that
    // the box never holds more than its upper bound.
    EXPECT_NE(height->property("value").toDouble(), 200000.0);
    EXPECT_LE(FindByObjectName(QStringLiteral("heightInput_box"))->property("value").toDouble(), 100000);
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(toolTipShows(create, QStringLiteral("Planes cannot be created yet.")));
    Screenshot(QStringLiteral("borders_plane_pane"), actionDialog());
    EXPECT_EQ(vtl::CommandManager::inst()->count(), commands);
    const QStringList warnings = korvelle::test::TakeQmlWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Works on real pixels: it finds out where each face is seen, clicks there and measures how much
// of that area turns green. The camera must not move after the pixels are collected, or the stored
// positions would point at something else.
TEST_F(BordersWindowTest, IsoCurvesMarkOnlyTheLastPickedFaceAndTheirClearUnmarksIt)
{
    std::vector<TopoDS_Shape> shapes{BRepPrimAPI_MakeBox(300, 200, 100).Shape()};
    // Above whatever the earlier tests left at the origin.
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(
        "IsoBlock", shapes, Pose(vtl::rob::PosTemplate<double>(0, 0, 400), {}));
    const unsigned body = command->getBodyIds().front();
    vtl::CommandManager::inst()->pushInternal(command);
    // The view frames what the scene holds once the block's visual is in.
    Settle(10);
    ASSERT_TRUE(korvelle::test::WaitForPicking());
    // Brings the block into view, then waits for the camera's flight to end, since positions
    // sampled on the way would be stale at once.
    vtl::gui::StationDataModel::Get()->viewAll();
    ASSERT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);

    ASSERT_TRUE(modelingtest::openFromMenu(QStringLiteral("createAdvancedCurve"), QStringLiteral("Iso-parametric Curves"),
                                           QStringLiteral("Create Isoparametric Curves")));
    QQuickItem* view = korvelle::test::StationViewArea();
    ASSERT_NE(view, nullptr);
    // Opening the pane may have redrawn the view, so picking is waited for again before the faces
    // are sampled.
    ASSERT_TRUE(korvelle::test::WaitForPicking());
    // The two faces the view shows most of.
    const auto faces = facePixels(view, body);
    Screenshot(QStringLiteral("borders_iso_block"));
    std::vector<std::pair<std::size_t, unsigned>> bySize;
    // Turned into (count, face) pairs so that sorting goes by count. With 400 samples of face 3,
    // 900 of face 5 and 250 of face 6, the sort below gives 5, 3, 6, and the first two are used.
    for (const auto& [face, pixels] : faces)
        bySize.emplace_back(pixels.size(), face);
    // Sorting through reverse iterators puts the largest count first.
    std::sort(bySize.rbegin(), bySize.rend());
    ASSERT_GE(bySize.size(), 2u);
    const unsigned first = bySize[0].second;
    const unsigned second = bySize[1].second;
    // Checking the smaller of the two is enough. It also rules out the empty list, for which
    // markedShare would report an unmarked face.
    ASSERT_GT(bySize[1].first, 100u) << "both faces show";
    // A baseline: the block's normal colour must not pass the green test, or the later shares
    // would mean nothing.
    EXPECT_LT(markedShare(view, faces.at(first)), 0.05) << "nothing is marked yet";

    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("faceInput"))));
    // The checks inside end only this helper when they fail, so the test itself goes on to the
    // measurements after it.
    const auto pickFace = [&](unsigned face) {
        const auto& pixels = faces.at(face);
        // The list runs row by row, so its middle entry lies at about the middle of the face's
        // visible area from top to bottom, away from its upper and lower ends.
        ASSERT_TRUE(korvelle::test::ClickInView(view, pixels[pixels.size() / 2]));
        ASSERT_TRUE(FindShown(QStringLiteral("IsoBlock - Face(%1)").arg(face)) != nullptr);
        // The pointer leaves the body, so no hover tint lies over what is seen.
        QTest::mouseMove(view->window(), view->mapToScene(QPointF(4, 4)).toPoint());
    };
    pickFace(first);
    // Half is asked for, not all, because samples near edges or under something drawn over the
    // face may show another colour.
    EXPECT_GT(markedShare(view, faces.at(first)), 0.5) << "the picked face is marked";
    pickFace(second);
    // Both faces are measured after the second pick: the mark must have moved, not just have been
    // added to another face.
    const double firstAfter = markedShare(view, faces.at(first));
    const double secondAfter = markedShare(view, faces.at(second));
    Screenshot(QStringLiteral("borders_iso_second_face"));
    EXPECT_LT(firstAfter, 0.05) << "the first face is unmarked by the second pick";
    EXPECT_GT(secondAfter, 0.5) << "the second face is marked";

    QQuickItem* faceInput = FindByObjectName(QStringLiteral("faceInput"));
    ASSERT_TRUE(ClickItem(faceInput->findChild<QQuickItem*>(QStringLiteral("clearButton"))));
    ASSERT_TRUE(FindShown(QStringLiteral("Select face from 3D view.")) != nullptr);
    // Measures the first face too, so that a clear bringing back an older mark would be noticed.
    const double firstCleared = markedShare(view, faces.at(first));
    const double secondCleared = markedShare(view, faces.at(second));
    Screenshot(QStringLiteral("borders_iso_cleared"));
    EXPECT_LT(firstCleared, 0.05);
    EXPECT_LT(secondCleared, 0.05) << "the clear unmarks the face";

    // Closed, the pane leaves no face marked either.
    pickFace(second);
    // Closes the window directly and not through the pane's close button, so the mark has to go on
    // this path as well.
    actionDialog()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    // The pixels collected at the start are still valid here, as nothing in between moved the
    // camera.
    EXPECT_LT(markedShare(view, faces.at(second)), 0.05);
}

}  // namespace
