// One registration function per module function or class; the module body
// calls them in registration order.
#pragma once

#include <pybind11/pybind11.h>

#include "adapter/class_list.hpp"

namespace py = pybind11;

#define TARVELO_DECLARE_REGISTRATION(name) void register_##name(py::module_ &m);
TARVELO_MODULE_CONTENTS(TARVELO_DECLARE_REGISTRATION, TARVELO_DECLARE_REGISTRATION)
#undef TARVELO_DECLARE_REGISTRATION
