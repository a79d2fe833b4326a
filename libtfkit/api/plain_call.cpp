#include "plain_call.h"

#include <cstdint>
#include <cstring>

#include "parallel.h"
#include "recycled.h"

namespace {

const PlainArg* arg(const void* self) { return static_cast<const PlainArg*>(self); }
const void* arg_real(const void* self) { return arg(self)->re; }
const void* arg_imag(const void* self) { return arg(self)->im; }
double arg_scalar(const void* self) { return arg(self)->re[0]; }

int arg_text(const void* self, char* buf, size_t len)
{
    const char* text = arg(self)->text;
    const size_t n = std::strlen(text);
    if (n + 1 > len) return 1;
    std::memcpy(buf, text, n + 1);
    return 0;
}

const ValueOps kOps = {arg_real, arg_imag, arg_scalar, arg_text};

HeldOutputs* held(void* self) { return static_cast<HeldOutputs*>(self); }

// Zeros in p[0 .. n-1], on the threads (a large result takes a while to clear).
void clear(int threads, double* p, size_t n)
{
    parallel_pieces(threads, n, size_t(1) << 16, 4,
                    [p](size_t from, size_t to) { std::memset(p + from, 0, (to - from) * sizeof(double)); });
}

void* make(void* self, size_t rows, size_t cols, bool complex, bool)
{
    HeldOutputs* h = held(self);
    int i = 0;
    while (i < 4 && h->used[i]) ++i;
    if (i == 4 || (cols != 0 && rows > SIZE_MAX / sizeof(double) / cols)) return nullptr;
    const Allocator& a = h->alloc;
    const size_t n = rows * cols;
    // A block small enough to be kept for the next call comes back from the heap as it was left
    // and is cleared here, on the threads; a larger one comes fresh from the system, zero
    // already, and clearing it would only fault in every page before the call can start.
    const bool clears = recycled_keeps(n * sizeof(double));
    tfkit::Matrix m = {rows, cols, static_cast<double*>(a.take(a.self, n, sizeof(double), !clears)), nullptr};
    if (complex && m.re) m.im = static_cast<double*>(a.take(a.self, n, sizeof(double), !clears));
    if (!m.re || (complex && !m.im)) {
        give_matrix(a, &m);
        return nullptr;
    }
    if (clears) {
        clear(h->threads, m.re, n);
        if (m.im) clear(h->threads, m.im, n);
    }
    h->made[i] = m;
    h->used[i] = true;
    return &h->made[i];
}

double* real_part(void*, void* m) { return static_cast<tfkit::Matrix*>(m)->re; }
double* imag_part(void*, void* m) { return static_cast<tfkit::Matrix*>(m)->im; }
void* get(void* self, int slot) { return slot == 0 ? held(self)->slot : nullptr; }

void put(void* self, int slot, void* m)
{
    if (slot == 0) held(self)->slot = m;
}

void destroy(void* self, void* m)
{
    HeldOutputs* h = held(self);
    tfkit::Matrix* matrix = static_cast<tfkit::Matrix*>(m);
    give_matrix(h->alloc, matrix);
    h->used[matrix - h->made] = false;
    if (h->slot == m) h->slot = nullptr;
}

}  // namespace

Value double_value(const PlainArg* a, size_t rows, size_t cols)
{
    return Value{kDoubleValue, rows, cols, rows * cols, false, a->im != nullptr, a, &kOps};
}

Value text_value(const PlainArg* a)
{
    const size_t n = std::strlen(a->text);
    return Value{kCharValue, n ? 1u : 0u, n, n, false, false, a, &kOps};
}

Outputs held_outputs(HeldOutputs* h)
{
    for (int i = 0; i < 4; ++i) h->used[i] = false;
    h->slot = nullptr;
    return Outputs{h, make, real_part, imag_part, get, put, destroy};
}

tfkit::Matrix* held_result(HeldOutputs* h, bool keep)
{
    tfkit::Matrix* result = keep ? static_cast<tfkit::Matrix*>(h->slot) : nullptr;
    for (int i = 0; i < 4; ++i)
        if (h->used[i] && &h->made[i] != result) give_matrix(h->alloc, &h->made[i]);
    return result;
}

void give_matrix(const Allocator& a, tfkit::Matrix* m)
{
    if (m->re) a.give(a.self, m->re);
    if (m->im) a.give(a.self, m->im);
    *m = tfkit::Matrix{0, 0, nullptr, nullptr};
}
