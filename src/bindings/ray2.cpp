#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Ray2(py::module_ &m) { value_class<Ray2>(m, "Ray2"); }
