#include "assist/PatternHandlers.h"
#include "Fixture.h"

#include <QJsonArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QQuickItem>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace {

using assist::test::WindowFixture;
using namespace vtl::assist;

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

class HandlerTest : public WindowFixture {
protected:
    void SetUp() override { ASSERT_TRUE(load("Patterns.qml", {{"gridModel", QVariant::fromValue<QObject*>(&model)}})); }

    // The recorders are both registered under one id; their texts tell them apart.
    QQuickItem* recorder(const char* text)
    {
        QQuickItem* found = SceneManager::inst()->findItem("recorder", text);
        EXPECT_TRUE(found) << "no recorder " << text;
        static QQuickItem none;
        return found ? found : &none;
    }
    int left(const char* text) { return recorder(text)->property("leftClicks").toInt(); }
    int right(const char* text) { return recorder(text)->property("rightClicks").toInt(); }

    StatusCode call(const PatternHandler& handler, const char* request)
    {
        reply = QJsonObject();
        return handler(json(request), reply);
    }

    QStandardItemModel model;
    QJsonObject reply;
};

TEST_F(HandlerTest, Click_TakesTextOverNameAndLeftUnlessIsLeftIsTheBooleanFalse)
{
    const struct {
        const char* request;
        const char* clicked;
        bool rightClick;
    } cases[] = {
        {R"({"id":"recorder","text":"ByText","name":"ByName"})", "ByText", false},
        {R"({"id":"recorder","name":"ByName"})", "ByName", false},
        {R"({"id":"recorder","name":"ByName","is_left":"yes"})", "ByName", true},
        {R"({"id":"recorder","text":"ByText","is_left":false})", "ByText", true},
        {R"({"id":"recorder","text":"ByText","is_left":true})", "ByText", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.request);
        const int leftBefore = left(row.clicked);
        const int rightBefore = right(row.clicked);
        const char* other = QByteArray(row.clicked) == "ByText" ? "ByName" : "ByText";
        const int otherBefore = left(other) + right(other);
        EXPECT_EQ(call(ClickItemPattern, row.request), StatusCode::OK);
        EXPECT_EQ(left(row.clicked) - leftBefore, row.rightClick ? 0 : 1);
        EXPECT_EQ(right(row.clicked) - rightBefore, row.rightClick ? 1 : 0);
        EXPECT_EQ(left(other) + right(other), otherBefore);
        EXPECT_TRUE(reply.isEmpty());
    }
}

TEST_F(HandlerTest, MissingRequiredKeys_CallNothing)
{
    ASSERT_TRUE(focus());
    QQuickItem* input = SceneManager::inst()->findItem("textInput", QString());
    ASSERT_TRUE(input);
    input->setProperty("text", "kept");
    const int before = left("ByText") + right("ByText") + left("ByName") + right("ByName");
    // Called with what the request holds, each operation would act (type an
    // empty text, right-click a row) or wait for a target that never comes:
    // a handler that checks its keys first returns at once and does neither.
    const struct {
        const PatternHandler* handler;
        const char* request;
    } cases[] = {
        {&ClickItemPattern, R"({"text":"ByText"})"},
        {&ClickTreeItemPattern, R"({"id":"tree","path":["Alpha"]})"},
        {&ClickMenuItemPattern, R"({"id":"topMenu"})"},
        {&SelectWindowPattern, R"({})"},
        {&InputTextPattern, R"({"id":"textInput"})"},
        {&CreateStationPattern, R"({})"},
        {&ImportManipulatorPattern, R"({"family":"x"})"},
        {&ImportToolPattern, R"({})"},
        {&RenameItemPattern, R"({"id":"recorder"})"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.request);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(call(*row.handler, row.request), StatusCode::Failed);
        EXPECT_LT(clock.elapsed(), 1000) << "an operation waited for its target";
    }
    EXPECT_EQ(left("ByText") + right("ByText") + left("ByName") + right("ByName"), before);
    EXPECT_TRUE(window->property("treeClicked").toString().isEmpty());
    EXPECT_EQ(input->property("text").toString(), "kept");
}

TEST_F(HandlerTest, ArgumentsOfTheWrongTypeReadAsEmpty)
{
    EXPECT_EQ(call(SelectWindowPattern, R"({"id":"patternWindow"})"), StatusCode::OK);
    EXPECT_EQ(call(SelectWindowPattern, R"({"id":5})"), StatusCode::Failed) << "a number reads as no id";
    ASSERT_TRUE(focus());
    QMetaObject::invokeMethod(window->property("topMenu").value<QObject*>(), "open");
    settle();
    EXPECT_EQ(call(ClickMenuItemPattern, R"({"id":"topMenu","path":"First"})"), StatusCode::Failed)
        << "a path that is not an array is empty";
    EXPECT_EQ(window->property("firstTriggered").toInt(), 0);
    EXPECT_EQ(call(InputTextPattern, R"({"id":"textInput","text":"typed"})"), StatusCode::OK);
    EXPECT_EQ(SceneManager::inst()->findItem("textInput", QString())->property("text").toString(), "typed");
}

TEST_F(HandlerTest, ItemsAndGrab_FillTheReply)
{
    ASSERT_TRUE(focus());
    EXPECT_EQ(call(ListItemsPattern, "{}"), StatusCode::OK);
    ASSERT_TRUE(reply.value("items").isArray());
    EXPECT_EQ(call(GrabWindowPattern, "{}"), StatusCode::OK);
    EXPECT_TRUE(reply.value("img").toString().endsWith(".png"));
}

TEST(PatternNamesTest, FourteenHandlersInRegistrationOrder)
{
    QStringList names;
    for (const NamedPattern& pattern : AllPatterns)
        names << pattern.name;
    EXPECT_EQ(names, QStringList({"select_window", "click", "click_menu", "click_tree", "input", "items", "quit", "grab",
                                  "create_station", "save_station", "import_robot", "import_tool", "create_assembly",
                                  "rename_item"}));
}

} // namespace
