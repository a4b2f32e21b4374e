import QtQuick
import QtQuick.Controls

// Each row of the item list's rules, in the order the walk meets them.
Window {
    id: listWindow
    width: 400
    height: 700
    visible: true
    Column {
        Button { id: okButton; text: "OK" }
        Button { id: namedButton; objectName: "applyName"; text: "Apply" }
        IconButton { id: iconButton; text: "Icon text" }
        Item { width: 2; height: 40; Button { id: inThinItem; text: "Thin" } }
        Item { width: 40; height: 2; Button { id: inFlatItem; text: "Flat" } }
        Item { width: 2.5; height: 40; Button { id: inNarrowItem; text: "Narrow" } }
        Item { visible: false; width: 80; height: 40; Button { id: inHiddenItem; text: "Hidden" } }
        Item { enabled: false; width: 80; height: 40; Button { id: inDisabledItem; text: "Disabled" } }
        Button { text: "No id"; height: 40; PushButton { id: innerPush; text: "Inner" } }
        WrappedButton { id: wrappedButton; text: "Wrapped" }
        TTextInput { id: nameInput }
        TabButton { id: tabButton; text: "Tab" }
        Button { id: unlabelled }
    }
}
