#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Circle2(py::module_ &m) { value_class<Circle2>(m, "Circle2"); }
