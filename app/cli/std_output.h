#pragma once
// Where the command line writes: standard output and standard error of the process, whatever
// they are, in UTF-8 without a byte order mark.
#include <string_view>

namespace app {

// A place to write UTF-8 text: a standard stream of the process, or a test's string.
class TextSink {
  public:
    virtual ~TextSink() = default;
    // False when the text could not be written whole.
    virtual bool Write(std::string_view utf8) = 0;
};

enum class StdStream { Output, Error };

// A standard stream of the process. A console gets the text as UTF-16 through WriteConsoleW,
// so that it shows every character whatever the console's code page; a file or a pipe gets the
// UTF-8 bytes as they are. A GUI-subsystem program started from a console without redirection
// has no standard handles: it then writes to the console of the process that started it
// (AttachConsole), which shows the text, though only after that console's prompt has come back.
class StdSink final : public TextSink {
  public:
    explicit StdSink(StdStream stream) : stream_(stream) {}
    bool Write(std::string_view utf8) override;

  private:
    StdStream stream_;
};

}  // namespace app
