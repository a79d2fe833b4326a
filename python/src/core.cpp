// tfkit._core: calls a module through our MEX host with numpy values, the interpreter lock
// released while the module computes. The Python layer turns what the module printed into
// exceptions and warnings.
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <complex>
#include <string>
#include <thread>
#include <vector>

#include "mexhost.h"

namespace py = pybind11;

namespace {

typedef py::array_t<double, py::array::f_style | py::array::forcecast> RealArray;
typedef py::array_t<std::complex<double>, py::array::f_style | py::array::forcecast> ComplexArray;

// A str becomes a char row (UTF-16 code units, as the client holds text); a numpy array of
// at most two dimensions a double matrix, complex when its dtype is.
mexhost::Array to_argument(py::handle value)
{
    mexhost::Array a;
    if (py::isinstance<py::str>(value)) {
        std::u16string text = value.cast<std::u16string>();
        a.cls = mxCHAR_CLASS;
        a.m = text.empty() ? 0 : 1;
        a.n = text.size();
        a.re.assign(text.begin(), text.end());
        return a;
    }
    py::array arr = py::reinterpret_borrow<py::array>(value);
    if (arr.ndim() > 2) throw py::value_error("arrays of more than two dimensions are not accepted");
    a.m = arr.ndim() >= 1 ? static_cast<size_t>(arr.shape(0)) : 1;
    a.n = arr.ndim() == 2 ? static_cast<size_t>(arr.shape(1)) : 1;
    if (arr.dtype().kind() == 'c') {
        ComplexArray c = ComplexArray::ensure(arr);
        const std::complex<double>* p = c.data();
        a.complex = true;
        a.re.resize(a.m * a.n);
        a.im.resize(a.m * a.n);
        for (size_t i = 0; i < a.re.size(); ++i) {
            a.re[i] = p[i].real();
            a.im[i] = p[i].imag();
        }
    } else {
        RealArray r = RealArray::ensure(arr);
        a.re.assign(r.data(), r.data() + a.m * a.n);
    }
    return a;
}

py::array to_numpy(const mexhost::Array& v)
{
    std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(v.m), static_cast<py::ssize_t>(v.n)};
    if (v.complex) {
        ComplexArray out(shape);
        std::complex<double>* p = out.mutable_data();
        for (size_t i = 0; i < v.numel(); ++i)
            p[i] = std::complex<double>(v.re.at(i), i < v.im.size() ? v.im[i] : 0.0);
        return std::move(out);
    }
    RealArray out(shape);
    double* p = out.mutable_data();
    for (size_t i = 0; i < v.numel(); ++i) p[i] = v.re.at(i);
    return std::move(out);
}

// Runs the call on a thread of its own whose working folder is `folder`, so that files a
// module writes into its current folder land there, whatever the other threads do.
// Returns 0 or the errno of the failure to get a private working folder.
int call_in_folder(const mexhost::Module& mod, int nlhs, const std::vector<mexhost::Array>& in,
                   const std::string& folder, mexhost::Result& r)
{
    int failure = 0;
    std::thread worker([&] {
        if (unshare(CLONE_FS) != 0 || chdir(folder.c_str()) != 0) {
            failure = errno;
            return;
        }
        r = mexhost::call(mod, nlhs, in);
    });
    worker.join();
    return failure;
}

// call(name, module folder, args, nlhs, working folder) ->
//     (printed bytes, raised, error text, [output array or None per slot], [raised warning texts])
// An empty working folder runs the call in the process's own.
py::tuple call(const std::string& name, const std::string& dir, const py::list& args, int nlhs,
               const std::string& folder)
{
    std::vector<mexhost::Array> in;
    for (py::handle a : args) in.push_back(to_argument(a));
    mexhost::Result r;
    int failure = 0;
    {
        py::gil_scoped_release unlocked;
        const mexhost::Module& mod = mexhost::load(name, dir);
        if (folder.empty())
            r = mexhost::call(mod, nlhs, in);
        else
            failure = call_in_folder(mod, nlhs, in, folder, r);
    }
    if (failure) {
        errno = failure;
        PyErr_SetFromErrno(PyExc_OSError);
        throw py::error_already_set();
    }
    py::list outputs;
    for (size_t i = 0; i < r.outputs.size(); ++i) {
        if (r.assigned[i])
            outputs.append(to_numpy(r.outputs[i]));
        else
            outputs.append(py::none());
    }
    // Warnings the module raised through the client (TFKIT_ERRORS=raise in the environment).
    py::list raised_warnings;
    for (const mexhost::Warning& w : r.warnings) raised_warnings.append(py::bytes(w.msg));
    return py::make_tuple(py::bytes(r.printed), r.raised, py::bytes(r.error), outputs, raised_warnings);
}

}  // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "Calls the toolbox's modules through its MEX host.";
    m.def("call", &call, py::arg("name"), py::arg("dir"), py::arg("args"), py::arg("nlhs"),
          py::arg("folder") = std::string());
}
