/*
 * Implements the recording canvas. Every drawing call appends an Op holding its arguments and the
 * pen, brush and font state of that moment. The metric calls derive widths and heights from the
 * font height alone, without measuring any real font.
 */
#include "ui/grid/recording_canvas.h"

#include <cstdlib>

std::vector<cuiRecordingCanvas::Op> cuiRecordingCanvas::OpsOf(OpKind kind) const
{
    std::vector<Op> out;
    for (const Op& op : ops_)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

int cuiRecordingCanvas::ByteWidth() const
{
    // Font heights can be negative, so the magnitude is used. A height of -13 gives a byte width
    // of (13 + 1) / 2 = 7, and heights 0 or 1 give 1.
    const int h = std::abs(Font().height);
    return h < 2 ? 1 : (h + 1) / 2;
}

// A height of 13 gives a line height of 15.
int cuiRecordingCanvas::LineHeight() const { return std::abs(Font().height) + 2; }

// This counts bytes, not characters, so "abc" at height 13 is 3 x 7 = 21 pixels wide.
int cuiRecordingCanvas::TextWidth(std::string_view text) { return static_cast<int>(text.size()) * ByteWidth(); }

int cuiRecordingCanvas::TextHeight(std::string_view) { return LineHeight(); }

void cuiRecordingCanvas::FillRect(const cuiRect& rect)
{
    Op op;
    op.kind = OpKind::Fill;
    op.rect = rect;
    op.color = BrushColor();
    ops_.push_back(op);
}

void cuiRecordingCanvas::DrawText(int x, int y, std::string_view text, const cuiRect* clip)
{
    Op op;
    op.kind = OpKind::Text;
    // Unclipped text stores an empty rectangle, and clipped tells the two cases apart.
    op.rect = clip ? *clip : cuiRect{};
    op.clipped = clip != nullptr;
    op.x = x;
    op.y = y;
    op.text = std::string(text);
    op.color = FontColor();
    op.brushClear = GetBrushStyle() == BrushStyle::Clear;
    op.font = Font();
    ops_.push_back(op);
}

void cuiRecordingCanvas::DrawLine(cuiPoint from, cuiPoint to)
{
    Op op;
    op.kind = OpKind::Line;
    op.x = from.x;
    op.y = from.y;
    op.x2 = to.x;
    op.y2 = to.y;
    op.color = PenColor();
    op.penWidth = PenWidth();
    op.xorMode = GetPenMode() == PenMode::Xor;
    ops_.push_back(op);
}

void cuiRecordingCanvas::Polygon(std::span<const cuiPoint> points)
{
    Op op;
    op.kind = OpKind::Polygon;
    op.points.assign(points.begin(), points.end());
    op.color = BrushColor();
    op.brushClear = GetBrushStyle() == BrushStyle::Clear;
    op.penColor = PenColor();
    op.penWidth = PenWidth();
    ops_.push_back(op);
}

void cuiRecordingCanvas::DrawImage(const cuiImageList&, int index, int x, int y)
{
    Op op;
    op.kind = OpKind::Image;
    op.index = index;
    op.x = x;
    op.y = y;
    ops_.push_back(op);
}

void cuiRecordingCanvas::SetClipRect(const std::optional<cuiRect>& rect)
{
    Op op;
    op.kind = OpKind::Clip;
    // Lifting the clip records an empty rectangle with clipped false.
    op.rect = rect.value_or(cuiRect{});
    op.clipped = rect.has_value();
    ops_.push_back(op);
}
