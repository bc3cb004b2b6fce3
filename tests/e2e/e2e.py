#!/usr/bin/env python3
"""End-to-end suite: the real Kelvo.exe under Wine, driven as a user would with the pointer and
the keyboard (xdotool), read back from the clipboard (xclip) and from its INI file after exit.
Runs on the display of tools/wine-session; prints one line per scenario and a summary; exits
non-zero when any scenario fails. KELVO_E2E_ONLY=name1,name2 runs only the scenarios named.

The scenarios live in modules by theme (user_scenarios, code_pages, grid_drawing, command_line,
messages, messages_window, changes, highlight, live_view, hostile, reentry, high_dpi, properties,
list_command, window_list)
on what they share (scene) and on what drives Wine and the display (driver)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import changes  # noqa: E402
import code_pages  # noqa: E402
import dark_mode  # noqa: E402
import column_fit  # noqa: E402
import command_line  # noqa: E402
import grid_drawing  # noqa: E402
import high_dpi  # noqa: E402
import highlight  # noqa: E402
import hostile  # noqa: E402
import list_command  # noqa: E402
import live_view  # noqa: E402
import messages  # noqa: E402
import messages_window  # noqa: E402
import properties  # noqa: E402
import reentry  # noqa: E402
import selector_copy  # noqa: E402
import user_scenarios as user  # noqa: E402
import window_list  # noqa: E402
import window_change  # noqa: E402
from scene import Suite  # noqa: E402

# In this order: the user scenarios share the fixture, each with a tool of its own, and the
# hostile ones share a tool of their own.
SCENARIOS = (
    user.first_start_live_capture_and_tree, user.copy_handle_cells, user.filters,
    user.pause_and_size_fit, user.column_menu, user.gestures_and_api_window, user.version_dialog,
    user.exit_saves_and_restart_restores, user.shift_ctrl_skips_settings, user.held_clipboard,
    code_pages.settings_in_other_code_pages,
    grid_drawing.what_the_grid_draws,
    command_line.command_line_over_the_fixture, command_line.command_line_over_notepad,
    command_line.command_line_hung_window,
    messages.messages_typed_into_notepad, messages.messages_bad_options,
    messages.messages_ctrl_c_and_closed_pipe,
    messages_window.messages_window_over_notepad, messages_window.messages_window_rows_at_192_dpi,
    changes.diff_over_the_fixture, changes.live_marks_on_the_screen,
    dark_mode.dark_mode_on_the_screen,
    highlight.highlight_over_notepad,
    live_view.refresh_at_rest, live_view.stay_on_top_stacking,
    hostile.hung_window, hostile.absurd_lengths, hostile.items_changing_length,
    hostile.churn_for_a_minute, hostile.five_thousand_windows,
    hostile.long_texts_over_many_windows, hostile.random_ini_at_start,
    hostile.kill_during_save, reentry.messages_inside_a_capture,
    high_dpi.high_dpi_sizes, high_dpi.main_scenario_at_192_dpi,
    properties.properties_window_close_and_restart, properties.properties_over_notepad,
    selector_copy.selectors_over_notepad,
    list_command.list_find_over_notepad,
    column_fit.column_fit,
    window_list.window_list_over_notepad_and_fixture,
    window_change.hide_notepad_edit_from_the_menu,
    window_change.set_notepad_title_from_the_command_line,
)


def main():
    suite = Suite()
    only = os.environ.get("KELVO_E2E_ONLY", "").split(",")
    unknown = set(only) - {""} - {scenario.__name__ for scenario in SCENARIOS}
    if unknown:
        # A misspelt name would otherwise run nothing and pass.
        print(f"e2e: no scenario named {', '.join(sorted(unknown))}", flush=True)
        return 2
    for scenario in SCENARIOS:
        if only == [""] or scenario.__name__ in only:
            suite.scenario(scenario)
    for attr in ("tool_main", "tool_hostile", "fixture"):
        obj = getattr(suite, attr, None)
        if obj:
            obj.stop()
    passed = sum(ok for _, ok in suite.results)
    print(f"\ne2e: {passed} of {len(suite.results)} scenarios passed", flush=True)
    return 0 if passed == len(suite.results) else 1


if __name__ == "__main__":
    sys.exit(main())
