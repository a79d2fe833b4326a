// Loading modules and running calls the way the client does: fresh inputs, output slots that
// start empty, and everything the call allocated reclaimed when it returns.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "state.h"

namespace mexhost {

using namespace detail;

// Modules are cached by full path, so the same name in two folders loads twice; the map's nodes do
// not move, so the returned references stay valid. Any failure to load aborts the process.
const Module& load(const std::string& name, const std::string& dir)
{
    static std::map<std::string, Module> loaded;
    static std::mutex lock;  // calls from several threads load modules at once
    std::lock_guard<std::mutex> hold(lock);
    std::string folder = dir;
    if (folder.empty()) {
        const char* env = std::getenv("MEXHOST_MODULE_DIR");
        // An empty dir falls back to the environment variable, and an empty variable counts as
        // unset.
        folder = env && *env ? env : MEXHOST_DEFAULT_MODULE_DIR;
    }
    std::string path = folder + "/" + name + ".so";
    auto it = loaded.find(path);
    if (it != loaded.end()) return it->second;
    Module m;
    m.name = name;
    // RTLD_NOW resolves every symbol now, so an unresolved one fails the load here instead of
    // partway through a call.
    m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.handle) {
        std::fprintf(stderr, "mexhost: cannot load %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
    m.entry = reinterpret_cast<void (*)(int, mxArray*[], int, const mxArray*[])>(
        dlsym(m.handle, "mexFunction"));
    if (!m.entry) {
        std::fprintf(stderr, "mexhost: %s exports no mexFunction\n", path.c_str());
        std::abort();
    }
    return loaded.emplace(path, m).first->second;
}

// Argument values are copied into a fresh tracked array marked as input. At most m*n values are
// copied, and a shorter list leaves the rest at the zeros new_array allocated.
mxArray* make(const Array& v)
{
    mxArray* a = new_array(v.cls, v.m, v.n, v.complex);
    if (!a) {
        std::fprintf(stderr, "mexhost: cannot create an argument of %zux%zu\n", v.m, v.n);
        std::abort();
    }
    a->sparse = v.sparse;
    a->input = true;
    if (a->re)
        for (size_t i = 0; i < v.re.size() && i < v.m * v.n; ++i) set_element(a, a->re, i, v.re[i]);
    if (a->im)
        for (size_t i = 0; i < v.im.size() && i < v.m * v.n; ++i) set_element(a, a->im, i, v.im[i]);
    return a;
}

static void finish(Result& r)
{
    // Leaks must be checked before end, because end frees the blocks whose lists the check reads.
    check_leaks();
    CallState& s = state();
    r.printed = s.printed;
    r.calls = s.calls;
    r.zarn = s.zarn;
    r.warnings = s.warnings;
    r.misuse = s.misuse;
    r.allocations = s.alloc_count;
    r.allocated_bytes_peak = s.peak_bytes;
    end();
}

ScopedEnv::ScopedEnv(const std::map<std::string, std::string>& env)
{
    for (const auto& kv : env) {
        const char* old = std::getenv(kv.first.c_str());
        // Each variable's earlier value, or the fact that it was unset, is saved so the destructor
        // can restore it exactly.
        saved_.push_back({kv.first, old != nullptr, old ? old : ""});
        setenv(kv.first.c_str(), kv.second.c_str(), 1);
    }
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value)
    : ScopedEnv(std::map<std::string, std::string>{{name, value}})
{
}

ScopedEnv::~ScopedEnv()
{
    for (const Saved& s : saved_) {
        if (s.had) setenv(s.name.c_str(), s.value.c_str(), 1);
        else unsetenv(s.name.c_str());
    }
}

Result call(const Module& mod, int nlhs, const std::vector<Array>& args, const Options& opt)
{
    ScopedEnv env(opt.env);
    // begin resets the thread's call state, so arguments made after it are tracked in arrays and
    // reclaimed by end with everything else.
    begin(opt);
    state().module = mod.name;
    std::vector<const mxArray*> prhs;
    for (const Array& a : args) prhs.push_back(make(a));
    // Live bytes count what the module itself holds: the arguments are the caller's.
    state().live_bytes = 0;
    state().peak_bytes = 0;
    // At least one slot is passed even when nlhs is 0, because a module may assign plhs[0]
    // regardless.
    const size_t slots = nlhs > 1 ? static_cast<size_t>(nlhs) : 1;
    std::vector<mxArray*> plhs(slots, nullptr);
    Result r;
    try {
        mod.entry(nlhs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
    } catch (const Raised& e) {
        r.raised = true;
        r.error = e.msg;
        r.error_id = e.id;
    }
    // The exit hook is kept on the module, so it outlives the call state that end resets; a later
    // call that registers none keeps the earlier one.
    if (state().at_exit) mod.at_exit = state().at_exit;
    r.assigned.assign(slots, false);
    r.outputs.resize(slots);
    for (size_t i = 0; i < slots; ++i) {
        if (!plhs[i]) continue;
        // An output is accepted only if the host made it and its data blocks hold m*n elements; a
        // rejected slot stays unassigned and is reported as misuse.
        if (!state().arrays.count(plhs[i])) {
            note_misuse("output slot " + std::to_string(i) + " holds an array the host did not hand out");
            continue;
        }
        const mxArray* a = plhs[i];
        const size_t need = a->m * a->n * element_size(a->cls);
        if ((a->re && a->re_bytes < need) || (a->im && a->im_bytes < need)) {
            note_misuse("output slot " + std::to_string(i) + " has dimensions beyond its data");
            continue;
        }
        r.assigned[i] = true;
        r.outputs[i] = to_value(a);
    }
    finish(r);
    return r;
}

Result call(const std::string& name, int nlhs, const std::vector<Array>& args, const Options& opt)
{
    return call(load(name), nlhs, args, opt);
}

void clear(const Module& mod)
{
    // The hook is cleared before it runs, so clearing twice runs it only once.
    if (!mod.at_exit) return;
    void (*fn)() = mod.at_exit;
    mod.at_exit = nullptr;
    Result r = run(fn);
    if (!r.misuse.empty()) std::fprintf(stderr, "mexhost: clearing %s: %s\n", mod.name.c_str(), r.misuse.c_str());
}

// Runs code under the same call-scoped capture as a module call, but with no module name,
// arguments or outputs.
Result run(const std::function<void()>& fn, const Options& opt)
{
    begin(opt);
    Result r;
    try {
        fn();
    } catch (const Raised& e) {
        r.raised = true;
        r.error = e.msg;
        r.error_id = e.id;
    }
    finish(r);
    return r;
}

}  // namespace mexhost
