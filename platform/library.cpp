// Shared libraries opened at their first use.
#include "platform/library.h"

#include <dlfcn.h>

// Clears any earlier loader error first, so the message read after a failed lookup belongs to this
// name alone.
void* TLibrarySymbols::Address(const char* name) {
  ::dlerror();
  void* const address = ::dlsym(library_, name);
  // Only the first missing function's reason is kept; a null address counts as missing even when
  // the loader reports no error.
  if (!address && missing_.empty()) {
    const char* error = ::dlerror();
    missing_ = error ? error : std::string(name) + " is missing";
  }
  return address;
}

bool OpenLibrary(const std::string& file, const std::function<void(TLibrarySymbols&)>& find, std::string& reason) {
  void* const library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = ::dlerror();
    reason = error ? error : "unknown error";
    return false;
  }
  TLibrarySymbols symbols(library);
  find(symbols);
  if (symbols.Missing().empty()) return true;
  reason = symbols.Missing();
  ::dlclose(library);
  return false;
}
