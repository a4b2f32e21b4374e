import Qt5Compat.GraphicalEffects

DropShadow {
    objectName: "popupShadow"
    color: "#80000000"
    horizontalOffset: 0
    verticalOffset: 2
    radius: 8
    samples: 17
}
