import QtQuick

// Three numbers separated by blanks; while the field has the focus a snapped
// click in the 3D view fills it in.
TextProperty {
    id: editor
    check: (text) => {
        const parts = text.trim().split(/\s+/)
        return parts.length === 3 && parts.every(p => p !== "" && isFinite(Number(p)))
    }
    Connections {
        target: typeof mouseHandler !== "undefined" ? mouseHandler : null
        enabled: editor.field.activeFocus
        function onSnappedPositionClicked(x, y, z, modifiers) {
            const v = editSmartComponentModel.getDisplayVec3(x, y, z, editor.componentId, editor.row.id, {})
            editor.value = [v.x, v.y, v.z].map(n => n.toFixed(2)).join(" ")
        }
    }
    Connections {
        target: editor.field
        function onActiveFocusChanged() {
            if (typeof mouseHandler !== "undefined" && mouseHandler)
                mouseHandler.isSnapping = editor.field.activeFocus
        }
    }
    Component.onDestruction: {
        if (typeof mouseHandler !== "undefined" && mouseHandler)
            mouseHandler.isSnapping = false
    }
}
