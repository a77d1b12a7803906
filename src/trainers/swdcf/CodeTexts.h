#pragma once

// The list "查看游戏攻略", "查看物品代码", "查看活物代码", "查看法宝代码" and
// the box that shows the chosen kind of the code table as text.

#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/LauncherOptions.h"
#include "ui/Form.h"

#include <string>
#include <vector>

namespace kelvane::swdcf {

// Every record of the kind in table order, three lines each: "代码" and
// "名称", each followed by six blanks and the value, then an empty line.
std::string CodeText(const std::vector<CodeRecord>& records, CodeKind kind);

class CodeTexts {
  public:
    CodeTexts(ui::Form& form, const std::vector<CodeRecord>& records, const LauncherOptions& options);

  private:
    void Chosen();

    ui::Form& form_;
    const std::vector<CodeRecord>& records_;
    const LauncherOptions& options_;
};

} // namespace kelvane::swdcf
