#pragma once
// IniFile: the program's settings file of sections and "key=value" entries. The whole file is
// read once at construction (in whatever character code it has), reads and writes work on an
// in-memory cache of one section at a time, and the file is written once, by the destructor
// (UpdateFile), through the safe replacement of WriteTextFile: a failed save leaves the previous
// file intact. Nothing here raises an error: unknown sections and keys give the defaults, a file
// that cannot be read is an empty file, a file that cannot be written makes UpdateFile false.
//
// The file as read: lines end at CR, LF or CR LF. A header is a line that, trimmed, begins with
// "[" and has a non-empty trimmed name before its first "]"; the section runs to the next header.
// Lines before the first header belong to no section and are kept as they are. An entry is a
// line of a section with a non-empty trimmed name before its first "="; its value is all the text
// after that "=". Of a repeated key the last occurrence counts. Section names compare in the
// user's locale without case; keys compare without case for a-z only.
//
// The file as written: in WriteCharCode() (Encoding::Detect: ANSI when nothing is lost, else UTF-8
// with mark) with the newline of the file as loaded (CR LF for a new file). A section that was
// written to is moved to the end of the file as its header (with the name as the caller gave it),
// its entries (new keys after the existing ones) and one empty line; its blank and other non-entry
// lines are dropped then. Sections only read keep their place and text.
//
// Decisions of this implementation:
//  * ReadInteger of a stored value outside the signed 32-bit range gives the default, as a value
//    that is missing does: such a value cannot be meant for a 32-bit setting, and a clamped or
//    truncated number would place windows or pick fonts at random. ReadBool follows ReadInteger.
//  * Assigning FileName first writes the pending changes to the file they were made for
//    (UpdateFile; nothing when Debug), then forgets the section cache and reads the new file; a
//    missing new file starts empty. The new file is read with the code given at construction.
//  * ReadFloat of a missing or empty value gives the default exactly (not its 15-digit text).
//  * A file detected as binary (Encoding::HexDump) loads as an empty file. A file that could not be
//  read
//    whole (ReadWholeTextFile: locked, cut short, binary, a zero byte in the middle, bytes no
//    code decodes) is noted (unreadable_files.h): the next save of this process keeps its bytes
//    as <name>.bak first, and does not write when they cannot be kept.
//  * The section index is a hash of section keys (LocaleKey) to the sections in file order, so a
//    section change costs the size of that section, not a scan of the whole file; ReadSectionIndex
//    lists it in the form name U+0001 line number.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/geometry.h"
#include "storage/char_codes.h"
#include "storage/text_file.h"
#include "storage/wstrings.h"

namespace storage {

// A font as the INI file stores it (the user-interface layer converts to and from its fonts).
struct FontSetting {
    std::wstring name;
    int32_t size = 0;   // in points
    int32_t color = 0;  // the signed 32-bit colour value (an RGB value or a system colour)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = 0;  // the font's character set, 0-255
    friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

// A control or form as the INI file sees it: a name (the key of its bounds), a bounds rectangle
// (the window rectangle in its parent's client coordinates, or on the screen for a form), and
// optionally a font. The user-interface layer implements it for its windows.
class IniControl {
  public:
    virtual ~IniControl() = default;
    virtual std::wstring Name() const = 0;
    virtual common::Rect BoundsRect() const = 0;
    virtual void SetBoundsRect(const common::Rect& rect) = 0;
    // The stored bounds as the control measures now: a form whose values were written at
    // another pixel density scales their size. Before the limits below are applied.
    virtual common::Rect FromStored(const common::Rect& stored) const { return stored; }
    // The smallest and the largest size the control can take; stored bounds are brought into
    // them before they are placed.
    virtual SIZE MinSize() const { return {0, 0}; }
    virtual SIZE MaxSize() const { return {INT32_MAX, INT32_MAX}; }
    // The least size that shows the control's caption and the least of its content: stored
    // bounds below it take the control's current (default) size at their position.
    virtual SIZE UsableSize() const { return MinSize(); }
    // The height of the strip along the top edge (a window's caption) that must lie on a
    // monitor; stored bounds whose strip is on none take the control's current position.
    virtual int32_t CaptionHeight() const { return 0; }
    // False when the control has no font of its own to store.
    virtual bool GetFontInfo(FontSetting& /*font*/) const { return false; }
    virtual void SetFontInfo(const FontSetting& /*font*/) {}
};

class IniFile {
  public:
    // The executable's path with the extension ".ini", detected character code.
    IniFile();
    // The executable's path with the extension ".ini", read and written in the code.
    explicit IniFile(Encoding code);
    explicit IniFile(const std::wstring& fileName);
    IniFile(const std::wstring& fileName, Encoding code);
    // Writes the file once when something was written (UpdateFile of this class).
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::wstring& FileName() const { return fileName_; }
    void SetFileName(const std::wstring& fileName);
    // When true the file is never written.
    bool Debug() const { return debug_; }
    void SetDebug(bool value) { debug_ = value; }
    Encoding WriteCharCode() const { return writeEncoding_; }
    void SetWriteCharCode(Encoding code) { writeEncoding_ = code; }
    // The code the file was found in.
    Encoding ReadCharCode() const { return readEncoding_; }
    // How the file was read: not there, whole, or not whole (its values may be missing).
    ReadStatus LoadStatus() const { return loadStatus_; }

    // Writes the file when something was written since the last save; true when it was written.
    virtual bool UpdateFile();
    virtual bool SectionExists(std::wstring_view section);
    // The names of the sections in the file image, in file order (not a section that so far
    // exists only in the cache).
    virtual void ReadSections(StringList& list);
    virtual void ReadSection(std::wstring_view section, StringList& list);  // the entry names
    virtual void EraseSection(std::wstring_view section);
    virtual void ReadSectionValues(std::wstring_view section, StringList& list);
    virtual void WriteSectionValues(std::wstring_view section, StringList& list);
    virtual void ReadSectionValues(std::wstring_view section, PlainStringList& list);
    virtual void WriteSectionValues(std::wstring_view section, PlainStringList& list);
    // All lines of a section as they stand (the cache, cleaned, when it is the current one).
    virtual void ReadSectionText(std::wstring_view section, StringList& list);
    // Replaces the section by the lines as they stand.
    virtual void WriteSectionText(std::wstring_view section, StringList& list);
    virtual void ReadSectionText(std::wstring_view section, PlainStringList& list);
    virtual void WriteSectionText(std::wstring_view section, PlainStringList& list);
    virtual std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                                    const std::wstring& defaultValue);
    virtual void WriteString(std::wstring_view section, std::wstring_view key,
                             std::wstring_view value);
    virtual int32_t ReadInteger(std::wstring_view section, std::wstring_view key,
                                int32_t defaultValue);
    virtual void WriteInteger(std::wstring_view section, std::wstring_view key, int32_t value);
    virtual bool ReadBool(std::wstring_view section, std::wstring_view key, bool defaultValue);
    // Reads into value; its value on entry is the default.
    virtual void SetBool(std::wstring_view section, std::wstring_view key, bool& value);
    virtual void WriteBool(std::wstring_view section, std::wstring_view key, bool value);
    virtual long double ReadFloat(std::wstring_view section, std::wstring_view key,
                                  long double defaultValue);
    virtual void WriteFloat(std::wstring_view section, std::wstring_view key, long double value);

    // Adds an empty section unless it exists or is the current one.
    void WriteSection(std::wstring_view section);
    // The section index: one "name" U+0001 "line" entry per header, in file order.
    void ReadSectionIndex(StringList& list) const;

    // ---- Compound values: several keys named key + suffix in one section ----
    common::Rect ReadRect(std::wstring_view section, std::wstring_view key,
                          const common::Rect& defaultValue);
    void WriteRect(std::wstring_view section, std::wstring_view key, const common::Rect& value);
    common::Point ReadPoint(std::wstring_view section, std::wstring_view key,
                            const common::Point& defaultValue);
    void WritePoint(std::wstring_view section, std::wstring_view key, const common::Point& value);
    SIZE ReadSize(std::wstring_view section, std::wstring_view key, const SIZE& defaultValue);
    void WriteSize(std::wstring_view section, std::wstring_view key, const SIZE& value);
    void WriteBoundsRect(std::wstring_view section, std::wstring_view key,
                         const common::Rect& rect);
    // The control's bounds under its name, its current bounds as the default ("Bounds" section
    // in the forms without a section).
    common::Rect ReadBoundsRect(std::wstring_view section, const IniControl& control);
    void WriteBoundsRect(std::wstring_view section, const IniControl& control);
    common::Rect ReadBoundsRect(const IniControl& control);
    void WriteBoundsRect(const IniControl& control);
    // The stored bounds of a form (FromStored), their size brought into the form's limits,
    // moved into the work area of the monitor nearest to them.
    common::Rect ReadMonitorBoundsRect(std::wstring_view section, const IniControl& form);
    common::Rect ReadMonitorBoundsRect(const IniControl& form);
    void SetMonitorBoundsRect(std::wstring_view section, IniControl& form);
    void SetMonitorBoundsRect(IniControl& form);
    // Reads a font onto the given one: each missing entry keeps the current part.
    void SetFont(std::wstring_view section, std::wstring_view key, FontSetting& font);
    void WriteFont(std::wstring_view section, std::wstring_view key, const FontSetting& font);
    // The same on a control's font, when it has one.
    void SetFont(std::wstring_view section, std::wstring_view key, IniControl& control);
    void WriteFont(std::wstring_view section, std::wstring_view key, const IniControl& control);
    void SetFont(std::wstring_view section, IniControl& control);
    void WriteFont(std::wstring_view section, const IniControl& control);

  private:
    // One section of the file image: its header line and the lines up to the next header. The
    // first block holds the lines before the first header and is never a section.
    struct Block {
        std::wstring name;  // trimmed header name
        std::string key;    // LocaleKey(name)
        std::vector<std::wstring> lines;
        bool live = true;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    void Load();
    void ResetImage();
    void AppendLine(std::wstring line);
    size_t FindSection(std::wstring_view trimmedName) const;
    void DeleteSectionLines(std::wstring_view section);
    void CleanSectionLines(StringList& list) const;
    void LoadSectionLines(std::wstring_view section, StringList& list, bool raw);
    void SelectSection(std::wstring_view section);
    void WriteBackSection();
    void StoreSection(std::wstring_view section, StringList& lines, bool raw);
    void DropSectionCache();
    std::wstring ImageText() const;

    std::wstring fileName_;
    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<size_t>> index_;
    size_t lastLive_ = 0;
    LineBreak newLine_ = LineBreak::CrLf;
    std::wstring section_;
    StringList sectionData_;
    bool sectionModified_ = false;
    bool modified_ = false;
    bool debug_ = false;
    Encoding requestedEncoding_ = Encoding::Detect;
    Encoding readEncoding_ = Encoding::Detect;
    Encoding writeEncoding_ = Encoding::Detect;
    ReadStatus loadStatus_ = ReadStatus::NoFile;
};

}  // namespace storage
