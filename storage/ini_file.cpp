// TMyIniFile: the file image, the section index, the section cache and the section operations.
#include "storage/ini_file.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>

#include "common/text.h"
#include "storage/app_link.h"
#include "storage/error_mode.h"
#include "storage/ini_support.h"
#include "storage/text_file.h"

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
    return TrimControls(line).empty();
}

}  // namespace

TMyIniFile::TMyIniFile() : TMyIniFile(cdAuto) {}

TMyIniFile::TMyIniFile(TMyCharCode code)
    : TMyIniFile(ChangeExtension(GetOwnExePath(), L".ini"), code) {}

TMyIniFile::TMyIniFile(const std::wstring& fileName) : TMyIniFile(fileName, cdAuto) {}

TMyIniFile::TMyIniFile(const std::wstring& fileName, TMyCharCode code)
    : F_sFileName(fileName),
      F_cdRequestedCode(code),
      F_cdReadCharCode(code),
      F_cdWriteCharCode(code) {
    Load();
}

TMyIniFile::~TMyIniFile() {
    try {
        TMyIniFile::UpdateFile();
    } catch (...) {
        // A destructor reports nothing; the settings of this save are lost.
    }
}

void TMyIniFile::SetFileName(const std::wstring& fileName) {
    UpdateFile();
    F_sFileName = fileName;
    DropSectionCache();
    F_bModified = false;
    F_cdReadCharCode = F_cdRequestedCode;
    Load();
}

// ---- The file image ----

void TMyIniFile::ResetImage() {
    blocks_.clear();
    index_.clear();
    blocks_.push_back(Block{});
    lastLive_ = 0;
}

void TMyIniFile::Load() {
    ResetImage();
    newLine_ = nlCRLF;
    if (!FileExistsWild(F_sFileName)) return;
    TMyWStrings lines;
    lines.LoadFromFile(F_sFileName, F_cdReadCharCode);
    // Binary data holds no settings. Kept as its dump it would be written back as text, read
    // as binary again next time and dumped once more, the file growing fourfold with every save.
    if (F_cdReadCharCode == cdBINDUMP) return;
    newLine_ = lines.NewLine();
    for (auto& item : lines.UStrings().Items()) AppendLine(std::move(item.Text));
}

void TMyIniFile::AppendLine(std::wstring line) {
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

size_t TMyIniFile::FindSection(std::wstring_view trimmedName) const {
    if (trimmedName.empty()) return kNone;
    const auto it = index_.find(LocaleKey(trimmedName));
    if (it == index_.end() || it->second.empty()) return kNone;
    return it->second.front();
}

std::wstring TMyIniFile::ImageText() const {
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

void TMyIniFile::ReadSectionIndex(TMyWStrings& list) const {
    list.Clear();
    size_t line = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        if (!block.live) continue;
        if (i > 0) list.Add(FormatW(L"%ls\x01%zu", block.name.c_str(), line));
        line += block.lines.size();
    }
}

// ---- The section cache ----

void TMyIniFile::DropSectionCache() {
    F_sSection.clear();
    F_slSectionData.Clear();
    F_bSectionModified = false;
}

void TMyIniFile::DeleteSectionLines(std::wstring_view section) {
    const std::wstring_view trimmed = TrimControls(section);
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
    if (!F_sSection.empty() && SameTextLocale(trimmed, F_sSection)) DropSectionCache();
}

void TMyIniFile::CleanSectionLines(TMyWStrings& list) const {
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

void TMyIniFile::LoadSectionLines(std::wstring_view section, TMyWStrings& list, bool raw) {
    const std::wstring_view trimmed = TrimControls(section);
    if (SameTextLocale(trimmed, F_sSection)) {
        if (&list != &F_slSectionData) list.Assign(F_slSectionData);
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

void TMyIniFile::SelectSection(std::wstring_view section) {
    const std::wstring_view trimmed = TrimControls(section);
    if (!F_sSection.empty()) {
        if (SameTextLocale(F_sSection, trimmed)) return;  // the cache, with its changes, answers
        WriteBackSection();
    }
    std::wstring name(trimmed);
    LoadSectionLines(name, F_slSectionData, false);
    F_sSection = std::move(name);
}

void TMyIniFile::WriteBackSection() {
    if (!F_bSectionModified) return;
    StoreSection(F_sSection, F_slSectionData, false);
    F_bSectionModified = false;
}

void TMyIniFile::StoreSection(std::wstring_view sectionView, TMyWStrings& lines, bool raw) {
    F_bModified = true;
    // A copy: the name may be the cache's own, which the deletion below empties.
    const std::wstring section(sectionView);
    const std::wstring_view trimmed = TrimControls(section);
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
    const bool replacesCache = !F_sSection.empty() && SameTextLocale(trimmed, F_sSection);
    if (FindSection(trimmed) != kNone) DeleteSectionLines(section);
    AppendLine(L"[" + section + L"]");
    for (auto& line : body) AppendLine(std::move(line));
    if (!raw) AppendLine(std::wstring());
    if (replacesCache) DropSectionCache();
    F_bSectionModified = false;
}

// ---- Operations ----

bool TMyIniFile::UpdateFile() {
    if (!F_bModified) return false;
    WriteBackSection();
    bool written = false;
    if (!F_bDebug) {
        ScopedErrorMode errorMode;
        try {
            written = WriteTextFile(F_sFileName, ImageText(), F_cdWriteCharCode);
        } catch (const std::exception&) {
            written = false;  // no memory for the text: the old file stays
        }
    }
    F_bModified = false;
    return written;
}

bool TMyIniFile::SectionExists(std::wstring_view section) {
    return FindSection(TrimControls(section)) != kNone;
}

void TMyIniFile::ReadSections(TMyWStrings& list) {
    list.Clear();
    for (size_t i = 1; i < blocks_.size(); ++i) {
        if (blocks_[i].live) list.Add(blocks_[i].name);
    }
}

void TMyIniFile::ReadSection(std::wstring_view section, TMyWStrings& list) {
    LoadSectionLines(section, list, false);
    for (auto& item : list.UStrings().Items()) item.Text = TextBefore(item.Text, L"=");
}

void TMyIniFile::EraseSection(std::wstring_view section) {
    if (!SectionExists(section)) return;
    F_bModified = true;
    DeleteSectionLines(section);
}

void TMyIniFile::ReadSectionValues(std::wstring_view section, TMyWStrings& list) {
    LoadSectionLines(section, list, false);
}

void TMyIniFile::WriteSectionValues(std::wstring_view section, TMyWStrings& list) {
    WriteBackSection();
    StoreSection(section, list, false);
}

void TMyIniFile::ReadSectionValues(std::wstring_view section, TStringList& list) {
    TMyWStrings wrapper(&list);
    ReadSectionValues(section, wrapper);
}

void TMyIniFile::WriteSectionValues(std::wstring_view section, TStringList& list) {
    TMyWStrings wrapper(&list);
    WriteSectionValues(section, wrapper);
}

void TMyIniFile::ReadSectionText(std::wstring_view section, TMyWStrings& list) {
    LoadSectionLines(section, list, true);
}

void TMyIniFile::WriteSectionText(std::wstring_view section, TMyWStrings& list) {
    F_bModified = true;
    WriteBackSection();
    StoreSection(section, list, true);
}

void TMyIniFile::ReadSectionText(std::wstring_view section, TStringList& list) {
    TMyWStrings wrapper(&list);
    ReadSectionText(section, wrapper);
}

void TMyIniFile::WriteSectionText(std::wstring_view section, TStringList& list) {
    TMyWStrings wrapper(&list);
    WriteSectionText(section, wrapper);
}

void TMyIniFile::WriteSection(std::wstring_view section) {
    if (SectionExists(section) || SameTextAscii(TrimControls(section), F_sSection)) return;
    F_bModified = true;
    AppendLine(L"[" + std::wstring(section) + L"]");
    AppendLine(std::wstring());
}

std::wstring TMyIniFile::ReadString(std::wstring_view section, std::wstring_view key,
                                    const std::wstring& defaultValue) {
    SelectSection(section);
    const int index = F_slSectionData.IndexOfName(key);
    if (index < 0) return defaultValue;
    std::wstring value = ValueOfLine(F_slSectionData.UStrings().Get(index));
    return value.empty() ? defaultValue : value;
}

void TMyIniFile::WriteString(std::wstring_view section, std::wstring_view key,
                             std::wstring_view value) {
    F_bModified = true;
    SelectSection(section);
    F_bSectionModified = true;
    std::wstring line(TrimControls(key));
    line += L'=';
    line += value;
    const int index = F_slSectionData.IndexOfName(key);
    if (index >= 0) {
        F_slSectionData.Put(index, line);
    } else {
        F_slSectionData.Add(line);
    }
}

}  // namespace storage
