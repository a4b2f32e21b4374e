#pragma once

#include "ulvar/lib/BaseError.h"

namespace ulvar {

// A language error on its way from the raising code to the instruction
// dispatch of the run loop.
class UlvarError : public BaseError {
public:
    UlvarError(int number, std::string_view file, int line);
    UlvarError(const UlvarError& other);
    ~UlvarError() override;

    int number() const { return m_number; }

private:
    int m_number = 0;
};

} // namespace ulvar
