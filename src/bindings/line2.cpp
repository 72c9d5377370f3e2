#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Line2(py::module_ &m) { value_class<Line2>(m, "Line2"); }
