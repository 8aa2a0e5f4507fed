/*
 * Stores images at one fixed size, scaling any that differ on Add, and returns them by index.
 */
#include "ui/grid/imagelist.h"

int cuiImageList::Add(const QImage& image)
{
    images_.push_back(image.size() == QSize(width_, height_) ? image : image.scaled(width_, height_));
    return Count() - 1;
}

const QImage* cuiImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &images_[static_cast<std::size_t>(index)];
}
