// Printing and errors: the command window is a string the driver hands back byte for byte.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "state.h"

using namespace mexhost::detail;

// Declared ahead because the extern "C" functions below use it.
static std::string format(const char* fmt, va_list ap);

extern "C" {

int mexPrintf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text = format(fmt, ap);
    va_end(ap);
    state().printed += text;
    return static_cast<int>(text.size());
}

// Only the most recent registration is kept, and it lives in the call state until call copies it
// onto the module.
int mexAtExit(void (*fn)(void))
{
    state().at_exit = fn;
    return 0;
}

void mexErrMsgTxt(const char* msg)
{
    // The throw unwinds out of the module to the catch in call or run, so code after mexErrMsgTxt
    // in the module does not run.
    throw Raised{msg ? msg : "", ""};
}

void mexErrMsgIdAndTxt(const char* id, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string msg = format(fmt ? fmt : "", ap);
    va_end(ap);
    throw Raised{msg, id ? id : ""};
}

void mexWarnMsgIdAndTxt(const char* id, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string msg = format(fmt ? fmt : "", ap);
    va_end(ap);
    state().warnings.push_back({id ? id : "", msg});
}

}  // extern "C"

static std::string format(const char* fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    // vsnprintf consumes a va_list, so a copy measures the length and the original is kept for the
    // real formatting.
    int len = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A format error or empty output gives an empty string.
    if (len <= 0) return "";
    std::vector<char> buf(static_cast<size_t>(len) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<size_t>(len));
}

