// The operating system's credential store: one FTP password per calendar
// settings file, held in the Secret Service of the logged-in user.
#pragma once

#include <functional>
#include <string>

// Called over and over while the store is asked (a prompt of the service may
// wait for the user), so the windows keep redrawing. Not set: nothing is called.
extern std::function<void()> CredentialPumpHook;

// Seconds one look-up, store or removal may take, a prompt of the service
// included. A prompt dismissed, or not answered by then, counts as no Secret
// Service: from then on passwords are held in memory for the run. A prompt
// not answered in time stays up, and its answer is not waited for.
extern int CredentialTimeout;

// What a look-up found.
struct TPasswordLookup {
  std::string Password;  // the password stored, empty when none is
  // Empty when the store gave its answer; otherwise why it cannot give the
  // password (the keyring stayed locked, it did not answer in time, there is
  // no store), in words for the user. Password is empty then.
  std::string Unavailable;
};

// Stores password as the entry of the settings file osPath, keyed by its
// ResolvedPath, so that two spellings of one file give one entry; an empty
// password removes the entry.
void StorePassword(const std::string& osPath, const std::string& password);
// The password stored for osPath. An entry in a locked keyring is unlocked
// through the service's prompt.
TPasswordLookup LookupPassword(const std::string& osPath);
void RemovePassword(const std::string& osPath);
// Each throws Exception when a service that answered before fails, and when
// it is called from the pump hook while the store is being asked.

// Whether a call of the store is waiting for its answer (and pumping).
bool CredentialCallWaiting();

// Where no Secret Service answers, passwords are held in memory for the run,
// and this notice is told once (the windows show it). Never given a password.
void SetCredentialNotice(std::function<void(const std::string&)> notice);

// The libsecret that the first call opens (its soname); tests name another.
extern std::string CredentialLibraryName;

// Tests: forget the in-memory fallback and the answer of the last probe;
// the next call opens CredentialLibraryName.
void ResetCredentialStoreForTests();
