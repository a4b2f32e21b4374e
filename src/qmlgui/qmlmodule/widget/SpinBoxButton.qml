import QtQuick
import QtQuick.Templates as T
import "qrc:/Flat/impl" as Style

// One arrow of a spin box: a click is one step, nothing repeats while held;
// the arrow darkens while the button is disabled. It draws itself whole, so
// it builds on the style-free button: two of these come with every field.
T.Button {
    id: spinBoxButton

    property alias source: arrow.source
    property int imageWidth: 7
    property int imageHeight: 4
    property string bgcolor: ui.paneControlColor
    property string hovercolor: "#3B3B3B"
    property string tips: ""
    property real step: 0
    property bool borderEnabled: false

    enabled: true
    hoverEnabled: enabled
    padding: 0
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        anchors.fill: parent
        color: spinBoxButton.hovered ? spinBoxButton.hovercolor : spinBoxButton.bgcolor
        border.width: spinBoxButton.borderEnabled ? 1 : 0
        border.color: ui.borderColor

        Image {
            id: arrow
            objectName: "arrow"
            anchors.centerIn: parent
            width: spinBoxButton.imageWidth
            height: spinBoxButton.imageHeight
            sourceSize.width: spinBoxButton.imageWidth
            sourceSize.height: spinBoxButton.imageHeight
            Style.LayerEffect {
                target: arrow
                effect: Qt.resolvedUrl("effects/Dimmed.qml")
                when: !spinBoxButton.enabled
            }
        }
    }
}
