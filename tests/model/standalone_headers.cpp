// The model's headers compiled first and alone in a translation unit, as a host-free build
// (these tests, the benchmarks) uses them: no flext.h and nothing else in front.
#include "model/model.h"

template struct velk::Model<1>;
template struct velk::Model<2>;
template struct velk::Model<3>;
