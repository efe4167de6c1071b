// The operating system's credential store: one FTP password per calendar
// settings file, kept in the Secret Service of the logged-in user.
#pragma once

#include <functional>
#include <string>

// Called over and over while the store is asked (a prompt of the service may
// wait for the user), so the windows keep redrawing. Not set: nothing is called.
extern std::function<void()> CredentialPumpHook;

// Seconds one look-up, keep or removal may take, a prompt of the service
// included. A prompt dismissed, or not answered by then, counts as no Secret
// Service: from then on passwords are kept in memory for the run.
extern int CredentialTimeout;

// The identity of a settings file in the store: its canonical absolute path,
// so that two spellings of one file give one entry.
std::string CredentialKey(const std::string& osPath);

// Keeps password as the entry of the settings file osPath; an empty password
// removes the entry.
void KeepPassword(const std::string& osPath, const std::string& password);
// The password kept for osPath, or an empty text when there is none.
std::string LookupPassword(const std::string& osPath);
void RemovePassword(const std::string& osPath);
// Each throws Exception when a service that answered before fails, and when
// it is called from the pump hook while the store is being asked.

// Where no Secret Service answers, passwords are kept in memory for the run,
// and this notice is told once (the windows show it). Never given a password.
void SetCredentialNotice(std::function<void(const std::string&)> notice);

// Tests: forget the in-memory fallback and the answer of the last probe;
// library names the Secret Service's client library to open at the next use.
void ResetCredentialStoreForTests(const std::string& library = "libsecret-1.so.0");
