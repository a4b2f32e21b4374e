import QtQuick

// Loaded inside the core plug-in's main window, where the widget module's
// components live: reads every host name they use. `missing` lists each
// name that is not there or not of its kind.
Item {
    id: probe
    objectName: "hostContractProbe"

    readonly property var colours: [
        "paneBgColor", "contentTextColor", "disabledTextColor", "warningTextColor", "statusTextColor",
        "itemBgColor", "groupRecBorderColor", "tableHeaderColor", "borderColor", "warnintBoxColor",
        "inputSelectionColor", "selectedTextColor", "placeholderTextColor", "paneControlColor",
        "sliderBgColor", "sliderHandleColor", "popupPaneBgColor", "paneTextSelectedColor",
        "paneScrollBarColor", "titlePageColor", "whiteTextColor", "bgColor", "darkTextColor",
        "popupPaneHoverColor", "separatorLineColor", "tableHeaderSeparatorColor", "tableViewBgColor"
    ]
    readonly property var numbers: [
        "paneLeftMargin", "paneRightMargin", "paneTopMargin", "paneBottomMargin", "paneUnderControlMargin",
        "paneUnderTextMargin", "paneControllerMargin", "paneSingleLineControlHeight", "titleBarHeight",
        "titleBarButtonHeight", "warnintBoxHornWidth", "warnintBoxHornHeight", "paneTextLeftPadding",
        "controlGroupPadding", "borderWidth", "toolbarImageSize", "jointSliderHeight", "sliderExHeight",
        "sliderBgHeight", "sliderHandleWidth", "sliderHandleHeight", "sliderHandleRadius",
        "sliderSglineWidth", "sliderSglineHeight", "paneButtonHeight", "paneButtonWidth",
        "paneScrollBarWidth", "paneScrollBarRadius", "geometryButtonWidth", "paneBehindImageSpacing",
        "tableHeaderHeightShort", "tableRowHeight", "treeViewItemHeight", "treeViewItemIndent",
        "treeViewItemPadding", "treeViewNodeImgHeight", "treeViewNodeImgWidth",
        "bottomDouble", "topDouble", "bottomInt", "topInt"
    ]
    readonly property var functions: [
        "invokeAction", "messageBox", "showMessage", "fuzzyEqual", "euler2Quaternion", "quaternion2Euler", "pose"
    ]
    readonly property var signalNames: ["actionDialogIsActive", "jumpToSelectedNode", "quitRenaming"]

    property var missing: []
    property bool answered: false

    function isColour(value) {
        return value !== undefined && value !== null && value.r !== undefined && value.a !== undefined
    }

    // Each of `names` on `object` that fails `test`, as "<prefix>.<name>".
    function check(object, names, test, prefix) {
        const found = []
        for (let i = 0; i < names.length; ++i) {
            if (!object || !test(object[names[i]]))
                found.push(prefix + "." + names[i])
        }
        return found
    }

    // The main window's ids, reached the way a pane reaches them.
    function checkIds() {
        const found = []
        const reads = {
            "root": function() { return typeof root.x === "number" && typeof root.y === "number"
                                 && root.width > 0 && root.height > 0 && typeof root.copiedText === "string" },
            "mainRect": function() { return typeof mainRect.filePageOpened === "boolean" },
            "bottomPane": function() { return typeof bottomPane.visible === "boolean" && typeof bottomPane.height === "number"
                                       && typeof bottomPane.width === "number" },
            "rightPane": function() { return typeof rightPane.visible === "boolean" && typeof rightPane.height === "number"
                                      && typeof rightPane.width === "number" }
        }
        for (const id in reads) {
            try {
                if (!reads[id]())
                    found.push(id)
            } catch (error) {
                found.push(id)
            }
        }
        return found
    }

    function missingColours(names) { return check(ui, names, isColour, "ui") }
    function isNumber(value) { return typeof value === "number" }
    function isFunction(value) { return typeof value === "function" }

    function checkAll() {
        let found = []
        found = found.concat(check(ui, colours, isColour, "ui"))
        found = found.concat(check(ui, numbers, isNumber, "ui"))
        found = found.concat(check(vtl, functions, isFunction, "vtl"))
        found = found.concat(check(vtl, ["eulerFormat"], function(v) { return typeof v === "string" && v !== "" }, "vtl"))
        found = found.concat(check(signalBridge, signalNames, isFunction, "signalBridge"))
        found = found.concat(check(optionsModel, ["language"], function(v) { return typeof v === "string" }, "optionsModel"))
        found = found.concat(checkIds())
        if (Qt.application.font.pixelSize <= 0)
            found.push("pixel font")
        return found
    }

    // The helpers as panes call them, by argument count.
    function numbersAsPanesCallThem() {
        const q = vtl.euler2Quaternion(Qt.vector3d(10, 20, 30))
        const e = vtl.quaternion2Euler(q)
        return {
            twoDecimals: vtl.fuzzyEqual(1.0, 1.0009, 2),
            twoDecimalsApart: vtl.fuzzyEqual(1.0, 1.004, 2),
            exact: vtl.fuzzyEqual(0.125, 0.1255),
            roundTrip: Math.abs(e.x - 10) < 1e-3 && Math.abs(e.y - 20) < 1e-3 && Math.abs(e.z - 30) < 1e-3,
            pose: vtl.pose(1, 2, 3, 1, 0, 0, 0).join(",")
        }
    }

    function ask(text) {
        const box = vtl.messageBox(text)
        box.setButtons(0x4000 | 0x10000)
        box.onYes(function() { probe.answered = true })
        return box.show(true)
    }

    Component.onCompleted: missing = checkAll()
}
