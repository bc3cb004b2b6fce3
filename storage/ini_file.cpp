// IniFile: the file image, the section index, the section cache and the section operations.
#include "storage/ini_file.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "common/text.h"
#include "storage/app_link.h"
#include "storage/error_mode.h"
#include "storage/ini_support.h"
#include "storage/text_file.h"
#include "storage/unreadable_files.h"

namespace storage {
namespace {

bool SameTextAscii(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - 32);
        if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool IsBlank(std::wstring_view line) {
    return common::TrimControls(line).empty();
}

}  // namespace

IniFile::IniFile() : IniFile(Encoding::Detect) {}

IniFile::IniFile(Encoding code) : IniFile(ChangeExtension(GetOwnExePath(), L".ini"), code) {}

IniFile::IniFile(const std::wstring& fileName) : IniFile(fileName, Encoding::Detect) {}

IniFile::IniFile(const std::wstring& fileName, Encoding code)
    : fileName_(fileName), requestedEncoding_(code), readEncoding_(code), writeEncoding_(code) {
    Load();
}

IniFile::~IniFile() {
    try {
        IniFile::UpdateFile();
    } catch (...) {
        // A destructor reports nothing; the settings of this save are lost.
    }
}

void IniFile::SetFileName(const std::wstring& fileName) {
    UpdateFile();
    fileName_ = fileName;
    DropSectionCache();
    modified_ = false;
    readEncoding_ = requestedEncoding_;
    Load();
}

// ---- The file image ----

void IniFile::ResetImage() {
    blocks_.clear();
    index_.clear();
    blocks_.push_back(Block{});
    lastLive_ = 0;
}

void IniFile::Load() {
    ResetImage();
    newLine_ = LineBreak::CrLf;
    loadStatus_ = ReadStatus::NoFile;
    if (!FileExistsWild(fileName_)) return;
    StringList lines;
    ReadStatus status = ReadStatus::NoFile;
    lines.SetText(ReadWholeTextFile(fileName_, readEncoding_, status));
    loadStatus_ = status;
    // A file that holds more than could be read is kept before the first save over it.
    if (status == ReadStatus::Unreadable) NoteUnreadableFile(fileName_);
    // Binary data holds no settings. Kept as its dump it would be written back as text, read
    // as binary again next time and dumped once more, the file growing fourfold with every save.
    if (readEncoding_ == Encoding::HexDump) return;
    newLine_ = lines.NewLine();
    for (auto& item : lines.UStrings().Items()) AppendLine(std::move(item.Text));
}

void IniFile::AppendLine(std::wstring line) {
    std::wstring name;
    if (ParseSectionHeader(line, name)) {
        Block block;
        block.key = LocaleKey(name);
        block.name = std::move(name);
        block.lines.push_back(std::move(line));
        index_[block.key].push_back(blocks_.size());
        lastLive_ = blocks_.size();
        blocks_.push_back(std::move(block));
        return;
    }
    // A line that is no header belongs to the section above it.
    blocks_[lastLive_].lines.push_back(std::move(line));
}

size_t IniFile::FindSection(std::wstring_view trimmedName) const {
    if (trimmedName.empty()) return kNone;
    const auto it = index_.find(LocaleKey(trimmedName));
    if (it == index_.end() || it->second.empty()) return kNone;
    return it->second.front();
}

std::wstring IniFile::ImageText() const {
    const std::wstring_view newLine = NewLineText(newLine_);
    size_t total = 0;
    for (const Block& block : blocks_) {
        if (!block.live) continue;
        for (const auto& line : block.lines) total += line.size() + newLine.size();
    }
    std::wstring text;
    text.reserve(total);
    for (const Block& block : blocks_) {
        if (!block.live) continue;
        for (const auto& line : block.lines) {
            text += line;
            text += newLine;
        }
    }
    return text;
}

void IniFile::ReadSectionIndex(StringList& list) const {
    list.Clear();
    size_t line = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        if (!block.live) continue;
        if (i > 0) list.Add(common::FormatW(L"%ls\x01%zu", block.name.c_str(), line));
        line += block.lines.size();
    }
}

// ---- The section cache ----

void IniFile::DropSectionCache() {
    section_.clear();
    sectionData_.Clear();
    sectionModified_ = false;
}

void IniFile::DeleteSectionLines(std::wstring_view section) {
    const std::wstring_view trimmed = common::TrimControls(section);
    const size_t found = FindSection(trimmed);
    if (found == kNone) return;
    Block& block = blocks_[found];
    auto& entries = index_[block.key];
    entries.erase(std::find(entries.begin(), entries.end(), found));
    if (entries.empty()) index_.erase(block.key);
    block.live = false;
    block.lines = {};
    if (found == lastLive_) {
        while (lastLive_ > 0 && !blocks_[lastLive_].live) --lastLive_;
    }
    // Pending changes of the section go with it.
    if (!section_.empty() && SameTextLocale(trimmed, section_)) DropSectionCache();
}

void IniFile::CleanSectionLines(StringList& list) const {
    auto& items = list.UStrings().Items();
    std::vector<bool> keep(items.size(), false);
    std::unordered_set<std::string> seen;
    for (size_t i = items.size(); i-- > 0;) {
        const std::wstring& line = items[i].Text;
        if (IsBlank(line)) continue;
        const std::wstring name = TextBefore(line, L"=");
        if (name.empty()) continue;
        // Of a repeated name the last occurrence stays.
        keep[i] = seen.insert(LocaleKey(name)).second;
    }
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!keep[i]) continue;
        if (out != i) items[out] = std::move(items[i]);
        ++out;
    }
    items.resize(out);
}

void IniFile::LoadSectionLines(std::wstring_view section, StringList& list, bool raw) {
    const std::wstring_view trimmed = common::TrimControls(section);
    if (SameTextLocale(trimmed, section_)) {
        if (&list != &sectionData_) list.Assign(sectionData_);
    } else {
        list.Clear();
        const size_t found = FindSection(trimmed);
        if (found != kNone) {
            const auto& lines = blocks_[found].lines;
            auto& items = list.UStrings().Items();
            items.reserve(lines.size());
            for (size_t i = 1; i < lines.size(); ++i) items.push_back({lines[i], nullptr});
        }
    }
    if (list.Count() > 0 && !raw) CleanSectionLines(list);
}

void IniFile::SelectSection(std::wstring_view section) {
    const std::wstring_view trimmed = common::TrimControls(section);
    if (!section_.empty()) {
        if (SameTextLocale(section_, trimmed)) return;  // the cache, with its changes, answers
        WriteBackSection();
    }
    std::wstring name(trimmed);
    LoadSectionLines(name, sectionData_, false);
    section_ = std::move(name);
}

void IniFile::WriteBackSection() {
    if (!sectionModified_) return;
    StoreSection(section_, sectionData_, false);
    sectionModified_ = false;
}

void IniFile::StoreSection(std::wstring_view sectionView, StringList& lines, bool raw) {
    modified_ = true;
    // A copy: the name may be the cache's own, which the deletion below empties.
    const std::wstring section(sectionView);
    const std::wstring_view trimmed = common::TrimControls(section);
    // The lines first: they may be the section cache, which the deletion below empties.
    std::vector<std::wstring> body;
    const auto& items = lines.UStrings().Items();
    body.reserve(items.size());
    if (raw) {
        for (const auto& item : items) body.push_back(item.Text);
    } else {
        std::unordered_set<std::string> appended;
        for (const auto& item : items) {
            if (IsBlank(item.Text)) continue;
            const std::wstring name = TextBefore(item.Text, L"=");
            if (name.empty()) continue;
            // The first occurrence of a name wins.
            if (appended.insert(LocaleKey(name)).second) body.push_back(item.Text);
        }
    }
    // The cache no longer matches the file image once its section is replaced, whether or not
    // the section was in the file before.
    const bool replacesCache = !section_.empty() && SameTextLocale(trimmed, section_);
    if (FindSection(trimmed) != kNone) DeleteSectionLines(section);
    AppendLine(L"[" + section + L"]");
    for (auto& line : body) AppendLine(std::move(line));
    if (!raw) AppendLine(std::wstring());
    if (replacesCache) DropSectionCache();
    sectionModified_ = false;
}

// ---- Operations ----

bool IniFile::UpdateFile() {
    if (!modified_) return false;
    WriteBackSection();
    bool written = false;
    if (!debug_) {
        ScopedErrorMode errorMode;
        try {
            // The user's values are never silently replaced: what a read of this process could
            // not take in whole is kept beside the file first, or the file stays as it is.
            written = KeepUnreadableFile(fileName_) &&
                      WriteTextFile(fileName_, ImageText(), writeEncoding_);
        } catch (const std::exception&) {
            written = false;  // no memory for the text: the old file stays
        }
    }
    modified_ = false;
    return written;
}

bool IniFile::SectionExists(std::wstring_view section) {
    return FindSection(common::TrimControls(section)) != kNone;
}

void IniFile::ReadSections(StringList& list) {
    list.Clear();
    for (size_t i = 1; i < blocks_.size(); ++i) {
        if (blocks_[i].live) list.Add(blocks_[i].name);
    }
}

void IniFile::ReadSection(std::wstring_view section, StringList& list) {
    LoadSectionLines(section, list, false);
    for (auto& item : list.UStrings().Items()) item.Text = TextBefore(item.Text, L"=");
}

void IniFile::EraseSection(std::wstring_view section) {
    if (!SectionExists(section)) return;
    modified_ = true;
    DeleteSectionLines(section);
}

void IniFile::ReadSectionValues(std::wstring_view section, StringList& list) {
    LoadSectionLines(section, list, false);
}

void IniFile::WriteSectionValues(std::wstring_view section, StringList& list) {
    WriteBackSection();
    StoreSection(section, list, false);
}

void IniFile::ReadSectionValues(std::wstring_view section, PlainStringList& list) {
    StringList wrapper(&list);
    ReadSectionValues(section, wrapper);
}

void IniFile::WriteSectionValues(std::wstring_view section, PlainStringList& list) {
    StringList wrapper(&list);
    WriteSectionValues(section, wrapper);
}

void IniFile::ReadSectionText(std::wstring_view section, StringList& list) {
    LoadSectionLines(section, list, true);
}

void IniFile::WriteSectionText(std::wstring_view section, StringList& list) {
    modified_ = true;
    WriteBackSection();
    StoreSection(section, list, true);
}

void IniFile::ReadSectionText(std::wstring_view section, PlainStringList& list) {
    StringList wrapper(&list);
    ReadSectionText(section, wrapper);
}

void IniFile::WriteSectionText(std::wstring_view section, PlainStringList& list) {
    StringList wrapper(&list);
    WriteSectionText(section, wrapper);
}

void IniFile::WriteSection(std::wstring_view section) {
    if (SectionExists(section) || SameTextAscii(common::TrimControls(section), section_)) return;
    modified_ = true;
    AppendLine(L"[" + std::wstring(section) + L"]");
    AppendLine(std::wstring());
}

std::wstring IniFile::ReadString(std::wstring_view section, std::wstring_view key,
                                 const std::wstring& defaultValue) {
    SelectSection(section);
    const int index = sectionData_.IndexOfName(key);
    if (index < 0) return defaultValue;
    std::wstring value = ValueOfLine(sectionData_.UStrings().Get(index));
    return value.empty() ? defaultValue : value;
}

void IniFile::WriteString(std::wstring_view section, std::wstring_view key,
                          std::wstring_view value) {
    modified_ = true;
    SelectSection(section);
    sectionModified_ = true;
    std::wstring line(common::TrimControls(key));
    line += L'=';
    line += value;
    const int index = sectionData_.IndexOfName(key);
    if (index >= 0) {
        sectionData_.Put(index, line);
    } else {
        sectionData_.Add(line);
    }
}

}  // namespace storage
