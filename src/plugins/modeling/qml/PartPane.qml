import QtQuick
import QtQuick.Controls
import vantrel

// The frame every part-primitive pane shares: the part's name, the pane's
// own inputs, "Clear" and "Create", and a warning strip. Point inputs listed
// in `pointInputs` take snapped clicks in the 3D view while selected; only
// one of them is selected at a time.
Item {
    id: pane

    default property alias content: fields.data
    property bool createEnabled: true
    property bool clearEnabled: true
    property string clearDisabledReason: ""
    property string warning: ""
    property var pointInputs: []
    readonly property string partName: nameInput.displayText
    readonly property bool nameOk: Number(nameInput.errorType) === NameManager.ErrorType.None
    readonly property int labelWidth: 170
    readonly property int rowHeight: ui.paneSingleLineControlHeight
    readonly property alias fieldWidth: fields.width

    signal createClicked()
    signal cleared()
    // A snapped click in the 3D view, after it went into the selected point.
    signal snapped(vector3d point)

    implicitWidth: 500
    implicitHeight: column.implicitHeight + 2 * ui.paneTopMargin

    function clear() {
        nameInput.text = nameManager.nextLayoutObjName("Part")
        warning = ""
        cleared()
    }

    // The warning of three difference vectors of a pane's points: any of
    // them zero, or the first two parallel.
    function pointsWarning(d1, d2, d3) {
        const zero = Qt.vector3d(0, 0, 0)
        if (d1.fuzzyEquals(zero) || d2.fuzzyEquals(zero) || d3.fuzzyEquals(zero))
            return qsTr("The points coincide.")
        if (d1.crossProduct(d2).fuzzyEquals(zero))
            return qsTr("The points are collinear.")
        return ""
    }

    function selectPoint(input) {
        for (const p of pointInputs)
            p.selected = p === input
    }

    Component.onCompleted: clear()

    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        ignoreUnknownSignals: true
        function onSnappedPositionClicked(x, y, z, modifiers) {
            const point = Qt.vector3d(x, y, z)
            for (const p of pane.pointInputs) {
                if (p.selected)
                    p.setPos(point)
            }
            pane.snapped(point)
        }
    }

    Column {
        id: column
        x: ui.paneLeftMargin
        y: ui.paneTopMargin
        width: pane.width - ui.paneLeftMargin - ui.paneRightMargin
        spacing: ui.paneUnderControlMargin

        EditPaneText { text: qsTr("Part Name") }
        TTextInput {
            id: nameInput
            objectName: "partNameInput"
            width: column.width
            height: pane.rowHeight
            onDisplayTextChanged: errorType = nameManager.isLayoutObjNameInUse(displayText)
        }

        Column {
            id: fields
            width: column.width
            spacing: ui.paneUnderControlMargin
        }

        Row {
            spacing: 10
            anchors.right: parent.right
            WhyDisabled {
                reason: pane.clearDisabledReason
                PushButton {
                    objectName: "clearButton"
                    text: qsTr("Clear")
                    width: ui.paneButtonWidth
                    height: ui.paneButtonHeight
                    enabled: pane.clearEnabled
                    onClicked: pane.clear()
                }
            }
            PushButton {
                objectName: "createButton"
                text: qsTr("Create")
                width: ui.paneButtonWidth
                height: ui.paneButtonHeight
                enabled: pane.createEnabled && pane.nameOk
                onClicked: pane.createClicked()
            }
        }

        Rectangle {
            objectName: "warningStrip"
            visible: pane.warning !== ""
            width: column.width
            height: warningText.implicitHeight + 8
            color: ui.warnintBoxColor
            Text {
                id: warningText
                objectName: "warningText"
                anchors.verticalCenter: parent.verticalCenter
                x: 6
                width: parent.width - 12
                text: pane.warning
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: ui.contentTextColor
            }
        }
    }
}
