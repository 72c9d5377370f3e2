#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_Bbox2(py::module_ &m) { value_class<Bbox2>(m, "Bbox2"); }
