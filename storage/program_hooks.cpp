#include "storage/program_hooks.h"

#include <windows.h>

#include <utility>

#include "storage/app_link.h"

namespace storage {
namespace {

constexpr unsigned long long kIdleIntervalMs = 50;

IdleHandler& Idle() {
    static IdleHandler handler;
    return handler;
}

ErrorSink& Errors() {
    static ErrorSink sink;
    return sink;
}

NoticeSink& Notices() {
    static NoticeSink sink;
    return sink;
}

void DebugOutput(const std::wstring& line) {
    OutputDebugStringW((line + L"\n").c_str());
}

}  // namespace

IdleHandler SetIdleHandler(IdleHandler handler) {
    return std::exchange(Idle(), std::move(handler));
}

void RunIdleHandler() {
    if (Idle()) Idle()();
}

void IdlePacer::Step() {
    const unsigned long long now = GetTickCount64();
    if (next_ == 0) {
        next_ = now + kIdleIntervalMs;
    } else if (now >= next_) {
        RunIdleHandler();
        next_ = GetTickCount64() + kIdleIntervalMs;
    }
}

ErrorSink SetErrorSink(ErrorSink sink) {
    return std::exchange(Errors(), std::move(sink));
}

void ReportError(const std::wstring& message) {
    try {
        const std::wstring caption = ProductNameCaption();
        if (Errors()) {
            Errors()(message, caption);
        } else {
            DebugOutput(caption + L": " + message);
        }
    } catch (...) {
        // The report is the end of an error's way; failing to give it has nowhere else to go.
    }
}

NoticeSink SetNoticeSink(NoticeSink sink) {
    return std::exchange(Notices(), std::move(sink));
}

void Notify(Notice notice) {
    try {
        if (Notices()) {
            Notices()(notice);
        } else {
            DebugOutput(notice == Notice::ReadFailed ? L"storage: a file was not read"
                                                     : L"storage: a text did not decode");
        }
    } catch (...) {
        // As for errors.
    }
}

}  // namespace storage
