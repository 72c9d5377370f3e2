/* The memory floor of the array benchmark: reads every double of the input
 * rows and writes an output of the same size, doing nothing else worth the
 * name. An array operation within a small factor of it is limited by memory,
 * not by its arithmetic or its loop. Inputs and output are C-contiguous
 * buffers. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <stdint.h>
#include <string.h>

/* run(out, out_row_bytes, rows, in1, width1, in2, width2, ...): widths in
 * doubles per row. */
static PyObject *floor_run(PyObject *Py_UNUSED(self), PyObject *args) {
    Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    if (nargs < 3 || nargs % 2 == 0 || nargs > 3 + 2 * 8) {
        PyErr_SetString(PyExc_TypeError, "run(out, out_row_bytes, rows, in, width, ...), at most 8 inputs");
        return NULL;
    }
    Py_buffer out, in[8];
    Py_ssize_t width[8];
    Py_ssize_t count = (nargs - 3) / 2, opened = 0;
    Py_ssize_t out_row = PyLong_AsSsize_t(PyTuple_GET_ITEM(args, 1));
    Py_ssize_t rows = PyLong_AsSsize_t(PyTuple_GET_ITEM(args, 2));
    if (PyErr_Occurred()) return NULL;
    if (PyObject_GetBuffer(PyTuple_GET_ITEM(args, 0), &out, PyBUF_C_CONTIGUOUS | PyBUF_WRITABLE) < 0) return NULL;
    PyObject *result = NULL;
    for (; opened < count; ++opened) {
        width[opened] = PyLong_AsSsize_t(PyTuple_GET_ITEM(args, 4 + 2 * opened));
        if (PyErr_Occurred()) goto done;
        if (PyObject_GetBuffer(PyTuple_GET_ITEM(args, 3 + 2 * opened), &in[opened], PyBUF_C_CONTIGUOUS) < 0)
            goto done;
        if (in[opened].len < rows * width[opened] * (Py_ssize_t)sizeof(double)) {
            PyBuffer_Release(&in[opened]);
            PyErr_SetString(PyExc_ValueError, "input shorter than rows * width");
            goto done;
        }
    }
    if (out.len < rows * out_row) {
        PyErr_SetString(PyExc_ValueError, "output shorter than rows * out_row_bytes");
        goto done;
    }
    Py_BEGIN_ALLOW_THREADS
    /* Each input read once from end to end, its words folded by XOR (which
     * the compiler vectorises), then the output written in one sweep: the
     * memory traffic of a row loop without its per-row work. */
    uint64_t fold = 0;
    for (Py_ssize_t k = 0; k < count; ++k) {
        const uint64_t *words = in[k].buf;
        const Py_ssize_t n = rows * width[k];
        for (Py_ssize_t j = 0; j < n; ++j) fold ^= words[j];
    }
    memset(out.buf, (int)(fold & 0xff), (size_t)(rows * out_row));
    Py_END_ALLOW_THREADS
    result = Py_None;
    Py_INCREF(result);
done:
    for (Py_ssize_t k = 0; k < opened; ++k) PyBuffer_Release(&in[k]);
    PyBuffer_Release(&out);
    return result;
}

static PyMethodDef floor_methods[] = {
    {"run", floor_run, METH_VARARGS, "Read the input rows, write the output rows."},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef floor_module = {
    .m_base = PyModuleDef_HEAD_INIT, .m_name = "memory_floor", .m_size = 0, .m_methods = floor_methods};

PyMODINIT_FUNC PyInit_memory_floor(void) { return PyModule_Create(&floor_module); }
