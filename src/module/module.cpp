// Entry point of tarvelo_core. Generated signatures are built as each
// attribute is registered, so the order of adapter/class_list.hpp is visible to
// users: a class named before its own registration shows without the module
// prefix.
#include "module/registry.hpp"

PYBIND11_MODULE(tarvelo_core, m) {
    m.doc() = "CGAL Python bindings \u2014 call CGAL C++ functions from Python";
#define TARVELO_REGISTER(name) register_##name(m);
    TARVELO_MODULE_CONTENTS(TARVELO_REGISTER, TARVELO_REGISTER)
#undef TARVELO_REGISTER
}
