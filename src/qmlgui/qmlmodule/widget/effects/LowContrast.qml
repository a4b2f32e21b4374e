import Qt5Compat.GraphicalEffects

BrightnessContrast {
    contrast: -0.5
}
