/*
 * Reads, merges and writes one game's learned records in two layers: the player's own tables and
 * the imported guests, both vectors indexed alike by table. Parse turns a UTF-8 text into both
 * layers or refuses it whole. ReadOwnFile adds the per-table image checks, and both Load and Save
 * use it; Save first joins whatever another writer left in the file. Import and ImportRows send
 * rows through Checked into the guest layer only. DropGuestsTheGameTaught runs after each change
 * to the own layer so no code is both taught and imported, while unsaved_ gates writing and state_
 * stops it for refused or profileless stores.
 */
#include "trainers/LearnedStore.h"

#include "system/System.h"

#include <charconv>
#include <cstdint>

namespace kelvane {

namespace {

// Together with the game's name these make the first line, "title|game|version"; Parse accepts
// this version or the first one.
const std::string kFormatTitle = "Kelvane learned records";
const std::string kFormatVersion = "2";
// Before imported rows were kept apart: every row is the player's own.
const std::string kFirstFormatVersion = "1";
// A section named with this prefix, trailing blank included, holds the guest layer; only a version
// 2 file is read that way.
const std::string kImportedSection = "imported ";
// First field of a conflict line, "conflict|code|".
const std::string kConflict = "conflict";
// Used only when writing; reading strips one trailing CR, so LF alone is read too.
const std::string kLineEnd = "\r\n";
// Written by some editors in front of a UTF-8 file a player shares.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The whole text must be the number: blanks are not trimmed here, so "12 " or "12x" is refused,
// and empty text fails as well.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Value of one hex digit in either case, or -1, which HexPairs treats as a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "BB 13 00": pairs separated by single blanks.
std::optional<Bytes> HexPairs(std::string_view text) {
    // n pairs take 3n-1 characters, so the size plus one must divide by three: "BB 13" is 5
    // characters, while empty text gives 1 and is refused.
    if ((text.size() + 1) % 3 != 0)
        return std::nullopt;
    Bytes bytes;
    for (std::size_t at = 0; at < text.size(); at += 3) {
        const int high = HexDigit(text[at]);
        const int low = HexDigit(text[at + 1]);
        // Every third character must be a single blank, except after the last pair.
        if (high < 0 || low < 0 || (at + 2 < text.size() && text[at + 2] != ' '))
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

// Renders an image for one row of Text: "?|" when not learned, hex pairs closed by one "|" for
// HexBytes, and otherwise each 4-byte low-byte-first word as a signed number with its own "|";
// bytes 20 00 00 00 FF FF FF FF give "32|-1|".
std::string ImageText(const LearnedTableShape& shape, const std::optional<Bytes>& image) {
    if (!image)
        return "?|";
    std::string text;
    if (shape.form == ValueForm::HexBytes) {
        static const char kDigits[] = "0123456789ABCDEF";
        for (std::size_t at = 0; at < image->size(); ++at) {
            if (at > 0)
                text += ' ';
            text += kDigits[(*image)[at] >> 4];
            text += kDigits[(*image)[at] & 0x0F];
        }
        return text + "|";
    }
    for (std::size_t word = 0; word + 4 <= image->size(); word += 4) {
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            value |= static_cast<std::uint32_t>((*image)[word + byte]) << (8 * byte);
        text += std::to_string(static_cast<std::int32_t>(value)) + "|";
    }
    return text;
}

// The values after "code|name|", or nullopt when they are not the table's.
std::optional<std::optional<Bytes>> ImageFromFields(const LearnedTableShape& shape,
                                                    const std::vector<std::string_view>& values) {
    // A lone "?" is an unlearned row, so the outer optional holds an empty image; this differs
    // from nullopt, which means the fields do not fit the table.
    if (values.size() == 1 && values[0] == "?")
        return std::optional<Bytes>();
    // A table with no image size has no values to read, so only "?" fits it.
    if (shape.imageBytes == 0)
        return std::nullopt;
    if (shape.form == ValueForm::HexBytes) {
        std::optional<Bytes> bytes = values.size() == 1 ? HexPairs(values[0]) : std::nullopt;
        if (!bytes || bytes->size() != shape.imageBytes)
            return std::nullopt;
        return std::optional<Bytes>(std::move(bytes));
    }
    // Word tables take one field per 4 bytes: an 8-byte image needs exactly two fields.
    if (values.size() * 4 != shape.imageBytes)
        return std::nullopt;
    Bytes image;
    for (std::string_view field : values) {
        const std::optional<std::int32_t> value = WholeNumber(field);
        if (!value)
            return std::nullopt;
        // A negative number goes back to its two's-complement bytes, low byte first, so "-1"
        // becomes FF FF FF FF and ImageText reads it back as -1.
        const auto word = static_cast<std::uint32_t>(*value);
        for (int shift = 0; shift < 32; shift += 8)
            image.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    return std::optional<Bytes>(std::move(image));
}

// One line of a section into the table; false when the line is not one.
bool ReadSectionLine(LearnedTable& table, std::string_view line) {
    // Splitting drops blanks after the last "|", so "conflict|205|" comes back as two fields.
    const std::vector<std::string_view> fields = SplitTableFields(line);
    if (fields.size() == 2 && fields[0] == kConflict) {
        const std::optional<std::int32_t> code = WholeNumber(fields[1]);
        // Refused when the code is out of the table's range or is already a conflict in this
        // section; insert's second is false for a repeat.
        return code && table.shape.HoldsCode(*code) && table.conflicts.insert(*code).second;
    }
    if (fields.size() < 3)
        return false;
    const std::optional<std::int32_t> code = WholeNumber(fields[0]);
    // A code given twice in one section refuses the file, as does a name the shape does not hold.
    if (!code || !table.shape.HoldsCode(*code) || !table.shape.HoldsName(fields[1]) || table.rows.contains(*code))
        return false;
    // Everything after code and name is the image, whatever the number of fields.
    auto image = ImageFromFields(table.shape, {fields.begin() + 2, fields.end()});
    if (!image)
        return false;
    table.rows.emplace(*code, LearnedRow{*code, std::string(fields[1]), std::move(*image)});
    return true;
}

// Only one trailing CR is removed, which makes CR LF and LF lines read alike.
std::string_view WithoutCarriageReturn(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

} // namespace

// Both layers start with the same shapes and no rows. checks_ gets one empty slot per table, so
// Checked applies no image check until CheckImportsWith sets one.
LearnedStore::LearnedStore(std::string game, std::string fileName, std::vector<LearnedTableShape> tables)
    : game_(std::move(game)), fileName_(std::move(fileName)) {
    for (LearnedTableShape& shape : tables)
        tables_.push_back({std::move(shape), {}, {}});
    guests_ = tables_;
    checks_.resize(tables_.size());
}

std::string LearnedStore::FirstLine() const {
    return kFormatTitle + "|" + game_ + "|" + kFormatVersion;
}

// Builds both layers without touching the store; any bad line refuses the whole text.
std::optional<LearnedStore::Layers> LearnedStore::Parse(const std::string& utf8) const {
    const std::string_view text = std::string_view(utf8).starts_with(kByteOrderMark)
                                      ? std::string_view(utf8).substr(kByteOrderMark.size())
                                      : std::string_view(utf8);
    // Parsing works on GBK text like the rest of the program, so text that does not convert from
    // UTF-8 refuses the file.
    const std::optional<std::string> gbk = sys::GbkFromUtf8(std::string(text));
    if (!gbk)
        return std::nullopt;
    // Both layers copy tables_ for their shapes and are then emptied, so the result has one table
    // per store table in the same order; Join and Import rely on that by index.
    Layers layers{tables_, tables_};
    for (std::vector<LearnedTable>* layer : {&layers.own, &layers.guests}) {
        for (LearnedTable& table : *layer) {
            table.rows.clear();
            table.conflicts.clear();
        }
    }
    const std::string firstVersionLine = kFormatTitle + "|" + game_ + "|" + kFirstFormatVersion;
    std::string_view rest = *gbk;
    bool first = true;
    bool layered = true;
    LearnedTable* section = nullptr;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = WithoutCarriageReturn(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first) {
            if (line != FirstLine() && line != firstVersionLine)
                return std::nullopt;
            // A version 1 first line sets layered false.
            layered = line == FirstLine();
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        if (line.starts_with('[') && line.ends_with(']')) {
            std::string_view name = line.substr(1, line.size() - 2);
            std::vector<LearnedTable>* layer = &layers.own;
            // In a version 1 file an "[imported ...]" line is not the guest layer: its full name
            // is looked up among own sections and refuses the file unless a section is so named.
            if (layered && name.starts_with(kImportedSection)) {
                name.remove_prefix(kImportedSection.size());
                layer = &layers.guests;
            }
            section = nullptr;
            // The name is looked up only in the chosen layer; if two tables share a section name,
            // the later one is used.
            for (LearnedTable& table : *layer) {
                if (table.shape.section == name)
                    section = &table;
            }
            if (!section)
                return std::nullopt;
            continue;
        }
        // A row or conflict line before any section line refuses the file.
        if (!section || !ReadSectionLine(*section, line))
            return std::nullopt;
    }
    // A text with no line at all is refused.
    if (first)
        return std::nullopt;
    // A conflict may sit beside a row of its code only when that row is "?"; a learned image there
    // refuses the file.
    for (const std::vector<LearnedTable>* layer : {&layers.own, &layers.guests}) {
        for (const LearnedTable& table : *layer) {
            for (int code : table.conflicts) {
                const LearnedRow* row = table.Find(code);
                if (row && row->image)
                    return std::nullopt;
            }
        }
    }
    return layers;
}

// The profile's file may have been copied there by hand: each of its rows
// passes the checks an imported row passes, and one that fails refuses the
// file as a line that is not one does.
std::optional<LearnedStore::Layers> LearnedStore::ReadOwnFile(sys::FileState& state) const {
    // The read is capped at kLargestStoreFile, and state tells the caller whether the file was
    // missing, unreadable or read.
    const sys::FileContent file = sys::ReadProfileFile(fileName_, kLargestStoreFile);
    state = file.state;
    if (file.state != sys::FileState::Read)
        return std::nullopt;
    std::optional<Layers> layers = Parse(file.bytes);
    if (!layers)
        return std::nullopt;
    // Guest rows pass the same checks, by their table's index in either layer.
    for (const std::vector<LearnedTable>* layer : {&layers->own, &layers->guests}) {
        for (std::size_t index = 0; index < layer->size(); ++index) {
            for (const auto& [code, row] : (*layer)[index].rows) {
                if (!PassesChecks(index, row))
                    return std::nullopt;
            }
        }
    }
    return layers;
}

LearnedStore::State LearnedStore::Load() {
    if (!sys::ProfileFolderAvailable()) {
        state_ = State::NoProfile;
        return state_;
    }
    sys::FileState fileState = sys::FileState::Missing;
    std::optional<Layers> layers = ReadOwnFile(fileState);
    // No file yet is not a refusal: the tables keep what the constructor gave, and the next Save
    // creates the file.
    if (fileState == sys::FileState::Missing) {
        state_ = State::Empty;
        return state_;
    }
    // A file that is present but unreadable, unparsable or failing a check leaves the store
    // refused, so Save never replaces it.
    if (!layers) {
        state_ = State::Refused;
        return state_;
    }
    tables_ = std::move(layers->own);
    guests_ = std::move(layers->guests);
    // A file may hold a guest row for a code the own layer also has; this removes it just as a
    // walk would.
    for (std::size_t table = 0; table < tables_.size(); ++table)
        DropGuestsTheGameTaught(table);
    state_ = State::Read;
    return state_;
}

std::string LearnedStore::RefusalNotice() const {
    return "记录文件" + sys::ProfileFilePath(fileName_) + "无法读取或格式不对，本次不使用也不改写它";
}

// An own conflict hides the guest row of its code too; guest conflicts are not carried into the
// result.
LearnedTable LearnedStore::Merged(std::size_t index) const {
    LearnedTable merged = tables_.at(index);
    for (const auto& [code, row] : guests_.at(index).rows) {
        if (merged.rows.contains(code) || merged.conflicts.contains(code))
            continue;
        LearnedRow guest = row;
        guest.imported = true;
        merged.rows.emplace(code, std::move(guest));
    }
    return merged;
}

// Counts rows only; conflicts are not included.
std::size_t LearnedStore::RowCount() const {
    std::size_t rows = 0;
    for (const std::vector<LearnedTable>* layer : {&tables_, &guests_}) {
        for (const LearnedTable& table : *layer)
            rows += table.rows.size();
    }
    return rows;
}

// The game wins: an imported row or conflict of a code the game taught goes.
bool LearnedStore::DropGuestsTheGameTaught(std::size_t table) {
    const LearnedTable& own = tables_.at(table);
    LearnedTable& guests = guests_.at(table);
    bool dropped = false;
    for (auto row = guests.rows.begin(); row != guests.rows.end();) {
        // A code counts as taught whether the own table holds a row or a conflict for it.
        const bool taught = own.rows.contains(row->first) || own.conflicts.contains(row->first);
        dropped = dropped || taught;
        // erase returns the following element, so the iterator moves on by hand only for a kept
        // entry.
        row = taught ? guests.rows.erase(row) : std::next(row);
    }
    for (auto code = guests.conflicts.begin(); code != guests.conflicts.end();) {
        const bool taught = own.rows.contains(*code) || own.conflicts.contains(*code);
        dropped = dropped || taught;
        code = taught ? guests.conflicts.erase(code) : std::next(code);
    }
    return dropped;
}

bool LearnedStore::Learn(std::size_t table, const LearnedWalk& walk) {
    const bool changed = LearnFromWalk(tables_.at(table), walk);
    // Guests are looked at only when the own table changed, since only then can a newly taught
    // code clash with an imported one.
    const bool dropped = changed && DropGuestsTheGameTaught(table);
    unsaved_ = unsaved_ || changed || dropped;
    return changed || dropped;
}

bool LearnedStore::MarkConflict(std::size_t table, int code) {
    const bool changed = kelvane::MarkConflict(tables_.at(table), code);
    // The same order as Learn: a new own conflict removes any guest row or conflict of that code.
    const bool dropped = changed && DropGuestsTheGameTaught(table);
    unsaved_ = unsaved_ || changed;
    return changed || dropped;
}

void LearnedStore::CheckImportsWith(std::size_t table, ImageCheck check) {
    // The resize lets a check be set for any current table; at() still rejects an index past the
    // table count.
    checks_.resize(tables_.size());
    checks_.at(table) = std::move(check);
}

// Another window or Kelvane may have written the file since it was read:
// its rows join this store's by the rules of a walk before the write, so
// that neither writer loses the other's. A file that can no longer be read
// is left as it is.
bool LearnedStore::Save() {
    // When nothing is due, or the store must not write, the call counts as success, so callers
    // need not tell these cases apart.
    if (!unsaved_ || state_ == State::Refused || state_ == State::NoProfile)
        return true;
    sys::FileState fileState = sys::FileState::Missing;
    const std::optional<Layers> onDisk = ReadOwnFile(fileState);
    // A file that exists but no longer reads or parses is left as it is; unsaved_ stays set, so
    // the next Save tries again.
    if (fileState != sys::FileState::Missing && !onDisk)
        return false;
    // Joining first keeps rows another writer added from being lost when the file is replaced
    // below.
    if (onDisk)
        Join(*onDisk);
    const std::optional<std::string> text = FileText();
    if (!text || !sys::ReplaceProfileFile(fileName_, *text))
        return false;
    // Cleared only after a successful replace; a failed conversion or write keeps the data due.
    unsaved_ = false;
    // An Empty store becomes Read once its file exists.
    state_ = State::Read;
    return true;
}

// other comes from Parse, whose layers hold one table per store table in the same order, so index
// matches both sides. In each layer conflicts go in before rows, and guests the game taught are
// then dropped as after a walk.
void LearnedStore::Join(const Layers& other) {
    for (std::size_t index = 0; index < tables_.size(); ++index) {
        const std::pair<const LearnedTable*, LearnedTable*> layers[] = {{&other.own[index], &tables_[index]},
                                                                        {&other.guests[index], &guests_[index]}};
        for (const auto& [from, into] : layers) {
            for (int code : from->conflicts)
                kelvane::MarkConflict(*into, code);
            for (const auto& [code, row] : from->rows)
                LearnRow(*into, row);
        }
        DropGuestsTheGameTaught(index);
    }
}

std::optional<std::string> LearnedStore::FileText() const {
    return sys::Utf8FromGbk(Text());
}

// Writes the title line, then for each table its own section (rows, then conflict lines), and an
// imported section only when the guest layer holds anything. An unlearned row 663 and conflict 205
// give "663|name|?|" and "conflict|205|".
std::string LearnedStore::Text() const {
    const auto rowsOf = [](const LearnedTable& table) {
        std::string text;
        for (const auto& [code, row] : table.rows)
            text +=
                std::to_string(code) + "|" + row.name + "|" + ImageText(table.shape, row.image) + kLineEnd;
        for (int code : table.conflicts)
            text += kConflict + "|" + std::to_string(code) + "|" + kLineEnd;
        return text;
    };
    std::string text = FirstLine() + kLineEnd;
    for (std::size_t index = 0; index < tables_.size(); ++index) {
        text += "[" + tables_[index].shape.section + "]" + kLineEnd + rowsOf(tables_[index]);
        const LearnedTable& guests = guests_[index];
        if (!guests.rows.empty() || !guests.conflicts.empty())
            text += "[" + kImportedSection + guests.shape.section + "]" + kLineEnd + rowsOf(guests);
    }
    return text;
}

// A row of a code the game taught is taken (it is no fault of the file) but
// changes nothing.
// The row as the table may take it (its image normalised by the table's
// check), or nothing when a check refuses it.
std::optional<LearnedRow> LearnedStore::Checked(std::size_t table, const LearnedRow& row) const {
    const LearnedTableShape& shape = tables_.at(table).shape;
    // Shape checks come first: code range, name, and, when the row is learned, an image of exactly
    // imageBytes.
    if (!shape.HoldsCode(row.code) || !shape.HoldsName(row.name) ||
        (row.image && row.image->size() != shape.imageBytes))
        return std::nullopt;
    LearnedRow checked = row;
    // The result always has imported cleared; in Merged that flag comes only from the guest layer.
    checked.imported = false;
    // An unlearned row skips the check, as does a table with no check set.
    if (row.image && table < checks_.size() && checks_[table])
        checked.image = checks_[table](row);
    // A check refuses a row by returning nothing, or by returning an image of the wrong size.
    if (row.image && (!checked.image || checked.image->size() != shape.imageBytes))
        return std::nullopt;
    return checked;
}

// A row the profile's file holds must be as the checks would take it,
// image and all: a check that would change it says the file was not
// written by the rules.
bool LearnedStore::PassesChecks(std::size_t table, const LearnedRow& row) const {
    const std::optional<LearnedRow> checked = Checked(table, row);
    // The image must come back unchanged, so a file holding values the check would normalise is
    // treated as not written by the rules.
    return checked && checked->image == row.image;
}

bool LearnedStore::TakeImported(std::size_t table, const LearnedRow& row, ImportCount& count) {
    const LearnedTable& own = tables_.at(table);
    const std::optional<LearnedRow> checked = Checked(table, row);
    if (!checked) {
        ++count.refused;
        return false;
    }
    // Every row that passes is counted as taken, even one the own layer already holds and so
    // leaves untouched.
    ++count.taken;
    if (own.rows.contains(row.code) || own.conflicts.contains(row.code))
        return false;
    // The checked, possibly normalised row is the one that is learned.
    return LearnRow(guests_.at(table), *checked);
}

std::optional<ImportCount> LearnedStore::Import(const std::string& utf8) {
    const std::optional<Layers> imported = Parse(utf8);
    if (!imported)
        return std::nullopt;
    ImportCount count;
    for (std::size_t index = 0; index < tables_.size(); ++index) {
        // Both layers of the imported file feed this store's guest layer alike.
        for (const std::vector<LearnedTable>* layer : {&imported->own, &imported->guests}) {
            const LearnedTable& table = (*layer)[index];
            for (int code : table.conflicts) {
                const LearnedTable& own = tables_[index];
                if (!own.rows.contains(code) && !own.conflicts.contains(code))
                    count.changed = kelvane::MarkConflict(guests_[index], code) || count.changed;
            }
            for (const auto& [code, row] : table.rows)
                count.changed = TakeImported(index, row, count) || count.changed;
        }
    }
    unsaved_ = unsaved_ || count.changed;
    return count;
}

ImportCount LearnedStore::ImportRows(std::size_t table, const std::vector<LearnedRow>& rows) {
    ImportCount count;
    for (const LearnedRow& row : rows)
        count.changed = TakeImported(table, row, count) || count.changed;
    unsaved_ = unsaved_ || count.changed;
    return count;
}

} // namespace kelvane
