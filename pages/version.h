// Fixed texts of the program: its version and the maker's web addresses.
#pragma once

inline constexpr const char* VersionText = "Version 4.02 05 February 2002";
// The maker's home page: the pages' Formatter meta tag and maker link, the about box.
inline constexpr const char* MakerWebAddress = "http://www.quillmont.example/";
// The author's wish-list page that the about box opens.
inline constexpr const char* WishListAddress = "http://www.quillmont.example/wishlist.html";
