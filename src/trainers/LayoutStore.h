#pragma once

// Layouts of unseen releases that the player agreed to, kept in one text
// file per game in Kelvane's folder of the user's profile
// (`layouts-<game>.txt`), so that the same release opens at its next start
// without a search and without asking. A kept layout names the roles that
// were confirmed; the trainer checks each again before it trusts any.
//
// The format:
//
//     Kelvane layouts|SWD5|1
//     7340032|1234567890|v1.05|-4096|characters party inventory|
//
// The first line names the game and the format's version; each further line
// one release: its image size, its time stamp, its version text (printable
// ASCII without "|", maybe empty), the delta of its data in decimal, the
// confirmed roles separated by blanks. Lines end in CR LF when written; LF
// alone, blank lines and a UTF-8 byte order mark in front are read too. A
// file with any other line, or a release twice, is refused whole and never
// written over.

#include "trainers/FoundLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

struct KeptLayout {
    ReleaseKey key;
    std::int64_t delta = 0;
    std::vector<std::string> roles;

    bool operator==(const KeptLayout&) const = default;
};

// The layouts of a file's text; nullopt when the text is not a layouts file
// of the game.
std::optional<std::vector<KeptLayout>> ParseLayouts(std::string_view text, std::string_view game);
std::string LayoutsText(const std::vector<KeptLayout>& layouts, std::string_view game);

class LayoutStore {
  public:
    // game: the name in the first line ("SWD5"); the file is layouts-<game
    // in lower case>.txt.
    explicit LayoutStore(std::string game);

    const std::string& fileName() const { return fileName_; }
    // The layout kept for the release; the file is read each time, since
    // another Kelvane may have written it.
    std::optional<KeptLayout> Find(const ReleaseKey& key) const;
    // Keeps the layout, in place of any kept for its release; false when the
    // file could not be read whole or written.
    bool Remember(const KeptLayout& layout) const;
    // A kept layout that no longer checks is let go.
    bool Forget(const ReleaseKey& key) const;

  private:
    // nullopt when the file is there but cannot be read or is refused.
    std::optional<std::vector<KeptLayout>> Read() const;
    bool Write(const std::vector<KeptLayout>& layouts) const;

    std::string game_;
    std::string fileName_;
};

} // namespace kelvane
