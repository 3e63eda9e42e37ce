#pragma once
// The grid benchmarks' cell texts: a fixed pool of 8-character words from a seeded generator, so every
// benchmark (and both sides of a comparison) fills its cells with the same strings.
#include <random>
#include <string>
#include <vector>

namespace orvex::bench {

inline constexpr int CellWordPool = 4096;

inline const std::vector<std::string>& CellWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list;
        std::mt19937 random(7);
        for (int i = 0; i < CellWordPool; ++i) {
            std::string word(8, 'a');
            for (char& c : word) c = static_cast<char>('a' + random() % 26);
            list.push_back(word);
        }
        return list;
    }();
    return words;
}

}  // namespace orvex::bench
