#pragma once

// Whether the I/O fault shim's log (io_fault_shim.cpp) shows that a plan
// was carried out step by step: per kind of call, the n-th step of the plan
// taken at the n-th call, in the plan's order, and nothing else; an "eio*"
// step also at every later call of its kind, of which there is at least one
// (what the failure's handling tried next failed too).

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace faultlog {

// Empty when `log` proves `plan`; else what is missing or extra.
inline std::string mismatch(const std::string &plan, const std::string &log)
{
    std::map<std::string, std::vector<std::string>> planned, taken;
    std::istringstream steps(plan);
    for (std::string step; steps >> step;)
        if (const auto colon = step.find(':'); colon != std::string::npos)
            planned[step.substr(0, colon)].push_back(step.substr(colon + 1));
    std::istringstream lines(log);
    std::string problems;
    for (std::string kind, call, step; lines >> kind >> call >> step;) {
        auto &calls = taken[kind];
        if (call != std::to_string(calls.size() + 1))
            problems += kind + ": a step taken at call " + call + " after " + std::to_string(calls.size()) +
                        " steps\n";
        calls.push_back(step);
        planned[kind]; // a kind with no plan is a kind with no steps
    }
    for (const auto &[kind, want] : planned) {
        const std::vector<std::string> &got = taken[kind];
        std::size_t repeated = want.size();
        for (std::size_t i = 0; i < want.size() && repeated == want.size(); ++i)
            if (want[i].ends_with('*'))
                repeated = i;
        const std::size_t needed = repeated < want.size() ? repeated + 2 : want.size();
        if (got.size() < needed || (repeated == want.size() && got.size() > needed))
            problems += kind + ": " + std::to_string(got.size()) + " steps taken, " +
                        (repeated < want.size() ? "at least " : "") + std::to_string(needed) + " planned\n";
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (repeated == want.size() && i >= want.size())
                break; // counted above
            const std::string &expected = want[std::min(i, repeated)];
            if (got[i] != expected)
                problems += kind + " call " + std::to_string(i + 1) + ": took " + got[i] + ", planned " + expected +
                            "\n";
        }
    }
    return problems;
}

} // namespace faultlog
