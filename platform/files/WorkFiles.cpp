#include "files/WorkFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <algorithm>
#include <cstdlib>

namespace files {

namespace {

const char kPrefix[] = ".velkan-work-";
const char* const kCompanions[] = {"-journal", "-wal", "-shm"};

std::uint32_t fnv1a(const std::string& s)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string firstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// This machine and this process namespace: process numbers in names of
// another tag mean nothing here.
const std::string& machineTag()
{
    static const std::string tag = [] {
        std::string id = firstLine("/etc/machine-id");
        if (id.empty()) {
            char host[256] = {};
            ::gethostname(host, sizeof host - 1);
            id = host;
        }
        char ns[128] = {};
        if (::readlink("/proc/self/ns/pid", ns, sizeof ns - 1) > 0)
            id += ns;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", fnv1a(id));
        return std::string(hex);
    }();
    return tag;
}

bool allOf(const std::string& s, std::size_t from, std::size_t to, int (*test)(int))
{
    for (std::size_t i = from; i < to; ++i)
        if (!test(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

int isLowerHex(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int isAsciiDigit(int c)
{
    return c >= '0' && c <= '9';
}

int isAsciiAlnum(int c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Parsed
{
    std::string tag;
    long pid = 0;
};

// The machine tag and process of a work-file name without companion suffix.
bool parse(const std::string& name, Parsed& out)
{
    const std::size_t p = sizeof kPrefix - 1;
    if (name.compare(0, p, kPrefix) != 0 || name.size() < p + 8 + 1 + 1 + 1 + 6)
        return false;
    if (!allOf(name, p, p + 8, isLowerHex) || name[p + 8] != '-')
        return false;
    const std::size_t pidFrom = p + 9;
    const std::size_t pidTo = name.size() - 7;
    if (name[pidTo] != '-' || pidTo <= pidFrom || pidTo - pidFrom > 10 || name[pidFrom] == '0' ||
        !allOf(name, pidFrom, pidTo, isAsciiDigit) || !allOf(name, pidTo + 1, name.size(), isAsciiAlnum))
        return false;
    out.tag = name.substr(p, 8);
    out.pid = std::stol(name.substr(pidFrom, pidTo - pidFrom));
    return true;
}

std::string fileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A process that has ended but is not yet reaped by its parent (a zombie,
// state Z, or X while it goes) still answers to its number: it is dead for
// the work files it made.
bool processEnded(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X' || state == 'x';
}

// When the process started, in seconds since the epoch; 0 when unknown.
double processStart(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // The start time is the 20th field after the command's name.
    for (int i = 0; i < 20 && (fields >> field); ++i) {
    }
    if (field.empty() || !allOf(field, 0, field.size(), isAsciiDigit))
        return 0;
    std::ifstream proc("/proc/stat");
    std::string line;
    double boot = 0;
    while (std::getline(proc, line))
        if (line.compare(0, 6, "btime ") == 0)
            boot = std::stod(line.substr(6));
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || ticks <= 0)
        return 0;
    return boot + std::stod(field) / double(ticks);
}

double secondsOf(const struct timespec& t)
{
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

std::string workFileOf(const std::string& name)
{
    std::string base = name;
    for (const char* c : kCompanions) {
        const std::size_t n = std::strlen(c);
        if (base.size() > n && base.compare(base.size() - n, n, c) == 0) {
            base.resize(base.size() - n);
            break;
        }
    }
    Parsed parsed;
    return parse(base, parsed) ? base : std::string();
}

bool isStaleWorkFile(const std::string& path)
{
    Parsed parsed;
    if (!parse(fileName(path), parsed))
        return false;
    // The last time the maker touched the file or its companions.
    double touched = 0;
    bool any = false;
    for (const std::string& p :
         {path, path + kCompanions[0], path + kCompanions[1], path + kCompanions[2]}) {
        struct stat st;
        if (::lstat(p.c_str(), &st) == 0) {
            any = true;
            touched = std::max(touched, secondsOf(st.st_mtim));
        }
    }
    if (!any)
        return true;
    if (parsed.tag != machineTag()) {
        const double now = std::chrono::duration<double>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        return now - touched > 24 * 3600;
    }
    if (parsed.pid == long(::getpid()))
        return false;
    if (::kill(pid_t(parsed.pid), 0) != 0 && errno == ESRCH)
        return true;
    if (processEnded(parsed.pid))
        return true;
    // A process of that number runs; it is the maker unless it started
    // after the file was last touched (the number was given again).
    const double started = processStart(parsed.pid);
    return started > 0 && started > touched + 2;
}

int removeStaleWorkFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!workFileOf(name).empty())
            names.push_back(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        // Only plain files: the program makes nothing else by these names.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (isStaleWorkFile(folder + "/" + workFileOf(name)) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
}

namespace {

std::mutex g_listMutex;
std::string g_listFile; // empty: folders are not noted

std::vector<std::string> readList(const std::string& file)
{
    std::vector<std::string> folders;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '/')
            folders.push_back(line);
    return folders;
}

// The folder as one absolute name, so the list holds each folder once.
std::string canonicalFolder(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return {};
    std::string out = real;
    std::free(real);
    return out;
}

// Whether a work file (anyone's) is in the folder.
bool holdsWorkFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* e = ::readdir(dir))
        if (!workFileOf(e->d_name).empty()) {
            found = true;
            break;
        }
    ::closedir(dir);
    return found;
}

// Notes the folder in the list before a work file is made in it. A folder
// whose name holds a line end cannot be noted; its files are still swept by
// the next work file made there.
void noteFolder(const std::string& folder)
{
    std::lock_guard lock(g_listMutex);
    if (g_listFile.empty())
        return;
    const std::string name = canonicalFolder(folder);
    if (name.empty() || name.find('\n') != std::string::npos)
        return;
    for (const std::string& f : readList(g_listFile))
        if (f == name)
            return;
    const std::string line = name + "\n";
    const int fd = ::open(g_listFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    (void)!::write(fd, line.data(), line.size());
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int useWorkFolderList(const std::string& listFile, const std::vector<std::string>& remembered)
{
    std::vector<std::string> listed;
    {
        std::lock_guard lock(g_listMutex);
        g_listFile = listFile;
        listed = readList(listFile);
    }
    int removed = 0;
    std::vector<std::string> kept;
    for (const std::string& folder : listed) {
        removed += removeStaleWorkFiles(folder);
        // Files of a copy still running keep their folder on the list.
        if (holdsWorkFiles(folder) && std::find(kept.begin(), kept.end(), folder) == kept.end())
            kept.push_back(folder);
    }
    for (const std::string& folder : remembered)
        if (!folder.empty() && std::find(listed.begin(), listed.end(), canonicalFolder(folder)) == listed.end())
            removed += removeStaleWorkFiles(folder);
    if (kept.size() != listed.size()) {
        std::lock_guard lock(g_listMutex);
        std::string text;
        for (const std::string& f : kept)
            text += f + "\n";
        // Rewritten in place: a list cut short only means a folder is
        // swept at the next work file made in it instead of at start.
        std::ofstream out(listFile, std::ios::trunc);
        out << text;
    }
    return removed;
}

int makeWorkFile(const std::string& folder, std::string& path)
{
    noteFolder(folder);
    removeStaleWorkFiles(folder);
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               std::uint64_t(::getpid()) << 32};
    static const char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = kPrefix + machineTag() + "-" + std::to_string(::getpid()) + "-";
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        const std::string candidate = folder + "/" + name;
        // 0666 under the umask: the mode any new file of the user gets.
        const int fd = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            path = candidate;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace files
