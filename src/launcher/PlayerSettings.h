#pragma once

// The player's choices that outlast a run, kept in "settings.ini" in
// Kelvane's folder of the user's profile as "key=value" lines (ASCII or
// UTF-8). Rewriting the file keeps every line it does not change, so choices
// a newer or older Kelvane keeps there survive, and what another window or
// Kelvane stored since it was read. A file that cannot be read
// or does not look like such a file is never replaced: the choices then hold
// for this run only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane {

class PlayerSettings {
  public:
    static constexpr const char* kFileName = "settings.ini";

    // Reads the file once; a missing file is an empty one. Another file of
    // the same form may be named.
    static PlayerSettings Load(const std::string& fileName = kFileName);

    std::optional<std::string> Value(std::string_view key) const;
    // Every "key=value" line's key and value, in file order.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    // Sets the value and writes the file. False when it was not written: the
    // file was unreadable or corrupt when loaded, or the write failed.
    bool Store(std::string_view key, std::string_view value);

  private:
    // False when there is no file: what was read before stays.
    bool Read();

    std::string fileName_;
    std::vector<std::string> lines_;
    bool writable_ = true;
    bool byteOrderMark_ = false;
};

} // namespace kelvane
