#pragma once
// A canvas that records what is drawn on it, with fixed metrics: each byte of
// a text is half the font's pixel height wide (rounded up), and a line of text
// is the pixel height + 2 high. Drawing code is tested against its record.
#include <string>
#include <vector>

#include "ui/grid/canvas.h"

class cuiRecordingCanvas : public cuiCanvas {
public:
    enum class OpKind { Fill, Text, Line, Polygon, Image, Clip };

    struct Op {
        OpKind kind = OpKind::Fill;
        cuiRect rect;                  // Fill: the rectangle; Text: its clip; Clip: the limit
        bool clipped = false;          // Text drawn by TextRect; Clip set (else lifted)
        int x = 0;                     // Text, Image: position; Line: start
        int y = 0;
        int x2 = 0;                    // Line: end
        int y2 = 0;
        std::string text;              // Text
        ColorValue color = 0;          // Fill, Polygon: brush; Text: font colour; Line: pen
        ColorValue penColor = 0;       // Polygon
        int penWidth = 0;              // Line, Polygon
        bool xorMode = false;          // Line
        bool brushClear = false;       // Text, Polygon
        stFont font;                   // Text
        int index = -1;                // Image
        std::vector<cuiPoint> points;  // Polygon
    };

    explicit cuiRecordingCanvas(int pixelsPerInch = kScreenPixelsPerInch) : ppi_(pixelsPerInch) {}

    const std::vector<Op>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }
    // The recorded operations of one kind, in order.
    std::vector<Op> OpsOf(OpKind kind) const;

    void FillRect(const cuiRect& rect) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void Polygon(std::span<const cuiPoint> points) override;
    void DrawImage(const cuiImageList& images, int index, int x, int y) override;
    void SetClipRect(const std::optional<cuiRect>& rect) override;
    int PixelsPerInch() const override { return ppi_; }

    int ByteWidth() const;
    int LineHeight() const;

protected:
    void DrawText(int x, int y, std::string_view text, const cuiRect* clip) override;
    void DrawLine(cuiPoint from, cuiPoint to) override;

private:
    int ppi_;
    std::vector<Op> ops_;
};
