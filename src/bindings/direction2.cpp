#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Direction2(py::module_ &m) { value_class<Direction2>(m, "Direction2"); }
