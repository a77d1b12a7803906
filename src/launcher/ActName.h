#pragma once

// How the journal names an act that added or deleted things, as the player
// would say it: "添加 赛特", "删除 天书、玄武", "添加 甲、乙、丙等".

#include "ui/Form.h"

#include <string>
#include <vector>

namespace kelvane {

std::string ListedActName(const std::string& verb, const std::vector<std::string>& names);

// Names the running act when it added (deleted) anything; an act that
// changed nothing keeps the name the window gives it.
void NameAdded(const ui::Form& form, const std::vector<std::string>& names);
void NameDeleted(const ui::Form& form, const std::vector<std::string>& names);

} // namespace kelvane
