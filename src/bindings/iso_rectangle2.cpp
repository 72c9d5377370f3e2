#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

void register_IsoRectangle2(py::module_ &m) { value_class<IsoRectangle2>(m, "IsoRectangle2"); }
