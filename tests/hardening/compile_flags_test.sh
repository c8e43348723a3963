#!/usr/bin/env bash
# Fails when a C or C++ file of the build was compiled without the hardening
# flags (cmake/hardening.cmake), and names each such file, the target it
# belongs to and the flag it lacked. Read from the build's
# compile_commands.json; the last of contradicting flags counts, as it does
# for the compiler.
#
#   compile_flags_test.sh BUILD/compile_commands.json
#
# Every file: the strong stack protector (-fstack-protector-strong or
# -all), format warnings as errors (-Werror=format and
# -Werror=format-security, with no -w or -Wno-format after them).
# Every optimized file: -D_FORTIFY_SOURCE=2 or more. A file compiled without
# optimization (a Debug build) cannot be fortified: the C library ignores
# _FORTIFY_SOURCE there, so it is only counted.
set -euo pipefail
commands=$1
[ -f "$commands" ] || { echo "FAIL: no $commands (configure the build first)"; exit 1; }

# One entry per file, as CMake writes it: "directory", "command" and "file"
# lines, each on one line of its own.
awk '
function target(output) {
    if (match(output, /CMakeFiles\/[^\/]+\.dir\//)) return substr(output, RSTART + 11, RLENGTH - 16)
    return "?"
}
function fail(what) {
    printf "FAIL: %s (target %s): %s\n", file, target(output), what
    failed = 1
}
/^  "command": / { command = $0 }
/^  "file": / {
    file = $0
    sub(/^  "file": "/, "", file)
    sub(/",?$/, "", file)
    if (file !~ /\.(c|cc|cpp|cxx)$/) next
    checked++
    gsub(/\\"/, "\"", command)
    n = split(command, word, /[ \t]+/)
    stack = "none"; fortify = 0; optimized = 0; format = 0; security = 0; output = ""
    for (i = 1; i <= n; i++) {
        w = word[i]
        if (w == "-o" && i < n) output = word[i + 1]
        else if (w == "-fstack-protector-strong" || w == "-fstack-protector-all") stack = "strong"
        else if (w == "-fstack-protector") stack = "weak"
        else if (w == "-fno-stack-protector") stack = "none"
        else if (w ~ /^-D_FORTIFY_SOURCE$/) fortify = 1
        else if (w ~ /^-D_FORTIFY_SOURCE=[0-9]+$/) fortify = substr(w, 19) + 0
        else if (w == "-U_FORTIFY_SOURCE") fortify = 0
        else if (w ~ /^-O/) optimized = (w != "-O0")
        else if (w == "-Werror=format") format = 1
        else if (w == "-Werror=format-security") security = 1
        else if (w == "-w" || w == "-Wno-format" || w == "-Wformat=0") { format = 0; security = 0 }
        else if (w == "-Wno-error=format") format = 0
        else if (w == "-Wno-error=format-security" || w == "-Wno-format-security") security = 0
    }
    if (stack != "strong") fail("no -fstack-protector-strong" (stack == "weak" ? " (only -fstack-protector)" : ""))
    if (!format) fail("format warnings are not errors (no -Werror=format)")
    if (!security) fail("no -Werror=format-security")
    if (!optimized) unoptimized++
    else if (fortify < 2) fail(fortify ? "only -D_FORTIFY_SOURCE=" fortify : "no -D_FORTIFY_SOURCE=2")
}
END {
    if (!checked) { print "FAIL: no C or C++ file in " FILENAME; exit 1 }
    if (unoptimized) printf "note: %d files compiled without optimization, where _FORTIFY_SOURCE does nothing\n", unoptimized
    if (!failed) printf "ok: %d C and C++ files compiled with the stack protector and format errors, the %d optimized ones with _FORTIFY_SOURCE\n", checked, checked - unoptimized
    exit failed
}' "$commands"
