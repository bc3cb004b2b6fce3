#include "common/errors.h"

#include <exception>
#include <new>

#include "common/text.h"

std::wstring CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return L"メモリが不足しています";
    } catch (const std::exception& e) {
        std::wstring text = Utf8ToWide(e.what());
        return text.empty() ? L"エラーが発生しました" : text;
    } catch (...) {
        return L"不明なエラーが発生しました";
    }
}
