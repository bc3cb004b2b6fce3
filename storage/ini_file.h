#pragma once
// TMyIniFile: the program's settings file of sections and "key=value" entries. The whole file is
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
// The file as written: in WriteCharCode() (cdAuto: ANSI when nothing is lost, else UTF-8 with
// mark) with the newline of the file as loaded (CR LF for a new file). A section that was written
// to is moved to the end of the file as its header (with the name as the caller gave it), its
// entries (new keys after the existing ones) and one empty line; its blank and other non-entry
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
//  * A file detected as binary (cdBINDUMP) loads as an empty file; the next save replaces it.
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
#include "storage/wstrings.h"

namespace storage {

// A font as the INI file stores it (the user-interface layer converts to and from its fonts).
struct TMyFontInfo {
    std::wstring Name;
    int32_t Size = 0;   // in points
    int32_t Color = 0;  // the signed 32-bit colour value (an RGB value or a system colour)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = 0;  // the font's character set, 0-255
    friend bool operator==(const TMyFontInfo&, const TMyFontInfo&) = default;
};

// A control or form as the INI file sees it: a name (the key of its bounds), a bounds rectangle
// (the window rectangle in its parent's client coordinates, or on the screen for a form), and
// optionally a font. The user-interface layer implements it for its windows.
class IMyIniControl {
  public:
    virtual ~IMyIniControl() = default;
    virtual std::wstring Name() const = 0;
    virtual TRect BoundsRect() const = 0;
    virtual void SetBoundsRect(const TRect& rect) = 0;
    // The stored bounds as the control measures now: a form whose values were written at
    // another pixel density scales their size. Before the limits below are applied.
    virtual TRect FromStored(const TRect& stored) const { return stored; }
    // The smallest and the largest size the control can take; stored bounds are brought into
    // them before they are placed.
    virtual SIZE MinSize() const { return {0, 0}; }
    virtual SIZE MaxSize() const { return {INT32_MAX, INT32_MAX}; }
    // False when the control has no font of its own to store.
    virtual bool GetFontInfo(TMyFontInfo& /*font*/) const { return false; }
    virtual void SetFontInfo(const TMyFontInfo& /*font*/) {}
};

class TMyIniFile {
  public:
    // The executable's path with the extension ".ini", detected character code.
    TMyIniFile();
    // The executable's path with the extension ".ini", read and written in the code.
    explicit TMyIniFile(TMyCharCode code);
    explicit TMyIniFile(const std::wstring& fileName);
    TMyIniFile(const std::wstring& fileName, TMyCharCode code);
    // Writes the file once when something was written (UpdateFile of this class).
    virtual ~TMyIniFile();
    TMyIniFile(const TMyIniFile&) = delete;
    TMyIniFile& operator=(const TMyIniFile&) = delete;

    const std::wstring& FileName() const { return F_sFileName; }
    void SetFileName(const std::wstring& fileName);
    // When true the file is never written.
    bool Debug() const { return F_bDebug; }
    void SetDebug(bool value) { F_bDebug = value; }
    TMyCharCode WriteCharCode() const { return F_cdWriteCharCode; }
    void SetWriteCharCode(TMyCharCode code) { F_cdWriteCharCode = code; }
    // The code the file was found in.
    TMyCharCode ReadCharCode() const { return F_cdReadCharCode; }

    // Writes the file when something was written since the last save; true when it was written.
    virtual bool UpdateFile();
    virtual bool SectionExists(std::wstring_view section);
    // The names of the sections in the file image, in file order (not a section that so far
    // exists only in the cache).
    virtual void ReadSections(TMyWStrings& list);
    virtual void ReadSection(std::wstring_view section, TMyWStrings& list);  // the entry names
    virtual void EraseSection(std::wstring_view section);
    virtual void ReadSectionValues(std::wstring_view section, TMyWStrings& list);
    virtual void WriteSectionValues(std::wstring_view section, TMyWStrings& list);
    virtual void ReadSectionValues(std::wstring_view section, TStringList& list);
    virtual void WriteSectionValues(std::wstring_view section, TStringList& list);
    // All lines of a section as they stand (the cache, cleaned, when it is the current one).
    virtual void ReadSectionText(std::wstring_view section, TMyWStrings& list);
    // Replaces the section by the lines as they stand.
    virtual void WriteSectionText(std::wstring_view section, TMyWStrings& list);
    virtual void ReadSectionText(std::wstring_view section, TStringList& list);
    virtual void WriteSectionText(std::wstring_view section, TStringList& list);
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
    void ReadSectionIndex(TMyWStrings& list) const;

    // ---- Compound values: several keys named key + suffix in one section ----
    TRect ReadRect(std::wstring_view section, std::wstring_view key, const TRect& defaultValue);
    void WriteRect(std::wstring_view section, std::wstring_view key, const TRect& value);
    TPoint ReadPoint(std::wstring_view section, std::wstring_view key, const TPoint& defaultValue);
    void WritePoint(std::wstring_view section, std::wstring_view key, const TPoint& value);
    SIZE ReadSize(std::wstring_view section, std::wstring_view key, const SIZE& defaultValue);
    void WriteSize(std::wstring_view section, std::wstring_view key, const SIZE& value);
    void WriteBoundsRect(std::wstring_view section, std::wstring_view key, const TRect& rect);
    // The control's bounds under its name, its current bounds as the default ("Bounds" section
    // in the forms without a section).
    TRect ReadBoundsRect(std::wstring_view section, const IMyIniControl& control);
    void WriteBoundsRect(std::wstring_view section, const IMyIniControl& control);
    TRect ReadBoundsRect(const IMyIniControl& control);
    void WriteBoundsRect(const IMyIniControl& control);
    // The stored bounds of a form (FromStored), their size brought into the form's limits,
    // moved into the work area of the monitor nearest to them.
    TRect ReadMonitorBoundsRect(std::wstring_view section, const IMyIniControl& form);
    TRect ReadMonitorBoundsRect(const IMyIniControl& form);
    void SetMonitorBoundsRect(std::wstring_view section, IMyIniControl& form);
    void SetMonitorBoundsRect(IMyIniControl& form);
    // Reads a font onto the given one: each missing entry keeps the current part.
    void SetFont(std::wstring_view section, std::wstring_view key, TMyFontInfo& font);
    void WriteFont(std::wstring_view section, std::wstring_view key, const TMyFontInfo& font);
    // The same on a control's font, when it has one.
    void SetFont(std::wstring_view section, std::wstring_view key, IMyIniControl& control);
    void WriteFont(std::wstring_view section, std::wstring_view key, const IMyIniControl& control);
    void SetFont(std::wstring_view section, IMyIniControl& control);
    void WriteFont(std::wstring_view section, const IMyIniControl& control);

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
    void CleanSectionLines(TMyWStrings& list) const;
    void LoadSectionLines(std::wstring_view section, TMyWStrings& list, bool raw);
    void SelectSection(std::wstring_view section);
    void WriteBackSection();
    void StoreSection(std::wstring_view section, TMyWStrings& lines, bool raw);
    void DropSectionCache();
    std::wstring ImageText() const;

    std::wstring F_sFileName;
    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<size_t>> index_;
    size_t lastLive_ = 0;
    TMyNewLine newLine_ = nlCRLF;
    std::wstring F_sSection;
    TMyWStrings F_slSectionData;
    bool F_bSectionModified = false;
    bool F_bModified = false;
    bool F_bDebug = false;
    TMyCharCode F_cdRequestedCode = cdAuto;
    TMyCharCode F_cdReadCharCode = cdAuto;
    TMyCharCode F_cdWriteCharCode = cdAuto;
};

}  // namespace storage
