/*
 * Exercises the element tree: finding and creating children by path, ordering them, detaching,
 * copying, typed values and the XML text. Trees come either from a station appended to a fresh
 * root or from a small "list" description parsed out of XML. Many results are compared as short
 * strings: one helper turns the children into text, another turns an exception into its message,
 * so a table row can state its outcome in plain words. Tests build their own elements; the list
 * description is the one object they share, and it is constant.
 */
#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"

#include "sdformat/ElementAccess.h"

#include "rob/Pose.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sdf::Element;
using ElementPtr = std::shared_ptr<Element>;

// The root is a temporary of this expression, so callers hold just the station and should not rely
// on reaching the root through it.
ElementPtr newStation()
{
    return sdf::SpawnRootElement()->append("station");
}

// A small description: "list" holds "a", "b" and "c" children with int values
// and one string attribute.
const sdf::ElementTemplate& listDescription()
{
    // Built once, on the first call, and then shared. The XML document dies when the lambda
    // returns, so the template must have taken what it needs by then.
    static const sdf::ElementTemplate description = [] {
        pugi::xml_document document;
        document.load_string(R"(<element name="list" required="1">
            <attribute name="note" type="string" default="" required="0"/>
            <element name="a" type="int" default="0" required="0"/>
            <element name="b" type="int" default="0" required="0"/>
            <element name="c" type="int" default="0" required="0"/>
            <element name="text" type="string" default="" required="0"/></element>)");
        return sdf::ElementTemplate(document.child("element"));
    }();
    return description;
}

// The children as "a1 a2 b1": tag and value.
std::string layout(const Element& element)
{
    // Works only where the children carry values: getStringFromValue throws for an element without
    // one. A frame with a pose and an anchor gives "pose0 0 0 1 0 0 0 anchor0".
    std::string text;
    for (const auto& child : element.elements())
        text += (text.empty() ? "" : " ") + child->label() + child->getStringFromValue();
    return text;
}

// Runs the action and returns the text of its exception, or an empty string when it returns
// normally. Tables therefore use "" to mean that no error is expected. The exception's type is
// lost here; tests that care about it use EXPECT_THROW.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(Element, PathsSelectFirstChildrenAndTouchCreatesDescribedOnes)
{
    const ElementPtr station = newStation();
    // Both children are there from the start because the description requires them; the later
    // counts build on these two.
    ASSERT_EQ(station->count(), 2u);
    EXPECT_EQ(station->elements()[0]->label(), "last_viewpoint_pose");
    EXPECT_EQ(station->elements()[1]->label(), "visibility");

    struct Case
    {
        const char* path;
        bool exists;
    };
    // The empty path selects the element itself. A leading, doubled or trailing slash makes an
    // empty step, which is looked up like a name and matches no child, so "/visibility" fails
    // although "visibility" exists.
    const std::vector<Case> gets{
        {"", true},
        {"last_viewpoint_pose", true},
        {"visibility", true},
        {"next_dataid", false},
        {"visibility//objectid", false},
        {"/visibility", false},
        {"visibility/", false},
        {"frame/pose", false},
    };
    for (const Case& c : gets) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(station->get(c.path) != nullptr, c.exists);
        EXPECT_EQ(station->exists(c.path), c.exists);
    }
    EXPECT_EQ(station->get(""), station);
    EXPECT_EQ(station->touch(""), station);
    // Still two children: neither the failed lookups nor touch with an empty path created
    // anything.
    EXPECT_EQ(station->count(), 2u);

    // A missing described step is built with its required children.
    const ElementPtr pose = station->touch("frame/pose");
    EXPECT_EQ(pose->label(), "pose");
    const ElementPtr frame = station->get("frame");
    ASSERT_TRUE(frame);
    // The new frame already came with its required pose, so the second step of the path finds that
    // child instead of adding another.
    EXPECT_EQ(pose->parent(), frame);
    EXPECT_EQ(layout(*frame), "pose0 0 0 1 0 0 0 anchor0");
    // Touching an existing path returns the same object, and the count is the first two children
    // plus the frame.
    EXPECT_EQ(station->touch("frame/pose"), pose);
    EXPECT_EQ(station->count(), 3u);

    // A typed read of a missing described child creates it with its default.
    EXPECT_EQ(station->asUInt("next_dataid"), 1u);
    EXPECT_TRUE(station->exists("next_dataid"));
    // Reads do not convert between number types: the stored value is unsigned, so asking for an
    // int throws.
    EXPECT_THROW(station->asInt("next_dataid"), std::bad_any_cast);
    // A read with a fallback differs from a plain typed read: it returns the fallback and leaves
    // the missing path uncreated.
    EXPECT_EQ(station->Get<unsigned>("view_point/pose", 5u), 5u);
    EXPECT_FALSE(station->exists("view_point"));
    EXPECT_EQ(station->get("next_dataid", "none"), "1");
    EXPECT_EQ(station->get("view_point", "none"), "none");

    // The message names the element where the path stopped and the step it could not take; here
    // that step is the empty name between the slashes.
    EXPECT_EQ(messageOf([&] { station->touch("visibility//objectid"); }),
              "element 'visibility' does not have '' child element");
    EXPECT_EQ(messageOf([&] { station->touch("robot"); }), "element 'station' does not have 'robot' child element");
    EXPECT_EQ(messageOf([&] { station->asString("frame/colour"); }),
              "element 'frame' does not have 'colour' child element");
    // Two required children, the frame and next_dataid. The three failing calls added nothing to
    // the station.
    EXPECT_EQ(station->count(), 4u);
}

// InsertElement and MoveElement count positions among the children of the same tag, while insert
// counts positions among all children. The table puts these two ways of counting side by side.
TEST(Element, InsertMoveAndRemoveKeepTheDocumentOrder)
{
    struct Case
    {
        const char* name;
        // list holds a1 a2 b1; kids are those three in that order.
        std::function<void(const ElementPtr& list, const std::vector<ElementPtr>& kids)> change;
        const char* expected;
        const char* error;
    };
    // The index is captured by value because the inner lambda runs long after this call has
    // returned.
    const auto insertA = [](unsigned index) {
        return [index](const ElementPtr& list, const std::vector<ElementPtr>&) { list->InsertElement(index, "a")->Set(9); };
    };
    // Gives an element that belongs to no parent yet, as insert expects and as a stranger for
    // remove. Its value 9 marks it in the layout.
    const auto loose = [] {
        auto element = listDescription().findElement("c").spawn();
        element->Set(9);
        return element;
    };
    // In "a1 a2 b1", InsertElement at 1 lands before a2. Index 2 equals the number of a children
    // and goes behind b1, not directly behind a2, and 3 is refused. MoveElement is more lenient:
    // position 5 for a1 raises no error and puts it at the end. Its position is counted without
    // the moved child, so a2 moved to 0 comes before a1, and the only b has nothing to stand
    // before and goes last.
    const std::vector<Case> cases{
        {"InsertElement before the first a", insertA(0), "a9 a1 a2 b1", ""},
        {"InsertElement between the a", insertA(1), "a1 a9 a2 b1", ""},
        {"InsertElement after the last a goes to the very end", insertA(2), "a1 a2 b1 a9", ""},
        {"InsertElement too far", insertA(3), "a1 a2 b1", "index out of bound"},
        {"InsertElement of an absent tag appends",
         [](const ElementPtr& list, const auto&) { list->InsertElement(0, "c")->Set(9); }, "a1 a2 b1 c9", ""},
        {"InsertElement of an undescribed tag",
         [](const ElementPtr& list, const auto&) { list->InsertElement(0, "z"); }, "a1 a2 b1",
         "Missing element description"},
        {"insert by position", [&](const ElementPtr& list, const auto&) { list->insert(1, loose()); }, "a1 c9 a2 b1", ""},
        {"insert at the count appends", [&](const ElementPtr& list, const auto&) { list->insert(3, loose()); },
         "a1 a2 b1 c9", ""},
        {"insert past the count", [&](const ElementPtr& list, const auto&) { list->insert(4, loose()); }, "a1 a2 b1",
         "index should not exceed elements' count"},
        {"MoveElement to the front of its tag",
         [](const ElementPtr& list, const auto& kids) { list->MoveElement(kids[1], 0); }, "a2 a1 b1", ""},
        {"MoveElement past its tag goes to the end",
         [](const ElementPtr& list, const auto& kids) { list->MoveElement(kids[0], 5); }, "a2 b1 a1", ""},
        {"MoveElement of the only one of its tag goes to the end",
         [](const ElementPtr& list, const auto& kids) { list->MoveElement(kids[2], 0); }, "a1 a2 b1", ""},
        {"remove every a", [](const ElementPtr& list, const auto&) { list->remove("a"); }, "b1", ""},
        {"remove the a that the predicate picks",
         [](const ElementPtr& list, const auto&) {
             list->remove("a", [](const ElementPtr& child) { return child->asInt() == 2; });
         },
         "a1 b1", ""},
        {"remove one child", [](const ElementPtr& list, const auto& kids) { list->remove(kids[1]); }, "a1 b1", ""},
        {"remove a stranger", [&](const ElementPtr& list, const auto&) { list->remove(loose()); }, "a1 a2 b1", ""},
        {"removeFromParent", [](const ElementPtr&, const auto& kids) { kids[0]->removeFromParent(); }, "a2 b1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list per case keeps the changes of one row out of the next.
        const ElementPtr list = listDescription().spawn();
        std::vector<ElementPtr> kids{list->append("a"), list->append("a"), list->append("b")};
        kids[0]->Set(1);
        kids[1]->Set(2);
        kids[2]->Set(1);
        EXPECT_EQ(messageOf([&] { c.change(list, kids); }), c.error);
        // Checked after failing changes too, which shows that a refused insertion leaves the list
        // as it was.
        EXPECT_EQ(layout(*list), c.expected);
        // Inserted elements that had no parent must now point to the list as well.
        for (const auto& child : list->elements())
            EXPECT_EQ(child->parent(), list);
    }
}

TEST(Element, DetachedElementsForgetTheirParent)
{
    const ElementPtr list = listDescription().spawn();
    const ElementPtr a = list->append("a");
    const ElementPtr b = list->append("b");
    // The index counts all siblings: b is the first of its tag but stands behind a, which gives 1.
    EXPECT_EQ(b->index(), 1);

    list->remove("a");
    // The test's own pointer keeps the removed element alive, so its cut parent link can be looked
    // at.
    EXPECT_FALSE(a->parent());
    EXPECT_EQ(messageOf([&] { a->index(); }), "element is not stored in parent's elements");

    // clear() only cuts the element's own link; the former parent still lists it.
    b->clear();
    EXPECT_FALSE(b->parent());
    EXPECT_EQ(messageOf([&] { b->index(); }), "element is not stored in parent's elements");
    EXPECT_EQ(list->count(), 1u);

    // append(element) does not take it from an earlier parent.
    const ElementPtr other = listDescription().spawn();
    other->append(b);
    // The element now names the new parent while the old list still holds it, so it is listed in
    // two places. Callers who want a real move have to remove it from the old parent first.
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(list->count(), 1u);
    EXPECT_EQ(other->count(), 1u);
}

TEST(Element, CloneCopiesDeeplyWhileAPlainCopySharesAttributesAndChildren)
{
    const ElementPtr station = newStation();
    const ElementPtr frame = station->appendObject("frame", 12, "Frame 1");
    frame->Set("anchor", 3u);

    const ElementPtr clone = frame->clone();
    EXPECT_FALSE(clone->parent());
    // The same text means that the id and name were copied along with the children.
    EXPECT_EQ(clone->toXMLString(""), frame->toXMLString(""));
    for (const auto& child : clone->elements())
        EXPECT_EQ(child->parent(), clone);
    // The clone's id has the value 12 but does not count as set; that mark is not copied.
    EXPECT_FALSE(sdf::ElementAccess::attribute(*clone, "id")->isSet());

    clone->setId(13);
    clone->Set("name", std::string("Frame 2"));
    // The frame keeps its id and name, so the clone owns separate attributes and children.
    EXPECT_EQ(frame->getId(), 12u);
    EXPECT_EQ(frame->asString("name"), "Frame 1");

    // The copy constructor keeps the parent link and shares the attribute and child objects, so
    // writing through the copy changes the frame too. Use clone where independent data is needed.
    const auto copy = std::make_shared<Element>(*frame);
    EXPECT_EQ(copy->parent(), station);
    copy->setId(14);
    copy->Set("name", std::string("Frame 3"));
    EXPECT_EQ(frame->getId(), 14u);
    EXPECT_EQ(frame->asString("name"), "Frame 3");
    EXPECT_EQ(copy->elements(), frame->elements());
}

TEST(Element, IdsAndObjects)
{
    const ElementPtr station = newStation();
    const ElementPtr visibility = station->get("visibility");
    EXPECT_EQ(visibility->getId(), 0u);
    // The strict form reports a missing id that the plain form reads as 0. After setId the
    // attribute exists and the strict form succeeds.
    EXPECT_EQ(messageOf([&] { visibility->getId(true); }), "element does not have 'id' attribute");
    visibility->Append("objectid", 4u);
    EXPECT_EQ(visibility->setId(6), visibility);
    EXPECT_EQ(visibility->getId(true), 6u);
    EXPECT_EQ(visibility->toXMLString(""), "<visibility id='6'>\n    <objectid>4</objectid>\n</visibility>\n");

    const ElementPtr view = station->appendObject("view_point", 9, "Front");
    EXPECT_EQ(view->parent(), station);
    EXPECT_EQ(view->getId(true), 9u);
    EXPECT_EQ(view->asString("name"), "Front");
    // The argument is put before each line, and children are indented by four more spaces: two
    // from the prefix and four for the level make six before the name.
    EXPECT_EQ(view->toXMLString("  "), "  <view_point id='9'>\n      <name>Front</name>\n  </view_point>\n");

    // Unset attributes are written with their defaults.
    EXPECT_EQ(station->append("frame")->toXMLString(""),
              "<frame id='0'>\n    <pose>0 0 0 1 0 0 0</pose>\n    <anchor>0</anchor>\n</frame>\n");
    EXPECT_EQ(std::make_shared<Element>()->toXMLString(""), "</>\n");
    // The optional children are absent from a fresh list, so it closes itself, yet the optional
    // note attribute is still written.
    EXPECT_EQ(listDescription().spawn()->toXMLString("\t"), "\t<list note=''/>\n");
}

TEST(Element, TextIsWrittenWithEntityReferences)
{
    const ElementPtr list = listDescription().spawn();
    list->Set("text", std::string("a<b & 'c' \"d\" >"));
    sdf::ElementAccess::attribute(*list, "note")->fromString("x<'y'>&\"z\"");
    // Attribute values have both kinds of quote replaced, since they stand between quotes. Element
    // text keeps its quotes and replaces just the angle brackets and the ampersand.
    EXPECT_EQ(list->toXMLString(""), "<list note='x&lt;&apos;y&apos;&gt;&amp;&quot;z&quot;'>\n"
                                     "    <text>a&lt;b &amp; 'c' \"d\" &gt;</text>\n"
                                     "</list>\n");
    list->Set("text", "");
    // An empty string is still a value and is written with a start and an end tag; an element
    // without a value closes itself.
    EXPECT_EQ(list->get("text")->toXMLString(""), "<text></text>\n");
}

TEST(Element, TypedValues)
{
    const ElementPtr station = newStation();
    const vtl::rob::PoseTemplate<double> pose({1, 2, 3}, {0, 1, 0, 0});
    // Set returns the element it was called on, not the child that took the value.
    EXPECT_EQ(station->Set("last_viewpoint_pose", pose), station);
    EXPECT_EQ(station->asPose("last_viewpoint_pose"), pose);
    EXPECT_EQ(station->type_index("last_viewpoint_pose"), std::type_index(typeid(vtl::rob::PoseTemplate<double>)));

    // A signed int given to an unsigned value is converted.
    station->Set("next_dataid", 7);
    EXPECT_EQ(station->asUInt("next_dataid"), 7u);
    EXPECT_EQ(station->get("next_dataid")->getStringFromValue(), "7");
    // The text is parsed with the type the value already has, so it is still readable as unsigned
    // afterwards.
    station->get("next_dataid")->setValueFromString("8");
    EXPECT_EQ(station->as<unsigned>("next_dataid"), 8u);
    EXPECT_EQ(station->valueOr<unsigned>("next_dataid", 1u), 8u);

    // An element without a value takes none unless its type is open.
    const ElementPtr visibility = station->get("visibility");
    EXPECT_THROW(visibility->Set(1.5), std::logic_error);
    EXPECT_THROW(visibility->Get<double>(), std::logic_error);
    EXPECT_THROW(visibility->getStringFromValue(), std::logic_error);
    EXPECT_EQ(visibility->toXMLString(""), "<visibility/>\n");

    const ElementPtr entry = station->append("vendor_data")->append("entry");
    // The entry has no value of its own. Once its "value" child holds 2.5, reading or writing text
    // on the entry acts on that child, as the next checks show.
    EXPECT_THROW(entry->getStringFromValue(), std::logic_error);
    entry->set("value", 2.5);
    EXPECT_EQ(entry->asDouble("value"), 2.5);
    EXPECT_EQ(entry->getStringFromValue(), "2.5");
    // An open value writes its type name beside the text, which lets a reader restore the same
    // type.
    EXPECT_EQ(entry->get("value")->toXMLString(""), "<value type='double'>2.5</value>\n");
    // Parsed as a double, because the earlier set fixed the type of this open value.
    entry->setValueFromString("3.25");
    EXPECT_EQ(entry->asDouble("value"), 3.25);

    const ElementPtr text = station->append("vendor_data")->append("entry");
    // A plain character literal is stored as a string, which the written type name confirms.
    text->Set("value", "plain");
    EXPECT_EQ(text->get("value")->toXMLString(""), "<value type='string'>plain</value>\n");
    EXPECT_EQ(text->add("name", "ignored"), text);
}

} // namespace
