#pragma once

// The contact kernel's errors: empty classes thrown by value. A handler for
// a base catches the derived ones. Where a failure carries numbers, the
// kernel writes them to the standard error stream before it throws.
namespace prof {

class SimplexFehler {};
class KantenFehler : public SimplexFehler {};
class DreiecksFehler : public SimplexFehler {};

class MotionFehler {};
class BewegungsFehler : public MotionFehler {};
class TranslationsFehler : public MotionFehler {};
class DecreaseIntervalMayHelpFehler : public MotionFehler {};

class WerkzeugFehler {};
class HohlWerkzeugFehler : public WerkzeugFehler {};
class HohlWerkzeugTeilFehler : public WerkzeugFehler {};
class NichtAlsHohlWerkzeugTeilMoeglichFehler : public HohlWerkzeugTeilFehler {};

class TippunktFehler {};
class MathFehler {};

} // namespace prof
