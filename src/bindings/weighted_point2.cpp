#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_WeightedPoint2(py::module_ &m) { value_class<WeightedPoint2>(m, "WeightedPoint2"); }
