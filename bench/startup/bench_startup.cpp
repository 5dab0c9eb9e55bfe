// SPDX-License-Identifier: GPL-3.0-or-later
// Times Tervalink's start-up against its floor, the bare form: the same 112-widget form built by
// setupUi alone, with no validators, style sheets or port scan. Each is timed from the moment a
// launcher process is spawned until the first frame of its window has been painted ("shown"),
// and until its event loop is free to take input after that ("idle"); with the peak resident
// memory of that process. Two more launchers show what any window costs: an empty main window
// built the same way, and that window with one caption (the loading of fonts, which a window
// without text never does). Offscreen platform, private runtime folder, started in an empty
// folder (so with the program's own Polish texts).
//   bench_startup [runs]    runs per program, default 20, after 2 warm-up runs each
#include <QByteArray>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kWarmUpRuns = 2;
constexpr int kDefaultRuns = 20;
constexpr int kTimeoutMs = 20000;
constexpr double kTimeRatioTarget = 1.2;
constexpr double kRssTargetMiB = 60.0;

struct Sample
{
    double shownMs;
    double idleMs;
    double peakRssMiB;
};

struct Launcher
{
    const char *label;
    const char *program;
    QVector<Sample> samples;
};

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

[[noreturn]] void fail(const char *what, const char *program)
{
    std::fprintf(stderr, "bench_startup: %s: %s\n", program, what);
    std::exit(1);
}

// The caller's environment with the platform and the runtime folder replaced.
std::vector<std::string> childEnvironment(const QByteArray &runtimeDir)
{
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(text);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.toStdString());
    return env;
}

Sample runOnce(const char *program, std::vector<std::string> &env)
{
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        fail("cannot make a pipe", program);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    char *argv[] = {const_cast<char *>(program), nullptr};
    const double start = nowMs();
    pid_t child = 0;
    const int spawnError = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawnError != 0)
        fail(std::strerror(spawnError), program);

    // The launcher writes "shown\n" and later "idle\n", each in one write.
    std::string output;
    double shownAt = -1;
    double idleAt = -1;
    while (idleAt < 0) {
        pollfd reader{pipeFds[0], POLLIN, 0};
        const int ready = poll(&reader, 1, kTimeoutMs);
        if (ready <= 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            fail("its window was not shown in time", program);
        }
        char buffer[64];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
        if (shownAt < 0 && output.find("shown\n") != std::string::npos)
            shownAt = nowMs();
        if (output.find("idle\n") != std::string::npos)
            idleAt = nowMs();
    }
    close(pipeFds[0]);

    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        fail("lost the launcher process", program);
    if (shownAt < 0 || idleAt < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("ended without showing its window", program);
    return {shownAt - start, idleAt - start, usage.ru_maxrss / 1024.0}; // ru_maxrss: KiB
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QVector<double> column(const Launcher &launcher, double Sample::*field)
{
    QVector<double> values;
    for (const Sample &s : launcher.samples)
        values.append(s.*field);
    return values;
}

void printRow(const Launcher &launcher, double Sample::*field, const char *unit)
{
    const QVector<double> v = column(launcher, field);
    std::printf("  %-20s %8.1f %8.1f %8.1f  %s\n", launcher.label, median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), unit);
}

double medianRatio(const Launcher &a, const Launcher &b, double Sample::*field)
{
    return median(column(a, field)) / median(column(b, field));
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;

    QTemporaryDir workDir;
    QTemporaryDir runtimeDir;
    if (!workDir.isValid() || !runtimeDir.isValid() || chdir(workDir.path().toLocal8Bit()) != 0)
        fail("cannot prepare an empty working folder", argv[0]);
    std::vector<std::string> env = childEnvironment(runtimeDir.path().toLocal8Bit());

    Launcher empty{"empty QMainWindow", STARTUP_EMPTY_WINDOW, {}};
    Launcher captioned{"window + 1 caption", STARTUP_LABEL_WINDOW, {}};
    Launcher bare{"bare form (setupUi)", STARTUP_BARE_FORM, {}};
    Launcher tervalink{"Tervalink", STARTUP_TERVALINK, {}};
    Launcher *const launchers[] = {&empty, &captioned, &bare, &tervalink};
    for (int i = 0; i < kWarmUpRuns; ++i) {
        for (Launcher *launcher : launchers)
            runOnce(launcher->program, env);
    }
    // Alternating runs spread any slow spell of the machine over all programs.
    for (int i = 0; i < runs; ++i) {
        for (Launcher *launcher : launchers)
            launcher->samples.append(runOnce(launcher->program, env));
    }

    std::printf("Start-up, offscreen platform, %d runs each after %d warm-up runs\n", runs,
                kWarmUpRuns);
    std::printf("  %-20s %8s %8s %8s\n", "", "median", "min", "max");
    std::printf("from start until the first frame of the window is painted (shown)\n");
    for (const Launcher *launcher : launchers)
        printRow(*launcher, &Sample::shownMs, "ms");
    std::printf("from start until the event loop is free after that (idle)\n");
    for (const Launcher *launcher : launchers)
        printRow(*launcher, &Sample::idleMs, "ms");
    std::printf("peak resident memory of the process\n");
    for (const Launcher *launcher : launchers)
        printRow(*launcher, &Sample::peakRssMiB, "MiB");

    const double shownRatio = medianRatio(tervalink, bare, &Sample::shownMs);
    const double tervalinkRss = median(column(tervalink, &Sample::peakRssMiB));
    std::printf("Tervalink / bare form, medians: shown %.2fx, idle %.2fx, peak memory %.2fx\n",
                shownRatio, medianRatio(tervalink, bare, &Sample::idleMs),
                medianRatio(tervalink, bare, &Sample::peakRssMiB));
    std::printf("bare form / empty window, medians: shown %.2fx, idle %.2fx\n",
                medianRatio(bare, empty, &Sample::shownMs),
                medianRatio(bare, empty, &Sample::idleMs));
    std::printf("Tervalink / empty window, medians: shown %.2fx, idle %.2fx, peak memory %.2fx\n",
                medianRatio(tervalink, empty, &Sample::shownMs),
                medianRatio(tervalink, empty, &Sample::idleMs),
                medianRatio(tervalink, empty, &Sample::peakRssMiB));
    std::printf("Tervalink / window with 1 caption, medians: shown %.2fx, idle %.2fx\n",
                medianRatio(tervalink, captioned, &Sample::shownMs),
                medianRatio(tervalink, captioned, &Sample::idleMs));
    std::printf("target: shown <= %.1fx the bare form's: %s\n", kTimeRatioTarget,
                shownRatio <= kTimeRatioTarget ? "met" : "NOT met");
    std::printf("target: peak memory < %.0f MiB: %s (%.1f MiB)\n", kRssTargetMiB,
                tervalinkRss < kRssTargetMiB ? "met" : "NOT met", tervalinkRss);
    return 0;
}
