#pragma once
// A list of equally sized images, drawn by index (tree and mark images).
#include <QImage>

#include <vector>

class cuiImageList {
public:
    cuiImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds the image (scaled to the list's size when it differs); its index.
    int Add(const QImage& image);
    // The image at index, or null when there is none.
    const QImage* Image(int index) const;

private:
    int width_;
    int height_;
    std::vector<QImage> images_;
};
