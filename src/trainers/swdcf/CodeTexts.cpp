#include "trainers/swdcf/CodeTexts.h"

#include "trainers/swdcf/SwdcfWindow.h"

namespace kelvane::swdcf {

namespace {

// The list's entries after the first show these kinds, in order.
constexpr CodeKind kListedKinds[] = {CodeKind::Item, CodeKind::Creature, CodeKind::MagicItem};

} // namespace

// The box breaks its lines with CR LF on the screen, as every program text
// that breaks with LF.
std::string CodeText(const std::vector<CodeRecord>& records, CodeKind kind) {
    std::string text;
    for (const CodeRecord& record : records) {
        if (record.kind == static_cast<int>(kind))
            text += "代码      " + std::to_string(record.code) + "\n名称      " + record.name + "\n\n";
    }
    return text;
}

CodeTexts::CodeTexts(ui::Form& form, const std::vector<CodeRecord>& records, const LauncherOptions& options)
    : form_(form), records_(records), options_(options) {
    for (const char* entry : {"查看游戏攻略", "查看物品代码", "查看活物代码", "查看法宝代码"})
        form_.AddRow(kCodeList, {entry});
    form_.OnMouseUp(kCodeList, [this] { Chosen(); });
}

// The first entry points to the walkthrough beside the box, and empties it.
void CodeTexts::Chosen() {
    const std::vector<int> rows = form_.SelectedRows(kCodeList);
    if (rows.empty())
        return;
    const int row = rows.front();
    form_.SetText(kCodeText, row == 0 ? std::string() : CodeText(records_, kListedKinds[row - 1]));
    options_.Play(form_, PromptSound::On);
}

} // namespace kelvane::swdcf
