#pragma once
// The main form's icons: 28 images drawn for this program (data/icons),
// compiled in. Each sits in a named holder; the three image lists of the
// form take them by holder name, and a list position is the image index
// that the catalog markup refers to.
#include <QImage>

#include <array>
#include <string>

struct stFormIcon {
    const char* holder;     // the holder's name, "imgIcon_..."
    const char* const* xpm; // the image
};

// The 28 holders in the form's order.
const std::array<stFormIcon, 28>& FormIcons();

// The holders of each image list, in list order. In the tree list the
// warning mark (5) comes before the error mark (6).
extern const std::array<const char*, 8> kTreeImageHolders;
extern const std::array<const char*, 18> kToolBarImageHolders;
extern const std::array<const char*, 2> kLargeImageHolders;

// The image of a holder; a null image for an unknown name.
QImage FormIconImage(const std::string& holder);
