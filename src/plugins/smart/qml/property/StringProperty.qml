import QtQuick

// Printable ASCII text, or one of the choices the component offers (a logic
// gate's operator, for example).
TextProperty {
    check: (text) => /^[\x20-\x7e]*$/.test(text)
    choices: componentId && row.id ? editSmartComponentModel.getEnumPropertyList(componentId, row.id, "") : []
}
