#pragma once
// A sheet's parameter text split into its command word and arguments:
// "RptCH 0,1" gives the word "RptCH" and the arguments "0" and "1".
#include <string>
#include <string_view>
#include <vector>

class cmcScrBlock {
public:
    // The word is the text up to the first space, trimmed of blanks; the rest
    // from that space on is split at "," (never at a second byte of a
    // double-byte character), each argument trimmed of spaces and tabs. A text
    // without a space has no arguments.
    explicit cmcScrBlock(std::string_view text);

    const std::string& GetWord() const { return word_; }
    int GetArgCount() const { return static_cast<int>(args_.size()); }
    // Argument i, or "" when i is outside 0 .. count - 1.
    std::string GetArg(int i) const;

private:
    std::string word_;
    std::vector<std::string> args_;
};
