/*
 * Splits parameter text at its first space into a trimmed command word, then reads the
 * comma-separated fields after it as trimmed arguments, which GetArg returns by index.
 */
#include "catalog/scrblock.h"

#include "base/textutil.h"

cmcScrBlock::cmcScrBlock(std::string_view text)
{
    const std::size_t space = text.find(' ');
    word_ = std::string(text.substr(0, space));
    TrimBlanks(word_);
    if (space == std::string_view::npos)
        return;
    // The rest starts at the space itself, so the first field carries a leading blank that the
    // trimming below removes.
    const std::string_view rest = text.substr(space);
    for (int n = 0;; ++n) {
        std::optional<std::string> field = GetField(rest, ',', n);
        if (!field)
            break;
        args_.push_back(std::move(TrimBlanks(*field)));
    }
}

std::string cmcScrBlock::GetArg(int i) const
{
    if (i < 0 || i >= GetArgCount())
        return {};
    return args_[static_cast<std::size_t>(i)];
}
