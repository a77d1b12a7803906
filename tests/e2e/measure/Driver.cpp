// Drives Kelvane.exe under Wine for the figures the tools/ scripts report:
//   measure_driver.exe soak <rounds>
//   measure_driver.exe idle             (until its input ends)
//   measure_driver.exe startup <runs>

#include "LauncherCost.h"
#include "Soak.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "idle") == 0)
        return kelvane::e2e::HoldIdle();
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count <= 0) {
        std::fputs("usage: measure_driver (soak <rounds> | idle | startup <runs>)\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "soak") == 0)
        return kelvane::e2e::RunSoak(count);
    if (std::strcmp(argv[1], "startup") == 0)
        return kelvane::e2e::MeasureStartup(count);
    std::fprintf(stderr, "unknown measurement: %s\n", argv[1]);
    return 2;
}
