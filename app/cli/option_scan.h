#pragma once
// The walk over a command's arguments that every command of the command line shares: options
// as "--name value" or "--name=value", each at most once, and help only where an option can
// stand, so that an option's value is never taken for another option (--title -h searches
// for "-h").
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

template <typename Option>
struct OptionEntry {
    const wchar_t* name;
    Option option;
    bool takesValue;
};

[[nodiscard]] inline bool IsHelpArgument(const std::wstring& arg) {
    return arg == L"--help" || arg == L"-h" || arg == L"-?" || arg == L"/?";
}

template <typename Option, size_t N>
[[nodiscard]] const OptionEntry<Option>* FindOption(const OptionEntry<Option> (&table)[N],
                                                    const std::wstring& name) {
    for (const OptionEntry<Option>& entry : table) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// Whether a help option stands where an option can stand.
template <typename Option, size_t N>
[[nodiscard]] bool AsksForHelp(const std::vector<std::wstring>& args,
                               const OptionEntry<Option> (&table)[N]) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (IsHelpArgument(args[i])) return true;
        const OptionEntry<Option>* entry = FindOption(table, args[i]);
        if (entry && entry->takesValue) ++i;  // "--name=value" is no name: it is not found
    }
    return false;
}

// Hands every option with its value ("" for none) to `apply`, in order, until `failed()` says
// that applying one found an error; the options met go into `seen`. Returns the first error of
// the arguments' form, empty when there was none.
template <typename Option, size_t N, typename Apply, typename Failed>
[[nodiscard]] std::wstring ScanOptions(const std::vector<std::wstring>& args,
                                       const OptionEntry<Option> (&table)[N],
                                       std::set<Option>& seen, Apply apply, Failed failed) {
    for (size_t i = 0; i < args.size() && !failed(); ++i) {
        std::wstring name = args[i];
        std::optional<std::wstring> value;
        if (name.rfind(L"--", 0) == 0) {
            if (const size_t eq = name.find(L'='); eq != std::wstring::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const OptionEntry<Option>* entry = FindOption(table, name);
        if (!entry) {
            return name.rfind(L"-", 0) == 0 ? L"unknown option: " + name
                                            : L"unexpected argument: " + args[i];
        }
        if (!seen.insert(entry->option).second) return name + L" is given twice";
        if (entry->takesValue && !value) {
            if (i + 1 >= args.size()) return name + L" needs a value";
            value = args[++i];
        } else if (!entry->takesValue && value) {
            return name + L" takes no value";
        }
        apply(entry->option, value.value_or(L""));
    }
    return L"";
}

}  // namespace app
