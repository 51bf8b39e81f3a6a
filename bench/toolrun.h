#pragma once

#include <string>
#include <vector>

// One run of another program, as a user starts it from a shell: its standard input and
// output /dev/null, its standard error kept in a file for when it fails, the environment
// of this process with the variables given on top. Timed from the start of the process to
// its end, on the monotonic clock.
struct ToolRun {
    double ms = 0;
    int exitCode = -1; // -1 where it did not end by itself
};

ToolRun runTool(const std::vector<std::string> &arguments,
                const std::vector<std::string> &environment, const std::string &errorLog);
