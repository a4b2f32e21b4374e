import Qt5Compat.GraphicalEffects

DropShadow {
    radius: 10
    samples: 21
    color: "#4D000000"
    verticalOffset: 4
    horizontalOffset: 0
    transparentBorder: true
    // Its source never changes: blurred once, then drawn as it is.
    cached: true
}
