/*
 * Checks the list model behind the operation menu, first through direct calls and then through a
 * small QML scene bound to it. Adding an entry returns its row number, and the insertion signals
 * alone must bring views and counts up to date. The QML test therefore creates its view while the
 * model is still empty and adds entries afterwards.
 */
#include "qmlgui/model/OperationMenuModel.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vtl::gui::OperationMenuModel;

TEST(OperationMenu, EntriesAreNumberedInTheOrderAdded)
{
    OperationMenuModel model;
    EXPECT_EQ(model.addMenuItem("Drill"), 0u);
    EXPECT_EQ(model.addMenuItem("Drill"), 1u); // the same text is another entry
    EXPECT_EQ(model.addMenuItem(""), 2u);
    EXPECT_EQ(model.rowCount(), 3);
    // The count is the same whatever parent index is passed.
    EXPECT_EQ(model.rowCount(model.index(0)), 3);
    EXPECT_EQ(model.index(1).data().toString(), "Drill");
    EXPECT_FALSE(model.index(1).data(Qt::UserRole + 1).isValid());
    // Row 3 is one past the end, so index() gives an invalid index and data() an empty variant.
    EXPECT_FALSE(model.data(model.index(3), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.roleNames().value(Qt::DisplayRole), "display");
}

// The menu's "More ..." binds to its instantiator's count, as here: the model
// itself declares no property of its own.
TEST(OperationMenu, ABoundViewAndCountSeeAnAddedEntry)
{
    OperationMenuModel model;
    // The offset counts the inherited properties, so equal numbers mean that none is declared
    // here.
    EXPECT_EQ(model.metaObject()->propertyCount(), model.metaObject()->propertyOffset());
    QQmlEngine engine;
    // Must be set before create(), as the bindings look the name up while the view is built.
    engine.rootContext()->setContextProperty("operationMenuModel", &model);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Column { property alias count: entries.count\n"
                      "  property bool more: menuEntries.count > 0\n"
                      "  Instantiator { id: menuEntries; model: operationMenuModel; QtObject {} }\n"
                      "  function textAt(i) { return entries.itemAt(i).text }\n"
                      "  Repeater { id: entries; model: operationMenuModel\n"
                      "    Text { objectName: \"entry\" + index; text: display } } }",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_FALSE(view->property("more").toBool());
    model.addMenuItem("First");
    // No event loop runs in between: the Repeater has to follow the insertion at once.
    EXPECT_EQ(view->property("count").toInt(), 1);
    EXPECT_TRUE(view->property("more").toBool()) << "a menu built before the first entry offers it";
    model.addMenuItem("Second");
    EXPECT_EQ(view->property("count").toInt(), 2);
    QVariant text;
    // Untyped QML functions take and return QVariant, so the call has to name that type for both.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "textAt", Q_RETURN_ARG(QVariant, text), Q_ARG(QVariant, 1)));
    EXPECT_EQ(text.toString(), "Second");
}

} // namespace
