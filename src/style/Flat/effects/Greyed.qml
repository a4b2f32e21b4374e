import Qt5Compat.GraphicalEffects

Desaturate {
    desaturation: 1.0
}
