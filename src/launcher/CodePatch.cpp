#include "launcher/CodePatch.h"

#include "memory/RemoteMemory.h"

namespace kelvane {

bool WriteCodePatch(ProcessId process, const CodePatch& patch, bool on) {
    bool all = true;
    for (const PatchSite& site : patch)
        all = WriteBytes(process, site.address, on ? site.replacement : site.restore) && all;
    return all;
}

} // namespace kelvane
