#pragma once

// What a player sends to ask for support when Kelvane meets a game it cannot
// serve: which trainer, which game (its window, its executable, its
// release's key), and what the search for its data concluded, role by role.
// It holds no memory contents and no path: nothing of the player's own.

#include "base/Types.h"
#include "trainers/FoundLayout.h"
#include "ui/Form.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct Diagnosis {
    std::string trainer;     // GBK
    std::string windowClass; // the window's bytes
    std::string windowTitle;
    std::string exeName;
    std::optional<ModuleImage> exe;
    ReleaseKey key;
    std::string outcome; // GBK: what the search concluded
    std::vector<LayoutCandidate> candidates;
};

// The text, GBK, one fact a line.
std::string DiagnosisText(const Diagnosis& diagnosis);

// Asks where to save through the Save dialog and writes the text there as
// UTF-8; says what became of it.
void ExportDiagnosis(ui::Form& form, const std::string& suggestedName, const Diagnosis& diagnosis);

} // namespace kelvane
