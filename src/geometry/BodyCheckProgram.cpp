// The child that loads a station's bodies under the limits its parent set
// (see geometry/BodyCheck.h): what a body does to it ends here, not in the
// program.
#include "geometry/BodyCheck.h"

int main()
{
    return vtl::geometry::runBodyCheckChild();
}
