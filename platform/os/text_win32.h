// Conversions at the Win32 edge: the core keeps UTF-8 paths and raw-byte titles.
#pragma once

#include <string>

namespace qm {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// Bytes in the system's 8-bit code page (as game titles stand in their ini files).
std::wstring WidenAnsi(const std::string& bytes);

// The system's wording of a Win32 error number, with `subject` (the file the failure is
// about) in the places the wording leaves for it.
std::string DescribeError(unsigned long code, const std::string& subject = {});

}  // namespace qm
