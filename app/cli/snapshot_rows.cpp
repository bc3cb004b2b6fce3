#include "app/cli/snapshot_rows.h"

#include <windows.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/handles.h"
#include "common/text.h"

namespace app {
namespace {

using capture::ChangeCell;
using Json = nlohmann::json;

constexpr const char* kJsonKeys[capture::kChangeCellCount] = {
    "class", "handle",    "text",    "windowBounds", "clientSize", "clientOrigin",
    "rect",  "controlId", "unicode", "visible",      "enabled"};

// The members of an object as "a,b,c" in the order given, as the records' rows write them.
std::wstring Numbers(const Json& value, std::initializer_list<const char*> names) {
    std::wstring out;
    for (const char* name : names) {
        if (!out.empty()) out += L',';
        out += std::to_wstring(value.at(name).get<int64_t>());
    }
    return out;
}

std::wstring CellValue(ChangeCell cell, const Json& v) {
    switch (cell) {
        case ChangeCell::Class:
        case ChangeCell::Text:
            return common::Utf8ToWide(v.get<std::string>());
        case ChangeCell::Handle:
        case ChangeCell::ControlId:
            return std::to_wstring(v.get<int64_t>());
        case ChangeCell::WindowSize:
            return Numbers(v, {"left", "top", "width", "height"});
        case ChangeCell::ClientSize:
            return Numbers(v, {"width", "height"});
        case ChangeCell::ClientOrigin:
            return Numbers(v, {"x", "y"});
        case ChangeCell::Rect:
            return Numbers(v, {"left", "top", "right", "bottom"});
        case ChangeCell::Unicode:
        case ChangeCell::Visible:
        case ChangeCell::Enabled:
            return v.get<bool>() ? L"1" : L"0";
    }
    return {};
}

capture::TreeRow ReadRow(const Json& row) {
    capture::TreeRow out;
    const int64_t depth = row.at("depth").get<int64_t>();
    if (depth < 0 || depth > INT32_MAX) throw std::out_of_range("depth out of range");
    out.depth = static_cast<int32_t>(depth);
    out.present.reset();
    for (size_t c = 0; c < capture::kChangeCellCount; ++c) {
        const auto it = row.find(kJsonKeys[c]);
        if (it == row.end()) continue;
        out.cells[c] = CellValue(static_cast<ChangeCell>(c), *it);
        out.present.set(c);
    }
    if (!out.present[capture::Index(ChangeCell::Class)])
        throw std::invalid_argument("a row without \"class\"");
    out.realClass = out.cells[capture::Index(ChangeCell::Class)];
    if (const auto id = row.find("controlId"); id != row.end())
        out.controlId = static_cast<int32_t>(id->get<int64_t>());
    if (const auto match = row.find("match"); match != row.end()) {
        out.realClass = common::Utf8ToWide(match->at("realClass").get<std::string>());
        out.controlId = static_cast<int32_t>(match->at("controlId").get<int64_t>());
    }
    if (const auto handle = row.find("handle"); handle != row.end())
        out.handle = handle->get<int64_t>();
    return out;
}

// A saved tree nests five levels deep (document, rows, row, details, section); a file nested
// far deeper is none, and would take the parser's memory level by level.
constexpr int kMaxNesting = 64;

// Whether arrays and objects nest deeper than `limit`, counted outside strings.
bool NestedDeeperThan(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

FileRead ReadBoundedFile(const std::wstring& path, uint64_t maxBytes, std::string& bytes,
                         unsigned long& error) {
    const common::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = ::GetLastError();
        return FileRead::CannotRead;
    }
    // The size decides before anything is read; a pipe or a device has none and is read up to
    // the bound.
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) && static_cast<uint64_t>(size.QuadPart) > maxBytes)
        return FileRead::TooLarge;
    std::string read;
    read.reserve(static_cast<size_t>(std::min<uint64_t>(
        maxBytes, size.QuadPart > 0 ? static_cast<uint64_t>(size.QuadPart) : 0)));
    constexpr DWORD kChunk = 1 << 20;
    std::string chunk(kChunk, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk.data(), kChunk, &got, nullptr)) {
            error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE) break;  // a pipe's writer is done
            return FileRead::CannotRead;
        }
        if (got == 0) break;
        if (read.size() + got > maxBytes) return FileRead::TooLarge;
        read.append(chunk.data(), got);
    }
    bytes = std::move(read);
    return FileRead::Read;
}

const char* CellJsonKey(ChangeCell cell) {
    return kJsonKeys[capture::Index(cell)];
}

bool ReadSnapshot(std::string_view utf8, Snapshot& snapshot, std::wstring& error) {
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // an editor's mark
    if (NestedDeeperThan(utf8, kMaxNesting)) {
        error = common::FormatW(L"nested deeper than %d levels", kMaxNesting);
        return false;
    }
    const Json doc = Json::parse(utf8, nullptr, false);
    if (doc.is_discarded()) {
        error = L"not a JSON document";
        return false;
    }
    try {
        if (!doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
            error = L"no \"rows\" array: not a tree saved with --tree --format json";
            return false;
        }
        Snapshot read;
        if (const auto filter = doc.find("filter"); filter != doc.end())
            read.filter = common::Utf8ToWide(filter->get<std::string>());
        size_t number = 0;
        for (const Json& row : doc["rows"]) {
            ++number;
            try {
                read.rows.push_back(ReadRow(row));
            } catch (const std::exception& e) {
                error = L"row " + std::to_wstring(number) + L": " + common::Utf8ToWide(e.what());
                return false;
            }
        }
        snapshot = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = common::Utf8ToWide(e.what());
        return false;
    }
}

}  // namespace app
