// Writes the conversion table's pair list from OpenCC's simplified-to-traditional character
// dictionary and its Taiwan variants. Run at development time through the build target
// update_conversion_pairs:
//   make_conversion_pairs <opencc_dict> <STCharacters.ocd2> <TWVariants.ocd2> <output> [note]
#include <cstdio>
#include <string>

#include "platform/file_io.h"
#include "tools/conversion_pairs.h"

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr,
                 "usage: %s <opencc_dict> <STCharacters.ocd2> <TWVariants.ocd2> <output> [note]\n",
                 argv[0]);
    return 2;
  }
  std::string error;
  const auto pairs = tvl::GenerateConversionPairs(argv[1], argv[2], argv[3], &error);
  if (!pairs) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  const std::string text = tvl::FormatPairList(*pairs, argc == 6 ? argv[5] : "OpenCC");
  if (!tvl::WriteFileAtomic(argv[4], tvl::AsBytes(text), &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[4], error.c_str());
    return 1;
  }
  std::printf("%zu pairs written to %s\n", pairs->size(), argv[4]);
  return 0;
}
