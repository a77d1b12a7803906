// Drives Kelvane.exe under Wine for the figures the tools/ scripts report:
//   measure_driver.exe soak <rounds>
//   measure_driver.exe idle             (until its input ends)
//   measure_driver.exe startup <runs>
//   measure_driver.exe grid <loads>
//   measure_driver.exe dosbox <megabytes> (auto | trainer)   (until its input ends)
//   measure_driver.exe add <rounds>

#include "AddCost.h"
#include "DosBoxCost.h"
#include "GridCost.h"
#include "LauncherCost.h"
#include "Soak.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "idle") == 0)
        return kelvane::e2e::HoldIdle();
    if (argc == 4 && std::strcmp(argv[1], "dosbox") == 0 && std::atoi(argv[2]) > 0)
        return kelvane::e2e::HoldBesideDosBox(std::atoi(argv[2]), std::strcmp(argv[3], "auto") == 0);
    const int count = argc == 3 ? std::atoi(argv[2]) : 0;
    if (count <= 0) {
        std::fputs("usage: measure_driver (soak <rounds> | idle | startup <runs> | grid <loads> |\n"
                   "                      dosbox <megabytes> (auto | trainer) | add <rounds>)\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "soak") == 0)
        return kelvane::e2e::RunSoak(count);
    if (std::strcmp(argv[1], "startup") == 0)
        return kelvane::e2e::MeasureStartup(count);
    if (std::strcmp(argv[1], "grid") == 0)
        return kelvane::e2e::MeasureGridLoads(count);
    if (std::strcmp(argv[1], "add") == 0)
        return kelvane::e2e::MeasureAddCost(count);
    std::fprintf(stderr, "unknown measurement: %s\n", argv[1]);
    return 2;
}
