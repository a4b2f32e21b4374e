// The main window's info box over the 3D view, driven by the GUI library's
// info box model, and the anchor pane opened from its menu action in the
// action dialog over registered station objects.
#include "CorePluginHost.h"
#include "Screenshots.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "qmlgui/qmlmodule/AnchorInfoModel.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

using testsupport::FindItem;
using vtl::gui::AnchorInfoModel;
using vtl::gui::InfoBoxModel;

// The projector given to the model captures this fixture, so it has to be taken back before the
// fixture is destroyed.
class ViewInfoBox : public moduletest::CorePluginHost {
protected:
    void SetUp() override
    {
        // The view's materials, so the box is seen over a drawn view.
        qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
        ASSERT_TRUE(startCore());
        model = InfoBoxModel::Get();
        ASSERT_NE(model, nullptr);
        // World (x, y) is the view pixel (x, y) plus the camera's shift; z < 0 lies behind it.
        model->setProjector([this](float x, float y, float z, int* px, int* py) {
            // The pixel outputs are left unwritten for a point behind the camera; only the return
            // value tells that they hold nothing.
            if (z < 0)
                return false;
            *px = int(x) + shift;
            *py = int(y);
            return true;
        });
        box = FindItem(window->contentItem(), QStringLiteral("infoBox"));
        layer = FindItem(window->contentItem(), QStringLiteral("infoBoxLayer"));
        ASSERT_TRUE(box && layer);
        window->requestActivate();
        // Later steps grab the window's picture and read its layout, which needs the window to be
        // on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // This runs even when the set-up stopped at a failed assertion, where the model may still
        // be null. The model is reset before the base class tears down what it started.
        if (model) {
            model->setBoxVisible(false);
            model->setProjector(nullptr);
        }
        CorePluginHost::TearDown();
    }

    QPointF at() const { return {box->x(), box->y()}; }
    // The corner the box takes relative to its point: 0 is left and above, 1 right and above, 2
    // left and below, 3 right and below.
    int position() const { return box->property("position").toInt(); }

    // The window's colour just inside the horn, beside its tip at the view point p.
    QColor nearTip(const QImage& image, QPoint p, int position) const
    {
        const bool left = position == 0 || position == 2;
        const bool up = position == 0 || position == 1;
        // The offsets differ by one because the pixel at p itself lies on the right and lower
        // side. Columns x - 5 and x + 4 are both the fifth from the dividing edge, and rows y - 4
        // and y + 3 both the fourth.
        const QPointF inside(p.x() + (left ? -5 : 4), p.y() + (up ? -4 : 3));
        // The grabbed image is in device pixels, the scene in logical ones: at a ratio of 2, scene
        // point (204, 146) is read at (408, 292).
        const QPoint pixel = (layer->mapToScene(inside) * window->devicePixelRatio()).toPoint();
        return image.pixelColor(pixel);
    }

    InfoBoxModel* model = nullptr;
    QQuickItem* box = nullptr;
    QQuickItem* layer = nullptr;
    // Read by the projector at each call, so a new shift takes effect with the next projection and
    // not before.
    int shift = 0;
};

TEST_F(ViewInfoBox, FollowsTheModel_PlacingItsHornOnThePointAtEachCorner)
{
    EXPECT_FALSE(box->isVisible());
    model->setText(QStringLiteral("Weld seam 3"));
    model->setPos(200, 150, 0);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->height(), 27);
    // The box stands on its point: its lower left corner is at (200, 150), so its top is at 150 -
    // 27 = 123.
    EXPECT_EQ(at(), QPointF(200, 150 - 27));
    EXPECT_EQ(position(), 1) << "right and above by preference";

    const int w = int(layer->width()), h = int(layer->height());
    // Each corner point is 12 pixels from its edges, too close for the box's height of 27. At the
    // top left it cannot go above and drops below, giving 3; at the bottom right there is no room
    // to the right, giving 0.
    const struct {
        const char* name;
        QPoint p;
        int position;
    } anchors[] = {{"top-left", {12, 12}, 3},
                   {"top-right", {w - 12, 12}, 2},
                   {"bottom-right", {w - 12, h - 12}, 0},
                   {"middle", {w / 2, h / 2}, 1}};
    for (const auto& a : anchors) {
        SCOPED_TRACE(a.name);
        model->setPos(float(a.p.x()), float(a.p.y()), 0);
        EXPECT_EQ(position(), a.position);
        // Gives the window time to draw the box at its new place before the picture is taken.
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        EXPECT_EQ(nearTip(image, a.p, a.position).name(), QStringLiteral("#ffe2c8"));
        moduletest::SaveGrab(image, QStringLiteral("info-box-in-view-") + QString::fromLatin1(a.name));
    }

    // A camera move re-projects the point, which the box follows.
    shift = -40;
    // Changing the shift tells the model nothing by itself; this signal is what makes it project
    // the point again.
    emit vtl::gui::MouseHandler::Get()->cameraMoved();
    // The last anchor was the middle one at position 1, where the box's left edge is the point's
    // x, so the shift of -40 shows directly in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return at().x() == w / 2 - 40; }));

    // A point behind the camera leaves the box where and as it was.
    const QPointF before = at();
    model->setPos(10, 10, -5);
    // A postponed move would happen here, so the unchanged position below is not just one read too
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(at(), before);
    EXPECT_TRUE(box->isVisible());

    model->setBoxVisible(false);
    EXPECT_FALSE(box->isVisible());
}

// Station objects: a part with a body, a frame, and objects anchored to them.
class Anchors : public moduletest::CorePluginHost {
protected:
    // The ids run on from 9801 to 9807. The anchor id 9999 and the looked-up id 424242 lie outside
    // that run, so no object made here has them.
    enum : unsigned { PartId = 9801, BodyId, FrameId, OnBody, OnFrame, Free, Dangling };

    void SetUp() override
    {
        ASSERT_TRUE(startCore());
        document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station/></sdf>");
        ASSERT_NE(document, nullptr);
        root = document->Root()->get("station");
        ASSERT_NE(root, nullptr);
        auto part = root->appendObject("part", PartId, "Part1");
        add(part, sdf::ObjectType::Part);
        // The body is nested in the part's element and is also given the part's id as its object
        // parent. The expected name "Part1 - Body2" joins the two.
        add(part->appendObject("body", BodyId, "Body2"), sdf::ObjectType::Body)->setObjParent(PartId);
        add(root->appendObject("frame", FrameId, "Frame1"), sdf::ObjectType::Frame);
        // An anchor of 0 stands for none, while 9999 names an object that does not exist; both
        // must read as an empty name.
        const std::pair<unsigned, unsigned> anchored[] = {
            {OnBody, BodyId}, {OnFrame, FrameId}, {Free, 0u}, {Dangling, 9999u}};
        for (const auto& [id, anchor] : anchored) {
            auto element = root->appendObject("frame", id, "Mover");
            element->Set("anchor", anchor);
            add(element, sdf::ObjectType::Frame);
        }
    }

    void TearDown() override
    {
        // The registry was handed plain pointers, so each object is taken out of it before the
        // list that owns them is cleared. After a set-up that stopped early the list may be short
        // or empty, which this loop allows.
        for (auto& object : objects)
            sdf::SdfManager::Remove(object->getId());
        objects.clear();
        CorePluginHost::TearDown();
    }

    // Ownership stays in the list and the registry gets the bare pointer. The objects are
    // allocated one by one, so their addresses hold when the list grows.
    sdf::SdfObject* add(const std::shared_ptr<sdf::Element>& element, sdf::ObjectType type)
    {
        objects.emplace_back(std::make_unique<sdf::SdfObject>(element, type));
        return sdf::SdfManager::Add(objects.back().get());
    }

    std::shared_ptr<sdf::SDF> document;
    std::shared_ptr<sdf::Element> root;
    std::vector<std::unique_ptr<sdf::SdfObject>> objects;
};

// Any id the registry does not hold reads as no name.
TEST_F(Anchors, Model_NamesTheAnchor_BodiesWithTheirPart)
{
    AnchorInfoModel anchorInfo;
    QSignalSpy ids(&anchorInfo, &AnchorInfoModel::itemIdChanged);
    QSignalSpy names(&anchorInfo, &AnchorInfoModel::anchorNameChanged);
    const struct {
        unsigned id;
        const char* name;
    } cases[] = {{OnBody, "Part1 - Body2"}, {OnFrame, "Frame1"}, {Free, ""},
                 {Dangling, ""},            {424242u, ""},      {0u, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        anchorInfo.setItemId(c.id);
        EXPECT_EQ(anchorInfo.anchorName(), QString::fromLatin1(c.name));
    }
    anchorInfo.setItemId(0);
    // Six cases and one more write of 0 make seven. The last case had already set 0, so the
    // seventh is the repeat, and the name is announced again as well although it stays empty.
    EXPECT_EQ(ids.count(), 7) << "the same id written again is announced again";
    EXPECT_EQ(names.count(), 7);
}

TEST_F(Anchors, Model_TakesOnlyTheFirstAnnouncement_AndOnlyOneArgument)
{
    auto* assistant = vtl::gui::SignalAssistant::Get();
    ASSERT_NE(assistant, nullptr);
    AnchorInfoModel first;
    emit assistant->paneOpened({OnFrame});
    // The first model has already taken its id, so this one must pass it by.
    emit assistant->paneOpened({OnBody});
    EXPECT_EQ(first.itemId(), OnFrame);

    // Created after the two announcements above, so it has received none and would still accept a
    // valid one.
    AnchorInfoModel wrong;
    QSignalSpy titles(assistant, &vtl::gui::SignalAssistant::setActionDialogTitle);
    emit assistant->paneOpened({OnFrame, OnBody});
    EXPECT_EQ(wrong.itemId(), 0u) << "two arguments are refused";
    // A refused announcement must not rename the dialog either.
    EXPECT_EQ(titles.count(), 0);
}

TEST_F(Anchors, Action_OpensThePaneInTheDialog_TitledAndNamingTheAnchor)
{
    QQuickWindow* dialog = actionDialog();
    ASSERT_NE(dialog, nullptr);
    const QString url = QUrl::fromLocalFile(QStringLiteral(MODULE_TEST_DATA_DIR "/AnchorActionProbe.qml")).toString();
    ASSERT_TRUE(QMetaObject::invokeMethod(core, "openRightPane", Q_ARG(QString, QStringLiteral("Menu")),
                                          Q_ARG(QString, url)));
    QCoreApplication::processEvents();
    QQuickItem* probe = FindItem(window->contentItem(), QStringLiteral("anchorActionProbe"));
    ASSERT_NE(probe, nullptr);
    QObject* action = probe->property("action").value<QObject*>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("itemId").toUInt(), 0u) << "nothing is selected in the tree";
    EXPECT_EQ(action->property("text").toString(), QStringLiteral("View Anchor"));

    // Returns the pane the dialog holds after the action has run. A fatal assertion cannot be used
    // in a function that returns a value, so a missing pane is only recorded here and callers
    // assert it themselves.
    auto openFor = [&](unsigned id) {
        // Nothing is selected in the tree, so the id is written to the action directly.
        action->setProperty("itemId", id);
        QMetaObject::invokeMethod(action, "trigger");
        QCoreApplication::processEvents();
        auto* pane = qobject_cast<QQuickItem*>(dialog->property("loaderItem").value<QObject*>());
        EXPECT_NE(pane, nullptr);
        return pane;
    };
    QQuickItem* pane = openFor(OnBody);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("View Object Anchor"));
    QQuickItem* field = FindItem(pane, QStringLiteral("anchorName"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Part1 - Body2"));
    EXPECT_TRUE(field->property("readOnly").toBool());
    EXPECT_EQ(pane->implicitWidth(), 500);
    QTest::qWait(50);
    // The picture is taken on X11 only; on other platforms the test goes on without it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        EXPECT_FALSE(moduletest::SaveGrab(dialog->grabWindow(), QStringLiteral("anchor-pane")).isEmpty());

    // A later announcement is another pane's.
    emit vtl::gui::SignalAssistant::Get()->paneOpened({OnFrame});
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Part1 - Body2"));

    // Cleared so that the title checked below must come from the second opening and cannot be left
    // over from the first.
    dialog->setProperty("title", QString());
    // The pane is fetched anew, and the field looked up in it again, because the earlier pointers
    // belong to the first opening.
    pane = openFor(Free);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(FindItem(pane, QStringLiteral("anchorName"))->property("text").toString(), QString());
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("View Object Anchor"));
    QMetaObject::invokeMethod(dialog, "close");
}

} // namespace
