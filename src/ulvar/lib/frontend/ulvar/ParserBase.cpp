/*
 * Anchors the parser interface by defining its virtual destructor out of line.
 */
#include "ulvar/lib/frontend/ulvar/ParserBase.h"

namespace ulvar {

ParserBase::~ParserBase() = default;

} // namespace ulvar
