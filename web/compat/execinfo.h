// glibc's stack-trace calls, which emscripten's libc lacks: in the browser an error's log line
// carries no trace (the browser's console shows one of its own).
#pragma once
static inline int backtrace(void**, int) { return 0; }
static inline char** backtrace_symbols(void* const*, int) { return 0; }
