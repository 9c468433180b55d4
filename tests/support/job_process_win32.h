// A program started by a test, inside a Job object that kills it (and all it started)
// when the test ends, however it ends: no Wine process may outlive its test.
#pragma once

#include <string>

#include "platform/os/handle_win32.h"
#include "platform/os/windows.h"

namespace qm::testing {

class JobProcess {
public:
    JobProcess() {
        job_.reset(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                sizeof(limits));
    }
    JobProcess(const JobProcess&) = delete;
    JobProcess& operator=(const JobProcess&) = delete;
    ~JobProcess() {
        if (process_.valid()) TerminateJobObject(job_.get(), 1);
    }

    bool Start(const std::wstring& program, const std::wstring& arguments = L"") {
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!arguments.empty()) commandLine += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED, nullptr, nullptr, &startup, &info))
            return false;
        AssignProcessToJobObject(job_.get(), info.hProcess);
        ResumeThread(info.hThread);
        CloseHandle(info.hThread);
        process_.reset(info.hProcess);
        processId_ = info.dwProcessId;
        return true;
    }

    // True when the program ended within the time.
    bool WaitForExit(DWORD milliseconds) {
        return WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(process_.get(), &code);
        return code;
    }
    DWORD id() const { return processId_; }

private:
    UniqueHandle job_;
    UniqueHandle process_;
    DWORD processId_ = 0;
};

// Polls until the condition holds or the time is up; true when it held.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
    return true;
}

}  // namespace qm::testing
