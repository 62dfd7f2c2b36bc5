#pragma once

// A program this process started and still holds: started with an argument
// list (never through a shell), asked whether it still runs, and ended by
// this handle only. Nothing here can end a program it did not start.

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace process {

class Child
{
public:
    Child();
    ~Child(); // leaves a running program running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `program` with `arguments`; false when it cannot be started.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    bool running() const;
    long long pid() const;
    // Asks the program to end (SIGTERM), waits up to `waitMs`, then forces
    // it (SIGKILL). True when it has ended.
    bool end(int waitMs = 3000);

private:
    std::unique_ptr<QProcess> m_process;
};

// Starts a program that lives on its own (not tracked); false on failure.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

} // namespace process
