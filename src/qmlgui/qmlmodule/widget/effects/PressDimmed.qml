import QtQuick
import Qt5Compat.GraphicalEffects

// Darker, nearly grey and a little harder.
Desaturate {
    desaturation: 0.9
    layer.enabled: true
    layer.effect: BrightnessContrast {
        brightness: -0.3
        contrast: 0.2
    }
}
