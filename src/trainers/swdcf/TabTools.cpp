/*
 * Tools the SWDCF record tabs share. Notices all carry one title: refusals always show, while
 * advice shows only when pop-ups are allowed. Pick lists are filled row by row and their selection
 * is carried over by record code, because a row number can change meaning between fills. Text
 * searches compare whole GBK characters and fold only ASCII letters. RecordGrid keeps its own copy
 * of the rows it shows, so that a cell can be put back.
 */
#include "trainers/swdcf/TabTools.h"

#include "launcher/ListSearch.h"
#include "system/System.h"
#include "text/ChineseTextTables.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedRecords.h"

#include <algorithm>
#include <set>

namespace kelvane::swdcf {

namespace {

constexpr char kNoticeTitle[] = "注意";

// A lead byte in the last position counts as width 1, so a cut-off character never makes a
// comparison read past the end.
std::size_t CharacterWidth(std::string_view text, std::size_t at) {
    return text_tables::IsGbkLead(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Only ASCII capitals are folded; bytes of 0x80 and above pass through unchanged.
char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `part` stands in `text` from `at`, character by character.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view part) {
    std::size_t p = 0;
    while (p < part.size()) {
        // If the text runs out before the part does, there is no match. An empty part matches at
        // any position.
        if (at >= text.size())
            return false;
        // The width comes from the part, and a differing width in the text fails the match. This
        // keeps a single-byte letter from matching half of a double-byte character.
        const std::size_t width = CharacterWidth(part, p);
        if (CharacterWidth(text, at) != width)
            return false;
        if (width == 1 ? Folded(text[at]) != Folded(part[p]) : text.substr(at, 2) != part.substr(p, 2))
            return false;
        p += width;
        at += width;
    }
    return true;
}

// The first row after `after` whose cell holds the text, or -1.
int NextMatch(const ui::Form& form, int control, int column, const std::string& text, int after) {
    // The search text is folded once. Rows start at after + 1, so an `after` of -1 starts the
    // search at row 0.
    const std::string folded = SearchFolded(text);
    for (int row = after + 1; row < form.RowCount(control); ++row) {
        if (ContainsIgnoringCase(SearchFolded(form.Cell(control, row, column)), folded))
            return row;
    }
    return -1;
}

} // namespace

void ShowRefusal(ui::Form& form, const std::string& text) {
    form.ShowMessage(text, kNoticeTitle);
}

void ShowAdvice(ui::Form& form, const Prompts& prompts, const std::string& text) {
    if (prompts.popupsEnabled())
        form.ShowMessage(text, kNoticeTitle);
}

void AskAdvice(ui::Form& form, const Prompts& prompts, const std::string& text) {
    if (prompts.popupsEnabled())
        form.AskOkCancel(text, kNoticeTitle);
}

// For the names {"A", "B"} this gives "A、B" followed by the refusal's wording; with no names, only
// the wording is returned.
std::string UnknownRecordsText(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : "、") + name;
    return list + "的记录数值未知，不能添加";
}

void FillPickList(ui::Form& form, int list, const std::vector<RecordImage>& shown,
                  const std::vector<RecordImage>& images) {
    // The picked codes are read against `shown`, the meaning the rows had before this fill, and
    // only then is every row deselected.
    const std::vector<int> picked = PickedCodes(form, list, shown);
    for (const int row : form.SelectedRows(list))
        form.SelectRow(list, row, false);
    for (std::size_t index = 0; index < images.size(); ++index) {
        const RecordImage& image = images[index];
        const std::string name =
            image.learned ? image.name + (image.imported ? kImportedMark : kLearnedMark) : image.name;
        const int row = static_cast<int>(index);
        // A row is appended only where images outnumber the list's rows. An existing cell is
        // rewritten only when its text differs.
        if (row >= form.RowCount(list))
            form.AddRow(list, {name});
        else if (form.Cell(list, row, 0) != name)
            form.SetCell(list, row, 0, name);
        // Selection follows the code, not the row: a picked code that moved from row 3 to row 4
        // gets row 4 selected.
        if (std::find(picked.begin(), picked.end(), image.code) != picked.end())
            form.SelectRow(list, row, true);
    }
}

std::vector<int> PickedCodes(const ui::Form& form, int list, const std::vector<RecordImage>& images) {
    std::vector<int> codes;
    for (const int row : form.SelectedRows(list)) {
        // Selected rows that have no image behind them are skipped.
        if (row >= 0 && static_cast<std::size_t>(row) < images.size())
            codes.push_back(images[static_cast<std::size_t>(row)].code);
    }
    return codes;
}

bool ConfirmImportedRecords(ui::Form& form, const std::vector<const RecordImage*>& images) {
    return ConfirmImportedBuild(form, std::any_of(images.begin(), images.end(),
                                                  [](const RecordImage* image) { return image->imported; }));
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    // The position steps one whole character at a time, so a match is tried only where a character
    // starts. The position also reaches text.size() itself, where the step of 1 ends the loop;
    // this lets an empty part match an empty text.
    for (std::size_t at = 0; at <= text.size(); at += at < text.size() ? CharacterWidth(text, at) : 1) {
        if (MatchesAt(text, at, part))
            return true;
    }
    return false;
}

void RecordGrid::Show(std::vector<Row> rows, std::vector<Shown> shown) {
    rows_ = std::move(rows);
    shown_ = std::move(shown);
    // After the resize every row has a Shown entry. Missing entries get record 0 and no identity,
    // and any beyond the rows are dropped, so ShownAt holds for every row.
    shown_.resize(rows_.size());
    form_.ClearRows(control_);
    for (const Row& row : rows_)
        form_.AddRow(control_, row);
}

bool RecordGrid::HasCell(int row, int column) const {
    // The check runs against the kept copy of the rows, not against the form's cells.
    return row >= 0 && row < rowCount() && column >= 0 &&
           static_cast<std::size_t>(column) < rows_[static_cast<std::size_t>(row)].size();
}

const std::string& RecordGrid::Cell(int row, int column) const {
    // Uses at(), so a row or column out of range throws std::out_of_range.
    return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void RecordGrid::Set(int row, int column, const std::string& text) {
    if (!HasCell(row, column))
        return;
    // The copy is updated first, so a later Restore shows the written text rather than the older
    // one.
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    form_.SetCell(control_, row, column, text);
}

void RecordGrid::Wrote(const GameSession& game, int row) {
    // A row outside the shown entries is ignored.
    if (row >= 0 && row < static_cast<int>(shown_.size()))
        ReadAgain(game, shown_[static_cast<std::size_t>(row)].identity);
}

void RecordGrid::Restore(int row, int column) {
    if (HasCell(row, column))
        form_.SetCell(control_, row, column, Cell(row, column));
}

NewRecords PickNewRecords(const RecordGrid& grid, int codeColumn, const std::vector<RecordImage>& images,
                          const std::vector<int>& pickedCodes) {
    // Shown codes are gathered as cell text, and picked codes are compared through std::to_string.
    // The same set also drops a second pick of the same code, because its insert fails.
    std::set<std::string> codes;
    for (int row = 0; row < grid.rowCount(); ++row)
        codes.insert(grid.Cell(row, codeColumn));
    NewRecords records;
    for (const int code : pickedCodes) {
        const auto image = std::find_if(images.begin(), images.end(),
                                        [code](const RecordImage& candidate) { return candidate.code == code; });
        // Codes that match no image are skipped before the insert, so they never enter the set.
        if (image == images.end() || !codes.insert(std::to_string(code)).second)
            continue;
        if (image->bytes)
            records.known.push_back(&*image);
        else
            records.unknownNames.push_back(image->name);
    }
    return records;
}

void GridSearch::Search(const std::string& text) {
    // The whole selection is cleared before searching. When no row matches, row_ becomes -1, the
    // grid scrolls to the top, and the next press starts again at row 0.
    for (int row : form_.SelectedRows(grid_))
        form_.SelectRow(grid_, row, false);
    row_ = NextMatch(form_, grid_, column_, text, row_);
    if (row_ < 0) {
        form_.ScrollToRow(grid_, 0);
        return;
    }
    form_.SelectRow(grid_, row_, true);
    form_.ScrollToRow(grid_, row_);
}

void ListSearch::Search(const std::string& text) {
    form_.SelectRow(list_, row_, false);
    // When nothing matches, row_ becomes -1 and the list is neither selected nor scrolled.
    row_ = NextMatch(form_, list_, 0, text, row_);
    if (row_ >= 0) {
        form_.SelectRow(list_, row_, true);
        form_.ScrollToRow(list_, row_);
    }
}

bool WriteDump(ui::Form& form, const std::string& fileName, const std::optional<std::string>& bytes,
               const std::string& whatWasRead) {
    // Both refusals show whatever the pop-up option says, so the player never takes a missing file
    // for a written one.
    if (!bytes) {
        ShowRefusal(form, whatWasRead + "读取不完整，没有写入" + fileName);
        return false;
    }
    if (!sys::ReplaceFileContent(fileName, *bytes)) {
        ShowRefusal(form, fileName + "不能写入，请检查当前文件夹");
        return false;
    }
    return true;
}

} // namespace kelvane::swdcf
