// Small file helpers: the byte-for-byte copy and the attribute test.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint16_t faDirectory = 16;

// Copies Source to Dest, or into the folder Dest under Source's file name.
// Throws EFOpenError "Cannot open file %s" or EFCreateError "Cannot create file %s".
void CopyFileTo(const std::string& Source, const std::string& Dest);
// True when every bit of Attributes is set for FileName; a name whose
// attributes cannot be read has none.
bool FileHasAttributes(const std::string& FileName, uint16_t Attributes);
