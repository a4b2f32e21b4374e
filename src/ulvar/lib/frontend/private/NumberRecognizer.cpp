#include "ulvar/lib/frontend/private/NumberRecognizer.h"

namespace ulvar {

namespace {

constexpr int Transitions[NumberRecognizer::StateCount][NumberRecognizer::ClassCount] = {
    // digit  .  e  sign other
    {2, 3, 0, 1, 0}, // 0 start
    {2, 3, 0, 0, 0}, // 1 after a leading sign
    {2, 4, 6, 0, 0}, // 2 integer digits
    {5, 0, 0, 0, 0}, // 3 a point with no digit before it
    {5, 0, 6, 0, 0}, // 4 digits and a point
    {5, 0, 6, 0, 0}, // 5 fraction digits
    {8, 0, 0, 7, 0}, // 6 after the exponent letter
    {8, 0, 0, 0, 0}, // 7 after the exponent sign
    {8, 0, 0, 0, 0}, // 8 exponent digits
};

} // namespace

int NumberRecognizer::classify(int character)
{
    if (character >= '0' && character <= '9')
        return 0;
    switch (character) {
    case '.':
        return 1;
    case 'e':
    case 'E':
        return 2;
    case '+':
    case '-':
        return 3;
    default:
        return 4;
    }
}

int NumberRecognizer::next(int state, int characterClass)
{
    if (state < 0 || state >= StateCount || characterClass < 0 || characterClass >= ClassCount)
        return 0;
    return Transitions[state][characterClass];
}

bool NumberRecognizer::isAccepting(int state)
{
    return state == 2 || state == 4 || state == 5 || state == 8;
}

} // namespace ulvar
