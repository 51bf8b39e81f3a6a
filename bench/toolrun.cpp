/*
 * Starts a program with posix_spawnp, waits for its end and reports the time and the exit code.
 * runTool first builds the child's environment and argument array, then sets up its three standard
 * streams, and starts the clock just before the spawn. A program that cannot be started throws;
 * one that fails is reported through exitCode.
 */
#include "bench/toolrun.h"

#include <QElapsedTimer>

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

ToolRun runTool(const std::vector<std::string> &arguments,
                const std::vector<std::string> &environment, const std::string &errorLog)
{
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        // A given variable replaces the inherited one of the same name: with LANG=C given, an
        // inherited LANG=de_DE is left out.
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const std::string &given : environment)
            overridden = overridden || given.substr(0, given.find('=')) == name;
        if (!overridden)
            variables.push_back(entry);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    // The pointers lead into variables, which must not change from here on; the null ends the
    // array.
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char *> argv;
    for (std::string &argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + arguments.front() + ": " +
                                 std::strerror(failed));
    int status = 0;
    // A signal can break off the wait, which is then taken up again so that status gets filled.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ToolRun run;
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
