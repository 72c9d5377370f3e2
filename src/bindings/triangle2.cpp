#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Triangle2(py::module_ &m) { value_class<Triangle2>(m, "Triangle2"); }
