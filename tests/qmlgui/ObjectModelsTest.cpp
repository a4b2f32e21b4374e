// Object lists, object names and id-name pairs.
#include "qmlgui/model/IdNameModel.h"
#include "qmlgui/model/ObjectListModel.h"
#include "qmlgui/model/ObjectNameModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Registered station objects, taken out again at the end.
struct Objects
{
    Objects() : root(sdf::SpawnRootElement()->append("station")) {}
    // The body runs before the members are destroyed, so each id leaves the registry while its
    // object still exists. The registry was given raw pointers, which would dangle if the vector
    // went first.
    ~Objects()
    {
        for (auto& object : objects)
            sdf::SdfManager::Remove(object->getId());
    }
    // The same id goes into the element and the registry, and the caller gets it back as the only
    // handle the models need.
    unsigned add(const std::string& name)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        objects.push_back(std::make_unique<sdf::SdfObject>(root->appendObject("part", id, name), sdf::ObjectType::Part));
        sdf::SdfManager::Add(objects.back().get());
        return id;
    }
    std::shared_ptr<sdf::Element> root;
    // Declared after root, so the objects are destroyed before this struct lets go of the station
    // element.
    std::vector<std::unique_ptr<sdf::SdfObject>> objects;
};

TEST(ObjectListModel, RowsReadIdAndNameFromTheRegistry)
{
    Objects registry;
    const unsigned a = registry.add("R1");
    const unsigned b = registry.add("Table");
    vtl::gui::ObjectListModel list;
    // Checks the model's signals and indexes at each change below and aborts on the first breach.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto roles = list.roleNames();
    // Qt::UserRole is 256, so the two roles are the first ones after it. The checks below use the
    // bare numbers.
    ASSERT_EQ(roles.key("id"), 257);
    ASSERT_EQ(roles.key("name"), 258);

    // An empty list must add no row: beginInsertRows needs a last row that is not before the
    // first.
    std::vector<unsigned> none;
    list.addObjs(none);
    EXPECT_EQ(list.rowCount(), 0);
    std::vector<unsigned> ids{a, b};
    list.addObjs(ids);
    // An id listed twice gets a second row, so a stands in rows 0 and 2.
    list.addObj(a);
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.index(0).data(257).toUInt(), a);
    EXPECT_EQ(list.index(1).data(257).toUInt(), b);
    EXPECT_EQ(list.index(1).data(258).toString(), "Table");
    EXPECT_EQ(list.index(2).data(258).toString(), "R1");
    EXPECT_FALSE(list.index(0).data(Qt::DisplayRole).isValid());

    // An object deleted after it was listed shows nothing.
    list.addObj(987654321);
    EXPECT_FALSE(list.index(3).data(258).isValid());
}

TEST(ObjectNameModel, FollowsTheWatchedObjectsRenames)
{
    Objects registry;
    const unsigned robot = registry.add("R1");
    const unsigned other = registry.add("Table");
    vtl::gui::ObjectNameModel name;
    EXPECT_EQ(name.getName(), "");
    QSignalSpy idChanged(&name, &vtl::gui::ObjectNameModel::objectIdChanged);
    QSignalSpy nameChanged(&name, &vtl::gui::ObjectNameModel::nameChanged);
    name.setProperty("objectId", robot);
    EXPECT_EQ(name.property("name").toString(), "R1");
    EXPECT_EQ(idChanged.count(), 1);
    EXPECT_EQ(nameChanged.count(), 1);
    // Setting the id it already has still emits both signals, unlike the writes of IdNameModel
    // below.
    name.setObjectId(robot);
    EXPECT_EQ(idChanged.count(), 2);
    EXPECT_EQ(nameChanged.count(), 2);

    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // The object is renamed before the signal goes out, so registry and signal agree on "Robot"
    // when the model is read.
    registry.objects.front()->setName("Robot");
    emit broker->itemRenamed(robot, "Robot");
    EXPECT_EQ(nameChanged.count(), 3);
    EXPECT_EQ(name.getName(), "Robot");
    // A rename of an object that is not watched must not emit, so the count stays at 3.
    emit broker->itemRenamed(other, "Bench");
    EXPECT_EQ(nameChanged.count(), 3);

    name.setObjectId(987654321);
    EXPECT_EQ(name.getName(), "") << "an id no longer registered";
}

TEST(IdNameModel, WritesNotifyOnlyChanges)
{
    // The bytes c3 bc are one UTF-8 character; reading them as Latin-1 would give two and fail the
    // comparison.
    vtl::gui::IdNameModel pair(7, "T\xc3\xbcr");
    EXPECT_EQ(pair.property("name").toString(), QString::fromUtf8("T\xc3\xbcr"));
    QSignalSpy changed(&pair, &vtl::gui::IdNameModel::dataChanged);
    pair.setProperty("name", "tool0");
    pair.setProperty("name", "tool0");
    // The id is 7 from the start, so of these three writes only the first one of "tool0" changes
    // anything.
    pair.setProperty("id", 7u);
    EXPECT_EQ(changed.count(), 1);

    vtl::gui::IdNameActivatedModel choice(3, "wobj0", false);
    QSignalSpy activated(&choice, &vtl::gui::IdNameActivatedModel::activatedChanged);
    choice.setProperty("activated", true);
    choice.setProperty("activated", true);
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(choice.property("id").toUInt(), 3u);
}

} // namespace
