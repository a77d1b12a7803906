#include "system/win32/PostedWork_win32.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace kelvane::win32 {

namespace {

struct Inbox {
    HWND window = nullptr;
    std::deque<std::function<void()>> work;
};

struct Inboxes {
    std::mutex mutex;
    std::map<ui::FormId, Inbox> byForm;
};

Inboxes& TheInboxes() {
    static Inboxes inboxes;
    return inboxes;
}

// The next piece of work, taken out under the lock so that running it does
// not hold the lock: the work may post more or destroy the form.
std::optional<std::function<void()>> TakeWork(ui::FormId form) {
    Inboxes& inboxes = TheInboxes();
    std::lock_guard lock(inboxes.mutex);
    auto found = inboxes.byForm.find(form);
    if (found == inboxes.byForm.end() || found->second.work.empty())
        return std::nullopt;
    std::function<void()> work = std::move(found->second.work.front());
    found->second.work.pop_front();
    return work;
}

} // namespace

void AcceptPostedWork(ui::FormId form, HWND window) {
    Inboxes& inboxes = TheInboxes();
    std::lock_guard lock(inboxes.mutex);
    inboxes.byForm[form].window = window;
}

void RefusePostedWork(ui::FormId form) {
    Inboxes& inboxes = TheInboxes();
    std::lock_guard lock(inboxes.mutex);
    inboxes.byForm.erase(form);
}

// The form is looked up again before each piece, since the one before may have
// destroyed it.
void RunPostedWork(ui::FormId form) {
    while (std::optional<std::function<void()>> work = TakeWork(form))
        (*work)();
}

} // namespace kelvane::win32

namespace kelvane::ui {

// The message is posted under the lock, so the window cannot be destroyed and
// its handle reused between the lookup and the post.
void PostToForm(FormId form, std::function<void()> work) {
    win32::Inboxes& inboxes = win32::TheInboxes();
    std::lock_guard lock(inboxes.mutex);
    auto found = inboxes.byForm.find(form);
    if (found == inboxes.byForm.end())
        return;
    found->second.work.push_back(std::move(work));
    PostMessageW(found->second.window, win32::kRunPostedWorkMessage, 0, 0);
}

} // namespace kelvane::ui
