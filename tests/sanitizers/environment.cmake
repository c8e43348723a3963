# Read by ctest in the instrumented build before it runs any test. The
# options go into ctest's own environment, so every program a test starts
# (the tests' child processes and scripts included) runs with them:
#   - the first report of AddressSanitizer, UndefinedBehaviorSanitizer or
#     LeakSanitizer ends the program with a non-zero status, failing its test;
#   - leaks are looked for at every exit, and only those that lsan.supp
#     proves to be inside uninstrumented system libraries are let through;
#   - stack frames are named (llvm-symbolizer, from Debian's llvm).
set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
