#pragma once
// The window list's search language, parsed once and matched against many windows:
//   plain words match the class name, the text or the executable, case-insensitively, and every
//   word must match; class: text: exe: pid: tid: hwnd: id: style: restrict a word to one field
//   (hwnd: decimal or 0x; style: a style name such as ES_MULTILINE, decoded with the properties'
//   tables); "..." quotes a phrase; /.../ is a regular expression; a leading - negates.
// A query is immutable once parsed and may be matched from any thread.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace capture {

// The fields of one window a query reads.
struct WindowFields {
    std::wstring_view className;
    std::wstring_view realClassName;
    std::wstring_view text;
    std::wstring_view exeName;  // the executable's file name; empty when unknown
    DWORD pid = 0;
    DWORD tid = 0;
    HWND hwnd = nullptr;
    int32_t controlId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// Why a query does not parse, and where: a zero-based offset into the query's text.
struct QueryError {
    size_t position = 0;
    std::wstring message;
};

class WindowQuery {
  public:
    // The empty query (only spaces, or nothing) matches every window.
    static std::variant<WindowQuery, QueryError> Parse(std::wstring_view text);

    [[nodiscard]] bool Matches(const WindowFields& window) const;
    [[nodiscard]] bool empty() const;

  private:
    struct Terms;
    std::shared_ptr<const Terms> terms_;
};

}  // namespace capture
