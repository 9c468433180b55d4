// Loads one picture file as the wizard loads a logo and writes, to the file it is given,
// whether the picture was taken, and the process's peak working set above its working
// set just before the load, in bytes:  picture_peak_probe <picture> <result file>
#include <cstdio>

#include "logo/picture.h"
#include "platform/os/windows.h"

#include <psapi.h>

namespace {

PROCESS_MEMORY_COUNTERS Counters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const SIZE_T idle = Counters().WorkingSetSize;
    qm::Picture picture;
    const bool taken = qm::LoadPictureFile(argv[1], picture);
    const SIZE_T peak = Counters().PeakWorkingSetSize;
    std::FILE* result = std::fopen(argv[2], "w");
    if (!result) return 1;
    std::fprintf(result, "%d %lu\n", taken ? 1 : 0,
                 static_cast<unsigned long>(peak > idle ? peak - idle : 0));
    std::fclose(result);
    return 0;
}
