// Any bytes as a RecordTable of each width; every record read back from its
// own line stays the same record or becomes one of unknown values, never one
// with other numbers.

#include "FuzzCheck.h"
#include "trainers/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <std::size_t Width> void ParseAndRoundTrip(std::string_view text) {
    const auto records = kelvane::ParseRecordTable<Width>(text);
    for (const auto& record : records) {
        kelvane::FindRecord(records, record.code);
        const auto again = kelvane::ParseRecordTable<Width>(kelvane::FormatRecordLine(record));
        kelvane::fuzz::Require(again.size() <= 1, "a record's line is at most one record");
        if (!again.empty() && again.front().values)
            kelvane::fuzz::Require(again.front().values == record.values,
                                   "a line reads back its own numbers");
    }
    kelvane::FittedName(text, 16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kelvane::SplitTableFields(text);
    ParseAndRoundTrip<kelvane::kSwd3RecordValues>(text);
    ParseAndRoundTrip<kelvane::kSwd4RecordValues>(text);
    kelvane::ParseRecordTable<kelvane::kCreatureRecordValues>(text);
    return 0;
}
