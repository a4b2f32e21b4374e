import QtQuick
import QtQuick.Controls

// The main window's text buttons that automation clients may list: the item
// list knows a button by the name of the component it is made from.
Button {
    // Disabled buttons must look it: the style's own show no difference.
    opacity: enabled ? 1.0 : 0.4
}
