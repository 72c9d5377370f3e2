#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_AffTransformation2(py::module_ &m) { value_class<AffTransformation2>(m, "AffTransformation2"); }
