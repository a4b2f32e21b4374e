import Qt5Compat.GraphicalEffects

BrightnessContrast {
    brightness: -0.25
}
