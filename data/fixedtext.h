// An 8-bit text with a fixed maximum length: longer input is cut without a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every assignment cuts the held text to at most N bytes and Append stops at N, so size() never
// exceeds Capacity.
template <std::size_t N>
class TFixedText {
 public:
  static constexpr std::size_t Capacity = N;

  TFixedText() = default;
  TFixedText(std::string_view text) { *this = text; }
  TFixedText(const char* text) : TFixedText(std::string_view(text)) {}
  TFixedText(const std::string& text) : TFixedText(std::string_view(text)) {}

  TFixedText& operator=(std::string_view text) {
    // For example with N = 20, a 25-byte month name keeps its first 20 bytes.
    text_.assign(text.substr(0, N));
    return *this;
  }
  TFixedText& operator=(const char* text) { return *this = std::string_view(text); }
  TFixedText& operator=(const std::string& text) { return *this = std::string_view(text); }

  // Appends c unless the text is full; true when it was appended.
  bool Append(char c) {
    if (text_.size() >= N) return false;
    text_.push_back(c);
    return true;
  }
  void Clear() { text_.clear(); }

  const std::string& str() const { return text_; }
  // These conversions hand out the held text itself, so a TFixedText can be read wherever a
  // std::string or string_view is expected.
  operator const std::string&() const { return text_; }
  operator std::string_view() const { return text_; }
  const char* c_str() const { return text_.c_str(); }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }

  friend bool operator==(const TFixedText& a, const TFixedText& b) = default;
  friend bool operator==(const TFixedText& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string text_;
};

// The joined result is a plain std::string and is not cut to N.
template <std::size_t N>
std::string operator+(const std::string& a, const TFixedText<N>& b) { return a + b.str(); }
template <std::size_t N>
std::string operator+(const TFixedText<N>& a, const std::string& b) { return a.str() + b; }
template <std::size_t N>
std::string operator+(const char* a, const TFixedText<N>& b) { return a + b.str(); }
template <std::size_t N>
std::string operator+(const TFixedText<N>& a, const char* b) { return a.str() + b; }
