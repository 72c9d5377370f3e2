#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Segment2(py::module_ &m) { value_class<Segment2>(m, "Segment2"); }
