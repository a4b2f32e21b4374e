import QtQuick
import plugin.taskdata

// The reachability grid behind the curve.
GridRenderer {
    objectName: "chartGrid"
    clip: true
}
