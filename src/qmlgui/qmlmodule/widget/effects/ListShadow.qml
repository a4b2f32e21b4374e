import Qt5Compat.GraphicalEffects

DropShadow {
    objectName: "popupShadow"
    color: "#80000000"
    horizontalOffset: 0
    verticalOffset: 2
    radius: 8
    samples: 17
    // Its source (the list's plain face) changes only with its size:
    // blurred then, and drawn as it is in every other frame.
    cached: true
}
