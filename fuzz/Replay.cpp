// Replays the kept inputs of one fuzz target through the ordinary build:
// every file of the folders given goes to the target in a process of its
// own, which must end normally within the target's bounds of processor time
// and of memory grown (fuzz::Bounds); a hang is cut off after a few seconds.
// Prints each file with what it came to, time and memory; exits 1 when any
// input broke its bounds or ended the process otherwise. An input over its
// time is run twice more and held to the least time it took.

#include "FuzzSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// A kept input stays small: the corpus lives in the repository.
constexpr std::uintmax_t kMaxKeptBytes = 256 * 1024;
// Wall time after which an input counts as hanging.
constexpr auto kHang = std::chrono::seconds(10);
// Further runs of an input that went over its time.
constexpr int kRetriesOverTime = 2;

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void runOne(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

struct Run
{
    bool ended = false; // exited 0 within the hang time
    std::string why;
    double milliseconds = 0;
    double grownMegabytes = 0;
    std::string outcome;
};

Run replay(const std::string& bytes)
{
    Run run;
    int out[2];
    if (::pipe(out) != 0) {
        run.why = "no pipe";
        return run;
    }
    const long before = residentKilobytes();
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        runOne(bytes);
        const std::string& said = fuzz::outcomeText();
        [[maybe_unused]] const ssize_t w = ::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    const auto start = std::chrono::steady_clock::now();
    char buf[512];
    pollfd pfd{out[0], POLLIN, 0};
    bool hung = false;
    for (;;) {
        const auto left = kHang - (std::chrono::steady_clock::now() - start);
        if (left <= std::chrono::steady_clock::duration::zero()) {
            hung = true;
            break;
        }
        const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
        if (::poll(&pfd, 1, ms) <= 0)
            continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        run.outcome.append(buf, std::size_t(n));
    }
    ::close(out[0]);
    if (hung)
        ::kill(child, SIGKILL);
    int status = 0;
    rusage use{};
    ::wait4(child, &status, 0, &use);
    run.milliseconds = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0
        + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
    run.grownMegabytes = std::max(0L, use.ru_maxrss - before) / 1024.0;
    if (hung)
        run.why = "hangs (cut off after " + std::to_string(kHang.count()) + " s)";
    else if (WIFSIGNALED(status))
        run.why = std::string("ended by signal ") + strsignal(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.why = "exited " + std::to_string(WEXITSTATUS(status));
    else
        run.ended = true;
    return run;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& e : fs::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "no kept inputs\n";
        return 1;
    }
    // The first input of a process sets up what every later one reuses
    // (tables, fonts): made here once, so each input's run is its own.
    runOne(std::string());
    fuzz::Bounds b = fuzz::bounds();
    // The sanitizers' build reads many times slower and keeps freed memory
    // aside: it is held to the time alone, twenty times over.
    if (kSanitized) {
        b.milliseconds *= 20;
        b.fixedMegabytes = 1e9;
    }
    int broken = 0;
    for (const fs::path& f : files) {
        const std::string bytes = readAll(f);
        const double allowedMb = b.fixedMegabytes + b.bytesPerInputByte * double(bytes.size()) / (1024 * 1024);
        Run r = replay(bytes);
        // Processor time swells on a machine busy with other tests; a reader
        // that is truly slow stays slow, so an input over its time is tried
        // again and held to the least it took.
        for (int again = 0; again < kRetriesOverTime && r.ended && r.milliseconds > b.milliseconds; ++again) {
            const Run next = replay(bytes);
            if (!next.ended) {
                r = next;
                break;
            }
            r.milliseconds = std::min(r.milliseconds, next.milliseconds);
        }
        std::string fault;
        const auto add = [&fault](const std::string& what) { fault += (fault.empty() ? "" : "; ") + what; };
        if (fs::file_size(f) > kMaxKeptBytes)
            add("larger than a kept input may be");
        if (!r.ended)
            add(r.why);
        if (r.milliseconds > b.milliseconds)
            add("took more than " + std::to_string(int(b.milliseconds)) + " ms");
        if (r.grownMegabytes > allowedMb) {
            char mb[32];
            std::snprintf(mb, sizeof mb, "%.1f", allowedMb);
            add(std::string("grew by more than ") + mb + " MB");
        }
        std::printf("%s: %s (%zu bytes, %.1f ms, %.1f MB)%s%s\n", f.filename().c_str(),
                    r.outcome.empty() ? "-" : r.outcome.c_str(), bytes.size(), r.milliseconds, r.grownMegabytes,
                    fault.empty() ? "" : "  FAULT: ", fault.c_str());
        if (!fault.empty())
            ++broken;
    }
    std::printf("%zu inputs, %d beyond their bounds\n", files.size(), broken);
    return broken ? 1 : 0;
}
