#pragma once
// The user-facing text of an exception, for the error dialogs.
#include <string>

// The message of the exception being handled; call only inside a catch block.
std::wstring CurrentExceptionMessage();
