#pragma once

// The checks every add runs on a record before it builds a node of it.

#include "trainers/LearnedFiles.h"
#include "ui/Form.h"

namespace kelvane {

// Whether a record may be built into the game: its numbers known (the
// player told when they are not) and, where they came only from an
// imported file, the player agreeing (asked once for the act's records).
template <typename Record> bool MayBuild(ui::Form& form, const Record& record, ImportedWriteConsent& consent) {
    if (!record.values) {
        form.ShowMessage(record.name + "的记录数值未知，不能添加", "注意");
        return false;
    }
    return consent.Allows(record.imported);
}

} // namespace kelvane
