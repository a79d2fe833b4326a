// tfkit._core: a module call of the library over numpy values. The arguments' blocks are read
// where numpy holds them, the call runs without the interpreter lock on a context of the C heap
// (every block it leaves is given back when it returns) and FFTW, and its messages come back
// as records: no text is printed or parsed.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "arena.h"
#include "arguments.h"
#include "fftw_transforms.h"
#include "parallel.h"
#include "fourier.h"
#include "plain_call.h"
#include "recycled.h"

namespace py = pybind11;

namespace {

typedef py::array_t<double, py::array::f_style> Doubles;

// One argument: a float64 array in Fortran order (a complex one as two of them), or a text.
struct Arg {
    PlainArg plain = {nullptr, nullptr, nullptr, 0.0};
    std::string text;
};

// A 2-D float64 array in Fortran order, as the Python layer hands it over.
const double* doubles(py::handle h, size_t* rows, size_t* cols)
{
    py::array a = py::reinterpret_borrow<py::array>(h);
    const int wanted = py::detail::npy_api::NPY_ARRAY_F_CONTIGUOUS_ | py::detail::npy_api::NPY_ARRAY_ALIGNED_;
    if (!py::isinstance<Doubles>(a) || a.ndim() != 2 || (a.flags() & wanted) != wanted)
        throw py::type_error("tfkit._core: expected aligned 2-D float64 arrays in Fortran order");
    *rows = static_cast<size_t>(a.shape(0));
    *cols = static_cast<size_t>(a.shape(1));
    return static_cast<const double*>(a.data());
}

// An argument: str, a float (one number), a float64 array, or a (real, imaginary) pair of arrays.
Value describe(py::handle h, Arg* arg)
{
    size_t rows = 0, cols = 0;
    if (py::isinstance<py::str>(h)) {
        arg->text = h.cast<std::string>();
        arg->plain.text = arg->text.c_str();
        return text_value(&arg->plain);
    }
    if (PyFloat_CheckExact(h.ptr())) {
        arg->plain.value = PyFloat_AS_DOUBLE(h.ptr());
        arg->plain.re = &arg->plain.value;
        return double_value(&arg->plain, 1, 1);
    }
    if (py::isinstance<py::tuple>(h)) {
        py::tuple parts = py::reinterpret_borrow<py::tuple>(h);
        size_t r2, c2;
        arg->plain.re = doubles(parts[0], &rows, &cols);
        arg->plain.im = doubles(parts[1], &r2, &c2);
        if (r2 != rows || c2 != cols) throw py::type_error("tfkit._core: parts of different sizes");
    } else {
        arg->plain.re = doubles(h, &rows, &cols);
    }
    return double_value(&arg->plain, rows, cols);
}

// The messages of a call, in order.
struct Said {
    bool error;
    std::string id, msg;
};

void note(void* self, const Message* m)
{
    static_cast<std::vector<Said>*>(self)->push_back(Said{tfkit::is_error(m->channel), m->id, m->msg});
}

// The interpreter's pending signals (Ctrl-C), looked at from the calling thread at most every
// 20 ms: each look takes the interpreter lock. A handler that raises (KeyboardInterrupt) stops
// the call (every call of a batch), and its exception is raised when the calls have returned.
struct SignalCheck {
    std::chrono::steady_clock::time_point next;
    std::atomic<bool> raised;
};

// Only the calling thread may run the interpreter's signal handlers; the other threads of a
// batch see what it found.
int signals_pending(void* self)
{
    SignalCheck* s = static_cast<SignalCheck*>(self);
    if (s->raised.load(std::memory_order_relaxed)) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (now < s->next) return 0;
    s->next = now + std::chrono::milliseconds(20);
    py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0) s->raised.store(true);
    return s->raised.load();
}

int signals_seen(void* self)
{
    return static_cast<SignalCheck*>(self)->raised.load(std::memory_order_relaxed) ? 1 : 0;
}

ModuleCall module_call(const std::string& name)
{
    static const struct {
        const char* name;
        ModuleCall call;
    } calls[] = {{"fenwid", fenwid_call}, {"nupe", nupe_call},   {"yeskel", yeskel_call},
                 {"tarsel", tarsel_call}, {"hovat", hovat_call}, {"gindle4", gindle4_call},
                 {"delfo", delfo_call},   {"modvane", modvane_call}, {"halvor", halvor_call}};
    for (const auto& c : calls)
        if (name == c.name) return c.call;
    throw py::value_error("tfkit._core: no module " + name);
}

// How the calls cut their work, from tfkit.config.
struct CallSettings {
    bool kernel_dump;
    int threads;
    size_t block_columns;
    bool whole_matrix;
};

// One module call over described arguments: its messages and its held outputs. Runs without
// the interpreter lock.
struct Job {
    std::vector<Arg> arg;
    std::vector<Value> in;
    std::vector<Said> said;
    HeldOutputs results;
};

void describe_job(const py::list& args, Job* job)
{
    job->arg.resize(args.size());
    job->in.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) job->in[i] = describe(args[i], &job->arg[i]);
    job->results.alloc = heap_allocator();
}

void run_job(const std::string& name, ModuleCall module, const CallSettings& s, tfkit::Interrupt interrupt, Job* job)
{
    const Outputs outputs = held_outputs(&job->results);
    Arena arena = {heap_allocator(), nullptr};
    Context ctx;
    ctx.module = name.c_str();
    ctx.alloc = arena_allocator(&arena);
    ctx.reporter = Reporter{&job->said, note};
    ctx.transforms = fftw_transforms(&ctx);
    ctx.settings = default_settings();
    ctx.settings.kernel_dump = s.kernel_dump ? tfkit::kDumpOn : tfkit::kDumpOff;
    ctx.settings.threads = s.threads;
    job->results.threads = s.threads;
    ctx.settings.block_columns = s.block_columns;
    ctx.settings.whole_matrix = s.whole_matrix;
    ctx.interrupt = interrupt;
    module(Call{&ctx, &outputs, 1, static_cast<int>(job->in.size()), job->in.data()});
    arena_release(&arena);
}

// A result block as a numpy array that owns it (*block is null once the array does).
py::array owned(double** block, size_t rows, size_t cols)
{
    double* data = *block;
    py::capsule owner(data, [](void* p) { recycled_give(p); });
    *block = nullptr;
    return Doubles({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)}, data, owner);
}

// Hands the whole pages of a block's elements [from, to) back to the system: their values have
// been copied and are not read again. The block stays the allocator's; its pages come back,
// zero, if it is used again.
void drop_pages(double* block, size_t from, size_t to)
{
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block + from) + page - 1) / page * page;
    const uintptr_t end = reinterpret_cast<uintptr_t>(block + to) / page * page;
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

// A complex result as one complex128 array, copied from its two blocks. The pages of blocks too
// large to be kept for the next call are handed back as they are copied, so that the copy of a
// large result needs hardly more memory than the result; smaller ones stay whole, ready for
// the next call.
//
// The copy is split over `threads` threads (the call's own setting) a piece at a time; between
// pieces the calling thread looks for a Ctrl-C.
py::array interleaved(const tfkit::Matrix& r, int threads)
{
    const bool drop = !recycled_keeps(r.rows * r.cols * sizeof(double));
    py::array_t<std::complex<double>, py::array::f_style> z(
        {static_cast<py::ssize_t>(r.rows), static_cast<py::ssize_t>(r.cols)});
    std::complex<double>* p = z.mutable_data();
    // A large result takes a while to copy: a Ctrl-C meanwhile stops it.
    const size_t total = r.rows * r.cols, piece = size_t(1) << 20;
    for (size_t first = 0; first < total; first += piece) {
        const size_t count = total - first < piece ? total - first : piece;
        parallel_pieces(threads, count, size_t(1) << 16, 1, [&](size_t begin, size_t end) {
            const size_t from = first + begin, to = first + end;
            for (size_t k = from; k < to; ++k) p[k] = std::complex<double>(r.re[k], r.im[k]);
            if (drop) {
                drop_pages(r.re, from, to);
                drop_pages(r.im, from, to);
            }
        });
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }
    return std::move(z);
}

bool failed(const Job& job)
{
    return std::any_of(job.said.begin(), job.said.end(), [](const Said& m) { return m.error; });
}

// [(is_error, id, message), ...] of a finished job.
py::list messages(const Job& job)
{
    py::list said;
    for (const Said& m : job.said) said.append(py::make_tuple(m.error, m.id, py::bytes(m.msg)));
    return said;
}

// (output or None, [(is_error, id, message), ...]) of a finished job; its blocks are the
// output's or given back.
py::tuple job_result(Job* job, int threads)
{
    py::object output = py::none();
    tfkit::Matrix* kept = held_result(&job->results, !failed(*job));
    if (!kept) return py::make_tuple(output, messages(*job));
    tfkit::Matrix& r = *kept;
    try {
        output = r.im ? interleaved(r, threads) : owned(&r.re, r.rows, r.cols);
    } catch (...) {
        give_matrix(job->results.alloc, &r);
        throw;
    }
    give_matrix(job->results.alloc, &r);
    return py::make_tuple(output, messages(*job));
}

// call(name, args, kernel_dump, threads, block_columns, whole_matrix) ->
//     (output or None, [(is_error, id, message), ...])
py::tuple call(const std::string& name, const py::list& args, bool kernel_dump, int threads, size_t block_columns,
               bool whole_matrix)
{
    const ModuleCall module = module_call(name);
    Job job;
    describe_job(args, &job);
    SignalCheck signals{std::chrono::steady_clock::now(), {false}};
    const CallSettings settings = {kernel_dump, threads, block_columns, whole_matrix};
    {
        py::gil_scoped_release unlocked;
        run_job(name, module, settings, tfkit::Interrupt{&signals, signals_pending}, &job);
    }
    if (signals.raised) {
        held_result(&job.results, false);
        throw py::error_already_set();  // KeyboardInterrupt, or what the signal's handler raised
    }
    py::tuple result = job_result(&job, threads);
    // A Ctrl-C that came while the result was being handed over stops the call too.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    return result;
}

// The outputs of a batch's calls, made side by side in one block (one for the real parts, one
// for the imaginary parts) so that the batch's result needs no copy to be stacked: the first
// matrix each call makes lies in its own slice when it has the size of the first call's; any
// other block comes from the heap.
struct Stacked {
    std::mutex lock;
    size_t calls = 0, count = 0;  // count: doubles a call's matrix holds, from the first take
    double* part[2] = {nullptr, nullptr};
    bool failed = false;
};

struct SliceTaker {
    Stacked* stacked;
    size_t call;
    int taken;  // blocks this call has taken so far
};

bool in_block(const Stacked& s, const void* p)
{
    for (double* b : s.part)
        if (b && p >= b && p < b + s.calls * s.count) return true;
    return false;
}

void* slice_take(void* self, size_t count, size_t size, int zeroed)
{
    SliceTaker* t = static_cast<SliceTaker*>(self);
    Stacked& s = *t->stacked;
    if (t->taken < 2 && size == sizeof(double) && count > 0) {
        const int which = t->taken++;
        double* slice = nullptr;
        {
            std::lock_guard<std::mutex> g(s.lock);
            if (s.count == 0 && !s.failed) s.count = count;
            if (count == s.count && !s.failed && s.calls <= SIZE_MAX / sizeof(double) / count) {
                if (!s.part[which])
                    s.part[which] = static_cast<double*>(recycled_take(s.calls * count * sizeof(double), false));
                if (s.part[which]) slice = s.part[which] + t->call * count;
                else s.failed = true;  // the calls' own blocks then come from the heap, each on its own
            }
        }
        // Each call clears its own slice, on its own thread: the block is not cleared at once,
        // under the lock, while the other calls wait.
        if (slice) {
            if (zeroed) std::memset(slice, 0, count * sizeof(double));
            return slice;
        }
    }
    const Allocator heap = heap_allocator();
    return heap.take(heap.self, count, size, zeroed);
}

void slice_give(void* self, void* p)
{
    Stacked& s = *static_cast<SliceTaker*>(self)->stacked;
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!p || in_block(s, p)) return;
    }
    const Allocator heap = heap_allocator();
    heap.give(heap.self, p);
}

// A call's result moved out of the stacked blocks into blocks of its own (the batch is handed
// back call by call); false when there is no memory for it.
bool unsliced(const Stacked& s, Job* job)
{
    tfkit::Matrix* r = static_cast<tfkit::Matrix*>(job->results.slot);
    if (!r) return true;
    const Allocator heap = heap_allocator();
    for (double** part : {&r->re, &r->im}) {
        if (!*part || !in_block(s, *part)) continue;
        double* own = static_cast<double*>(heap.take(heap.self, r->rows * r->cols, sizeof(double), 0));
        if (!own) return false;
        std::memcpy(own, *part, r->rows * r->cols * sizeof(double));
        *part = own;
    }
    return true;
}

// call_many(name, [args, ...], kernel_dump, threads, block_columns, whole_matrix, workers) ->
//     (stacked or None, [(output or None, messages), ...]): the same module on several argument
// lists (the channels of a batch), `workers` calls at a time, each on `threads` threads. The
// calling thread runs calls too, and looks at the interpreter's signals for all of them. When
// every call succeeded with a matrix of the same size, stacked holds them all, a rows-by-
// (calls * cols) array in Fortran order (call c's matrix in columns c*cols to (c+1)*cols - 1),
// and the outputs are None.
py::tuple call_many(const std::string& name, const py::list& batch, bool kernel_dump, int threads,
                    size_t block_columns, bool whole_matrix, int workers)
{
    const ModuleCall module = module_call(name);
    std::vector<Job> jobs(batch.size());
    Stacked stacked;
    stacked.calls = jobs.size();
    std::vector<SliceTaker> takers(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        describe_job(batch[i].cast<py::list>(), &jobs[i]);
        takers[i] = SliceTaker{&stacked, i, 0};
        jobs[i].results.alloc = Allocator{&takers[i], slice_take, slice_give};
    }
    // Whatever happens below, the stacked blocks go back once the calls' results are handed over.
    struct Release {
        Stacked* s;
        ~Release()
        {
            for (double*& b : s->part) recycled_give(b), b = nullptr;
        }
    } release{&stacked};
    SignalCheck signals{std::chrono::steady_clock::now(), {false}};
    const CallSettings settings = {kernel_dump, threads, block_columns, whole_matrix};
    const size_t helpers = std::min(jobs.size(), static_cast<size_t>(workers < 1 ? 1 : workers)) - (jobs.empty() ? 0 : 1);
    {
        py::gil_scoped_release unlocked;
        std::atomic<size_t> next{0};
        std::atomic<size_t> finished{0};
        auto work = [&](tfkit::Interrupt interrupt) {
            for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
                if (!interrupt.pending(interrupt.self)) run_job(name, module, settings, interrupt, &jobs[i]);
                finished.fetch_add(1);
            }
        };
        std::vector<std::thread> pool;
        try {
            for (size_t h = 0; h < helpers; ++h) pool.emplace_back(work, tfkit::Interrupt{&signals, signals_seen});
        } catch (const std::system_error&) {
            // No more threads to be had: the ones there are (this one at least) do every call.
        }
        work(tfkit::Interrupt{&signals, signals_pending});
        // The helpers' last calls: the signals are still looked at meanwhile.
        while (finished.load() < jobs.size()) {
            signals_pending(&signals);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (std::thread& t : pool) t.join();
    }
    if (signals.raised) {
        for (Job& job : jobs) held_result(&job.results, false);
        throw py::error_already_set();
    }
    // Stacked when every call left its matrix, of one size and kind, in its own slice.
    bool whole = !jobs.empty() && !stacked.failed;
    size_t rows = 0, cols = 0;
    bool complex = false;
    for (size_t i = 0; i < jobs.size() && whole; ++i) {
        const tfkit::Matrix* r = static_cast<const tfkit::Matrix*>(jobs[i].results.slot);
        if (!r || failed(jobs[i]) || r->rows * r->cols != stacked.count) {
            whole = false;
            break;
        }
        if (i == 0) rows = r->rows, cols = r->cols, complex = r->im != nullptr;
        whole = r->rows == rows && r->cols == cols && (r->im != nullptr) == complex &&
                r->re == stacked.part[0] + i * stacked.count &&
                (!complex || r->im == stacked.part[1] + i * stacked.count);
    }
    py::list results;
    if (whole) {
        for (Job& job : jobs) {
            held_result(&job.results, false);  // gives back other blocks; the slices stay
            results.append(py::make_tuple(py::none(), messages(job)));
        }
        const tfkit::Matrix all = {rows, cols * jobs.size(), stacked.part[0], stacked.part[1]};
        const py::array out = complex ? interleaved(all, workers) : owned(&stacked.part[0], rows, cols * jobs.size());
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        return py::make_tuple(out, results);
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        try {
            if (!unsliced(stacked, &jobs[i])) {
                held_result(&jobs[i].results, false);
                throw std::bad_alloc();
            }
            results.append(job_result(&jobs[i], workers));
        } catch (...) {
            for (size_t k = i + 1; k < jobs.size(); ++k) held_result(&jobs[k].results, false);
            throw;
        }
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    return py::make_tuple(py::none(), results);
}

}  // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The toolbox's module calls over numpy values.";
    m.def("call", &call, py::arg("name"), py::arg("args"), py::arg("kernel_dump") = false, py::arg("threads") = 0,
          py::arg("block_columns") = 0, py::arg("whole_matrix") = false);
    m.def("call_many", &call_many, py::arg("name"), py::arg("batch"), py::arg("kernel_dump") = false,
          py::arg("threads") = 0, py::arg("block_columns") = 0, py::arg("whole_matrix") = false,
          py::arg("workers") = 1);
    m.def("release_caches", [] { tfkit::release_caches(); },
          "Releases the FFT's cached twiddle tables and the working memory kept for the next call.");
}
