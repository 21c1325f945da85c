// Arrays of words placed at a chosen offset within a page.
//
// A processor takes a load whose address matches, in its low 12 bits, that
// of a store still in flight for one that depends on it, and waits. The
// rows are stepped in place while the masks are read beside them, so a
// mask that lay at about the same place within a page as the row would
// make every few loads wait; that once made one thread of two half again
// as slow as the other. Rows and masks therefore start half a page apart.
#ifndef VRELSDIFF_DIFF_ALIGNED_WORDS_H_
#define VRELSDIFF_DIFF_ALIGNED_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace diff {

inline constexpr std::size_t kPageBytes = 4096;
inline constexpr std::size_t kRowOffset = 0;
inline constexpr std::size_t kMaskOffset = kPageBytes / 2;

// `count` words, each `fill`, the first at `offset` bytes past a page
// boundary.
class AlignedWords {
 public:
  AlignedWords() = default;
  AlignedWords(std::size_t count, std::uint64_t fill, std::size_t offset)
      : storage_(count + kPageBytes / sizeof(std::uint64_t), fill) {
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
    const std::size_t skip =
        (offset + kPageBytes - base % kPageBytes) % kPageBytes;
    words_ = storage_.data() + skip / sizeof(std::uint64_t);
    size_ = count;
  }

  AlignedWords(AlignedWords&&) = default;
  AlignedWords& operator=(AlignedWords&&) = default;
  AlignedWords(const AlignedWords&) = delete;
  AlignedWords& operator=(const AlignedWords&) = delete;

  std::uint64_t* data() { return words_; }
  const std::uint64_t* data() const { return words_; }
  std::size_t size() const { return size_; }

 private:
  std::vector<std::uint64_t> storage_;
  std::uint64_t* words_ = nullptr;
  std::size_t size_ = 0;
};

// Words per mask in an array of masks, so that every mask of the array
// lies at the same place within a page as the first.
inline std::size_t page_stride(std::size_t words) {
  const std::size_t page_words = kPageBytes / sizeof(std::uint64_t);
  return (words + page_words - 1) / page_words * page_words;
}

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ALIGNED_WORDS_H_
