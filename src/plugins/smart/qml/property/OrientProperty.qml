import QtQuick

// A quaternion w x y z, written with five decimals.
TextProperty {
    check: (text) => {
        const parts = text.trim().split(/\s+/)
        return parts.length === 4 && parts.every(p => p !== "" && isFinite(Number(p)))
    }
    id: editor
    Connections {
        target: editor.field
        function onEditingFinished() {
            if (editor.valid)
                editor.value = editor.value.trim().split(/\s+/).map(p => Number(p).toFixed(5)).join(" ")
        }
    }
}
