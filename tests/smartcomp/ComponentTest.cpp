/*
 * Follows smart components through their whole life: registering a type, building, saving and
 * loading, removing, recovering, and closing the station. A component shows up in several places
 * at once, namely its element in the station, the child entry of its parent, the id lookup of
 * SdfManager and the list from GetAllSmartComponents. The tests check these against each other,
 * above all after a failure, where a half-made component must leave no trace in them. Tests that
 * reopen the station note ids beforehand and look the components up again afterwards, because
 * loading creates new objects.
 */
#include "SmartTestSupport.h"

#include <algorithm>
#include <stdexcept>

using namespace smarttest;
using namespace vtl::smartcomp;

namespace {

class ComponentTest : public SmartStationTest
{
protected:
    // The element of the station logic is a smart_component as well, so tests compare this count
    // with an earlier one instead of expecting a fixed number.
    std::size_t componentElements()
    {
        std::size_t count = 0;
        for (const auto& child : station->children("smart_component")) {
            (void)child;
            ++count;
        }
        return count;
    }

    // Searches the station itself, not the id lookup, so an element left behind without a live
    // object is still found. Gives null if there is none.
    ElementPtr componentElement(unsigned id)
    {
        for (const auto& child : station->children("smart_component")) {
            if (child->getId() == id)
                return child;
        }
        return nullptr;
    }

    bool listed(const SmartComponent* component)
    {
        const auto& all = GetAllSmartComponents();
        return std::find(all.begin(), all.end(), component) != all.end();
    }
};

TEST_F(ComponentTest, Registry_FirstRegistrationOfANameWins)
{
    // Both creators of this second registration return null. If it replaced the first one, the
    // build below would give null and the description would read "second".
    Manager::inst()->registerType(
        "TestComponent", [](ElementPtr) -> SmartComponent* { return nullptr; },
        [](ElementPtr) -> SmartComponent* { return nullptr; }, [] { return QString("second"); });
    EXPECT_EQ(Manager::inst()->getDescFunc("TestComponent")(), "A component for tests");
    auto* component = build("Kept");
    ASSERT_NE(component, nullptr);
    EXPECT_THROW(Manager::inst()->getDescFunc("Unknown"), std::out_of_range);
    EXPECT_THROW(BuildVisual(component, nullptr), std::out_of_range);
}

TEST_F(ComponentTest, Build_RecordsTheChildAndItsElement)
{
    auto* component = build("Feeder");
    ASSERT_NE(component, nullptr);
    const unsigned id = component->getId();
    const auto element = componentElement(id);
    ASSERT_EQ(element, component->getElement());
    EXPECT_EQ(element->get("type", ""), "TestComponent");
    EXPECT_EQ(element->Get<unsigned int>("parent"), logic()->getId());
    // The parent link is stored on both sides, as "parent" in the component and as a child entry
    // in the logic, and Build has to write both.
    EXPECT_EQ(childEntries(logic()->getElement()), std::vector<unsigned>{id});
    EXPECT_TRUE(component->isTopLevel());
    // The stored data must be read exactly once per build.
    EXPECT_EQ(component->readCount, 1);
    EXPECT_TRUE(listed(component));
    EXPECT_EQ(SmartComponent::GetTypeName(id), "TestComponent");
    EXPECT_EQ(component->getSignals().size(), 2u);
    EXPECT_EQ(component->getProperty(11)->getDisplayValue(), "0.00 mm");
    EXPECT_THROW(component->getProperty(99), std::out_of_range);
}

TEST_F(ComponentTest, Build_ThatFailsLeavesNoChildEntryAndNoElement)
{
    // One healthy component beforehand makes the child list non-empty, so a rollback that removed
    // too much would show as well as one that removed too little.
    build("Existing");
    const std::size_t elementsBefore = componentElements();
    const auto childrenBefore = childEntries(logic()->getElement());
    const std::size_t listedBefore = GetAllSmartComponents().size();
    for (const std::string type : {"Unregistered", "Broken"}) {
        SCOPED_TRACE(type);
        const unsigned id = sdf::SdfManager::GenerateNextId();
        // The two types need not fail with the same exception, so any will do here; the kind
        // thrown for an unregistered type is checked after the loop.
        EXPECT_ANY_THROW(Build(type, id, "Ghost", logic()->getId()));
        EXPECT_EQ(componentElements(), elementsBefore);
        EXPECT_EQ(childEntries(logic()->getElement()), childrenBefore);
        // The entries in the element and the list in the live parent are separate records, and
        // both must be back to their former state.
        EXPECT_EQ(logic()->getObjChildren(), childrenBefore);
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
        EXPECT_EQ(GetAllSmartComponents().size(), listedBefore);
    }
    EXPECT_THROW(Build("Unregistered", sdf::SdfManager::GenerateNextId(), "Ghost", logic()->getId()),
                 std::out_of_range);
}

TEST_F(ComponentTest, Create_OfATakenIdRegistersNothingAndKeepsTheElement)
{
    auto* component = build("Original");
    // The clone carries the same id, so two elements in the station now claim it. Create must
    // refuse the second, leave the lookup pointing at the original, and leave the clone where the
    // caller put it.
    auto copy = component->getElement()->clone();
    station->append(copy);
    EXPECT_THROW(Create(copy), std::logic_error);
    EXPECT_EQ(sdf::SdfManager::Get(component->getId()), component);
    EXPECT_EQ(copy->parent(), station);
    EXPECT_EQ(GetAllSmartComponents().size(), 1u);

    // Id 0 is refused with a different exception, as an invalid id rather than a taken one.
    copy->setId(0);
    EXPECT_THROW(Create(copy), std::runtime_error);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(0));
}

TEST_F(ComponentTest, SavedAndReopenedStationGivesTheSameComponents)
{
    auto* composite = user("Gripper logic");
    auto* inner = build("Inner", composite->getId());
    auto* outer = build("Outer");
    composite->setChildXY(inner->getId(), 120, -30);
    composite->setRoleObject(77);
    // The composite itself can be an end of its own connections: 1 leads from it to the inner
    // component and 2 leads back. Entry 3 has index -1, so it returns as a binding and stays out
    // of the signal order.
    Connection::Build(composite, 1, composite->getId(), 1, inner->getId(), 1, 0);
    Connection::Build(composite, 2, inner->getId(), 2, composite->getId(), 2, 1);
    Connection::Build(composite, 3, inner->getId(), 11, inner->getId(), 12, -1);
    logic()->setChildXY(composite->getId(), 5, 6);
    inner->getProperty(11)->setValue("12.5");
    // Ids are noted now because they are what links the objects before reopening with those after
    // it.
    const unsigned compositeId = composite->getId();
    const unsigned innerId = inner->getId();
    const unsigned outerId = outer->getId();

    reopen();
    Load();

    const auto& all = GetAllSmartComponents();
    // Composite, inner and outer; the station logic is not in this list although it has an element
    // of its own.
    ASSERT_EQ(all.size(), 3u);
    auto* reopened = sdf::SdfManager::Get<Aggregation>(compositeId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, composite);
    EXPECT_EQ(reopened->getName(), "Gripper logic");
    EXPECT_EQ(reopened->getObjChildren(), std::vector<unsigned>{innerId});
    EXPECT_EQ(reopened->getChildXY(innerId), std::make_optional(std::make_pair(120, -30)));
    EXPECT_EQ(reopened->getRoleObject(), 77u);
    EXPECT_EQ(reopened->signalConnectionOrder(), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(reopened->bindings().size(), 1u);
    EXPECT_EQ(reopened->getConnection(2)->getSrcComponentId(), innerId);
    auto* innerAgain = sdf::SdfManager::Get<TestComponent>(innerId);
    ASSERT_NE(innerAgain, nullptr);
    EXPECT_EQ(innerAgain->getObjParentId(), compositeId);
    EXPECT_FALSE(innerAgain->isTopLevel());
    EXPECT_EQ(innerAgain->getProperty(11)->getDisplayValue(), "12.50 mm");
    EXPECT_TRUE(sdf::SdfManager::Get<SmartComponent>(outerId)->isTopLevel());
    EXPECT_EQ(logic()->getObjChildren(), (std::vector<unsigned>{compositeId, outerId}));
    EXPECT_EQ(logic()->getChildXY(compositeId), std::make_optional(std::make_pair(5, 6)));
}

TEST_F(ComponentTest, RemoveAndRecover_KeepChildAndPositionEntriesConsistent)
{
    auto* composite = user("Composite");
    auto* inner = build("Inner", composite->getId());
    const unsigned compositeId = composite->getId();
    const unsigned innerId = inner->getId();
    logic()->setChildXY(compositeId, 40, 50);
    // Both clones and the position have to be taken before anything is removed, since removal
    // drops the elements and the place in the diagram, and Recover works from these copies.
    const auto keptComposite = composite->getElement()->clone();
    const auto keptInner = inner->getElement()->clone();
    const auto position = logic()->getChildXY(compositeId);

    // Removing a sub component leaves the child entry in its parent, so the inner one goes first
    // and the composite, removed next, takes that entry away with its element.
    RemoveSubSmartComponent(innerId);
    EXPECT_EQ(childEntries(composite->getElement()), std::vector<unsigned>{innerId}) << "the parent is not touched";
    RemoveSmartComponent(compositeId);
    EXPECT_TRUE(childEntries(logic()->getElement()).empty());
    EXPECT_FALSE(logic()->getChildXY(compositeId));
    EXPECT_EQ(componentElement(compositeId), nullptr);
    EXPECT_EQ(componentElement(innerId), nullptr);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(compositeId));
    EXPECT_TRUE(GetAllSmartComponents().empty());

    // The composite's clone still lists the inner id, so the child link comes back with it, while
    // the entry and position in the logic have to be written anew.
    auto* recovered = Recover(keptComposite, {keptInner}, position);
    ASSERT_EQ(recovered->getId(), compositeId);
    EXPECT_EQ(childEntries(logic()->getElement()), std::vector<unsigned>{compositeId});
    EXPECT_EQ(logic()->getChildXY(compositeId), std::make_optional(std::make_pair(40, 50)));
    EXPECT_EQ(recovered->getObjChildren(), std::vector<unsigned>{innerId});
    EXPECT_NE(componentElement(innerId), nullptr);
    EXPECT_EQ(sdf::SdfManager::Get<SmartComponent>(innerId)->getObjParentId(), compositeId);
    EXPECT_EQ(GetAllSmartComponents().size(), 2u);
}

TEST_F(ComponentTest, Recover_ThatFailsTakesBackWhatItAdded)
{
    auto* component = build("Single");
    const auto kept = component->getElement()->clone();
    auto broken = kept->clone();
    // A new id makes sure that the unknown type causes the failure, not a clash with the id of the
    // kept component.
    broken->setId(sdf::SdfManager::GenerateNextId());
    broken->Set("type", std::string("Unregistered"));
    RemoveSmartComponent(component->getId());
    // Counted after the removal, so the kept element, which is valid by itself, must also be gone
    // again once Recover has failed on the second one.
    const std::size_t elements = componentElements();

    EXPECT_THROW(Recover(kept, {broken}, std::nullopt), std::out_of_range);
    EXPECT_EQ(componentElements(), elements);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(kept->getId()));
    EXPECT_TRUE(GetAllSmartComponents().empty());
}

// Stored content that no component can stand for is a load error that names
// the component, and the load keeps nothing.
TEST_F(ComponentTest, Load_RefusesBadStoredSignalsAndProperties)
{
    struct Case {
        const char* what;
        std::function<void(const ElementPtr&)> spoil;
    };
    const Case cases[] = {
        {"signal type", [](const ElementPtr& e) { addSignal(e, 5, "Odd", "DigitalInOut"); }},
        {"signal id 0", [](const ElementPtr& e) { addSignal(e, 0, "Zero", "DigitalInput"); }},
        {"property type", [](const ElementPtr& e) { addProperty(e, 20, "Odd", "Real", 1.0); }},
        {"repeated signal", [](const ElementPtr& e) { addSignal(e, 1, "Again", "DigitalInput"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good component shows that a failed load also drops what is sound, not just the
        // component with the fault.
        auto* good = build("Good");
        auto* bad = build("Bad component");
        const unsigned goodId = good->getId();
        const unsigned badId = bad->getId();
        c.spoil(bad->getElement());
        reopen();
        // Caught by hand because the message matters too: it has to contain the name of the faulty
        // component.
        try {
            Load();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("Bad component"), std::string::npos) << error.what();
        }
        EXPECT_TRUE(GetAllSmartComponents().empty());
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(goodId));
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(badId));
        // The refused load leaves the stored elements in place, so the next case would fail on
        // this one's fault. The logic's own element is spared, and its child entries are taken out
        // by id below.
        station->remove("smart_component", [&](const ElementPtr& e) { return e->getId() != logic()->getId(); });
        logic()->removeChildComponent(goodId);
        logic()->removeChildComponent(badId);
    }
}

TEST_F(ComponentTest, ComponentsOfAClosedStationLeaveTheList)
{
    auto* component = build("Transient");
    const unsigned id = component->getId();
    // Closing must clear both the list and the id lookup, or they would keep pointing at
    // components of a station that is gone. Afterwards even asking for the station logic throws.
    vtl::station::Close();
    EXPECT_TRUE(GetAllSmartComponents().empty());
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(id));
    EXPECT_THROW(StationLogic::inst(), std::logic_error);
}

TEST_F(ComponentTest, DeleteSignalDetachesItsEntryDeletePropertyDoesNot)
{
    auto* component = build("Tables");
    // Both elements are fetched before deletion, since the component can no longer look them up
    // afterwards.
    const auto signalElement = component->getComponentSignal(2)->getElement();
    const auto propertyElement = component->getProperty(11)->getElement();
    component->deleteSignal(2);
    component->deleteProperty(11);
    EXPECT_FALSE(component->hasSignal(2));
    EXPECT_FALSE(component->hasProperty(11));
    // The two deletions differ: the signal's entry leaves the component's element, while the
    // property's entry stays attached although the component no longer has the property.
    EXPECT_EQ(signalElement->parent(), nullptr);
    EXPECT_EQ(propertyElement->parent(), component->getElement());
    // An id the component does not have (any more) is an error, not a no-op.
    EXPECT_THROW(component->deleteSignal(2), std::out_of_range);
    EXPECT_THROW(component->deleteProperty(11), std::out_of_range);
}

} // namespace

// A component listed as its own descendant is refused on load, naming the
// component whose child entry closes the cycle, and the load keeps nothing.
TEST_F(ComponentTest, Load_RefusesAComponentThatContainsItself)
{
    struct Case {
        const char* what;
        bool self;
        std::string message;
    };
    const Case cases[] = {
        {"itself", true, "): it lists itself as its child"},
        {"its ancestor", false, "): it lists its ancestor 'Outer cell' ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* outer = user("Outer cell");
        auto* inner = build<TestUser>("Inner cell", outer->getId(), "TestUser");
        ASSERT_NE(inner, nullptr);
        const unsigned outerId = outer->getId();
        const unsigned innerId = inner->getId();
        auto* spoilt = c.self ? static_cast<SmartComponent*>(outer) : inner;
        // The added entry always names the outer component. Put into the outer one it makes a
        // cycle of one step; put into the inner one it makes the cycle outer, inner, outer.
        spoilt->getElement()->append("child")->Set(outerId);
        // Name and id go into the expected text, so they are copied while the component is still
        // loaded.
        const std::string name = spoilt->getName();
        const unsigned spoiltId = spoilt->getId();
        reopen();
        try {
            Load();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            const std::string expected =
                "smart component '" + name + "' (" + std::to_string(spoiltId) + c.message;
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        EXPECT_TRUE(GetAllSmartComponents().empty());
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(outerId));
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(innerId));
        station->remove("smart_component", [&](const ElementPtr& e) { return e->getId() != logic()->getId(); });
        // One entry is enough here, because the inner component was listed under the outer one,
        // whose element has just been removed.
        logic()->removeChildComponent(outerId);
    }
}
