import QtQuick
import QtQuick.Controls

// A menu entry of the window. Disabled items must look it: the style's own
// controls show no difference.
MenuItem { opacity: enabled ? 1.0 : 0.4 }
