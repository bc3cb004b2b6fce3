// The message numbers a log keeps out of the ring: exactly those whose group is hidden for every
// class in the log, worked out per class family and compared here with the definition, message
// by message and class by class.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "app/cli/messages_command.h"
#include "capture/messages/message_names.h"
#include "tests/support/test_windows.h"

namespace {

using capture::MessageGroup;
using Groups = std::array<bool, capture::kMessageGroupCount>;

Groups Hidden(std::initializer_list<MessageGroup> groups) {
    Groups hidden{};
    for (MessageGroup group : groups) hidden[static_cast<size_t>(group)] = true;
    return hidden;
}

capture::MessageFilter ByDefinition(const Groups& hidden,
                                    const std::vector<std::wstring>& classes) {
    capture::MessageFilter filter;
    for (uint32_t m = 0; m < 65536; ++m) {
        bool all = true;
        for (const std::wstring& cls : classes)
            all = all && hidden[static_cast<size_t>(capture::GroupOf(m, cls))];
        filter[m] = all;
    }
    return filter;
}

// The first message number on which the two differ, -1 when none.
long FirstDifference(const capture::MessageFilter& a, const capture::MessageFilter& b) {
    for (size_t m = 0; m < a.size(); ++m) {
        if (a[m] != b[m]) return static_cast<long>(m);
    }
    return -1;
}

TEST(RingFilter, HidesWhatEveryClassHidesAndNothingElse) {
    struct Case {
        Groups hidden;
        std::vector<std::wstring> classes;
        size_t atLeastHidden;  // a filter that hides nothing cannot pass by accident
    };
    const std::vector<std::wstring> mixed = {L"",        L"ListBox",         L"combobox",
                                             L"Edit",    L"RICHEDIT50W",     L"SysListView32",
                                             L"MyFrame", L"ToolbarWindow32", L"Button"};
    const Case cases[] = {
        {Hidden({MessageGroup::MouseMove, MessageGroup::Paint}), mixed, 8},
        {Hidden({MessageGroup::Control}), {L"", L"Edit"}, 1},
        {Hidden({MessageGroup::Control, MessageGroup::RegisteredUser}), {L"", L"MyFrame"}, 32768},
        {Hidden({MessageGroup::Control, MessageGroup::RegisteredUser}), mixed, 16384},
        {Hidden({MessageGroup::Other, MessageGroup::Control}), {L"", L"SysTreeView32"}, 256},
        {Hidden({MessageGroup::Other, MessageGroup::Control}), {L"ListBox", L"Static"}, 256},
        // Only controls in the log: their own messages go with the control group.
        {Hidden({MessageGroup::Control}), {L"Edit", L"RichEdit20W"}, 30},
        {Hidden({MessageGroup::Control}), {L"ListBox"}, 30},
        // A control's messages are its own group: hidden by number for the plain class only.
        {Hidden({MessageGroup::Other}), {L"", L"Edit"}, 256},
        {Hidden({MessageGroup::RegisteredUser}), {L"", L"SysListView32"}, 16384},
        {Hidden({MessageGroup::RegisteredUser}), mixed, 16384},
        {Hidden({}), mixed, 0},
    };
    for (const Case& c : cases) {
        const capture::MessageFilter filter = app::FilterForClasses(c.hidden, c.classes);
        EXPECT_EQ(FirstDifference(filter, ByDefinition(c.hidden, c.classes)), -1)
            << "classes " << c.classes.size() << ", hidden " << testing::PrintToString(c.hidden);
        EXPECT_GE(filter.count(), c.atLeastHidden) << c.classes.size();
    }
}

// A thousand classes, nearly all of them unknown to the names: one family, looked at once.
TEST(RingFilter, AThousandClassesOfFewFamilies) {
    std::vector<std::wstring> classes = {L"", L"Edit", L"ListBox"};
    for (int i = 0; i < 997; ++i) classes.push_back(L"KelvoFrame" + std::to_wstring(i));
    const Groups hidden = Hidden({MessageGroup::Control, MessageGroup::RegisteredUser});
    EXPECT_EQ(FirstDifference(app::FilterForClasses(hidden, classes),
                              ByDefinition(hidden, {L"", L"Edit", L"ListBox", L"KelvoFrame1"})),
              -1);
}

// RingFilter over real windows, as the messages window and --messages call it: it never drops a
// message that a window in the log shows (the target, its descendants with `children`, and the
// standard controls, which a log can meet at any time), and it drops at least what every class
// hides.
TEST(RingFilter, OfARealWindowDropsNothingAWindowInTheLogShows) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_USEREX_CLASSES | ICC_INTERNET_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    testing_support::RegisterPlainClass();
    const common::UniqueWindow parent = testing_support::CreateTestWindow({});
    ASSERT_TRUE(parent);
    const wchar_t* childClasses[] = {L"Edit", WC_IPADDRESSW, WC_COMBOBOXEXW};
    for (const wchar_t* cls : childClasses) {
        ASSERT_TRUE(CreateWindowExW(0, cls, L"", WS_CHILD, 0, 0, 100, 20, parent.get(), nullptr,
                                    nullptr, nullptr))
            << testing::PrintToString(std::wstring(cls));
    }
    // The standard controls, and every class the names know: the lower bound drops only what
    // all of them hide.
    const std::vector<std::wstring> standard = {L"Edit",          L"ListBox",    L"ComboBox",
                                                L"Button",        L"Static",     L"ScrollBar",
                                                L"SysListView32", L"RICHEDIT50W"};
    std::vector<std::wstring> every = standard;
    for (const wchar_t* cls :
         {L"", L"ComboBoxEx32", L"SysTreeView32", L"SysTabControl32", L"ToolbarWindow32",
          L"msctls_statusbar32", L"msctls_progress32", L"msctls_trackbar32", L"msctls_updown32",
          L"SysHeader32", L"ReBarWindow32", L"tooltips_class32", L"SysDateTimePick32",
          L"SysMonthCal32", L"SysLink", L"SysPager"})
        every.push_back(cls);
    const Groups hidden = Hidden({MessageGroup::Other, MessageGroup::RegisteredUser});
    const capture::MessageFilter leastDropped = ByDefinition(hidden, every);
    ASSERT_GT(leastDropped.count(), 16000u);
    // The first message the filter drops though `cls` shows it, -1 when none.
    auto firstWrongDrop = [&](const capture::MessageFilter& filter, const std::wstring& cls) {
        for (uint32_t m = 0; m < 65536; ++m) {
            if (filter[m] && !hidden[static_cast<size_t>(capture::GroupOf(m, cls))])
                return static_cast<long>(m);
        }
        return -1L;
    };
    for (const bool children : {false, true}) {
        SCOPED_TRACE(children ? "with children" : "without children");
        const capture::MessageFilter filter = app::RingFilter(hidden, children, parent.get());
        EXPECT_EQ(FirstDifference(filter & leastDropped, leastDropped), -1)
            << "a message every class hides is kept";
        std::vector<std::wstring> inLog = standard;
        inLog.push_back(testing_support::kPlainClass);
        if (children) inLog.insert(inLog.end(), std::begin(childClasses), std::end(childClasses));
        for (const std::wstring& cls : inLog)
            EXPECT_EQ(firstWrongDrop(filter, cls), -1) << testing::PrintToString(cls);
    }
    EXPECT_TRUE(app::RingFilter(Hidden({}), true, parent.get()).none());
}

}  // namespace
