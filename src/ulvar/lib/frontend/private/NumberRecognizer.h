#pragma once

namespace ulvar {

// The finite automaton that decides where a number literal ends and whether
// its form is correct: digits [ "." [digits] ] or "." digits, then an optional
// exponent "e"/"E" [sign] digits. State 0 is the start and also "no transition".
class NumberRecognizer {
public:
    static constexpr int StateCount = 9;
    static constexpr int ClassCount = 5;

    // 0 digit, 1 ".", 2 "e" or "E", 3 "+" or "-", 4 anything else
    static int classify(int character);
    // the next state, 0 when the character cannot continue the literal
    static int next(int state, int characterClass);
    static bool isAccepting(int state);
    static void reset(int& state) { state = 0; }
};

} // namespace ulvar
