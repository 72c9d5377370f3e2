/* Callgrind's client requests for the benchmark's instruction counts: start
 * collecting after the imports, zero the counters before a loop and dump them
 * under a name after it. Outside valgrind each request is a few no-op
 * instructions. Kept out of tarvelo_baseline so that module stays the plain
 * binding it stands for. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <valgrind/callgrind.h>

static PyObject *probe_start(PyObject *Py_UNUSED(self), PyObject *Py_UNUSED(unused)) {
    CALLGRIND_START_INSTRUMENTATION;
    Py_RETURN_NONE;
}

static PyObject *probe_zero(PyObject *Py_UNUSED(self), PyObject *Py_UNUSED(unused)) {
    CALLGRIND_ZERO_STATS;
    Py_RETURN_NONE;
}

static PyObject *probe_dump(PyObject *Py_UNUSED(self), PyObject *name) {
    const char *text = PyUnicode_AsUTF8(name);
    if (text == NULL) return NULL;
    CALLGRIND_DUMP_STATS_AT(text);
    Py_RETURN_NONE;
}

static PyObject *probe_running_on_valgrind(PyObject *Py_UNUSED(self), PyObject *Py_UNUSED(unused)) {
    return PyBool_FromLong(RUNNING_ON_VALGRIND);
}

static PyMethodDef probe_methods[] = {
    {"start", probe_start, METH_NOARGS, NULL},
    {"zero", probe_zero, METH_NOARGS, NULL},
    {"dump", probe_dump, METH_O, NULL},
    {"running_on_valgrind", probe_running_on_valgrind, METH_NOARGS, NULL},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef probe_module = {
    .m_base = PyModuleDef_HEAD_INIT, .m_name = "callgrind_probe", .m_size = 0, .m_methods = probe_methods};

PyMODINIT_FUNC PyInit_callgrind_probe(void) { return PyModule_Create(&probe_module); }
