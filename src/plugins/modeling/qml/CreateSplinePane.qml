import QtQuick

// A degree-2 spline with the listed points as its control points.
PointListPane {
    objectName: "createSplinePane"
    spline: true
}
