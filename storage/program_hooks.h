#pragma once
// What the program installs into the storage library, which has no user interface of its own:
// an idle handler that long loops call (the program lets its pending window messages in there),
// a sink for the errors the library reports (the program shows them to the user), and a sink for
// its notices (the program sounds them). Each is installed once, when the program starts, before
// any other thread uses the library. Without them nothing is let in, and errors and notices go
// only to the debugger's output.
#include <functional>
#include <string>

namespace storage {

using IdleHandler = std::function<void()>;
// Installs the idle handler (an empty one removes it); returns the previous one.
IdleHandler SetIdleHandler(IdleHandler handler);

// Calls the idle handler now, when there is one.
void RunIdleHandler();

// Calls the idle handler from inside a long loop at most every 50 ms: letting messages in costs
// tens of microseconds under some systems, too much for once per line or per exchange.
class IdlePacer {
  public:
    void Step();

  private:
    unsigned long long next_ = 0;
};

// The caption is the program's product name (ProductNameCaption).
using ErrorSink = std::function<void(const std::wstring& message, const std::wstring& caption)>;
// Installs the error sink (an empty one removes it); returns the previous one.
ErrorSink SetErrorSink(ErrorSink sink);

// Reports an error of the library to the sink. Nothing leaves: a sink that fails has nowhere
// else to report to.
void ReportError(const std::wstring& message);

// What the library lets the user know besides errors.
enum class Notice {
    ReadFailed,    // a file could not be read, or is too large to be held as text
    NotDecodable,  // the bytes read do not all decode in the file's character code
};

using NoticeSink = std::function<void(Notice notice)>;
// Installs the notice sink (an empty one removes it); returns the previous one.
NoticeSink SetNoticeSink(NoticeSink sink);

// Gives a notice to the sink. Nothing leaves.
void Notify(Notice notice);

}  // namespace storage
