// Shared libraries that only some commands need (libcurl, libsecret), opened
// at their first use.
#pragma once

#include <functional>
#include <string>

// Opened late, not linked: every start of the programs would load them and
// the many libraries they bring along, which most runs never use.

// Finds the functions of a library being opened, by name.
class TLibrarySymbols {
 public:
  explicit TLibrarySymbols(void* library) : library_(library) {}
  // Sets function to the library's function name, or to null where it has none.
  template <class TFunction>
  void Find(TFunction& function, const char* name) {
    function = reinterpret_cast<TFunction>(Address(name));
  }
  // Why the first function not found is missing; empty while none is.
  const std::string& Missing() const { return missing_; }

 private:
  void* Address(const char* name);
  void* library_;
  std::string missing_;
};

// Opens the library file (the soname the build found, or a name a test gives)
// and lets find fill the caller's table of its functions. False, with the
// reason (the system loader's text, naming the file or the function missing),
// when the file cannot be opened or lacks one of them; it is closed again
// then, and a later call tries anew. A library opened whole stays open to the
// end of the run.
bool OpenLibrary(const std::string& file, const std::function<void(TLibrarySymbols&)>& find, std::string& reason);
