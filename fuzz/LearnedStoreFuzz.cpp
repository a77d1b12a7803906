// Any bytes as a learned-record store, the file a player's profile holds or
// a player imports: it is read or refused whole, and a store that was read
// writes a text that reads back as the same store.

#include "FuzzCheck.h"
#include "system/sim/SimSystem.h"
#include "trainers/LearnedStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using kelvane::LearnedStore;

constexpr char kFileName[] = "learned-fuzz.txt";

// One table of each value form, as SWD3 and SWDCF keep them.
LearnedStore MakeStore() {
    return LearnedStore("SWD3", kFileName,
                        {kelvane::WordTableShape<kelvane::kSwd3RecordValues>("items", 1, 1130, 30),
                         kelvane::LearnedTableShape{"images", 6001, 6999, kelvane::ValueForm::HexBytes, 16, 30, {}}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    kelvane::sim::PutFile(kelvane::sim::ProfileFileName(kFileName), text);
    LearnedStore loaded = MakeStore();
    const bool read = loaded.Load() == LearnedStore::State::Read;
    kelvane::fuzz::Require(read || loaded.RowCount() == 0, "a refused store holds nothing");

    LearnedStore imported = MakeStore();
    const bool merged = imported.Import(text).has_value();
    kelvane::fuzz::Require(merged == read, "an import takes what a load takes");
    if (!merged)
        return 0;
    const auto written = imported.FileText();
    kelvane::fuzz::Require(written.has_value(), "a store that was read can be written");
    LearnedStore again = MakeStore();
    kelvane::fuzz::Require(again.Import(*written).has_value(), "a written store reads back");
    kelvane::fuzz::Require(again.Text() == imported.Text(), "a written store reads back as itself");
    return 0;
}
