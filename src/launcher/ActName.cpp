#include "launcher/ActName.h"

namespace kelvane {

namespace {

// Beyond this many the list ends in "等": the drop-down shows one line.
constexpr std::size_t kNamesShown = 3;

} // namespace

std::string ListedActName(const std::string& verb, const std::vector<std::string>& names) {
    std::string text = verb;
    for (std::size_t at = 0; at < names.size(); ++at) {
        if (at == kNamesShown)
            return text.append("等");
        text.append(at == 0 ? " " : "、").append(names[at]);
    }
    return text;
}

void NameAdded(const ui::Form& form, const std::vector<std::string>& names) {
    if (!names.empty())
        form.NameAct(ListedActName("添加", names));
}

void NameDeleted(const ui::Form& form, const std::vector<std::string>& names) {
    if (!names.empty())
        form.NameAct(ListedActName("删除", names));
}

} // namespace kelvane
