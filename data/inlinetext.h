// Rows of 8-bit texts of a fixed maximum length held inside their record, for
// the notes table: two rows of ten texts in each of 1000 records. Kept in
// place rather than on the heap, a row's texts lie together, a load copies
// each straight into its place, and an empty row is known by its lengths
// alone. Longer input is cut without a message.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A text of a record read in place, for as long as the record is unchanged.
class TTextView : public std::string_view {
 public:
  TTextView(std::string_view text) : std::string_view(text) {}
  std::string str() const { return std::string(*this); }
};

// Where a row keeps its lengths: before its texts or after them, so that a
// record can place them next to the lengths of its other texts.
enum class TLengthsAt { BeforeTexts, AfterTexts };

template <std::size_t Count, std::size_t N, TLengthsAt Place>
struct TInlineTextsStore;
template <std::size_t Count, std::size_t N>
struct TInlineTextsStore<Count, N, TLengthsAt::BeforeTexts> {
  std::array<uint8_t, Count> sizes = {};
  std::array<std::array<char, N>, Count> data = {};
};
template <std::size_t Count, std::size_t N>
struct TInlineTextsStore<Count, N, TLengthsAt::AfterTexts> {
  std::array<std::array<char, N>, Count> data = {};
  std::array<uint8_t, Count> sizes = {};
};

// Count texts of at most N bytes each, their lengths side by side.
template <std::size_t Count, std::size_t N, TLengthsAt Place = TLengthsAt::BeforeTexts>
class TInlineTexts {
  static_assert(N <= 255, "a length is held in one byte");

 public:
  static constexpr std::size_t Capacity = N;

  // One text of the row, to read or to set.
  class reference {
   public:
    reference& operator=(std::string_view text) {
      *size_ = static_cast<uint8_t>(std::min(text.size(), N));
      if (*size_ != 0) std::memmove(data_, text.data(), *size_);  // an empty view may have no address
      return *this;
    }
    reference& operator=(const reference& other) { return *this = other.view(); }
    void Clear() { *size_ = 0; }
    std::string_view view() const { return {data_, *size_}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return *size_ == 0; }
    std::size_t size() const { return *size_; }
    friend bool operator==(const reference& a, std::string_view b) { return a.view() == b; }

   private:
    friend class TInlineTexts;
    reference(uint8_t* size, char* data) : size_(size), data_(data) {}
    uint8_t* size_;
    char* data_;
  };

  // The texts in order, as read-only views.
  class const_iterator {
   public:
    TTextView operator*() const { return texts_->view(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator&) const = default;

   private:
    friend class TInlineTexts;
    const_iterator(const TInlineTexts* texts, std::size_t index) : texts_(texts), index_(index) {}
    const TInlineTexts* texts_;
    std::size_t index_;
  };

  reference operator[](std::size_t k) { return reference(&store_.sizes[k], store_.data[k].data()); }
  TTextView operator[](std::size_t k) const { return view(k); }
  std::string_view view(std::size_t k) const { return {store_.data[k].data(), store_.sizes[k]}; }
  static constexpr std::size_t size() { return Count; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count); }

  void Clear() { store_.sizes.fill(0); }

  friend bool operator==(const TInlineTexts& a, const TInlineTexts& b) {
    for (std::size_t k = 0; k < Count; ++k) {
      if (a.view(k) != b.view(k)) return false;
    }
    return true;
  }

 private:
  TInlineTextsStore<Count, N, Place> store_;
};
