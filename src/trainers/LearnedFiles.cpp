/*
 * Connects a game's LearnedStore with the player's file dialogs and notices. Load reports a
 * refused store or a missing profile folder. Import reads the chosen file, tries the store's own
 * format and then the optional other-format reader, saves when learning is on, and reports the
 * counts. Export writes the store's text to the chosen path. ConfirmImportedBuild and
 * ImportedWriteConsent ask before rows that came only from an import are used; the consent object
 * keeps its first answer for the rest of one act.
 */
#include "trainers/LearnedFiles.h"

#include "system/System.h"

#include <utility>

namespace kelvane {

namespace {

const char* const kNotice = "注意";

} // namespace

LearnedFiles::LearnedFiles(ui::Form& form, LearnedStore& store, std::string gameName,
                           std::string suggestedName, std::function<bool()> learningEnabled,
                           OtherFormat otherFormat)
    : form_(form), store_(store), gameName_(std::move(gameName)), suggestedName_(std::move(suggestedName)),
      learningEnabled_(std::move(learningEnabled)), otherFormat_(std::move(otherFormat)) {}

void LearnedFiles::Load() {
    switch (store_.Load()) {
    case LearnedStore::State::Refused:
        form_.ShowMessage(store_.RefusalNotice(), kNotice);
        break;
    case LearnedStore::State::NoProfile:
        form_.ShowMessage("找不到Kelvane在用户资料里的文件夹，本次学到的" + gameName_ + "记录不会保存",
                          kNotice);
        break;
    // Empty and Read need no notice; only the two failures are told.
    case LearnedStore::State::Empty:
    case LearnedStore::State::Read:
        break;
    }
}

bool LearnedFiles::Import() {
    const std::optional<std::string> path = form_.AskFileToOpen(suggestedName_);
    if (!path)
        return false;
    const sys::FileContent content = sys::ReadFileContent(*path, kLargestStoreFile);
    // tooLarge is checked before state, so an oversized file gets its own notice and not the
    // general "cannot read" one.
    if (content.tooLarge) {
        form_.ShowMessage(*path + "超过64 MB，不是" + gameName_ + "的记录文件，没有导入", kNotice);
        return false;
    }
    if (content.state != sys::FileState::Read) {
        form_.ShowMessage("无法读取" + *path, kNotice);
        return false;
    }
    std::optional<ImportCount> count = store_.Import(content.bytes);
    // The other-format reader runs only when the store refused the bytes and a reader was given.
    if (!count && otherFormat_)
        count = otherFormat_(*path, content.bytes);
    if (!count) {
        form_.ShowMessage(*path + "不是" + gameName_ + "的记录文件，没有导入", kNotice);
        return false;
    }
    const std::string taken = "从" + *path + "导入" + std::to_string(count->taken) + "条";
    const std::string refused = "拒绝" + std::to_string(count->refused) + "条";
    // With learning off, Save is not called, so the imported rows last only for this run and the
    // plain notice is shown. Either way the result is count->changed, because the rows were taken
    // even when saving failed.
    if (learningEnabled_() && !store_.Save()) {
        form_.ShowMessage(taken + "，但是没能保存到" + sys::ProfileFilePath(store_.fileName()) +
                              "，关闭窗口后它们就没有了；" + refused,
                          kNotice);
        return count->changed;
    }
    form_.ShowMessage(taken + "，" + refused, kNotice);
    return count->changed;
}

void LearnedFiles::Export() {
    const std::optional<std::string> path = form_.AskFileToSave(suggestedName_);
    if (!path)
        return;
    const std::optional<std::string> text = store_.FileText();
    // A FileText of nullopt and a failed write lead to the same "not written" notice.
    if (!text || !sys::ReplaceFileContent(*path, *text)) {
        form_.ShowMessage(*path + "没有写成", kNotice);
        return;
    }
    form_.ShowMessage("已导出到" + *path, kNotice);
}

bool ConfirmImportedBuild(ui::Form& form, bool imported) {
    return !imported ||
           form.AskOkCancel("这条记录来自导入的文件，不是从你的游戏里学到的。确定添加吗？", kNotice);
}

bool ImportedWriteConsent::Allows(bool imported) {
    if (!imported)
        return true;
    // answer_ is filled at the first imported record and reused after that. Records that are not
    // imported neither ask nor set it.
    if (!answer_)
        answer_ = ConfirmImportedBuild(form_, true);
    return *answer_;
}

} // namespace kelvane
