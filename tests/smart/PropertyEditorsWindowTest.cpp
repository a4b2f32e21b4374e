// The value editors of the component editor in the real main window: what a
// user picks there is what the station stores, reopens and acts on.
#include "EditorWindowSupport.h"
#include "SmartSceneSupport.h"
#include "support/MainWindowDriver.h"
#include "support/ProcessLog.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/AttachmentManager.h"
#include "physics/World.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVector3D>

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <string>

namespace property_editors_window_test {
namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using smartaddontest::addFromMenu;
using smartaddontest::childRow;
using smartaddontest::componentNamed;
using smartaddontest::shownNamed;
using vtl::smartcomp::SmartComponent;
using Pose = vtl::rob::PoseTemplate<double>;

SmartComponent* named(const std::string& name)
{
    const unsigned id = componentNamed(name);
    return id ? sdf::SdfManager::Get<SmartComponent>(id) : nullptr;
}

// The editor of the property of that name in the open values pane.
QQuickItem* editorOf(const QString& property)
{
    for (QQuickItem* row : shownNamed(QStringLiteral("propertyEditorRow")))
        if (row->property("row").toMap().value("name").toString() == property)
            return row;
    return nullptr;
}

// A child's "Properties" from its row's menu on the compose tab.
bool openValues(const QString& child)
{
    if (!ClickItem(childRow(child), Qt::RightButton))
        return false;
    Settle(4);
    if (!ClickText(QStringLiteral("Properties")))
        return false;
    return QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) != nullptr; }, 3000);
}

// Picks the choice with that text in the drop-down list of the row's editor.
bool choose(QQuickItem* row, const QString& choice)
{
    QQuickItem* box = row ? row->findChild<QQuickItem*>(QStringLiteral("propertyChoiceBox")) : nullptr;
    if (!box || !box->isVisible() || !ClickItem(box))
        return false;
    Settle(4);
    if (!ClickText(choice))
        return false;
    Settle(2);
    return box->property("currentText").toString() == choice;
}

bool applyValues()
{
    if (!ClickWhenEnabled(QStringLiteral("applyPropertiesButton")))
        return false;
    return QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) == nullptr; }, 3000);
}

// A component kind with a "Bool" property, the property's id and name.
struct BoolCase {
    const char* type;
    unsigned id;
    const char* name;
};
constexpr BoolCase kBoolCases[] = {{"Attacher", 3, "Mount"},       {"Detacher", 2, "KeepPosition"},
                                   {"PulseGenerator", 3, "Repeat"}, {"SetParent", 3, "KeepTransform"},
                                   {"Source", 6, "Transient"},      {"Spray", 2, "Preview"}};

std::string childName(const BoolCase& kind)
{
    return std::string(kind.type) + "_1";
}

class PropertyEditorsWindowTest : public smartaddontest::SmartCellFixture {
protected:
    // A user component made from the ribbon, its editor open on the compose tab.
    static unsigned userComponentWithEditor()
    {
        if (!ClickText(QStringLiteral("Modeling")) || !ClickWhenEnabled(QStringLiteral("createSmartComponent")) ||
            !QTest::qWaitFor([] { return componentNamed("UserComponent_1") != 0; }, 5000) ||
            !QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editorTabs")) != nullptr; }, 5000) ||
            !ClickWhenEnabled(QStringLiteral("composeTab")) ||
            !QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("composePane")) != nullptr; }, 3000))
            return 0;
        return componentNamed("UserComponent_1");
    }
    // The station saved from the ribbon, closed and opened again.
    static bool saveAndReopen()
    {
        if (!ClickWhenEnabled(QStringLiteral("saveStationButton")))
            return false;
        const QString file = QString::fromStdString(vtl::GetStationFile().string());
        auto* actions = vtl::ActionManager::inst();
        if (actions->invokeAction(QStringLiteral("vtl.closeStation")) != QVariant(true))
            return false;
        Settle(10);
        if (actions->invokeAction(QStringLiteral("vtl.openStation"), {file, false}) != QVariant(true))
            return false;
        Settle(10);
        return true;
    }
    static unsigned importCrate(const QVector3D& at)
    {
        auto* stl = new plugin::home::ImportSTLCommand(
            nullptr, QString::fromStdString((fs::path(KORVELLE_TEST_DATA_DIR) / "geometry/crate.stl").string()), at,
            QQuaternion());
        const unsigned part = stl->partId();
        vtl::CommandManager::inst()->pushInternal(stl);
        return part;
    }
};

} // namespace

// "False" picked in the values pane of each kind is stored as false, stays
// false once the station is saved and opened again, and the component acts
// on it: the attacher keeps its child where it was.
TEST_F(PropertyEditorsWindowTest, AFalsePickedInTheEditorStaysFalseAfterReopeningAndActsFalse)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    for (const BoolCase& kind : kBoolCases)
        ASSERT_TRUE(addFromMenu(QString::fromLatin1(kind.type))) << kind.type;
    for (const BoolCase& kind : kBoolCases)
        ASSERT_NE(named(childName(kind)), nullptr) << kind.type;
    const unsigned carrier = importCrate(QVector3D(0, 0, 0));
    const unsigned crate = importCrate(QVector3D(600, 300, 0));
    SmartComponent* attacher = named("Attacher_1");
    attacher->setPropertyValue(1, std::to_string(carrier));
    attacher->setPropertyValue(2, std::to_string(crate));
    // Those whose flag starts false are switched on first, so that False is a change.
    for (const BoolCase& kind : kBoolCases)
        if (!std::any_cast<bool>(named(childName(kind))->getPropertyValueImpl(kind.id)))
            named(childName(kind))->setPropertyValue(kind.id, "1");
    Settle(6);

    for (const BoolCase& kind : kBoolCases) {
        SCOPED_TRACE(kind.type);
        ASSERT_TRUE(openValues(QString::fromStdString(childName(kind))));
        Settle(8);
        ASSERT_TRUE(choose(editorOf(QString::fromLatin1(kind.name)), QStringLiteral("False")));
        if (kind.type == std::string("Attacher"))
            Screenshot(QStringLiteral("smart_bool_false_picked"),
                       FindByObjectName(QStringLiteral("editPropertyPane"))->window());
        ASSERT_TRUE(applyValues());
        const SmartComponent* component = named(childName(kind));
        EXPECT_EQ(component->getProperty(kind.id)->value(), "false");
        EXPECT_FALSE(std::any_cast<bool>(named(childName(kind))->getPropertyValueImpl(kind.id)));
        // Opened again, the pane shows what was stored.
        ASSERT_TRUE(openValues(QString::fromStdString(childName(kind))));
        Settle(8);
        QQuickItem* box =
            editorOf(QString::fromLatin1(kind.name))->findChild<QQuickItem*>(QStringLiteral("propertyChoiceBox"));
        EXPECT_EQ(box->property("currentText").toString(), QStringLiteral("False"));
        QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("editPropertyPane"))->window(), "close");
        ASSERT_TRUE(
            QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) == nullptr; }, 3000));
    }

    // Saved, closed and opened again.
    ASSERT_TRUE(saveAndReopen());
    for (const BoolCase& kind : kBoolCases) {
        SCOPED_TRACE(kind.type);
        SmartComponent* component = named(childName(kind));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->getProperty(kind.id)->value(), "false");
        EXPECT_FALSE(std::any_cast<bool>(component->getPropertyValueImpl(kind.id)));
    }
    // In a run, without mount the crate is attached where it stands (Execute
    // set as the values pane's button sets it).
    const Pose before = vtl::physics::GetWorldPose(crate);
    ASSERT_TRUE(smartaddontest::StartRun());
    plugin::smart::EditSmartComponentModel::inst()->setDSignalValue(named("Attacher_1")->getId(), 11, 1);
    EXPECT_TRUE(
        QTest::qWaitFor([crate] { return vtl::layout::AttachmentManager::inst()->isAttached(crate); }, 5000));
    const Pose after = vtl::physics::GetWorldPose(crate);
    EXPECT_LT(std::hypot(after.pos.x - before.pos.x, after.pos.y - before.pos.y, after.pos.z - before.pos.z), 1e-6)
        << "the crate stays where it stood";
    Screenshot(QStringLiteral("smart_bool_false_run"));
    ASSERT_TRUE(smartaddontest::StopRun());
}

namespace {

// The picture of the item as the window shows it.
QImage pictureOf(QQuickItem* item)
{
    const QImage window = item->window()->grabWindow();
    const qreal ratio = item->window()->devicePixelRatio();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return window.copy(QRectF(box.topLeft() * ratio, box.size() * ratio).toRect());
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// Picks the entry with that text in the shown drop-down list of that name.
bool chooseIn(const QString& box, const QString& choice)
{
    QQuickItem* list = FindByObjectName(box);
    if (!list || !ClickItem(list))
        return false;
    Settle(4);
    if (!ClickText(choice))
        return false;
    Settle(4);
    return list->property("currentText").toString() == choice;
}

} // namespace

// Parent and Child of an attacher picked one after the other in the layout
// tree: the second button turns the first off, so each keeps its own object;
// a button that is on is drawn on.
TEST_F(PropertyEditorsWindowTest, OnlyOneObjectPickerTakesTheTreeSelection)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    ASSERT_TRUE(addFromMenu(QStringLiteral("Attacher")));
    const unsigned carrier = importCrate(QVector3D(0, 0, 0));
    const unsigned crate = importCrate(QVector3D(600, 300, 0));
    const QString carrierName = QString::fromStdString(sdf::SdfManager::Get(carrier)->getName());
    const QString crateName = QString::fromStdString(sdf::SdfManager::Get(crate)->getName());
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return korvelle::test::FindShown(crateName, QStringLiteral("nodeText")) != nullptr; }, 5000));

    ASSERT_TRUE(openValues(QStringLiteral("Attacher_1")));
    Settle(8);
    QQuickItem* parent = editorOf(QStringLiteral("Parent"));
    QQuickItem* child = editorOf(QStringLiteral("Child"));
    ASSERT_TRUE(parent && child);
    QQuickItem* parentButton = parent->findChild<QQuickItem*>(QStringLiteral("selectObjectButton"));
    QQuickItem* childButton = child->findChild<QQuickItem*>(QStringLiteral("selectObjectButton"));
    ASSERT_TRUE(parentButton && childButton);
    const QImage off = pictureOf(parentButton);
    ASSERT_TRUE(ClickItem(parentButton));
    Settle(4);
    ASSERT_TRUE(parentButton->property("checked").toBool());
    EXPECT_GT(differingPixels(off, pictureOf(parentButton)), off.width() * off.height() / 4) << "drawn on";
    Screenshot(QStringLiteral("smart_picker_on"), parentButton->window());
    ASSERT_TRUE(ClickItem(korvelle::test::FindShown(carrierName, QStringLiteral("nodeText"))));
    const auto valueOf = [](QQuickItem* row) {
        return row->property("item").value<QObject*>()->property("value").toString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return valueOf(parent) == QString::number(carrier); }, 3000))
        << valueOf(parent).toStdString();

    ASSERT_TRUE(ClickItem(childButton));
    Settle(4);
    EXPECT_TRUE(childButton->property("checked").toBool());
    EXPECT_FALSE(parentButton->property("checked").toBool()) << "turned off by the other";
    ASSERT_TRUE(ClickItem(korvelle::test::FindShown(crateName, QStringLiteral("nodeText"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return valueOf(child) == QString::number(crate); }, 3000))
        << valueOf(child).toStdString();
    Settle(4);
    EXPECT_EQ(valueOf(parent), QString::number(carrier)) << "the parent keeps its object";
    Screenshot(QStringLiteral("smart_pickers_parent_child"), childButton->window());
    ASSERT_TRUE(applyValues());
    SmartComponent* attacher = named("Attacher_1");
    EXPECT_EQ(attacher->getProperty(1)->value(), std::to_string(carrier));
    EXPECT_EQ(attacher->getProperty(2)->value(), std::to_string(crate));
}

// The logic gate's operator is one of its five names, chosen from a list;
// under NOT its InputB is hidden from the values pane, while the connection
// pane still offers it, as the wiring rule allows it.
TEST_F(PropertyEditorsWindowTest, TheGatesOperatorIsChosenFromItsFiveNamesAndNotHidesInputB)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    ASSERT_TRUE(addFromMenu(QStringLiteral("LogicGate")));
    ASSERT_TRUE(addFromMenu(QStringLiteral("PulseGenerator")));
    ASSERT_TRUE(openValues(QStringLiteral("LogicGate_1")));
    Settle(8);
    QQuickItem* row = editorOf(QStringLiteral("Operator"));
    ASSERT_NE(row, nullptr);
    QQuickItem* box = row->findChild<QQuickItem*>(QStringLiteral("propertyChoiceBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible()) << "a list, not a text field";
    EXPECT_EQ(box->property("count").toInt(), 5);
    EXPECT_EQ(box->property("currentText").toString(), QStringLiteral("AND"));
    EXPECT_EQ(smartaddontest::shownSignalButtons(QStringLiteral("Input")).size(), 2);
    ASSERT_TRUE(choose(row, QStringLiteral("NOT")));
    Screenshot(QStringLiteral("smart_gate_operator"), box->window());
    ASSERT_TRUE(applyValues());
    SmartComponent* gate = named("LogicGate_1");
    EXPECT_EQ(gate->getProperty(1)->value(), "NOT");
    EXPECT_FALSE(gate->getComponentSignal(12)->isVisible());

    ASSERT_TRUE(openValues(QStringLiteral("LogicGate_1")));
    Settle(8);
    const auto inputs = smartaddontest::shownSignalButtons(QStringLiteral("Input"));
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_TRUE(inputs.front()->property("text").toString().startsWith(QStringLiteral("InputA")));
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("editPropertyPane"))->window(), "close");
    ASSERT_TRUE(
        QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) == nullptr; }, 3000));

    // The pulse's output wired to the gate: both inputs may take it.
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("signalsTab")));
    Settle(6);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addConnectionButton")));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("createConnectionPane")) != nullptr; }, 3000));
    Settle(8);
    ASSERT_TRUE(chooseIn(QStringLiteral("sourceObjectBox"), QStringLiteral("PulseGenerator_1")));
    ASSERT_TRUE(chooseIn(QStringLiteral("sourceSignalBox"), QStringLiteral("Output")));
    ASSERT_TRUE(chooseIn(QStringLiteral("targetObjectBox"), QStringLiteral("LogicGate_1")));
    QQuickItem* targets = FindByObjectName(QStringLiteral("targetSignalBox"));
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->property("count").toInt(), 2);
    EXPECT_EQ(targets->property("currentText").toString(), QStringLiteral("InputA"));
    ASSERT_TRUE(chooseIn(QStringLiteral("targetSignalBox"), QStringLiteral("InputB")));
    Screenshot(QStringLiteral("smart_gate_connection"), targets->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmConnectionButton")));
    const auto* user = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(componentNamed("UserComponent_1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return user->connections().size() == 1; }, 3000));
    EXPECT_TRUE(user->connections().front()->matchDst(gate->getId(), 12)) << "wired to the hidden InputB";
}

// The values pane lists a gate's signals as signal buttons, one per row with
// the caption centred: each shows its state as a 0 or 1 picture, takes the
// state a click sets, and is named by its signal and state.
TEST_F(PropertyEditorsWindowTest, TheValuesPaneListsTheSignalsOnePerRowAsSignalButtons)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    ASSERT_TRUE(addFromMenu(QStringLiteral("LogicGate")));
    ASSERT_TRUE(openValues(QStringLiteral("LogicGate_1")));
    Settle(8);
    QList<QQuickItem*> rows;
    for (const char* name : {"InputA_0", "InputB_0", "Output_0"}) {
        QQuickItem* button = FindByObjectName(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(QByteArray(button->metaObject()->className()).startsWith("TSignalButton"))
            << name << " is a " << button->metaObject()->className();
        rows << button;
    }
    const QQuickItem* pane = FindByObjectName(QStringLiteral("editPropertyPane"));
    for (int i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->mapToItem(pane, QPointF(0, 0)).x(), rows[0]->mapToItem(pane, QPointF(0, 0)).x());
        EXPECT_GE(rows[i]->mapToItem(pane, QPointF(0, 0)).y(),
                  rows[i - 1]->mapToItem(pane, QPointF(0, rows[i - 1]->height())).y())
            << "one per row";
    }
    for (QQuickItem* button : rows) {
        QQuickItem* caption = nullptr;
        for (QQuickItem* item : button->findChildren<QQuickItem*>())
            if (item->property("text").toString() == button->property("text").toString() && item != button)
                caption = item;
        ASSERT_NE(caption, nullptr) << button->objectName().toStdString();
        EXPECT_NEAR(caption->mapToItem(button, QPointF(caption->width() / 2, 0)).x(), button->width() / 2, 1)
            << "centred: " << button->objectName().toStdString();
    }
    EXPECT_TRUE(rows[0]->isEnabled());
    EXPECT_FALSE(rows[2]->isEnabled()) << "a gate's output is no user component's";
    Screenshot(QStringLiteral("smart_values_signal_buttons"), rows[0]->window());

    SmartComponent* gate = named("LogicGate_1");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(ClickItem(rows[0]));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gate->getSignal(11)->getDigitalValue() == 1; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("InputA_1")) != nullptr; }, 3000))
        << "the button shows the state it set";
}

// The "Add Component" button shows that its menu is open while it is: its
// face darkens when it opens the menu, and the menu's closing lightens it.
TEST_F(PropertyEditorsWindowTest, TheAddComponentButtonShowsItsMenuOpen)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    QQuickItem* add = FindByObjectName(QStringLiteral("addComponentButton"));
    ASSERT_NE(add, nullptr);
    const auto face = [add] {
        return add->property("background").value<QQuickItem*>()->property("color").value<QColor>().name().toStdString();
    };
    EXPECT_EQ(face(), "#535353");
    ASSERT_TRUE(ClickItem(add));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (entry = FindByObjectName(QStringLiteral("addComponent_Counter"))) && entry->isVisible(); },
        3000));
    EXPECT_TRUE(add->property("isExpanded").toBool());
    EXPECT_EQ(face(), "#636363") << "open";
    Screenshot(QStringLiteral("smart_add_component_open"));
    QTest::keyClick(add->window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entry->isVisible(); }, 3000));
    EXPECT_FALSE(add->property("isExpanded").toBool());
    EXPECT_EQ(face(), "#535353") << "closed";
    ASSERT_TRUE(addFromMenu(QStringLiteral("Counter")));
    EXPECT_NE(componentNamed("Counter_1"), 0u) << "the button opens its menu again";
}

// A user component's dynamic "Bool" property made with the value False is
// stored as false and shows False once the station is opened again.
TEST_F(PropertyEditorsWindowTest, ADynamicBoolPropertyMadeFalseStaysFalseAfterReopening)
{
    const unsigned user = userComponentWithEditor();
    ASSERT_NE(user, 0u);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("propertiesTab")));
    Settle(6);
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addPropertyButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("addPropertyPane")) != nullptr; }, 3000));
    Settle(8);
    ASSERT_TRUE(smartaddontest::typeInto(QStringLiteral("propertyNameField"), QStringLiteral("Flag")));
    ASSERT_TRUE(chooseIn(QStringLiteral("propertyTypeBox"), QStringLiteral("Bool")));
    QQuickItem* value = FindByObjectName(QStringLiteral("propertyValueEditor"));
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(choose(value, QStringLiteral("False")));
    Screenshot(QStringLiteral("smart_dynamic_bool_false"), value->window());
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("confirmPropertyButton")));
    const auto flag = [user]() -> const vtl::smartcomp::Property* {
        if (!sdf::SdfManager::ExistsAs<SmartComponent>(user))
            return nullptr;
        for (const auto& [id, property] : sdf::SdfManager::Get<SmartComponent>(user)->getProperties())
            if (property->getName() == "Flag")
                return property.get();
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag() != nullptr; }, 3000));
    EXPECT_EQ(flag()->getDisplayValue(), "False") << flag()->value();

    ASSERT_TRUE(saveAndReopen());
    ASSERT_NE(flag(), nullptr);
    EXPECT_EQ(flag()->getDisplayValue(), "False") << flag()->value();
}

// Making a smart component from the ribbon and opening a child's menu ask
// nothing of object 0 that the log would call a fault.
TEST_F(PropertyEditorsWindowTest, CreatingAComponentLeavesNoWarningAboutObjectZero)
{
    const qint64 from = korvelle::test::LogSize();
    ASSERT_NE(userComponentWithEditor(), 0u);
    ASSERT_TRUE(addFromMenu(QStringLiteral("Counter")));
    ASSERT_TRUE(ClickItem(childRow(QStringLiteral("Counter_1")), Qt::RightButton));
    Settle(6);
    QTest::keyClick(window, Qt::Key_Escape);
    Settle(4);
    const QString log = korvelle::test::LogSince(from);
    EXPECT_FALSE(log.contains(QStringLiteral("object 0 is no smart component"))) << log.toStdString();
}

// A counter's input buttons at design time: Increase is an undo step,
// Decrease is not, so Undo after them takes back the increase, which gives
// back the count it found, and leaves the counter in the station.
TEST_F(PropertyEditorsWindowTest, ACountersDecreaseButtonIsNoUndoStep)
{
    ASSERT_NE(userComponentWithEditor(), 0u);
    ASSERT_TRUE(addFromMenu(QStringLiteral("Counter")));
    ASSERT_TRUE(openValues(QStringLiteral("Counter_1")));
    Settle(8);
    const auto button = [](const char* name) -> QQuickItem* {
        const auto shown = smartaddontest::shownSignalButtons(QString::fromLatin1(name));
        return shown.isEmpty() ? nullptr : shown.front();
    };
    SmartComponent* counter = named("Counter_1");
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(ClickItem(button("Increase")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->getProperty(1)->value() == "1"; }, 3000));
    ASSERT_TRUE(ClickItem(button("Increase")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->getProperty(1)->value() == "2"; }, 3000));
    ASSERT_TRUE(ClickItem(button("Decrease")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->getProperty(1)->value() == "1"; }, 3000));
    // The read-only count follows the buttons.
    QQuickItem* count = editorOf(QStringLiteral("Count"));
    ASSERT_NE(count, nullptr);
    const auto shownCount = [count] {
        const auto* label = count->property("item").value<QQuickItem*>()->findChild<QQuickItem*>();
        return label ? label->property("text").toString() : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownCount() == QStringLiteral("1"); }, 3000))
        << shownCount().toStdString();
    Screenshot(QStringLiteral("smart_counter_buttons"), button("Decrease")->window());
    QMetaObject::invokeMethod(FindByObjectName(QStringLiteral("editPropertyPane"))->window(), "close");
    ASSERT_TRUE(
        QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("editPropertyPane")) == nullptr; }, 3000));

    ASSERT_TRUE(ClickText(QStringLiteral("Undo")));
    Settle(4);
    EXPECT_EQ(counter->getProperty(1)->value(), "1") << "the second increase found 1";
    ASSERT_TRUE(ClickText(QStringLiteral("Undo")));
    Settle(4);
    EXPECT_EQ(counter->getProperty(1)->value(), "0") << "the first increase found 0";
    EXPECT_EQ(named("Counter_1"), counter) << "the counter stays";
}

} // namespace property_editors_window_test
