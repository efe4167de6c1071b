// Shared libraries that only some commands need (libcurl, libsecret), opened
// at their first use: linked, every start of the programs would load them and
// the many libraries they bring along, which most runs never use.
#pragma once

#include <functional>
#include <string>

// The functions of a library being opened, found by name.
class TLibrarySymbols {
 public:
  explicit TLibrarySymbols(void* library) : library_(library) {}
  // function gets the library's function name, or null where it has none.
  template <class TFunction>
  void Find(TFunction& function, const char* name) {
    function = reinterpret_cast<TFunction>(Address(name));
  }
  // The loader's reason for the first function not found; empty while none is.
  const std::string& Missing() const { return missing_; }

 private:
  void* Address(const char* name);
  void* library_;
  std::string missing_;
};

// Opens the library file (a soname) and lets find fill the caller's table of
// its functions. False, with the loader's reason (naming the file or the
// function), when the file cannot be opened or lacks a function: it is closed
// again then, and a later call tries anew. A library opened whole stays open
// to the end of the run.
bool OpenLibrary(const std::string& file, const std::function<void(TLibrarySymbols&)>& find, std::string& reason);
