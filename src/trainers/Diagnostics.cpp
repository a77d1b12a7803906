/*
 * Renders a Diagnosis as support text and saves it. DiagnosisText builds GBK lines: a version
 * header, the window's class and title as text and hex bytes, the module and release key, the
 * outcome, then per candidate its delta, confirmed count and each role's state. ExportDiagnosis
 * asks for a path, converts that whole text to UTF-8 once and writes it, reporting either result
 * in a message titled with kNotice.
 */
#include "trainers/Diagnostics.h"

#include "launcher/Version.h"
#include "system/System.h"

#include <cstdio>

namespace kelvane {

namespace {

const char* const kNotice = "注意";

std::string Hex(std::uint64_t value) {
    char text[24];
    // Uppercase with a prefix, e.g. 4194304 gives "0x400000"; 24 bytes hold any 64-bit value with
    // its terminator.
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// The bytes as they are, and as text where they read as GBK; a title in
// BIG5 or in another code page is still told by its bytes.
std::string TextAndBytes(const std::string& bytes) {
    // Utf8FromGbk serves only as a test here: the raw bytes go into the line and are converted
    // later with the rest of the text at export. The bytes "AB" give "\"AB\" (41 42)".
    std::string line = sys::Utf8FromGbk(bytes) ? "\"" + bytes + "\"" : std::string("?");
    line += " (";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", static_cast<unsigned char>(bytes[i]));
        line += pair;
    }
    return line + ")";
}

const char* StateText(RoleState state) {
    switch (state) {
    case RoleState::Confirmed:
        return "核对无误";
    case RoleState::CheckFailed:
        return "核对不过";
    case RoleState::NotUsed:
        return "不用";
    }
    return "";
}

} // namespace

std::string DiagnosisText(const Diagnosis& d) {
    std::string text = "Kelvane " + std::string(kVersion) + " (" + kReleaseDate + ")\n";
    text += "修改器: " + d.trainer + "\n";
    text += "窗口类: " + TextAndBytes(d.windowClass) + "\n";
    text += "窗口标题: " + TextAndBytes(d.windowTitle) + "\n";
    text += "程序: " + (d.exeName.empty() ? std::string("?") : d.exeName) + "\n";
    if (d.exe)
        text += "模块: " + d.exeName + " 基址 " + Hex(d.exe->base) + " 映像大小 " + Hex(d.exe->size) + "\n";
    else
        text += "模块: ?\n";
    // Zero, a key read without a header time stamp, prints as "?".
    text += "时间戳: " + (d.key.timeStamp == 0 ? std::string("?") : Hex(d.key.timeStamp)) + "\n";
    text += "版本文字: " + (d.key.version.empty() ? std::string("?") : d.key.version) + "\n";
    text += "结果: " + d.outcome + "\n";
    if (d.candidates.empty())
        text += "主角的名字没有在任何合适的位置找到\n";
    for (const LayoutCandidate& candidate : d.candidates) {
        text += "位移 " + std::to_string(candidate.delta) + ": " + std::to_string(candidate.Confirmed()) +
                "项核对无误\n";
        for (const RoleFinding& role : candidate.roles) {
            text += "  " + role.role + ": " + StateText(role.state);
            if (!role.why.empty())
                text += "，" + role.why;
            text += "\n";
        }
    }
    return text;
}

void ExportDiagnosis(ui::Form& form, const std::string& suggestedName, const Diagnosis& diagnosis) {
    const std::optional<std::string> path = form.AskFileToSave(suggestedName);
    if (!path)
        return;
    const std::optional<std::string> utf8 = sys::Utf8FromGbk(DiagnosisText(diagnosis));
    // A failed conversion skips the write and shows the same message as a failed write; a
    // cancelled dialog above shows nothing.
    if (!utf8 || !sys::ReplaceFileContent(*path, *utf8)) {
        form.ShowMessage(*path + "没有写成", kNotice);
        return;
    }
    form.ShowMessage("已导出到" + *path, kNotice);
}

} // namespace kelvane
