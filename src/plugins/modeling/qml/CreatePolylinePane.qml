import QtQuick

// A polyline through the listed points.
PointListPane {
    objectName: "createPolylinePane"
}
